// Display offload 2.0 between two processes: a client here, the recording
// test server in a child process, a private service manager.

#include <gtest/gtest.h>
#include <hidl/testing/recorder.h>
#include <hwbinder/IInterface.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "round_trip.h"
#include "test_display_offload.h"
#include "test_server.h"

namespace {

using namespace wv_test;
using ::android::sp;

class CrossProcessTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        server_ = new TestServer({"default"});
        ASSERT_TRUE(server_->ok());
    }
    static void TearDownTestSuite() { delete server_; }
    void SetUp() override {
        // getService waits a bounded time for the server to register.
        service_ = V2_0::IDisplayOffload::getService("default");
        ASSERT_NE(service_, nullptr);
        ASSERT_TRUE(service_->isRemote());
    }

    static TestServer* server_;
    sp<V2_0::IDisplayOffload> service_;
    sp<TestDisplayOffload> local_ = new TestDisplayOffload(true);
};

TestServer* CrossProcessTest::server_ = nullptr;

TEST_F(CrossProcessTest, EveryStatusMethodDeliversByteEqualRecords) {
    ExpectByteEqualDelivery(*service_, *local_);
}

TEST_F(CrossProcessTest, ValueVoidAndCallbackMethodsCarryTheirResults) {
    const Samples& s = local_->samples();
    EXPECT_EQ(static_cast<int32_t>(service_->fetchDisplayBrightnessValue()), s.brightness);
    EXPECT_EQ(static_cast<float>(service_->fetchDisplayBrightnessValueFloat()), s.brightnessFloat);
    EXPECT_TRUE(service_->endDisplayControl().isOk());
    EXPECT_TRUE(service_->endRendering().isOk());
    int calls = 0;
    EXPECT_TRUE(service_
                    ->fetchDataSnapshot([&](const hidl_vec<V1_0::KeyValuePair>& v) {
                        ++calls;
                        ASSERT_EQ(v.size(), s.snapshot.size());
                        for (size_t i = 0; i < v.size(); ++i) {
                            EXPECT_EQ(v[i].key, s.snapshot[i].key);
                            EXPECT_EQ(v[i].value, s.snapshot[i].value);
                        }
                    })
                    .isOk());
    EXPECT_TRUE(service_
                    ->evaluateBinding(3,
                                      [&](V2_0::Status st, const auto& v) {
                                          ++calls;
                                          EXPECT_EQ(static_cast<uint32_t>(st), 3u);
                                          EXPECT_EQ(v.size(), s.snapshot.size());
                                      })
                    .isOk());
    EXPECT_TRUE(service_
                    ->readFramebuffer([&](V2_0::Status st, const V2_0::BitmapDrawable& d) {
                        ++calls;
                        EXPECT_EQ(st, V2_0::Status::SUCCESS);
                        EXPECT_EQ(d.id, s.framebuffer.id);
                        EXPECT_EQ(d.bitmap.width, s.framebuffer.bitmap.width);
                        EXPECT_EQ(d.bitmap.memory.size(), 4096u);
                        EXPECT_EQ(d.bitmap.memory.name(), "ashmem");
                        ASSERT_NE(d.bitmap.memory.handle(), nullptr);
                        ASSERT_EQ(d.bitmap.memory.handle()->numFds, 1);
                        // A descriptor of this process for the server's memory.
                        EXPECT_GE(fcntl(d.bitmap.memory.handle()->data[0], F_GETFD), 0);
                    })
                    .isOk());
    EXPECT_EQ(calls, 3);
}

TEST_F(CrossProcessTest, WrongTokenGetsBadTypeAndNoReply) {
    Parcel request, reply;
    request.writeInterfaceToken("vendor.vantor_quorvel.displayoffload@2.1::IDisplayOffload");
    sp<::android::hardware::IBinder> binder =
        ::android::hardware::getOrCreateCachedBinder(service_.get());
    bool called = false;
    EXPECT_EQ(binder->transact(1, request, &reply, 0, [&](Parcel&) { called = true; }),
              ::android::BAD_TYPE);
    EXPECT_FALSE(called);
    EXPECT_EQ(reply.dataSize(), 0u);
}

TEST_F(CrossProcessTest, ProxyReportsTheRemoteIdentity) {
    std::vector<std::string> chain;
    ASSERT_TRUE(service_
                    ->interfaceChain([&](const auto& c) {
                        for (const auto& d : c) chain.push_back(d);
                    })
                    .isOk());
    EXPECT_EQ(chain,
              (std::vector<std::string>{"vendor.vantor_quorvel.displayoffload@2.0::IDisplayOffload",
                                        "android.hidl.base@1.0::IBase"}));
    int32_t arch = -1;
    ASSERT_TRUE(
        service_->getDebugInfo([&](const auto& info) { arch = static_cast<int32_t>(info.arch); })
            .isOk());
    EXPECT_EQ(arch, 2);
    sp<::android::hidl::base::V1_0::IBase> base = service_;
    sp<V2_0::IDisplayOffload> cast = V2_0::IDisplayOffload::castFrom(base);
    ASSERT_NE(cast, nullptr);
    EXPECT_TRUE(cast->ping().isOk());
}

}  // namespace

namespace {

using Recipient = hidl_test::DeathRecorder;

TEST(DeathNotificationTest, LinkedRecipientsLearnOfTheServersDeath) {
    auto server = std::make_unique<TestServer>(std::vector<std::string>{"death"});
    ASSERT_TRUE(server->ok());
    sp<V2_0::IDisplayOffload> service = V2_0::IDisplayOffload::getService("death");
    ASSERT_NE(service, nullptr);
    sp<Recipient> a = new Recipient, b = new Recipient;
    EXPECT_TRUE(service->linkToDeath(a, 1));
    EXPECT_TRUE(service->linkToDeath(b, 2));
    EXPECT_TRUE(service->linkToDeath(b, 3));
    EXPECT_TRUE(service->unlinkToDeath(b));  // the newer link only
    EXPECT_FALSE(service->unlinkToDeath(new Recipient));
    server.reset();
    EXPECT_EQ(a->Wait(1), std::vector<uint64_t>{1});
    EXPECT_EQ(b->Wait(1), std::vector<uint64_t>{2});
    EXPECT_FALSE(service->reset().isOk());
}

TEST(DeathNotificationTest, LocalObjectsRecordNothing) {
    sp<V2_0::IDisplayOffload> local = new TestDisplayOffload(false);
    EXPECT_FALSE(local->linkToDeath(nullptr, 0));
    EXPECT_TRUE(local->linkToDeath(new Recipient, 0));
    EXPECT_TRUE(local->unlinkToDeath(new Recipient));
}

}  // namespace
