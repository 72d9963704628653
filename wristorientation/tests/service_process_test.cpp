// The wristorientation-service program: serving callbacks of another process,
// and its exit when it cannot register.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <servicemanager/testing/ServiceManagerSuite.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <sstream>

#include "WristOrientation.h"

extern char** environ;

namespace vendor::vantor_quorvel::wristorientation::V1_0::implementation {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using transport::testing::eventually;

class Values : public IWristOrientationCallback {
  public:
    Return<void> onOrientationChange(Orientation orientation) override {
        std::lock_guard<std::mutex> guard(mutex_);
        values_.push_back(static_cast<int>(orientation));
        return {};
    }
    std::vector<int> values() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return values_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<int> values_;
};

// Starts the program with `env` added to this process's environment and its
// standard error in `stderrPath` (when given).
pid_t SpawnService(const std::vector<std::string>& env, const std::string& stderrPath = "") {
    std::vector<std::string> storage = env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& added : env) {
            replaced |= entry.compare(0, entry.find('=') + 1, added, 0, added.find('=') + 1) == 0;
        }
        if (!replaced) storage.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : storage) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!stderrPath.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    char* argv[] = {const_cast<char*>(SERVICE_PATH), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, SERVICE_PATH, &actions, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Exit status of `pid` within 10 s; -1 (after killing it) otherwise.
int Reap(pid_t pid) {
    int status = 0;
    if (!eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class WristOrientationServiceProcess : public transport::testing::ServiceManagerSuite<1> {};

TEST_F(WristOrientationServiceProcess, DeliversToCallbacksOfAnotherProcess) {
    const pid_t pid = SpawnService({});
    ASSERT_GT(pid, 0);
    sp<IWristOrientation> service = IWristOrientation::getService("default");
    ASSERT_NE(service, nullptr);
    ASSERT_TRUE(service->isRemote());
    EXPECT_EQ(service->getOrientation(), Orientation::DEFAULT);

    sp<Values> once = new Values(), twice = new Values();
    ASSERT_TRUE(service->registerCallback(once).isOk());
    ASSERT_TRUE(service->registerCallback(twice).isOk());
    ASSERT_TRUE(service->registerCallback(twice).isOk());
    ASSERT_TRUE(service->registerCallback(nullptr).isOk());
    // setOrientation returns once every callback has been told.
    for (int v : {1, 7, 1}) {
        ASSERT_TRUE(service->setOrientation(static_cast<Orientation>(v)).isOk());
    }
    EXPECT_THAT(once->values(), ElementsAre(1, 7, 1));
    EXPECT_THAT(twice->values(), ElementsAre(1, 1, 7, 7, 1, 1));
    EXPECT_EQ(service->getOrientation(), Orientation::ROTATED_90);

    // Across processes the proxy the service holds is the same binder.
    ASSERT_TRUE(service->unregisterCallback(twice).isOk());
    ASSERT_TRUE(service->setOrientation(Orientation::ROTATED_270).isOk());
    EXPECT_THAT(twice->values(), ElementsAre(1, 1, 7, 7, 1, 1, 3));

    kill(pid, SIGTERM);
    Reap(pid);
}

TEST(WristOrientationServiceExit, ExitsOneWhenItCannotRegister) {
    char dir[] = "/tmp/wristorientation_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string errors = std::string(dir) + "/stderr";
    // No service manager behind this socket directory.
    const pid_t pid = SpawnService({std::string("WV_SERVICE_DIR=") + dir + "/no-manager"}, errors);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(Reap(pid), 1);
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_THAT(text.str(),
                HasSubstr("Error: Could not register service for wrist orientation HAL"));
    unlink(errors.c_str());
    rmdir(dir);
}

}  // namespace
}  // namespace vendor::vantor_quorvel::wristorientation::V1_0::implementation
