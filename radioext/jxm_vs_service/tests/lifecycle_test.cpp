// The connection's life: availability sent to a callback in another process,
// the modem going away and coming back, configuration files read on every
// connection, a hang-up in the middle of a request, and requests racing
// restarts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <hidl/testing/process_helpers.h>
#include <platform/log/capture.h>
#include <servicemanager/testing/ServiceManagerSuite.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "ModemFixture.h"

namespace radioext_test {
namespace {

using ::testing::ElementsAre;
using sim::modem::Fault;
using sim::modem::Request;
namespace V1_0 = ::vendor::vantor::radioext::V1_0;

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool WaitForLines(const std::string& path, size_t count) {
    return Eventually([&] { return Lines(path).size() >= count; });
}

// One request as the modem saw it: its id and its first TLV's text.
std::string Describe(const Request& request) {
    std::vector<sim::modem::Tlv> tlvs;
    std::string text = std::to_string(request.msg_id);
    if (sim::modem::SplitTlvs(request.body, &tlvs) && !tlvs.empty()) {
        const auto& v = tlvs[0].value;
        if (request.msg_id == JXM_AUTO_TEST_REQ_V01 && tlvs.size() == 2) {
            return text + " " + std::to_string(tlvs[1].value[0]);
        }
        text += " " + std::string(v.begin(), std::find(v.begin(), v.end(), 0));
        for (size_t i = 1; i < tlvs.size(); ++i) {
            text += " " + std::to_string(tlvs[i].id) + "=" + std::to_string(tlvs[i].value[0]);
        }
    }
    return text;
}

std::vector<std::string> DescribeAll(const std::vector<Request>& requests) {
    std::vector<std::string> all;
    for (const Request& r : requests) all.push_back(Describe(r));
    return all;
}

class RadioExtLifecycle : public transport::testing::ServiceManagerSuite<0> {
  protected:
    ModemEnvironment& env() { return ModemEnvironment::Get(); }
    SimModem& modem() { return env().modem(); }
};

class LocalOnly10 : public V1_0::IRadioExtIndication {
    ::android::hardware::Return<void> pingIndication() override { return {}; }
    ::android::hardware::Return<void> modemAvailability(bool) override { return {}; }
};

TEST_F(RadioExtLifecycle, AvailabilityReachesACallbackInAnotherProcess) {
    std::string instance = hidl_test::uniqueInstance("radioext");
    std::string file = env().sysroot() + "/" + instance + ".lines";
    hidl_test::ChildProcess recorder(RECORDER_PATH, {instance, file});
    ::android::sp<V1_0::IRadioExtIndication> callback;
    ASSERT_TRUE(Eventually([&] {
        callback = V1_0::IRadioExtIndication::getService(instance);
        return callback != nullptr;
    }));
    ASSERT_TRUE(callback->isRemote());

    jxm_vs_set_indication_callback(callback);  // not connected: nothing is sent
    ASSERT_TRUE(env().Connect());
    ASSERT_TRUE(WaitForLines(file, 1));
    jxm_vs_set_indication_callback(callback);  // connected: true at once
    ASSERT_TRUE(WaitForLines(file, 2));
    modem().Stop();
    ASSERT_TRUE(WaitForLines(file, 3));
    ASSERT_TRUE(modem().Start());
    ASSERT_TRUE(WaitForLines(file, 4));
    EXPECT_THAT(Lines(file),
                ElementsAre("availability 1", "availability 1", "availability 0", "availability 1"));

    // An object without 1.2 is stored as none: the recorder hears no more.
    jxm_vs_set_indication_callback(new LocalOnly10());
    EXPECT_EQ(jxm_vs_current_indication_callback(), nullptr);
    ASSERT_TRUE(env().Restart());
    jxm_vs_set_indication_callback(nullptr);
    EXPECT_EQ(Lines(file).size(), 4u);
}

TEST_F(RadioExtLifecycle, ConfigurationFilesAreReadOnEveryConnection) {
    env().WriteFile("/data/vendor/radio/logging.conf", "a;b,c\n");
    env().WriteFile("/data/vendor/radio/modem_stat.conf", "MOD:v=3,t=5|MOD2\n");
    env().WriteFile("/vendor/etc/modem_stat.conf", "VENDOR:t=1");
    env().WriteFile("/data/vendor/radio/auto_test.conf", "0");
    platform::log::LogCapture log(platform::log::LogCapture::Echo::kSilent);
    ASSERT_TRUE(env().Connect());
    EXPECT_THAT(DescribeAll(modem().WaitForRequests(6)),
                ElementsAre("1 a", "1 b", "1 c", "13 MOD 16=3 17=5", "13 MOD2", "12345 2"));
    EXPECT_TRUE(log.Contains(LOG_ID_RADIO, ANDROID_LOG_INFO, "MORL-Q",
                             "Send debug stat config: MOD, v=3, t=5"));
    EXPECT_TRUE(log.Contains(LOG_ID_RADIO, ANDROID_LOG_INFO, "MORL-Q",
                             "Send debug stat config: MOD2, v=-1, t=0"));
    EXPECT_TRUE(log.ContainsText("Disable auto test feature"));

    // A failing second logging request stops the first file; the vendor
    // statistics file stands in when the data one is missing.
    modem().SetError(JXM_LOGGING_ENABLE_REQ_V01, 1, 1);
    env().RemoveFile("/data/vendor/radio/modem_stat.conf");
    modem().ClearRequests();
    ASSERT_TRUE(env().Restart());
    EXPECT_THAT(DescribeAll(modem().WaitForRequests(4)),
                ElementsAre("1 a", "1 b", "13 VENDOR 17=1", "12345 2"));
    modem().ClearScript();
    env().RemoveFile("/vendor/etc/modem_stat.conf");
    env().RemoveFile("/data/vendor/radio/logging.conf");

    const struct {
        const char* contents;  // null: no file
        std::vector<std::string> sent;
    } auto_tests[] = {{"1", {"12345 1"}}, {"x", {"12345 1"}}, {"", {}}, {nullptr, {}}};
    for (const auto& c : auto_tests) {
        if (c.contents != nullptr) {
            env().WriteFile("/data/vendor/radio/auto_test.conf", c.contents);
        } else {
            env().RemoveFile("/data/vendor/radio/auto_test.conf");
        }
        modem().ClearRequests();
        ASSERT_TRUE(env().Restart());
        ASSERT_TRUE(Eventually([] { return !InitThreadRunning(); }));  // the files are read
        EXPECT_EQ(DescribeAll(modem().Requests()), c.sent) << (c.contents ? c.contents : "(none)");
    }
}

TEST_F(RadioExtLifecycle, HangUpMidRequestFailsItAtOnceAndCallsBackOnce) {
    ASSERT_TRUE(env().Connect());
    platform::log::LogCapture log(platform::log::LogCapture::Echo::kSilent);
    modem().SetFault(0, Fault::kHangUp);
    char reply[4];
    EXPECT_EQ(jxm_vs_send_ping_req("ping", reply), 4u);
    modem().ClearScript();
    // The modem stays, so the client connects again at once.
    ASSERT_TRUE(Eventually([&] { return jxm_vs_send_ping_req("ping", reply) == 0; }));
    std::vector<std::string> texts = log.Texts("MORL-Q");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "jxm_vs_error_callback called"), 1);
}

TEST_F(RadioExtLifecycle, RequestsFromEightThreadsWhileTheModemRestarts) {
    ASSERT_TRUE(env().Connect());
    platform::log::LogCapture log(platform::log::LogCapture::Echo::kSilent);
    std::atomic<bool> stop{false};
    std::atomic<int> unexpected{0}, answered{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            char reply[4];
            while (!stop) {
                uint32_t result = jxm_vs_send_ping_req("ping", reply);
                if (result == 0) ++answered;
                if (result != 0 && result != 4 && result != 6) ++unexpected;
            }
        });
    }
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(env().Restart()) << i;
    stop = true;
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(unexpected, 0);
    EXPECT_GT(answered, 0);
    char reply[4];
    ASSERT_TRUE(Eventually([&] { return jxm_vs_send_ping_req("ping", reply) == 0; }));
}

}  // namespace
}  // namespace radioext_test
