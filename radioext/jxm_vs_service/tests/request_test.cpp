// Requests against the simulated modem: the bytes each operation sends, what
// it makes of answers (copy-out, garbled, silent), and the result mapping.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jxm/clock.h>
#include <platform/log/capture.h>

#include <functional>
#include <future>

#include "ModemFixture.h"

namespace radioext_test {
namespace {

using sim::modem::Fault;
using sim::modem::Request;
using sim::modem::Tlv;

class RadioExtRequests : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ModemEnvironment::Get().Connect());
        modem().ClearScript();
        modem().ClearRequests();
    }
    SimModem& modem() { return ModemEnvironment::Get().modem(); }
};

struct BytesCase {
    const char* name;
    std::function<uint32_t()> call;
    uint32_t result;
    int msg_id;  // -1: nothing is sent
    Bytes body;
};

Bytes Zeros(size_t n) { return Bytes(n, 0); }
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(RadioExtRequests, SendTheBytesOfTheCatalogue) {
    char reply[4];
    static const jxm_vs_brisa_activity_info activity{1, 2, 3, 4};
    static const uint32_t zeros[4] = {0, 0, 0, 0};
    static const jxm_vs_validation_result validation{7, 5};
    jxm_vs_traffic_stats_config ip7{};
    ip7.trigger_type = 1;
    ip7.ip_type = 7;
    jxm_vs_traffic_stats_config trigger3{};
    trigger3.trigger_type = 3;
    const BytesCase cases[] = {
        {"ping", [&] { return jxm_vs_send_ping_req("ping", reply); }, 0, 0,
         Hex("01 04 00 70 69 6E 67")},
        {"short ping", [&] { return jxm_vs_send_ping_req("p", reply); }, 0, 0,
         Hex("01 04 00 70 00 00 00")},
        {"flush", [] { return jxm_vs_send_config_flush_req(); }, 0, 5, Hex("01 04 00 01 00 00 00")},
        {"reset", [] { return jxm_vs_send_reset_modem_req(); }, 0, 5, Hex("01 04 00 02 00 00 00")},
        {"auto test", [] { return jxm_vs_send_auto_test_req(true); }, 0, 12345,
         Hex("01 01 00 01 02 04 00 01 00 00 00")},
        {"auto test off", [] { return jxm_vs_send_auto_test_req(false); }, 0, 12345,
         Hex("01 01 00 01 02 04 00 02 00 00 00")},
        {"activity", [] { return jxm_vs_send_brisa_activity_input_req(&activity); }, 0, 2,
         Hex("10 02 00 01 00 11 02 00 02 00 12 02 00 04 00 13 02 00 03 00")},
        {"mcc 1", [] { return jxm_vs_send_brisa_mcc_input_req(1, zeros); }, 0, 10, {}},
        {"mcc 2", [] { return jxm_vs_send_brisa_mcc_input_req(2, zeros); }, 0, 10,
         Cat({Hex("10 10 00"), Zeros(16)})},
        {"debug stat", [] { return jxm_vs_send_enable_debug_stat_req("MOD", 3, 5); }, 0, 13,
         Cat({Hex("01 80 00 4D 4F 44"), Zeros(125), Hex("10 01 00 03 11 04 00 05 00 00 00")})},
        {"debug stat defaults", [] { return jxm_vs_send_enable_debug_stat_req("M", -1, 0); }, 0,
         13, Cat({Hex("01 80 00 4D"), Zeros(127)})},
        {"validation", [] { return jxm_vs_send_validation_result_req(&validation); }, 0, 12343,
         Hex("01 01 00 07 02 04 00 01 00 00 80")},
        {"traffic ip 7", [&] { return jxm_vs_send_traffic_stats_req(&ip7); }, 0, 12341,
         Hex("01 01 00 00 02 04 00 01 00 00 00 03 01 00 00")},
        {"traffic trigger 3", [&] { return jxm_vs_send_traffic_stats_req(&trigger3); }, 2, -1, {}},
        {"version", [] {
             char version[16];
             return jxm_vs_send_version_req(version, sizeof version);
         }, 0, 11, {}},
        {"stat report", [] { return jxm_vs_send_debug_stat_req(); }, 0, 15, {}},
    };
    modem().SetResponseTlvs(11, {{0x03, Bytes(128, 0)}});
    for (const BytesCase& c : cases) {
        SCOPED_TRACE(c.name);
        modem().ClearRequests();
        EXPECT_EQ(c.call(), c.result);
        std::vector<Request> sent = modem().Requests();
        if (c.msg_id < 0) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].msg_id, c.msg_id);
        EXPECT_EQ(sent[0].body, c.body);
    }
}

TEST_F(RadioExtRequests, DeviceStateBytesOtherThanZeroAndOneGoAsFF) {
    const uint8_t state[kDeviceStateLength] = {0, 1, 2, 1, 0, 7, 1, 0, 1, 9, 1, 3, 0};
    ASSERT_EQ(jxm_vs_send_device_state_req(state), 0u);
    std::vector<Request> sent = modem().Requests();
    ASSERT_EQ(sent.size(), 1u);
    std::vector<Tlv> tlvs;
    ASSERT_TRUE(sim::modem::SplitTlvs(sent[0].body, &tlvs));
    EXPECT_THAT(tlvs, ::testing::ElementsAre(
                          Tlv{0x10, {0}}, Tlv{0x11, {1}}, Tlv{0x12, {0xFF}}, Tlv{0x13, {1}},
                          Tlv{0x14, {0}}, Tlv{0x15, {0xFF}}, Tlv{0x16, {1}},
                          Tlv{0x17, {0, 1, 0xFF, 1}}, Tlv{0x18, {0xFF}}, Tlv{0x19, {0}}));
}

TEST_F(RadioExtRequests, TrafficStatsAddressesFollowTheIpType) {
    jxm_vs_traffic_stats_config config{};
    config.iface = 3;
    config.trigger_type = 2;
    config.monitor_time_sec = 30;
    config.ipv4_addr_valid = 1;
    memcpy(config.ipv4_addr, "\x0a\x00\x00\x01", 4);
    config.ipv6_addr_valid = 1;
    for (int i = 0; i < 16; ++i) config.ipv6_addr[i] = static_cast<uint8_t>(i);
    config.is_pkt_dump_needed = 1;
    const struct {
        uint8_t ip_type;
        std::vector<uint8_t> ids;
    } cases[] = {{0, {1, 2, 3, 0x10, 0x11, 0x13}},
                 {1, {1, 2, 3, 0x10, 0x12, 0x13}},
                 {2, {1, 2, 3, 0x10, 0x11, 0x12, 0x13}}};
    for (const auto& c : cases) {
        modem().ClearRequests();
        config.ip_type = c.ip_type;
        ASSERT_EQ(jxm_vs_send_traffic_stats_req(&config), 0u);
        std::vector<Request> sent = modem().Requests();
        ASSERT_EQ(sent.size(), 1u);
        std::vector<Tlv> tlvs;
        ASSERT_TRUE(sim::modem::SplitTlvs(sent[0].body, &tlvs));
        std::vector<uint8_t> ids;
        for (const Tlv& t : tlvs) ids.push_back(t.id);
        EXPECT_EQ(ids, c.ids) << int(c.ip_type);
        EXPECT_EQ(tlvs[3].value, Bytes({c.ip_type, 0, 0, 0}));
    }
}

TEST_F(RadioExtRequests, TheModemsErrorsAreMappedThroughTheRequest) {
    char reply[4] = {'x', 'x', 'x', 'x'};
    const struct {
        uint16_t error;
        uint32_t result;
    } cases[] = {{25, 2}, {26, 0}, {2, 3}, {52, 6}, {1, 5}, {97, 10}};
    for (const auto& c : cases) {
        modem().SetError(0, c.error);
        EXPECT_EQ(jxm_vs_send_ping_req("ping", reply), c.result) << c.error;
    }
    EXPECT_EQ(memcmp(reply, "xxxx", 4), 0);  // no pong came back
}

TEST_F(RadioExtRequests, PingReplyIsCopiedAndLoggedFromFourBytes) {
    platform::log::LogCapture log(platform::log::LogCapture::Echo::kSilent);
    modem().SetResponseTlvs(0, {{0x10, {'p', 'o', 'n', 'g'}}});
    char reply[6] = {'-', '-', '-', '-', '-', '\0'};
    ASSERT_EQ(jxm_vs_send_ping_req("ping", reply), 0u);
    EXPECT_STREQ(reply, "pong-");
    EXPECT_TRUE(log.Contains(LOG_ID_RADIO, ANDROID_LOG_INFO, "MORL-Q", "JXM_PING_RESP_V01: pong"));
    EXPECT_TRUE(log.Contains(LOG_ID_RADIO, ANDROID_LOG_INFO, "MORL-Q",
                             "jxm_vs_send_ping_req completed 0, 0"));
    modem().ClearScript();
    ASSERT_EQ(jxm_vs_send_ping_req("ping", reply), 0u);
    EXPECT_TRUE(log.ContainsText("JXM_PING_RESP_V01: pong not valid"));
}

Tlv Counted(uint8_t id, size_t count, size_t present, bool two_byte_count) {
    Tlv tlv{id, {static_cast<uint8_t>(count & 0xFF)}};
    if (two_byte_count) tlv.value.push_back(static_cast<uint8_t>(count >> 8));
    for (size_t i = 0; i < present; ++i) tlv.value.push_back(static_cast<uint8_t>(i));
    return tlv;
}

TEST_F(RadioExtRequests, CopyOutChecksTheCallersRoom) {
    modem().SetResponseTlvs(7, {Counted(0x03, 1000, 1000, true)});
    std::vector<uint8_t> buffer(1000, 0xEE);
    uint32_t length = 999;
    EXPECT_EQ(jxm_vs_send_metrics_data_req(buffer.data(), &length, 1), 3u);
    EXPECT_EQ(length, 999u);
    EXPECT_EQ(buffer[0], 0xEE);
    length = 1000;
    EXPECT_EQ(jxm_vs_send_metrics_data_req(buffer.data(), &length, 1), 0u);
    EXPECT_EQ(length, 1000u);
    EXPECT_EQ(buffer[999], 999 & 0xFF);
    EXPECT_EQ(modem().Requests().back().body, Hex("10 01 00 01"));

    Bytes version(128, 0);
    memset(version.data(), 'v', 127);
    modem().SetResponseTlvs(11, {{0x03, version}});
    modem().SetResponseTlvs(23, {{0x03, version}});
    char text[128];
    memset(text, 'z', sizeof text);
    EXPECT_EQ(jxm_vs_send_version_req(text, 127), 3u);
    EXPECT_EQ(text[0], 'z');
    EXPECT_EQ(jxm_vs_send_msim_version_req(1, text, 0), 3u);
    EXPECT_EQ(jxm_vs_send_version_req(text, 128), 0u);
    EXPECT_EQ(std::string(text), std::string(127, 'v'));
    memset(text, 'z', sizeof text);
    EXPECT_EQ(jxm_vs_send_msim_version_req(2, text, 128), 0u);
    EXPECT_EQ(std::string(text), std::string(127, 'v'));
    EXPECT_EQ(modem().Requests().back().body, Hex("01 04 00 02 00 00 00"));

    modem().SetResponseTlvs(25, {Counted(0x03, 3, 12, false)});
    uint32_t atoms[100];
    uint32_t count = 2;
    EXPECT_EQ(jxm_vs_send_stats_atom_list_req(atoms, &count), 3u);
    count = 3;
    EXPECT_EQ(jxm_vs_send_stats_atom_list_req(atoms, &count), 0u);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(atoms[1], 0x07060504u);

    modem().SetResponseTlvs(26, {{0x03, {9, 0, 0, 0}}, Counted(0x04, 4096, 4096, true)});
    std::vector<uint8_t> data(4096);
    length = 4095;
    EXPECT_EQ(jxm_vs_send_stats_atom_data_req(5, data.data(), &length, 0), 3u);
    length = 4096;
    EXPECT_EQ(jxm_vs_send_stats_atom_data_req(5, data.data(), &length, 0), 0u);
    EXPECT_EQ(length, 4096u);
    EXPECT_EQ(modem().Requests().back().body, Hex("01 04 00 05 00 00 00 10 01 00 00"));
}

TEST_F(RadioExtRequests, ConfigUpdateAndWriteTakeAtMost4096Bytes) {
    std::vector<uint8_t> data(4097, 0xAB);
    modem().SetResponseTlvs(6, {{0x03, {1, 0, 0, 0}}});
    EXPECT_EQ(jxm_vs_send_config_update_req("n", 1, 4096, data.data()), 0u);
    EXPECT_EQ(jxm_vs_send_config_write_req("n", 1, 4096, data.data(), 9), 0u);
    std::vector<Request> sent = modem().Requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body.size(), 4628u);
    EXPECT_EQ(sent[1].body.size(), 4635u);
    std::vector<Tlv> tlvs;
    ASSERT_TRUE(sim::modem::SplitTlvs(sent[1].body, &tlvs));
    ASSERT_EQ(tlvs.size(), 5u);
    EXPECT_EQ(tlvs[0].value.size(), 512u);
    EXPECT_EQ(tlvs[2].value, Bytes({0x00, 0x10, 0, 0}));
    EXPECT_EQ(tlvs[3].value, Bytes(4096, 0xAB));
    EXPECT_EQ(tlvs[4].value, Bytes({9, 0, 0, 0}));

    modem().ClearRequests();
    platform::log::LogCapture log(platform::log::LogCapture::Echo::kSilent);
    EXPECT_EQ(jxm_vs_send_config_update_req("n", 1, 4097, data.data()), 7u);
    EXPECT_EQ(jxm_vs_send_config_update_req("n", 1, -1, data.data()), 7u);
    EXPECT_EQ(jxm_vs_send_config_update_req("n", 1, 1, nullptr), 7u);
    EXPECT_EQ(jxm_vs_send_config_update_req(nullptr, 1, 1, data.data()), 7u);
    EXPECT_EQ(jxm_vs_send_config_write_req("n", 1, 4097, data.data(), 0), 7u);
    EXPECT_EQ(jxm_vs_send_config_write_req("n", 1, -5, data.data(), 0), 7u);
    EXPECT_EQ(jxm_vs_send_config_write_req("n", 1, 1, nullptr, 0), 7u);
    EXPECT_TRUE(log.Contains(LOG_ID_RADIO, ANDROID_LOG_ERROR, "MORL-Q",
                             "JXM_CONFIG_WRITE_REQ_V01: Invalid size"));
    EXPECT_TRUE(log.Contains(LOG_ID_RADIO, ANDROID_LOG_ERROR, "MORL-Q",
                             "JXM_CONFIG_WRITE_REQ_V01: Invalid input"));
    EXPECT_TRUE(modem().Requests().empty());
}

TEST_F(RadioExtRequests, NullArgumentsAreInvalidInput) {
    uint32_t length = 4;
    uint8_t buffer[4];
    std::vector<uint8_t> vector;
    const struct {
        const char* name;
        std::function<uint32_t()> call;
    } cases[] = {
        {"ping text", [] { char r[4]; return jxm_vs_send_ping_req(nullptr, r); }},
        {"ping reply", [] { return jxm_vs_send_ping_req("ping", nullptr); }},
        {"logging", [] { return jxm_vs_send_logging_enable_req(nullptr); }},
        {"activity", [] { return jxm_vs_send_brisa_activity_input_req(nullptr); }},
        {"state", [] { return jxm_vs_send_device_state_req(nullptr); }},
        {"metrics buffer", [&] { return jxm_vs_send_metrics_data_req(nullptr, &length, 0); }},
        {"metrics length", [&] { return jxm_vs_send_metrics_data_req(buffer, nullptr, 0); }},
        {"mcc values", [] { return jxm_vs_send_brisa_mcc_input_req(1, nullptr); }},
        {"mcc 0", [] { uint32_t v[4] = {}; return jxm_vs_send_brisa_mcc_input_req(0, v); }},
        {"mcc 5", [] { uint32_t v[5] = {}; return jxm_vs_send_brisa_mcc_input_req(5, v); }},
        {"version", [] { return jxm_vs_send_version_req(nullptr, 10); }},
        {"msim version", [] { return jxm_vs_send_msim_version_req(0, nullptr, 10); }},
        {"stat name", [] { return jxm_vs_send_enable_debug_stat_req(nullptr, 1, 1); }},
        {"read name", [&] { return jxm_vs_send_config_read_req(nullptr, 0, 0, vector); }},
        {"write name", [&] { return jxm_vs_send_config_write_req(nullptr, 0, 1, buffer, 0); }},
        {"atoms values", [&] { return jxm_vs_send_stats_atom_list_req(nullptr, &length); }},
        {"atoms count", [] { uint32_t v[1]; return jxm_vs_send_stats_atom_list_req(v, nullptr); }},
        {"atom buffer", [&] { return jxm_vs_send_stats_atom_data_req(1, nullptr, &length, 0); }},
        {"atom length", [&] { return jxm_vs_send_stats_atom_data_req(1, buffer, nullptr, 0); }},
        {"traffic", [] { return jxm_vs_send_traffic_stats_req(nullptr); }},
        {"validation", [] { return jxm_vs_send_validation_result_req(nullptr); }},
    };
    for (const auto& c : cases) EXPECT_EQ(c.call(), 7u) << c.name;
    EXPECT_TRUE(modem().Requests().empty());
}

TEST_F(RadioExtRequests, ConfigReadReplacesTheVectorOnlyOnSuccess) {
    Bytes data(4096, 0);
    data[0] = 'o';
    data[1] = 'k';
    modem().SetResponseTlvs(21, {{0x03, data}, {0x04, {2, 0, 0, 0}}});
    std::vector<uint8_t> vector{1, 2, 3};
    EXPECT_EQ(jxm_vs_send_config_read_req("name", 4, 5, vector), 0u);
    EXPECT_EQ(vector, Bytes({'o', 'k'}));
    ASSERT_FALSE(modem().Requests().empty());
    EXPECT_EQ(modem().Requests().back().body.size(), 529u);

    modem().SetError(21, 17);
    EXPECT_EQ(jxm_vs_send_config_read_req("name", 4, 5, vector), 7u);
    EXPECT_EQ(vector, Bytes({'o', 'k'}));  // a modem failure leaves it

    modem().ClearScript();
    modem().SetFault(21, Fault::kTruncatedBody);
    EXPECT_EQ(jxm_vs_send_config_read_req("name", 4, 5, vector), 4u);
    EXPECT_TRUE(vector.empty());  // a transport failure empties it
}

TEST_F(RadioExtRequests, GarbledAnswersFailAndUnknownTlvsAreSkipped) {
    char reply[4];
    const struct {
        const char* name;
        Fault fault;
        std::vector<Tlv> tlvs;
        uint32_t result;
    } cases[] = {
        {"truncated body", Fault::kTruncatedBody, {}, 4},
        {"length past the end", Fault::kLengthPastEnd, {}, 4},
        {"no response record", Fault::kNoResponseRecord, {}, 4},
        {"unknown TLV", Fault::kUnknownTlv, {}, 0},
        {"wrong fixed length", Fault::kNone, {{0x10, {'a', 'b', 'c'}}}, 4},
        {"short response record", Fault::kNone, {{0x02, {0, 0}}}, 4},
    };
    for (const auto& c : cases) {
        modem().ClearScript();
        modem().SetFault(0, c.fault);
        modem().SetResponseTlvs(0, c.tlvs);
        EXPECT_EQ(jxm_vs_send_ping_req("ping", reply), c.result) << c.name;
    }
    modem().ClearScript();
    modem().SetResponseTlvs(7, {Counted(0x03, 1001, 1001, true)});
    uint8_t buffer[1001];
    uint32_t length = sizeof buffer;
    EXPECT_EQ(jxm_vs_send_metrics_data_req(buffer, &length, 0), 4u) << "count above bound";
    modem().SetResponseTlvs(7, {Counted(0x03, 10, 9, true)});
    EXPECT_EQ(jxm_vs_send_metrics_data_req(buffer, &length, 0), 4u) << "count past the data";
}

TEST_F(RadioExtRequests, SilenceFailsAfterTenSecondsOfTheClock) {
    jxm::VirtualClock clock;
    jxm::SetClockForTesting(&clock);
    modem().SetFault(0, Fault::kSilence);
    auto answer = std::async(std::launch::async, [] {
        char reply[4];
        return jxm_vs_send_ping_req("ping", reply);
    });
    ASSERT_EQ(modem().WaitForRequests(1).size(), 1u);
    clock.Advance(9999);
    EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    clock.Advance(1);
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(answer.get(), 4u);
    jxm::SetClockForTesting(nullptr);
}

TEST(RadioExtMapping, EveryRowOfTheTable) {
    const struct {
        int transport;
        bool record;
        uint32_t result, error, expected;
    } rows[] = {
        {0, true, 0, 0, 0},      {-2, true, 0, 0, 0},    {-1, true, 0, 0, 4},
        {-3, true, 0, 0, 4},     {1, true, 0, 0, 4},     {0, false, 0, 0, 4},
        {0, true, 2, 0, 4},      {0, true, 7, 0, 4},     {0, true, 1, 0, 0},
        {0, true, 1, 26, 0},     {0, true, 1, 2, 3},     {0, true, 1, 17, 7},
        {0, true, 1, 19, 7},     {0, true, 1, 48, 7},    {0, true, 1, 23, 9},
        {0, true, 1, 25, 2},     {0, true, 1, 52, 6},    {0, true, 1, 90, 6},
        {0, true, 1, 60, 8},     {0, true, 1, 70, 8},    {0, true, 1, 83, 4},
        {0, true, 1, 97, 10},    {0, true, 1, 1, 5},     {-2, true, 1, 3, 5},
        {0, true, 1, 65535, 5},
    };
    for (const auto& r : rows) {
        jxm_response_type_v01 response{r.result, r.error};
        EXPECT_EQ(jxm_vs_util_convert_jxm_response_codes_to_radio_ext_error(
                      r.transport, r.record ? &response : nullptr),
                  r.expected)
            << r.transport << " " << r.record << " " << r.result << " " << r.error;
    }
}

TEST(RadioExtMapping, ConvertersPassZeroToTwo) {
    for (auto convert : {jxm_vs_convert_trigger_type_to_jxm, jxm_vs_convert_ip_type_to_jxm,
                         jxm_vs_convert_revalidation_result_to_jxm}) {
        EXPECT_EQ(convert(0), 0u);
        EXPECT_EQ(convert(2), 2u);
        EXPECT_EQ(convert(3), 0x80000001u);
        EXPECT_EQ(convert(0xFFFFFFFFu), 0x80000001u);
    }
}

}  // namespace
}  // namespace radioext_test
