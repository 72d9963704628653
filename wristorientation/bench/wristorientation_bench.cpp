// setOrientation from this process to the callback's arrival, through
// wristorientation-service in another process, beside a raw SOCK_SEQPACKET
// exchange of the same messages in the same run: the request, the nested
// callback request, its reply and the outer reply (goal: at most 2x).

#include <benchmark/benchmark.h>
#include <hidl/testing/wire_support.h>
#include <hwbinder/ProcessState.h>
#include <servicemanager/testing/ServiceManagerFixture.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vendor/vantor_quorvel/wristorientation/1.0/BpHwWristOrientation.h>
#include <vendor/vantor_quorvel/wristorientation/1.0/BpHwWristOrientationCallback.h>

#include <atomic>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

using namespace vendor::vantor_quorvel::wristorientation::V1_0;
using ::android::sp;
using ::android::hardware::Return;

class CountingCallback : public IWristOrientationCallback {
  public:
    Return<void> onOrientationChange(Orientation) override {
        arrivals.fetch_add(1, std::memory_order_relaxed);
        return {};
    }
    std::atomic<uint64_t> arrivals{0};
};

// The service program under a private manager, with this process's callback
// registered (served by one pool thread here).
struct Remote {
    Remote() {
        char* argv[] = {const_cast<char*>(SERVICE_PATH), nullptr};
        if (!manager.ok() ||
            posix_spawn(&server, SERVICE_PATH, nullptr, nullptr, argv, environ) != 0) {
            return;
        }
        ::android::hardware::ProcessState::self()->setThreadPoolConfiguration(1, false);
        ::android::hardware::ProcessState::self()->startThreadPool();
        service = IWristOrientation::getService("default");
        if (service != nullptr && !service->registerCallback(callback).isOk()) service = nullptr;
    }
    ~Remote() {
        if (server > 0) {
            kill(server, SIGKILL);
            waitpid(server, nullptr, 0);
        }
    }
    transport::testing::ServiceManagerFixture manager;
    pid_t server = -1;
    sp<CountingCallback> callback = new CountingCallback();
    sp<IWristOrientation> service;
};

// Made once and never destroyed (the pool thread may still run at exit);
// the service program is killed at exit.
Remote& remote() {
    static Remote* r = [] {
        auto* made = new Remote;
        std::atexit([] {
            if (remote().server > 0) kill(remote().server, SIGKILL);
        });
        return made;
    }();
    return *r;
}

void BM_SetOrientationToCallback_CrossProcess(benchmark::State& state) {
    Remote& r = remote();
    if (r.service == nullptr) return state.SkipWithError("no service");
    const uint64_t before = r.callback->arrivals.load();
    uint8_t value = 0;
    for (auto _ : state) {
        if (!r.service->setOrientation(static_cast<Orientation>(++value & 3)).isOk()) {
            return state.SkipWithError("call failed");
        }
    }
    if (r.callback->arrivals.load() - before != uint64_t(state.iterations())) {
        state.SkipWithError("a callback did not arrive");
    }
}
BENCHMARK(BM_SetOrientationToCallback_CrossProcess);

// Bytes of the two requests and of a reply, as the generated proxies write them.
struct Sizes {
    Sizes() {
        sp<wv_test::RecordingBinder> binder = new wv_test::RecordingBinder;
        binder->writeReply = [](::android::hardware::Parcel* p) {
            ::android::hardware::writeToParcel(::android::hardware::Status::ok(), p);
        };
        (void)BpHwWristOrientation(binder).setOrientation(Orientation::ROTATED_90);
        request = binder->request.size();
        (void)BpHwWristOrientationCallback(binder).onOrientationChange(Orientation::ROTATED_90);
        callback = binder->request.size();
        ::android::hardware::Parcel status;
        ::android::hardware::writeToParcel(::android::hardware::Status::ok(), &status);
        reply = status.dataSize();
    }
    size_t request, callback, reply;
};

// A child that answers each request with the nested callback request, then,
// once that is answered, with the outer reply.
void BM_RawNestedExchange(benchmark::State& state) {
    const Sizes sizes;
    int pair[2];
    socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair);
    timeval bound{5, 0};  // every wait is bounded
    for (int fd : pair) setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    std::vector<uint8_t> in(4096), request(sizes.request), callback(sizes.callback),
        reply(sizes.reply);
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(pair[0]);
        while (recv(pair[1], in.data(), in.size(), 0) > 0) {
            if (send(pair[1], callback.data(), callback.size(), 0) < 0) _exit(0);
            if (recv(pair[1], in.data(), in.size(), 0) <= 0) _exit(0);
            if (send(pair[1], reply.data(), reply.size(), 0) < 0) _exit(0);
        }
        _exit(0);
    }
    close(pair[1]);
    const int fd = pair[0];
    for (auto _ : state) {
        send(fd, request.data(), request.size(), 0);
        recv(fd, in.data(), in.size(), 0);
        send(fd, reply.data(), reply.size(), 0);
        recv(fd, in.data(), in.size(), 0);
    }
    close(fd);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}
BENCHMARK(BM_RawNestedExchange);

}  // namespace
