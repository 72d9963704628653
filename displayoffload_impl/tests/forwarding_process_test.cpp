// Wrist orientation forwarding across processes: wristorientation-service,
// the implementation served by displayoffload-impl-host (whose UI-offload
// library writes every call to a record file), and this process setting
// orientations.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <servicemanager/testing/ServiceManagerSuite.h>
#include <unistd.h>
#include <vendor/vantor_quorvel/displayoffload/2.0/IDisplayOffload.h>
#include <vendor/vantor_quorvel/wristorientation/1.0/IWristOrientation.h>

#include <fstream>
#include <sstream>

#include "DisplayOffload.h"
#include "platform/log/capture.h"
#include "tests/Program.h"

namespace vendor::wlx::hardware::displayoffload::V2_0::implementation {
namespace {

using ::android::sp;
using ::testing::HasSubstr;
using ::testing::Not;
using transport::testing::eventually;
using wristorientation_test::Program;
namespace wrist = ::vendor::vantor_quorvel::wristorientation::V1_0;
using wrist::IWristOrientation;
using wrist::Orientation;

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class WristForwardingProcess : public transport::testing::ServiceManagerSuite<0> {
  protected:
    void SetUp() override {
        ServiceManagerSuite::SetUp();
        char dir[] = "/tmp/uioffload_forwarding_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
    }
    void TearDown() override {
        hosts_.clear();
        if (wristService_) {
            wristService_.reset();
            // The manager forgets a registration whose owner has gone.
            EXPECT_TRUE(eventually([] { return IWristOrientation::tryGetService() == nullptr; }));
        }
        system(("rm -rf " + dir_).c_str());
    }

    sp<IWristOrientation> StartWristService() {
        wristService_ = std::make_unique<Program>(WRIST_SERVICE_PATH, std::vector<std::string>{});
        return IWristOrientation::getService("default");
    }

    // A host serving instance `name`, recording its library calls in `name`.rec;
    // returns when its display offload object is registered, which it does
    // after registering its wrist callbacks.
    Program* StartHost(const std::string& name, std::vector<std::string> args = {}) {
        args.insert(args.begin(), {"--instance", name});
        hosts_.push_back(std::make_unique<Program>(
            HOST_PATH, args, std::vector<std::string>{"FASTPANE_RECORD_FILE=" + Record(name)},
            Stderr(name)));
        auto offload =
            ::vendor::vantor_quorvel::displayoffload::V2_0::IDisplayOffload::getService(name);
        EXPECT_NE(offload, nullptr) << name;
        return hosts_.back().get();
    }
    std::string Record(const std::string& name) const { return dir_ + "/" + name + ".rec"; }
    std::string Stderr(const std::string& name) const { return dir_ + "/" + name + ".err"; }

    void Set(const sp<IWristOrientation>& service, std::initializer_list<int> values) {
        for (int v : values) {
            ASSERT_TRUE(service->setOrientation(static_cast<Orientation>(v)).isOk()) << v;
        }
    }

    std::string dir_;
    std::unique_ptr<Program> wristService_;
    std::vector<std::unique_ptr<Program>> hosts_;
};

TEST_F(WristForwardingProcess, EveryOrientationReachesTheLibraryMapped) {
    sp<IWristOrientation> service = StartWristService();
    ASSERT_NE(service, nullptr);
    StartHost("mapped");
    // setOrientation returns after the host's callback has returned.
    Set(service, {0, 1, 2, 3, 4, 255});
    EXPECT_EQ(Read(Record("mapped")),
              "setOrientation 0\nsetOrientation 1\nsetOrientation 2\nsetOrientation 3\n"
              "setOrientation 0\nsetOrientation 0\n");
    EXPECT_THAT(Read(Stderr("mapped")),
                HasSubstr("register_for_wrist_callback : Callbacks are registered succesfully"));
    // The host serves the display offload object itself.
    auto offload =
        ::vendor::vantor_quorvel::displayoffload::V2_0::IDisplayOffload::getService("mapped");
    ASSERT_NE(offload, nullptr);
    EXPECT_EQ(offload->beginDisplayControl(), Status::SUCCESS);
    EXPECT_THAT(Read(Record("mapped")), HasSubstr("setOrientation 0\nacquireDisplay\n"));
}

TEST_F(WristForwardingProcess, ADeadCallbackProcessDoesNotStopDeliveryToOthers) {
    sp<IWristOrientation> service = StartWristService();
    ASSERT_NE(service, nullptr);
    StartHost("gone")->Stop(SIGKILL);
    StartHost("alive");
    Set(service, {2, 3});
    EXPECT_EQ(Read(Record("alive")), "setOrientation 2\nsetOrientation 3\n");
    EXPECT_EQ(service->getOrientation(), Orientation::ROTATED_270);
    EXPECT_EQ(Read(Record("gone")), "");
}

TEST_F(WristForwardingProcess, TwoRegistrationsForwardTwice) {
    sp<IWristOrientation> service = StartWristService();
    ASSERT_NE(service, nullptr);
    StartHost("twice", {"--wrist-registrations", "2"});
    Set(service, {1, 2});
    EXPECT_EQ(Read(Record("twice")),
              "setOrientation 1\nsetOrientation 1\nsetOrientation 2\nsetOrientation 2\n");
}

TEST_F(WristForwardingProcess, ARegistrationBeforeInitDropsEveryChange) {
    sp<IWristOrientation> service = StartWristService();
    ASSERT_NE(service, nullptr);
    StartHost("early", {"--register-before-init"});
    Set(service, {3});
    EXPECT_EQ(Read(Record("early")), "");
    EXPECT_THAT(Read(Stderr("early")),
                HasSubstr("onOrientationChange : Recieved the onOrientationChange callback 3"));
}

TEST_F(WristForwardingProcess, WithoutTheServiceNothingIsRegistered) {
    platform::log::LogCapture log(platform::log::LogCapture::Echo::kSilent);
    sp<DisplayOffload> offload = new DisplayOffload();
    offload->init();
    offload->register_for_wrist_callback();  // waits for the service, boundedly
    const auto texts = log.Texts("FastpaneHAL");
    EXPECT_THAT(texts,
                ::testing::Contains("register_for_wrist_callback : I am going to get service\n"));
    EXPECT_THAT(texts, Not(::testing::Contains(HasSubstr("I got the service"))));
}

}  // namespace
}  // namespace vendor::wlx::hardware::displayoffload::V2_0::implementation
