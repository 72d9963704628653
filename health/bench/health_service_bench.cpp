// health_service_bench: the health service's two paths beside their floors in
// one run, over one power-supply tree on tmpfs (/dev/shm):
//   getHealthInfo from health-service in another process, beside the same
//   call on a HealthImpl in this process;
//   update() to 8 callbacks in other processes, beside 8 raw oneway
//   transactions of the same bytes to the same callbacks.
// Ratios: BM_GetHealthInfoAcrossProcesses / BM_GetHealthInfoInProcess (goal
// at most 1.5) and BM_UpdateTo8RemoteCallbacks / BM_Raw8OnewayTransactions
// (goal at most 2).

#include <aidl/android/hardware/health/IHealth.h>
#include <aidl/android/hardware/health/IHealthInfoCallback.h>
#include <android-base/file.h>
#include <android/binder_manager.h>
#include <android/binder_process.h>
#include <benchmark/benchmark.h>
#include <binder_ndk/testing/BinderAccess.h>
#include <cutils/klog.h>
#include <servicemanager/testing/ServiceManagerFixture.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HealthImpl.h"
#include "health-impl/testing/BatteryFixture.h"
#include "health-impl/testing/ClientProcess.h"
#include "health-impl/testing/ServedHealth.h"

extern char** environ;

namespace {

using aidl::android::hardware::health::HealthInfo;
using aidl::android::hardware::health::IHealth;
using aidl::android::hardware::health::IHealthInfoCallback;
using aidl::android::hardware::health::implementation::HealthImpl;

constexpr int kCallbacks = 8;

// Made once: the manager first (the socket directory is read once per process).
struct World {
    transport::testing::ServiceManagerFixture manager;
    healthd_testing::PowerSupplyTree tree{"/dev/shm"};
    World() {
        klog_set_level(0);  // the update summary line is not what is measured
        ABinderProcess_setThreadPoolMaxThreadCount(2);
        ABinderProcess_startThreadPool();
        health_testing::AddBattery(&tree);
    }
};

World& world() {
    static World* w = new World();
    return *w;
}

std::shared_ptr<HealthImpl> MakeImpl() {
    auto config = std::make_unique<healthd_config>();
    InitHealthdConfig(config.get());
    config->fastPollSeconds = 120;
    config->slowPollSeconds = -1;
    return ndk::SharedRefBase::make<HealthImpl>("default", std::move(config));
}

void BM_GetHealthInfoInProcess(benchmark::State& state) {
    world();
    std::shared_ptr<HealthImpl> health = MakeImpl();
    for (auto _ : state) {
        HealthInfo info;
        if (!health->getHealthInfo(&info).isOk()) state.SkipWithError("getHealthInfo failed");
        benchmark::DoNotOptimize(info);
    }
}
BENCHMARK(BM_GetHealthInfoInProcess);

void BM_GetHealthInfoAcrossProcesses(benchmark::State& state) {
    World& w = world();
    const std::string env_root = "WV_SYSROOT=" + w.tree.root();
    std::vector<std::string> env{env_root};
    for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(HEALTH_SERVICE_PATH), nullptr};
    pid_t pid = -1;
    posix_spawn(&pid, HEALTH_SERVICE_PATH, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);

    std::shared_ptr<IHealth> health;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (health == nullptr && std::chrono::steady_clock::now() < deadline) {
        health = IHealth::fromBinder(ndk::SpAIBinder(
            AServiceManager_checkService("android.hardware.health.IHealth/default")));
        if (health == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (health == nullptr) {
        state.SkipWithError("health-service did not register");
    } else {
        for (auto _ : state) {
            HealthInfo info;
            if (!health->getHealthInfo(&info).isOk()) state.SkipWithError("getHealthInfo failed");
            benchmark::DoNotOptimize(info);
        }
    }
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}
BENCHMARK(BM_GetHealthInfoAcrossProcesses);

// Eight quiet clients, each registered with a service served in this process
// and each callback also published by name, for the raw sends.
struct Callbacks {
    std::vector<std::unique_ptr<health_testing::ClientProcess>> clients;
    std::vector<std::shared_ptr<IHealthInfoCallback>> remotes;
    health_testing::ServedHealth* served = nullptr;
};

Callbacks& callbacks() {
    static Callbacks* c = [] {
        world();
        auto* c = new Callbacks();
        c->served = new health_testing::ServedHealth(MakeImpl());
        klog_set_level(0);  // the loop's start set it to 6
        for (int i = 0; i < kCallbacks; ++i) {
            auto client = std::make_unique<health_testing::ClientProcess>(
                std::vector<std::string>{"--quiet"});
            const std::string name = "health.bench.callback." + std::to_string(i);
            client->Ask("register");
            client->Ask("publish " + name);
            c->remotes.push_back(IHealthInfoCallback::fromBinder(
                ndk::SpAIBinder(AServiceManager_checkService(name.c_str()))));
            c->clients.push_back(std::move(client));
        }
        return c;
    }();
    return *c;
}

void BM_UpdateTo8RemoteCallbacks(benchmark::State& state) {
    Callbacks& c = callbacks();
    if (c.served->health()->CallbackCountForTesting() != kCallbacks) {
        state.SkipWithError("clients did not register");
        return;
    }
    for (auto _ : state) {
        if (!c.served->health()->update().isOk()) state.SkipWithError("update failed");
    }
}
BENCHMARK(BM_UpdateTo8RemoteCallbacks);

void BM_Raw8OnewayTransactions(benchmark::State& state) {
    Callbacks& c = callbacks();
    HealthInfo info;
    if (!c.served->health()->getHealthInfo(&info).isOk()) {
        state.SkipWithError("getHealthInfo failed");
        return;
    }
    // The request bytes after the token, as healthInfoChanged sends them.
    std::vector<uint8_t> body;
    {
        ndk::ScopedAParcel parcel(AParcel_create());
        ndk::AParcel_writeData(parcel.get(), info);
        body = binder_ndk::testing::parcelBytes(parcel.get());
    }
    for (const auto& remote : c.remotes) {
        if (remote == nullptr) {
            state.SkipWithError("a callback was not published");
            return;
        }
    }
    for (auto _ : state) {
        for (const auto& remote : c.remotes) {
            ndk::SpAIBinder binder = remote->asBinder();
            ndk::ScopedAParcel in;
            AIBinder_prepareTransaction(binder.get(), in.getR());
            AParcel_unmarshal(in.get(), body.data(), body.size());
            ndk::ScopedAParcel out;
            AIBinder_transact(binder.get(), 1, in.getR(), out.getR(), FLAG_ONEWAY);
        }
    }
}
BENCHMARK(BM_Raw8OnewayTransactions);

}  // namespace
