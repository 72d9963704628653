// The codec over a small table of its own (every descriptor feature), and the
// client contract against a raw peer: indications, hang-up, release.

#include <gtest/gtest.h>
#include <jxm/codec.h>
#include <jxm/frame.h>
#include <jxm/jxm_client.h>
#include <stddef.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

struct Inner {
    uint32_t x;
    uint32_t y;
};

// Every feature: mandatory scalars of each size, an aggregate, a fixed array
// with a two-byte bound at a two-byte offset, optional TLVs, and variable
// arrays with one- and two-byte counts.
struct Message {
    uint8_t b;
    uint16_t h;
    uint32_t w;
    uint64_t q;
    Inner inner;
    uint8_t opt_valid;
    uint32_t opt;
    uint32_t small_len;
    uint16_t small[3];
    uint8_t big_len_pad[2];
    uint32_t big_len;
    uint8_t big[300];
    uint8_t fixed[260];
    uint8_t tail_valid;
    uint8_t tail;
};

#define OFF(f) static_cast<uint8_t>(offsetof(Message, f))
#define OFF2(f) static_cast<uint8_t>(offsetof(Message, f) & 0xFF), static_cast<uint8_t>(offsetof(Message, f) >> 8)

const uint8_t kInner[] = {JXM_IDL_ELEM_4_BYTE, offsetof(Inner, y), JXM_IDL_ELEM_2_BYTE,
                          offsetof(Inner, x), JXM_IDL_AGGREGATE_END};
const uint8_t kMessage[] = {
    0x01, JXM_IDL_ELEM_1_BYTE, OFF(b),
    0x02, JXM_IDL_ELEM_2_BYTE, OFF(h),
    0x03, JXM_IDL_ELEM_4_BYTE, OFF(w),
    0x04, JXM_IDL_ELEM_8_BYTE, OFF(q),
    0x05, JXM_IDL_ELEM_AGGREGATE, OFF(inner), 0, 0,
    JXM_IDL_TLV_OPTIONAL | (offsetof(Message, opt) - offsetof(Message, opt_valid)), 0x10,
    JXM_IDL_ELEM_4_BYTE, OFF(opt),
    0x06, JXM_IDL_FLAG_ARRAY | JXM_IDL_FLAG_VAR_ARRAY | JXM_IDL_ELEM_2_BYTE, OFF(small), 3,
    offsetof(Message, small) - offsetof(Message, small_len),
    0x07, JXM_IDL_FLAG_ARRAY | JXM_IDL_FLAG_VAR_ARRAY | JXM_IDL_FLAG_BOUND_2 | JXM_IDL_ELEM_1_BYTE,
    OFF(big), 300 & 0xFF, 300 >> 8, offsetof(Message, big) - offsetof(Message, big_len),
    0x08, JXM_IDL_FLAG_OFFSET_2 | JXM_IDL_FLAG_ARRAY | JXM_IDL_FLAG_BOUND_2 | JXM_IDL_ELEM_1_BYTE,
    OFF2(fixed), 260 & 0xFF, 260 >> 8,
    JXM_IDL_TLV_LAST | JXM_IDL_TLV_OPTIONAL | 1, 0x11, JXM_IDL_FLAG_OFFSET_2 | JXM_IDL_ELEM_1_BYTE,
    OFF2(tail)};

extern const jxm_idl_type_table_object kTable;
const jxm_idl_type_table_object* const kRefs[] = {&kTable};
const jxm_idl_type_table_entry kTypes[] = {{sizeof(Inner), kInner}};
const jxm_idl_message_table_entry kMessages[] = {{sizeof(Message), kMessage}, {1, nullptr}};
const jxm_idl_type_table_object kTable = {1, 2, 1, kTypes, kMessages, kRefs, nullptr};
const jxm_idl_type_table_object* const kServiceTables[] = {&kTable};
const jxm_idl_type_table_object kOwn = {0, 0, 1, nullptr, nullptr, kServiceTables, nullptr};
const jxm_idl_service_message_table_entry kRequests[] = {{7, JXM_IDL_TABLE_REF(0, 0), 0},
                                                         {8, JXM_IDL_TABLE_REF(0, 1), 0}};
const jxm_idl_service_message_table_entry kIndications[] = {{9, JXM_IDL_TABLE_REF(0, 0), 0}};
jxm_idl_service_object MakeService(uint32_t id) {
    return {6, 1, id, 7355, {2, 2, 1}, {kRequests, kRequests, kIndications}, &kOwn, 1, nullptr};
}

jxm::MessageRef Ref(const jxm_idl_service_object& service, int kind, uint16_t id) {
    jxm::MessageRef ref;
    EXPECT_TRUE(jxm::FindMessage(&service, kind, id, &ref));
    return ref;
}

std::vector<uint8_t> Tlv(uint8_t id, std::vector<uint8_t> value) {
    std::vector<uint8_t> out{id, static_cast<uint8_t>(value.size() & 0xFF),
                             static_cast<uint8_t>(value.size() >> 8)};
    out.insert(out.end(), value.begin(), value.end());
    return out;
}

TEST(JxmCodec, EncodesEveryDescriptorFeature) {
    jxm_idl_service_object service = MakeService(0x42);
    Message m{};
    m.b = 0xB1;
    m.h = 0x1234;
    m.w = 0xA1B2C3D4;
    m.q = 0x0102030405060708ull;
    m.inner = {0x5566, 0x778899AA};
    m.small_len = 2;
    m.small[0] = 0x0102;
    m.small[1] = 0x0304;
    m.big_len = 1;
    m.big[0] = 0xEE;
    m.fixed[259] = 0x5A;
    m.tail_valid = 1;
    m.tail = 0x77;
    std::vector<uint8_t> body;
    ASSERT_EQ(jxm::Encode(Ref(service, 0, 7), &m, sizeof m, &body), JXM_NO_ERR);
    std::vector<uint8_t> fixed(260, 0);
    fixed[259] = 0x5A;
    std::vector<uint8_t> expected;
    for (const auto& part :
         {Tlv(1, {0xB1}), Tlv(2, {0x34, 0x12}), Tlv(3, {0xD4, 0xC3, 0xB2, 0xA1}),
          Tlv(4, {8, 7, 6, 5, 4, 3, 2, 1}), Tlv(5, {0xAA, 0x99, 0x88, 0x77, 0x66, 0x55}),
          Tlv(6, {2, 0x02, 0x01, 0x04, 0x03}), Tlv(7, {1, 0, 0xEE}), Tlv(8, fixed),
          Tlv(0x11, {0x77})}) {
        expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_EQ(body, expected);
    EXPECT_EQ(jxm::MaxEncodedLength(Ref(service, 0, 7)),
              4 + 5 + 7 + 11 + 9 + 7 + (3 + 1 + 6) + (3 + 2 + 300) + (3 + 260) + 4);

    Message back;
    memset(&back, 0xCC, sizeof back);
    ASSERT_EQ(jxm::Decode(Ref(service, 0, 7), body.data(), body.size(), &back, sizeof back),
              JXM_NO_ERR);
    EXPECT_EQ(memcmp(&back, &m, sizeof m), 0);

    m.small_len = 4;  // above the bound
    EXPECT_EQ(jxm::Encode(Ref(service, 0, 7), &m, sizeof m, &body), JXM_ENCODE_ERR);
}

TEST(JxmCodec, DecoderRefusesWhatDoesNotFit) {
    jxm_idl_service_object service = MakeService(0x42);
    std::vector<uint8_t> good;
    for (const auto& part : {Tlv(8, std::vector<uint8_t>(260)), Tlv(7, {0, 0}), Tlv(6, {0}),
                             Tlv(0x33, {1, 2, 3}), Tlv(5, std::vector<uint8_t>(6)),
                             Tlv(4, std::vector<uint8_t>(8)), Tlv(3, {0, 0, 0, 0}), Tlv(2, {0, 0}),
                             Tlv(1, {9})}) {
        good.insert(good.end(), part.begin(), part.end());
    }
    Message m;
    const jxm::MessageRef ref = Ref(service, 0, 7);
    EXPECT_EQ(jxm::Decode(ref, good.data(), good.size(), &m, sizeof m), JXM_NO_ERR)
        << "any order, unknown ids skipped";
    EXPECT_EQ(m.b, 9);
    EXPECT_EQ(m.opt_valid, 0);

    auto with = [&](std::vector<uint8_t> extra) {
        std::vector<uint8_t> body = good;
        body.insert(body.end(), extra.begin(), extra.end());
        return jxm::Decode(ref, body.data(), body.size(), &m, sizeof m);
    };
    EXPECT_EQ(with(Tlv(0x10, {1, 2, 3, 4})), JXM_NO_ERR);
    EXPECT_EQ(m.opt_valid, 1);
    EXPECT_EQ(m.opt, 0x04030201u);
    EXPECT_EQ(with(Tlv(0x10, {1, 2, 3})), JXM_DECODE_ERR) << "wrong fixed length";
    EXPECT_EQ(with(Tlv(6, {4, 0, 0, 0, 0, 0, 0, 0, 0})), JXM_DECODE_ERR) << "count above bound";
    EXPECT_EQ(with(Tlv(6, {2, 0, 0})), JXM_DECODE_ERR) << "count past the data";
    EXPECT_EQ(with({0x10, 4}), JXM_DECODE_ERR) << "cut header";
    EXPECT_EQ(with({0x10, 4, 0, 1}), JXM_DECODE_ERR) << "length past the end";
    std::vector<uint8_t> missing(good.begin(), good.end() - 4);  // no TLV 1
    EXPECT_EQ(jxm::Decode(ref, missing.data(), missing.size(), &m, sizeof m), JXM_DECODE_ERR);
    EXPECT_EQ(jxm::Decode(ref, good.data(), good.size(), &m, sizeof m - 1), JXM_DECODE_ERR);
}

// A raw service peer on a socket in a private directory.
class RawService {
  public:
    explicit RawService(uint32_t id) {
        char dir[] = "/tmp/jxm-test-XXXXXX";
        dir_ = mkdtemp(dir);
        setenv("WV_JXM_SOCKET_DIR", dir_.c_str(), 1);
        path_ = jxm::SocketPath(id);
        listen_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        strcpy(address.sun_path, path_.c_str());
        bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listen_, 4);
    }
    ~RawService() {
        if (peer_ >= 0) close(peer_);
        close(listen_);
        unlink(path_.c_str());
        rmdir(dir_.c_str());
    }
    // Accepts the client's connection (skipping availability probes).
    int Accept() {
        for (;;) {
            peer_ = accept(listen_, nullptr, nullptr);
            timeval bound{5, 0};
            setsockopt(peer_, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
            char byte;
            if (recv(peer_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0) {
                close(peer_);
                continue;
            }
            return peer_;
        }
    }
    int peer_ = -1;

  private:
    std::string dir_, path_;
    int listen_ = -1;
};

std::atomic<int> g_indications{0}, g_errors{0};
void OnIndication(jxm_client_type, unsigned int id, void* buf, unsigned int len, void*) {
    if (id == 9 && len == 2 && static_cast<uint8_t*>(buf)[0] == 0xAB) ++g_indications;
}
void OnError(jxm_client_type, jxm_client_error_type, void*) { ++g_errors; }

jxm_client_type Connect(const jxm_idl_service_object& service) {
    jxm_client_os_params os{};
    jxm_client_type notifier = nullptr;
    EXPECT_EQ(jxm_client_notifier_init(&service, &os, &notifier), JXM_NO_ERR);
    jxm_cci_os_signal_wait(&os, 0);
    jxm_client_release(notifier);
    jxm_service_info info{};
    EXPECT_EQ(jxm_client_get_any_service(&service, &info), JXM_NO_ERR);
    jxm_client_type client = nullptr;
    EXPECT_EQ(jxm_client_init(&info, &service, OnIndication, nullptr, &os, &client), JXM_NO_ERR);
    return client;
}

TEST(JxmClient, IndicationsThenOneErrorCallbackAfterPendingRequestsFail) {
    static const jxm_idl_service_object service = MakeService(0x51);
    RawService peer(0x51);
    jxm_client_type client = Connect(service);
    int fd = peer.Accept();
    ASSERT_EQ(jxm_client_register_error_cb(client, OnError, nullptr), JXM_NO_ERR);
    std::vector<uint8_t> frame = jxm::BuildFrame(JXM_IDL_INDICATION, 0, 9, (const uint8_t*)"\xAB\x01", 2);
    send(fd, frame.data(), frame.size(), 0);
    std::thread request([&] {
        uint8_t resp;
        EXPECT_EQ(jxm_client_send_msg_sync(client, 8, nullptr, 0, &resp, 1, 10000),
                  JXM_PORT_NOT_OPEN_ERR);
    });
    uint8_t packet[64];
    ASSERT_GT(recv(fd, packet, sizeof packet, 0), 0);  // the request arrived
    shutdown(fd, SHUT_RDWR);
    request.join();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (g_errors == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(g_indications, 1);
    EXPECT_EQ(g_errors, 1);
    uint8_t resp;
    EXPECT_EQ(jxm_client_send_msg_sync(client, 8, nullptr, 0, &resp, 1, 10000),
              JXM_PORT_NOT_OPEN_ERR);
    jxm_client_release(client);
    EXPECT_EQ(g_errors, 1);
}

TEST(JxmClientDeathTest, CallsOnAReleasedHandleAbort) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static const jxm_idl_service_object service = MakeService(0x52);
    RawService peer(0x52);
    jxm_client_type client = Connect(service);
    peer.Accept();
    jxm_client_release(client);
    uint8_t resp;
    EXPECT_DEATH(jxm_client_send_msg_sync(client, 8, nullptr, 0, &resp, 1, 10), "");
    EXPECT_DEATH(jxm_client_release(client), "");
    EXPECT_DEATH(jxm_client_register_error_cb(client, OnError, nullptr), "");
}

}  // namespace
