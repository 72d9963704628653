// Display offload 2.1: what it adds to 2.0 and how it delegates to it, in
// one process and between two.

#include <cutils/trace.h>
#include <gtest/gtest.h>
#include <platform/trace/recorder.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vendor/vantor_quorvel/displayoffload/2.1/BnHwDisplayOffload.h>
#include <vendor/vantor_quorvel/displayoffload/2.1/BpHwDisplayOffload.h>
#include <vendor/vantor_quorvel/displayoffload/2.1/BsDisplayOffload.h>

#include "round_trip.h"
#include "test_display_offload.h"
#include "test_server.h"

namespace {

using namespace wv_test;
using ::android::sp;
using ::android::hardware::hidl_array;
using ::android::hardware::hidl_handle;
using ::android::hardware::hidl_string;
using Stub21 = V2_1::BnHwDisplayOffload;

constexpr char kToken20[] = "vendor.vantor_quorvel.displayoffload@2.0::IDisplayOffload";
constexpr char kToken21[] = "vendor.vantor_quorvel.displayoffload@2.1::IDisplayOffload";
constexpr char kIBase[] = "android.hidl.base@1.0::IBase";
// The 2.1 hash chain, own entry first.
const std::vector<std::vector<uint8_t>> kHashChain21 = {
    std::vector<uint8_t>(32, 0),
    {0xbb, 0xbb, 0xd6, 0x54, 0x76, 0xa4, 0x97, 0x71, 0xa8, 0xcb, 0x9e,
     0x08, 0x06, 0x16, 0x75, 0x3f, 0x24, 0xcb, 0x82, 0x9d, 0x6b, 0xb3,
     0x12, 0xea, 0x24, 0xe6, 0x4d, 0x32, 0x95, 0xad, 0x01, 0xf5},
    {0xec, 0x7f, 0xd7, 0x9e, 0xd0, 0x2d, 0xfa, 0x85, 0xbc, 0x49, 0x94,
     0x26, 0xad, 0xae, 0x3e, 0xbe, 0x23, 0xef, 0x05, 0x24, 0xf3, 0xcd,
     0x69, 0x57, 0x13, 0x93, 0x24, 0xb8, 0x3b, 0x18, 0xca, 0x4c},
};

std::vector<std::string> Chain(V2_0::IDisplayOffload& object) {
    std::vector<std::string> chain;
    object.interfaceChain([&](const auto& c) {
        for (const auto& d : c) chain.push_back(d);
    });
    return chain;
}

std::vector<std::vector<uint8_t>> Hashes(V2_0::IDisplayOffload& object) {
    std::vector<std::vector<uint8_t>> hashes;
    object.getHashChain([&](const hidl_vec<hidl_array<uint8_t, 32>>& c) {
        for (const auto& h : c) hashes.emplace_back(h.data(), h.data() + 32);
    });
    return hashes;
}

class V21Test : public testing::Test {
  protected:
    status_t Dispatch(uint32_t code, const char* token) {
        return DispatchTokenOnly(*stub_, code, token);
    }

    sp<TestDisplayOffload21> impl_ = new TestDisplayOffload21(/*record=*/true);
    sp<Stub21> stub_ = new Stub21(impl_);
    sp<V2_1::IDisplayOffload> proxy_ =
        new V2_1::BpHwDisplayOffload(new LoopbackBinder<Stub21>(stub_));
    sp<TestDisplayOffload> local_ = new TestDisplayOffload(/*record=*/true);
};

TEST_F(V21Test, IdentityCarriesThe20Hash) {
    for (V2_0::IDisplayOffload* o : {static_cast<V2_0::IDisplayOffload*>(impl_.get()),
                                     static_cast<V2_0::IDisplayOffload*>(proxy_.get())}) {
        EXPECT_EQ(Chain(*o), (std::vector<std::string>{kToken21, kToken20, kIBase}));
        EXPECT_EQ(Hashes(*o), kHashChain21);
    }
    EXPECT_STREQ(V2_1::IDisplayOffload::descriptor, kToken21);
}

TEST_F(V21Test, InheritedCodesKeepThe20TokenAndNewCodesCarryThe21Token) {
    sp<RecordingBinder> binder = new RecordingBinder;
    sp<V2_1::IDisplayOffload> proxy = new V2_1::BpHwDisplayOffload(binder);
    struct Case {
        uint32_t code;
        const char* token;
        std::function<void()> call;
    } cases[] = {
        {1, kToken20, [&] { (void)proxy->reset(); }},
        {35, kToken20, [&] { (void)proxy->sendCustomCommand(hidl_vec<uint8_t>{1}); }},
        {36, kToken21, [&] { (void)proxy->getDorvoPipeVersion([](auto, auto) {}); }},
        {37, kToken21, [&] { (void)proxy->createDorvoPipe(hidl_handle()); }},
        {38, kToken21, [&] { (void)proxy->getOffloadCapability([](auto, const auto&) {}); }},
    };
    for (const Case& c : cases) {
        c.call();
        EXPECT_EQ(binder->code, c.code);
        EXPECT_EQ(binder->flags, 0u);
        EXPECT_EQ(WireReader(binder->request).Token(), c.token) << c.code;
    }
}

TEST_F(V21Test, EachCodeWantsItsDeclaringInterfacesToken) {
    EXPECT_EQ(Dispatch(5, kToken21), ::android::BAD_TYPE);
    EXPECT_EQ(Dispatch(5, kToken20), ::android::OK);
    EXPECT_EQ(Dispatch(36, kToken20), ::android::BAD_TYPE);
    EXPECT_EQ(Dispatch(36, kToken21), ::android::OK);
}

TEST_F(V21Test, The20MethodsThroughThe21StubAndProxy) { ExpectByteEqualDelivery(*proxy_, *local_); }

TEST_F(V21Test, NewMethodsCarryTheirResults) {
    int calls = 0;
    EXPECT_TRUE(proxy_
                    ->getOffloadCapability([&](V2_0::Status s, const auto& caps) {
                        ++calls;
                        EXPECT_EQ(s, V2_0::Status::SUCCESS);
                        auto expected = TestDisplayOffload21::Capabilities();
                        ASSERT_EQ(caps.size(), expected.size());
                        for (size_t i = 0; i < caps.size(); ++i) {
                            EXPECT_EQ(caps[i].kind, expected[i].kind);
                            EXPECT_EQ(caps[i].name, expected[i].name);
                        }
                    })
                    .isOk());
    EXPECT_TRUE(proxy_
                    ->getDorvoPipeVersion([&](V2_0::Status s, uint32_t version) {
                        ++calls;
                        EXPECT_EQ(s, V2_0::Status::SUCCESS);
                        EXPECT_EQ(version, 0u);  // no pipe received yet
                    })
                    .isOk());
    EXPECT_EQ(calls, 2);
    // A null handle reaches the implementation, which refuses it.
    EXPECT_EQ(static_cast<V2_0::Status>(proxy_->createDorvoPipe(hidl_handle())),
              V2_0::Status::INVALID_ARGUMENT);
}

TEST_F(V21Test, CastsBetweenVersions) {
    sp<V2_0::IDisplayOffload> as20 = impl_;
    sp<V2_1::IDisplayOffload> back = V2_1::IDisplayOffload::castFrom(as20);
    EXPECT_EQ(back.get(), impl_.get());
    sp<V2_0::IDisplayOffload> only20 = new TestDisplayOffload(false);
    EXPECT_EQ(static_cast<sp<V2_1::IDisplayOffload>>(V2_1::IDisplayOffload::castFrom(only20)),
              nullptr);
}

TEST_F(V21Test, TraceNamesOfTheNewMethods) {
    sp<TestDisplayOffload21> quiet = new TestDisplayOffload21(false);
    sp<V2_1::IDisplayOffload> proxy =
        new V2_1::BpHwDisplayOffload(new LoopbackBinder<Stub21>(new Stub21(quiet)));
    sp<V2_1::IDisplayOffload> bs = new V2_1::BsDisplayOffload(quiet);
    platform::trace::ScopedRecording recording(ATRACE_TAG_HAL);
    (void)proxy->getDorvoPipeVersion([](auto, auto) {});
    (void)bs->reset();
    std::vector<std::string> begins;
    for (const auto& e : platform::trace::Events()) {
        if (e.kind == platform::trace::EventKind::kBegin) begins.push_back(e.name);
    }
    EXPECT_EQ(begins,
              (std::vector<std::string>{"HIDL::IDisplayOffload::getDorvoPipeVersion::client",
                                        "HIDL::IDisplayOffload::getDorvoPipeVersion::server",
                                        "HIDL::IDisplayOffload::reset::passthrough"}));
}

// Calls the callback of code 36 twice.
class TwiceVersion : public TestDisplayOffload21 {
  public:
    TwiceVersion() : TestDisplayOffload21(false) {}
    Return<void> getDorvoPipeVersion(getDorvoPipeVersion_cb cb) override {
        cb(V2_0::Status::SUCCESS, 1);
        cb(V2_0::Status::SUCCESS, 1);
        return ::android::hardware::Void();
    }
};

TEST(V21DeathTest, CallbackCheckUsesThe21Tag) {
    sp<V2_1::IDisplayOffload> proxy =
        new V2_1::BpHwDisplayOffload(new LoopbackBinder<Stub21>(new Stub21(new TwiceVersion)));
    EXPECT_DEATH((void)proxy->getDorvoPipeVersion([](auto, auto) {}),
                 "vendor.vantor_quorvel.displayoffload@2.1::DisplayOffload.*"
                 "getDorvoPipeVersion: _hidl_cb called a second time, but must be called once.");
}

// A 2.1 server in a child process, registered as "default".
class V21CrossProcessTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        server_ = new TestServer({"default", "record", "2.1"});
        ASSERT_TRUE(server_->ok());
    }
    static void TearDownTestSuite() { delete server_; }

    static TestServer* server_;
    sp<TestDisplayOffload> local_ = new TestDisplayOffload(/*record=*/true);
};

TestServer* V21CrossProcessTest::server_ = nullptr;

TEST_F(V21CrossProcessTest, A20ClientFindsAndUsesThe21Service) {
    sp<V2_0::IDisplayOffload> as20 = V2_0::IDisplayOffload::getService("default");
    ASSERT_NE(as20, nullptr);
    EXPECT_EQ(Chain(*as20), (std::vector<std::string>{kToken21, kToken20, kIBase}));
    ExpectByteEqualDelivery(*as20, *local_);
    sp<V2_1::IDisplayOffload> as21 = V2_1::IDisplayOffload::castFrom(as20);
    ASSERT_NE(as21, nullptr);
    ExpectByteEqualDelivery(*as21, *local_);
    EXPECT_EQ(Hashes(*as21), kHashChain21);
}

TEST_F(V21CrossProcessTest, PipeDescriptorWorksAndLeaksNowhere) {
    sp<V2_1::IDisplayOffload> service = V2_1::IDisplayOffload::getService("default");
    ASSERT_NE(service, nullptr);
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair), 0);
    uint64_t inode = InodeOf(pair[1]);
    native_handle_t* h = native_handle_create(1, 0);
    h->data[0] = pair[1];
    EXPECT_EQ(static_cast<V2_0::Status>(service->createDorvoPipe(hidl_handle(h))),
              V2_0::Status::SUCCESS);
    char got[8] = {};
    timeval bound{5, 0};
    setsockopt(pair[0], SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    EXPECT_EQ(recv(pair[0], got, sizeof got, 0), 4);
    EXPECT_STREQ(got, "pipe");
    // Only our own end remains here; the server kept no copy past the call.
    EXPECT_EQ(DescriptorsOf(inode), 1);
    uint32_t serverCopies = 99;
    EXPECT_TRUE(service->getDorvoPipeVersion([&](auto, uint32_t n) { serverCopies = n; }).isOk());
    EXPECT_EQ(serverCopies, 0u);
    native_handle_delete(h);
    close(pair[0]);
    close(pair[1]);
}

}  // namespace
