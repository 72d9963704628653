// The wristorientation-service program: serving callbacks of another process,
// and its exit when it cannot register.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <servicemanager/testing/ServiceManagerSuite.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <sstream>

#include "WristOrientation.h"
#include "tests/Program.h"

namespace vendor::vantor_quorvel::wristorientation::V1_0::implementation {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using wristorientation_test::Program;

// Records deliveries in order. The lock allows a delivery to arrive on a different thread from the
// one reading values().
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

class WristOrientationServiceProcess : public transport::testing::ServiceManagerSuite<1> {};

TEST_F(WristOrientationServiceProcess, DeliversToCallbacksOfAnotherProcess) {
    // Declared first and so destroyed last: the child is stopped after the proxy and callbacks
    // declared below have been released.
    Program program(SERVICE_PATH, {});
    ASSERT_TRUE(program.running());
    sp<IWristOrientation> service = IWristOrientation::getService("default");
    ASSERT_NE(service, nullptr);
    // Makes sure this is a proxy to the child and not an object in this process; otherwise the
    // deliveries below would cross no process boundary.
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
    // No waiting is needed before reading, because each delivery has finished by the time
    // setOrientation returns.
    EXPECT_THAT(once->values(), ElementsAre(1, 7, 1));
    // Two registrations mean two deliveries per pass, so 1, 7, 1 arrives as 1, 1, 7, 7, 1, 1.
    EXPECT_THAT(twice->values(), ElementsAre(1, 1, 7, 7, 1, 1));
    EXPECT_EQ(service->getOrientation(), Orientation::ROTATED_90);

    // Across processes the proxy the service holds is the same binder.
    ASSERT_TRUE(service->unregisterCallback(twice).isOk());
    ASSERT_TRUE(service->setOrientation(Orientation::ROTATED_270).isOk());
    // One unregisterCallback removed one of the two registrations, so 3 arrives once rather than
    // twice or not at all.
    EXPECT_THAT(twice->values(), ElementsAre(1, 1, 7, 7, 1, 1, 3));
}

TEST(WristOrientationServiceExit, ExitsOneWhenItCannotRegister) {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/wristorientation_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string errors = std::string(dir) + "/stderr";
    // No service manager behind this socket directory.
    Program program(SERVICE_PATH, {}, {std::string("WV_SERVICE_DIR=") + dir + "/no-manager"},
                    errors);
    ASSERT_TRUE(program.running());
    // Wait gives -1 for a child that had to be killed, so 1 is the program's own exit code. The
    // child is also gone by now, which means its error file is complete before it is read.
    EXPECT_EQ(program.Wait(), 1);
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_THAT(text.str(),
                HasSubstr("Error: Could not register service for wrist orientation HAL"));
    // rmdir removes only an empty directory, so the file has to go first.
    unlink(errors.c_str());
    rmdir(dir);
}

}  // namespace
}  // namespace vendor::vantor_quorvel::wristorientation::V1_0::implementation
