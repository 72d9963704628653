// Indications pushed by the simulated modem: what each logs and which
// callback method it reaches; the traffic statistics conversion.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <hidl/testing/recorder.h>
#include <platform/log/capture.h>

#include "ModemFixture.h"

namespace radioext_test {
namespace {

using ::android::hardware::Return;
namespace V1_2 = ::vendor::vantor::radioext::V1_2;

class Calls : public V1_2::IRadioExtIndication {
  public:
    Return<void> pingIndication() override { return Add("ping"); }
    Return<void> modemAvailability(bool on) override { return Add(on ? "up" : "down"); }
    Return<void> indication3() override { return Add("third"); }
    Return<void> trafficStats(const V1_2::TrafficStats& s) override {
        std::string dump(s.packetDump.begin(), s.packetDump.end());
        return Add("traffic " + std::to_string(s.ifaceId) + " " + std::to_string(s.seqNum) + " " +
                   std::to_string(s.ipDirection) + " " + std::to_string(s.totalCount) + " " +
                   std::to_string(s.dumpSize) + " " + dump);
    }
    Return<void> lastNetworkValidationQuery(uint8_t seq) override {
        return Add("validation " + std::to_string(seq));
    }
    Return<void> radioIssue(const V1_2::RadioIssueReport& r) override {
        return Add("issue " + std::to_string(r.reportType) + " " + std::to_string(r.a) + " " +
                   std::to_string(r.b) + " " + std::string(r.text) + " " + std::to_string(r.c) +
                   " " + std::to_string(r.d));
    }
    hidl_test::Recorder<std::string> calls;

  private:
    Return<void> Add(std::string call) {
        calls.Add(std::move(call));
        return {};
    }
};

class RadioExtIndications : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ModemEnvironment::Get().Connect());
        jxm_vs_set_indication_callback(callback_);
        // Setting it while connected reports availability first.
        ASSERT_EQ(callback_->calls.WaitFor(1).size(), 1u);
    }
    void TearDown() override { jxm_vs_set_indication_callback(nullptr); }
    // Pushes one indication and waits until the client has handled it (a ping
    // indication after it marks the end).
    void Push(uint16_t id, const Bytes& body) {
        // The first push may come before the modem has taken the connection.
        SimModem& modem = ModemEnvironment::Get().modem();
        ASSERT_TRUE(Eventually([&] { return modem.PushIndication(id, body); }));
        ASSERT_TRUE(modem.PushIndication(0, Hex("01 05 00 65 6E 64 00 00")));
        ASSERT_TRUE(Eventually([&] { return log_.ContainsText("JXM_PING_IND_V01: end"); }));
    }
    std::vector<std::string> CallsSince(size_t before) {
        std::vector<std::string> all = callback_->calls.WaitFor(before + 1);
        if (all.size() < before + 1) return {"(the end marker is missing)"};
        return std::vector<std::string>(all.begin() + before, all.end() - 1);  // drop "ping" end
    }
    platform::log::LogCapture log_{platform::log::LogCapture::Echo::kSilent};
    ::android::sp<Calls> callback_ = new Calls();
};

// TLV `id` holding `value`.
Bytes TlvOf(uint8_t id, const Bytes& value) {
    return sim::modem::JoinTlvs({sim::modem::Tlv{id, value}});
}

TEST_F(RadioExtIndications, EachIdLogsAndReachesItsMethod) {
    Bytes text255(255, 'm');
    Bytes traffic = Hex("01 01 00 04 02 02 00 2A 00 03 04 00 02 00 00 00 04 01 00 07 05 01 00 03");
    Bytes dump(150, 0);
    dump[0] = 'a';
    dump[1] = 'b';
    dump[2] = 'c';
    Bytes dump_tlv = TlvOf(0x06, dump);
    traffic.insert(traffic.end(), dump_tlv.begin(), dump_tlv.end());
    const struct {
        const char* name;
        uint16_t id;
        Bytes body;
        std::string line;  // empty: none expected
        std::vector<std::string> calls;
    } cases[] = {
        {"ping", 0, Hex("01 05 00 61 62 63 64 65"), "JXM_PING_IND_V01: abcde", {"ping"}},
        {"modem text", 1, TlvOf(0x01, text255), "MODEM: " + std::string(254, 'm'), {}},
        {"validation", 12344, Hex("01 01 00 09"), ".. seq_num : [9]", {"validation 9"}},
        {"traffic", 12342, traffic, "iface_id:4, seq_num:42, ip_direction:2, total_count:7, dump_size:3",
         {"traffic 4 42 2 7 3 abc"}},
        {"described, unhandled", 4, {}, "Unknown indication 4", {}},
        {"outside the tables", 2, {}, "Indication get struct len failed with error -18", {}},
        {"garbled", 12344, Hex("01 02 00 09"), "Indication decode failed for msg 12344 with error -17",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        size_t before = callback_->calls.WaitFor(0).size();
        Push(c.id, c.body);
        if (!c.line.empty()) {
            EXPECT_TRUE(log_.ContainsText(c.line)) << c.line;
        }
        EXPECT_EQ(CallsSince(before), c.calls);
    }
}

TEST_F(RadioExtIndications, DebugReportsOfTypesThreeAndFourReportAnIssue) {
    Bytes all = Hex("10 04 00 01 00 00 00 11 04 00 02 00 00 00 13 04 00 03 00 00 00 14 04 00 04 00 00 00");
    Bytes text = TlvOf(0x12, Bytes{'t', 'x', 't', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const struct {
        uint8_t type;
        bool fields;
        std::vector<std::string> calls;
    } cases[] = {{2, true, {}},
                 {3, true, {"issue 3 1 2 txt 3 4"}},
                 {4, false, {"issue 4 -1 -1  -1 0"}},
                 {3, false, {"issue 3 -1 -1  -1 0"}}};
    for (const auto& c : cases) {
        Bytes body = TlvOf(0x01, {c.type});
        if (c.fields) {
            body.insert(body.end(), all.begin(), all.end());
            body.insert(body.end(), text.begin(), text.end());
        }
        size_t before = callback_->calls.WaitFor(0).size();
        log_.Clear();
        Push(15, body);
        EXPECT_TRUE(log_.ContainsText("JXM_DEBUG_REPORT_IND_V01"));
        EXPECT_EQ(CallsSince(before), c.calls) << int(c.type) << " " << c.fields;
    }
}

TEST_F(RadioExtIndications, NothingIsCalledWithoutACallback) {
    jxm_vs_set_indication_callback(nullptr);
    size_t before = callback_->calls.WaitFor(0).size();
    SimModem& modem = ModemEnvironment::Get().modem();
    ASSERT_TRUE(Eventually([&] { return modem.PushIndication(0, Hex("01 05 00 61 62 63 64 65")); }));
    ASSERT_TRUE(modem.PushIndication(12344, Hex("01 01 00 09")));
    ASSERT_TRUE(Eventually([&] { return log_.ContainsText(".. seq_num : [9]"); }));
    EXPECT_TRUE(log_.ContainsText("JXM_PING_IND_V01: abcde"));
    EXPECT_EQ(callback_->calls.WaitFor(0).size(), before);
}

TEST(RadioExtTrafficStats, ConversionTable) {
    platform::log::LogCapture log(platform::log::LogCapture::Echo::kSilent);
    const struct {
        uint8_t dump_size;
        uint32_t direction;
        size_t dump_length;
        uint32_t direction_after;
    } cases[] = {{200, 1, 150, 1}, {20, 2, 20, 2}, {0, 3, 0, 0}};
    for (const auto& c : cases) {
        jxm_ps_traffic_stats_ind_msg_v01 ind{};
        ind.iface_id = 1;
        ind.seq_num = 300;
        ind.ip_direction = c.direction;
        ind.total_count = 5;
        ind.dump_size = c.dump_size;
        for (size_t i = 0; i < sizeof ind.packet_dump; ++i) ind.packet_dump[i] = static_cast<uint8_t>(i);
        ::vendor::vantor::radioext::V1_2::TrafficStats stats;
        log.Clear();
        jxm_vs_convert_to_hal_traffic_stats(&stats, &ind);
        EXPECT_EQ(stats.packetDump.size(), c.dump_length);
        EXPECT_EQ(stats.ipDirection, c.direction_after);
        EXPECT_EQ(stats.seqNum, 300);
        EXPECT_EQ(stats.dumpSize, c.dump_size);
        if (c.dump_length > 0) {
            EXPECT_EQ(stats.packetDump[c.dump_length - 1], c.dump_length - 1);
        }
        EXPECT_EQ(log.ContainsText("unknown ip type action"), c.direction_after == 0);
    }
    ::vendor::vantor::radioext::V1_2::TrafficStats stats;
    stats.seqNum = 7;
    stats.packetDump = std::vector<uint8_t>{1, 2};
    jxm_vs_convert_to_hal_traffic_stats(&stats, nullptr);
    EXPECT_EQ(stats.seqNum, 0);
    EXPECT_EQ(stats.packetDump.size(), 0u);
    EXPECT_TRUE(log.ContainsText("traffic stats indication null"));
}

}  // namespace
}  // namespace radioext_test
