// The health-service program over a sysroot, a property file and a journal,
// with this process as its client: the fixture's level, the kernel-log line
// of an update, the start line, the closed library's start journal, getters
// from 8 threads during updates, and the refused registration.

#include <aidl/android/hardware/health/IHealth.h>
#include <android-base/file.h>
#include <android-base/strings.h>
#include <android/binder_manager.h>
#include <android/binder_process.h>
#include <gtest/gtest.h>
#include <servicemanager/testing/ServiceManagerSuite.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "health-impl/testing/BatteryFixture.h"
#include "health-impl/testing/ClientProcess.h"

extern char** environ;

namespace {

using aidl::android::hardware::health::HealthInfo;
using aidl::android::hardware::health::IHealth;
using healthd_testing::PowerSupplyTree;

// The interface's name, a slash and the instance's name, as the service manager knows the service.
constexpr const char* kInstance = "android.hardware.health.IHealth/default";

// The result of the read is ignored: a file that does not exist yet reads as empty text, which
// suits callers that poll while the child is still starting.
std::string ReadFile(const std::string& path) {
    std::string text;
    android::base::ReadFileToString(path, &text);
    return text;
}

// Split gives an empty last piece for text that ends in a newline. It is dropped, so "a\nb\n"
// gives two lines and empty text none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines = android::base::Split(text, "\n");
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Waits (bounded) for `condition`, which another process makes true.
template <typename F>
bool Within(std::chrono::seconds bound, F condition) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // The condition is tried before the deadline is looked at, so it runs at least once, and a
    // condition that comes true during the last sleep still counts.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// health-service as a child, its standard error in a file of the fixture.
class ServiceProgram {
  public:
    // `args` follow the program's name; `properties` seeds the property file.
    ServiceProgram(const PowerSupplyTree& tree, const std::vector<std::string>& extra_env = {},
                   std::vector<std::string> args = {}, const std::string& properties_text = "")
        : stderr_path_(tree.root() + "/stderr"), journal_path_(tree.root() + "/journal") {
        // Written before the child starts, so that its property file exists from the beginning,
        // even if empty.
        const std::string properties = tree.root() + "/properties";
        android::base::WriteStringToFile(properties_text, properties);
        std::vector<std::string> env{"WV_SYSROOT=" + tree.root(), "WV_PROPERTY_FILE=" + properties,
                                     "WV_LUMORA_JOURNAL=" + journal_path_};
        // The inherited variables come after the three above. Where a name occurs twice getenv
        // finds the first, so the child uses the fixture's paths even if this process has such
        // variables itself.
        for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
        // Goes before everything else, so a WV_SERVICE_DIR given by a test beats an inherited one.
        // It must also come before the pointers are taken, since inserting moves the strings.
        env.insert(env.begin(), extra_env.begin(), extra_env.end());  // first ones win
        std::vector<char*> envp;
        // The pointers lead into the strings of env, which must stay unchanged until posix_spawn
        // has returned.
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderr_path_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> argv{const_cast<char*>(HEALTH_SERVICE_PATH)};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, HEALTH_SERVICE_PATH, &actions, nullptr, argv.data(), envp.data()) !=
            0) {
            // After a failed spawn the value of pid_ is unspecified. With -1 the destructor and
            // Alive() know that there is no child.
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ServiceProgram() {
        // The test for a positive pid matters: kill with -1 would signal every process this one
        // may signal.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            // Reaps the child, so that no zombie stays behind and the process is gone before the
            // tree with its files is removed.
            waitpid(pid_, nullptr, 0);
        }
    }

    // The service once it is registered (bounded).
    std::shared_ptr<IHealth> Service() {
        std::shared_ptr<IHealth> health;
        // The child registers some time after the spawn, so the name is looked up again and again.
        // After 20 seconds without it the result is null, which callers must check.
        Within(std::chrono::seconds(20), [&] {
            health = IHealth::fromBinder(ndk::SpAIBinder(AServiceManager_checkService(kInstance)));
            return health != nullptr;
        });
        return health;
    }
    // The wait status once the program ended by itself (bounded); -1 if it did not.
    int Ended() {
        int status = -1;
        // With WNOHANG waitpid returns 0 while the child runs and its pid once it has ended. On a
        // timeout pid_ keeps its value, so the destructor still kills the child.
        if (!Within(std::chrono::seconds(20),
                    [&] { return waitpid(pid_, &status, WNOHANG) == pid_; })) {
            return -1;
        }
        // The child has been reaped and the system may give its number to another process, so the
        // destructor must not signal it.
        pid_ = -1;
        return status;
    }
    // Signal 0 delivers nothing; kill then just reports whether the pid could be signalled.
    bool Alive() const { return pid_ > 0 && kill(pid_, 0) == 0; }
    std::string Stderr() const { return ReadFile(stderr_path_); }
    std::vector<std::string> JournalLines() const { return Lines(ReadFile(journal_path_)); }

  private:
    std::string stderr_path_;
    std::string journal_path_;
    pid_t pid_ = -1;
};

class HealthServiceTest : public transport::testing::ServiceManagerSuite<2> {
  protected:
    // Fills the tree before a test body starts the program, so the child's first reading already
    // finds a battery at 50 percent.
    void SetUp() override {
        ServiceManagerSuite::SetUp();
        ABinderProcess_startThreadPool();
        health_testing::AddBattery(&tree_);
    }
    // Outlives the ServiceProgram that a test body holds, whose error output and journal are files
    // under this tree's root.
    PowerSupplyTree tree_;
};

// Follows one start from outside: a getter, an update with its kernel-log line, the start line and
// the beginning of the library's journal.
TEST_F(HealthServiceTest, ServesTheFixtureAndStartsAsTheDeviceDoes) {
    ServiceProgram program(tree_);
    std::shared_ptr<IHealth> health = program.Service();
    ASSERT_NE(health, nullptr) << program.Stderr();

    int32_t level = -1;
    ASSERT_TRUE(health->getCapacity(&level).isOk());
    EXPECT_EQ(level, 50);

    // The whole line is compared. Its l=60 is the capacity written below, so the first reading at
    // 50 cannot produce it.
    const std::string battery_line =
        "<4>healthd: battery l=60 v=3800 t=25.0 h=2 st=3 c=-100000 "
        "fc=2000000 cc=7 chg=\n";
    tree_.Write("battery", "capacity", "60\n");
    // Shows that changing the file alone has logged nothing so far, so the line found afterwards
    // belongs to the update.
    EXPECT_EQ(Count(program.Stderr(), battery_line), 0u);
    ASSERT_TRUE(health->update().isOk());
    EXPECT_TRUE(Within(std::chrono::seconds(20), [&] {
        return Count(program.Stderr(), battery_line) == 1;
    })) << program.Stderr();

    bool started = false;
    for (const std::string& line : Lines(program.Stderr())) {
        // Compares both ends of the line and leaves open what stands between the tag and the
        // bracket.
        if (android::base::StartsWith(line, "android.hardware.health@2.1-impl-brelo I ") &&
            android::base::EndsWith(line, "] Starting health HAL.")) {
            started = true;
        }
    }
    EXPECT_TRUE(started) << program.Stderr();

    const std::vector<std::string> journal = program.JournalLines();
    // Guards the range of six taken below. More lines may follow, because readings are journalled
    // too.
    ASSERT_GE(journal.size(), 6u);
    // Four constructors in the order in which LumoraObjects.cpp defines its objects, then the two
    // calls made for the device's configuration. Moving a definition there, or changing one of its
    // arguments, shows up here.
    EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 6),
              (std::vector<std::string>{
                  "BatteryMetricsLogger(\"/sys/class/power_supply/battery/resistance\", "
                  "\"/sys/class/power_supply/battery/voltage_ocv\", \"\", 600, 86400)",
                  "Chargevane(\"\", "
                  "\"/sys/devices/platform/soc/soc:vantor,charger/charge_start_level\", "
                  "\"/sys/devices/platform/soc/soc:vantor,charger/charge_stop_level\", 345600, 0, "
                  "false)",
                  "DeviceHealth()",
                  "LowBatteryShutdownMetrics(\"/sys/class/power_supply/battery/voltage_now\", "
                  "\"persist.vendor.shutdown.voltage_avg\")",
                  "ChargerDetect::populateTcpmPsyName(\"\")",
                  "Chargevane::setWirelessNotSupported()",
              }));
    EXPECT_TRUE(program.Alive());
}

// Runs 50 updates against eight threads of getters, which must keep answering with level 50. The
// threads count failures in an atomic, and the main thread checks the sum once they have all
// ended.
TEST_F(HealthServiceTest, GettersFromEightThreadsDuringUpdates) {
    ServiceProgram program(tree_);
    std::shared_ptr<IHealth> health = program.Service();
    ASSERT_NE(health, nullptr) << program.Stderr();

    std::atomic<int> failures{0};
    std::atomic<bool> updating{true};
    std::thread updater([&] {
        for (int i = 0; i < 50; ++i) {
            if (!health->update().isOk()) ++failures;
        }
        updating = false;
    });
    std::vector<std::thread> clients;
    for (int t = 0; t < 8; ++t) {
        clients.emplace_back([&] {
            // The body comes before the test of updating, so a thread that starts after the last
            // update still makes one round of calls.
            do {
                int32_t capacity = 0;
                HealthInfo info;
                aidl::android::hardware::health::BatteryStatus status;
                if (!health->getCapacity(&capacity).isOk() || capacity != 50) ++failures;
                if (!health->getHealthInfo(&info).isOk() || info.batteryLevel != 50) ++failures;
                if (!health->getChargeStatus(&status).isOk()) ++failures;
            } while (updating);
        });
    }
    updater.join();
    for (std::thread& c : clients) c.join();
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(program.Alive());
    // In a build with ThreadSanitizer the child would report a data race on its standard error,
    // even if every call succeeded.
    EXPECT_EQ(program.Stderr().find("ThreadSanitizer"), std::string::npos) << program.Stderr();
}

TEST_F(HealthServiceTest, ChargerModePowersOffAfterTheUnplugAndServesMeanwhile) {
    // Discharging, no display or input under the sysroot; power-off 300 ms after the unplug.
    const std::string reboots = tree_.root() + "/reboots";
    ServiceProgram program(tree_, {"WV_REBOOT_LOG=" + reboots}, {"--charger"},
                           "ro.product.charger.unplugged_shutdown_time=300\n");
    std::shared_ptr<IHealth> health = program.Service();
    ASSERT_NE(health, nullptr) << program.Stderr();
    int32_t level = -1;
    // The power-off may already have ended the process: then the call fails.
    if (health->getCapacity(&level).isOk()) {
        EXPECT_EQ(level, 50);
    }

    const int ended = program.Ended();
    // Ended() gives -1 if the program is still running after 20 seconds. That status does not
    // count as an exit on Linux, so a timeout fails here as well.
    EXPECT_TRUE(WIFEXITED(ended) && WEXITSTATUS(ended) == 0) << ended << program.Stderr();
    // The comparison takes in the whole file, so a second request would fail it too.
    EXPECT_EQ(ReadFile(reboots), "0x4321fedc\n");
    const std::string err = program.Stderr();
    // Each piece is looked for by itself; their order in the output is not checked.
    for (const char* line : {"] Starting charger mode with UI.", "] Starting charger mode.",
                             "<4>charger: --------------- STARTING CHARGER MODE ---------------\n",
                             "device unplugged: shutting down in 300 (@ ", "] shutting down\n"}) {
        EXPECT_NE(err.find(line), std::string::npos) << line << "\n" << err;
    }
    // The fixture's battery has a known status, so the wait before charger mode must end without
    // its timeout line.
    EXPECT_EQ(err.find("Timeout waiting for battery status"), std::string::npos) << err;
}

// "Check failed: <call> (STATUS_OK=0, <call>=<status>) default: Failed to register HAL".
void ExpectRefusedRegistration(ServiceProgram* program, int status) {
    // Waits for the end first, so that the error output is complete when it is searched.
    const int ended = program->Ended();
    EXPECT_TRUE(WIFSIGNALED(ended) && WTERMSIG(ended) == SIGABRT) << ended;
    // The text of the checked expression as the failed check prints it, so rewording that call in
    // the service breaks this test. For EX_SECURITY, which is -1, the message ends its values with
    // "=-1)".
    const std::string call = "AServiceManager_addService(this->asBinder().get(), instance.c_str())";
    EXPECT_NE(
        program->Stderr().find("Check failed: STATUS_OK == " + call + " (STATUS_OK=0, " + call +
                               "=" + std::to_string(status) + ") default: Failed to register HAL"),
        std::string::npos)
        << program->Stderr();
}

TEST_F(HealthServiceTest, WithoutAServiceManagerItAborts) {
    // An array and not a literal, because mkdtemp writes the final name into it. The new directory
    // is empty, so the program finds no manager there.
    char dir[] = "/tmp/health_no_manager.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    ServiceProgram program(tree_, {std::string("WV_SERVICE_DIR=") + dir});
    ExpectRefusedRegistration(&program, EX_TRANSACTION_FAILED);
    rmdir(dir);
}

TEST_F(HealthServiceTest, ANameHeldByAnotherUidIsNotTaken) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another uid";
    health_testing::ClientProcess holder;
    // The name must be taken before the program starts, so the answer is awaited here. The holder
    // lives until the end of the test and keeps the name meanwhile.
    ASSERT_EQ(holder.Ask(std::string("hold ") + kInstance), "hold 0");
    ServiceProgram program(tree_);
    ExpectRefusedRegistration(&program, EX_SECURITY);
}

}  // namespace
