// The coexistence mask against a channel-avoidance server in another process:
// the sequence of payloads and Bluetooth states, the server going away and
// coming back, and masks from the indication thread racing two callers.

#include <gtest/gtest.h>
#include <hardware/vantor/bluetooth/bt_channel_avoidance/1.0/IBTChannelAvoidance.h>
#include <hidl/testing/process_helpers.h>
#include <platform/log/capture.h>
#include <servicemanager/testing/ServiceManagerSuite.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <thread>

#include "ModemFixture.h"

namespace radioext_test {
namespace {

using ::hardware::vantor::bluetooth::bt_channel_avoidance::V1_0::IBTChannelAvoidance;
using State = ::vendor::vantor::radioext::V1_1::State;

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class RadioExtCoex : public transport::testing::ServiceManagerSuite<0> {
  protected:
    std::string file_ = ModemEnvironment::Get().sysroot() + "/masks-" + std::to_string(getpid());
    std::unique_ptr<hidl_test::ChildProcess> StartServer() {
        auto server = std::make_unique<hidl_test::ChildProcess>(SERVER_PATH, std::vector<std::string>{file_});
        EXPECT_TRUE(Eventually([] {
            return IBTChannelAvoidance::tryGetService("default") != nullptr;
        }));
        return server;
    }
};

TEST_F(RadioExtCoex, SequenceOfPayloadsAndStates) {
    const uint8_t p1[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const uint8_t p2[10] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xFF};
    const std::string h1 = "0102030405060708090a", h2 = "a0a1a2a3a4a5a6a7a8ff";
    platform::log::LogCapture log(platform::log::LogCapture::Echo::kSilent);
    auto server = StartServer();
    const struct {
        const uint8_t* payload;
        State state;
        std::vector<std::string> received;  // all masks so far
    } steps[] = {
        {p1, State::UNCHANGED, {}},
        {nullptr, State::ON, {h1}},
        {nullptr, State::ON, {h1}},
        {p2, State::UNCHANGED, {h1, h2}},
        {nullptr, State::OFF, {h1, h2}},
        {nullptr, State::ON, {h1, h2, h2}},
        {nullptr, State::OFF, {h1, h2, h2}},
    };
    int step = 0;
    for (const auto& s : steps) {
        ++step;
        jxm_vs_handle_coex_info(s.payload, s.state);
        ASSERT_TRUE(Eventually([&] { return Lines(file_).size() >= s.received.size(); })) << step;
        EXPECT_EQ(Lines(file_), s.received) << step;
    }
    // No server: logged, and the last state stays, so the next ON sends again.
    server.reset();
    ASSERT_TRUE(Eventually([] { return IBTChannelAvoidance::tryGetService("default") == nullptr; }));
    jxm_vs_handle_coex_info(nullptr, State::ON);
    EXPECT_TRUE(log.Contains(LOG_ID_RADIO, ANDROID_LOG_ERROR, "MORL-Q",
                             "No IBTChannelAvoidance implementation\n"));
    server = StartServer();
    jxm_vs_handle_coex_info(nullptr, State::ON);
    ASSERT_TRUE(Eventually([&] { return Lines(file_).size() >= 4; }));
    EXPECT_EQ(Lines(file_), std::vector<std::string>({h1, h2, h2, h2}));
    EXPECT_TRUE(log.ContainsText("JXM_COEX_CHANNL_IND_V01"));
    EXPECT_TRUE(log.ContainsText("Sending updated AFH mask"));
}

TEST_F(RadioExtCoex, IndicationsAndCallersRacingSendWholeMasksOnly) {
    platform::log::LogCapture log(platform::log::LogCapture::Echo::kSilent);
    auto server = StartServer();
    ASSERT_TRUE(ModemEnvironment::Get().Connect());
    SimModem& modem = ModemEnvironment::Get().modem();
    std::atomic<bool> stop{false};
    std::thread off([&] {
        while (!stop) jxm_vs_handle_coex_info(nullptr, State::OFF);
    });
    std::thread on([&] {
        while (!stop) jxm_vs_handle_coex_info(nullptr, State::ON);
    });
    for (int i = 0; i < 300; ++i) {
        uint8_t b = static_cast<uint8_t>(i);
        Bytes payload(10, b);
        Bytes body = sim::modem::JoinTlvs({sim::modem::Tlv{0x01, payload}});
        ASSERT_TRUE(Eventually([&] { return modem.PushIndication(24, body); }));
    }
    // Every payload was handled once its log line is there.
    ASSERT_TRUE(Eventually([&] {
        std::vector<std::string> texts = log.Texts("MORL-Q");
        return std::count(texts.begin(), texts.end(), "JXM_COEX_CHANNL_IND_V01") == 300;
    }));
    stop = true;
    off.join();
    on.join();
    // The recording server writes in its own time.
    EXPECT_TRUE(Eventually([&] { return !Lines(file_).empty(); }));
    std::vector<std::string> masks = Lines(file_);
    for (const std::string& mask : masks) {
        ASSERT_EQ(mask.size(), 20u);
        for (size_t i = 2; i < 20; i += 2) ASSERT_EQ(mask.substr(i, 2), mask.substr(0, 2)) << mask;
    }
}

}  // namespace
}  // namespace radioext_test
