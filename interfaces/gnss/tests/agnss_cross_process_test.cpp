// The assisted-GNSS interfaces between two processes: the byte table of
// agnss_wire_rows.h against a server program, callbacks back into this
// process, the conventions' edge cases on remote binders, and a killed server.

#include <android/binder_manager.h>
#include <android/binder_process.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agnss_testing.h"
#include "agnss_wire_rows.h"
#include "binder_ndk/testing/TransactionRecorder.h"
#include "server_process.h"

namespace gnss_test {
namespace {

using binder_ndk_test::BinderProcessTest;
using binder_ndk_test::ServerProcess;
using binder_ndk_test::uniqueName;

struct Remote {
    explicit Remote(const std::string& name)
        : server(name),
          gnss(IWlxAGnss::fromBinder(SpAIBinder(AServiceManager_getService(name.c_str())))),
          callback(IWlxAGnssCallback::fromBinder(
              SpAIBinder(AServiceManager_getService((name + "-callback").c_str())))) {}
    ServerProcess server;
    std::shared_ptr<IWlxAGnss> gnss;
    std::shared_ptr<IWlxAGnssCallback> callback;
};

class AGnssProcessTest : public BinderProcessTest {};

TEST_F(AGnssProcessTest, EveryRowOfTheTableAcrossProcesses) {
    Remote remote(uniqueName("agnss"));
    ASSERT_NE(remote.gnss, nullptr);
    ASSERT_NE(remote.callback, nullptr);
    EXPECT_TRUE(remote.gnss->isRemote());
    EXPECT_NE(std::dynamic_pointer_cast<BpWlxAGnss>(remote.gnss), nullptr);
    const Proxies proxies{remote.gnss, remote.callback};
    for (const WireRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        binder_ndk::testing::TransactionRecorder recorder;
        EXPECT_EQ(row.call(proxies), row.result);
        auto sent = recorder.transactions();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].code, row.code);
        EXPECT_EQ(sent[0].flags, 0x10000000u);
        EXPECT_EQ(sent[0].body, row.request);
        // The same bytes sent raw: the server's reply byte for byte.
        const SpAIBinder binder =
            row.callbackInterface ? remote.callback->asBinder() : remote.gnss->asBinder();
        Bytes reply;
        ASSERT_EQ(rawCall(binder, row.code, row.request, &reply), STATUS_OK);
        EXPECT_EQ(reply, cat({le32(0), row.reply}));
    }
}

TEST_F(AGnssProcessTest, CallbacksComeBackIntoThisProcess) {
    Remote remote(uniqueName("agnss"));
    auto callback = SharedRefBase::make<RecordingCallback>();
    ASSERT_TRUE(remote.gnss->setCallbackExt(callback).isOk());
    // The record's last byte is -1: the callback's binder arrived VINTF-marked.
    EXPECT_THAT(callback->calls(),
                testing::ElementsAre("locAidlAgnssStatusIpV4Cb(V4{1,-2,3,167772161,-1})"));
    // A null callback arrives empty: nothing is called back.
    ASSERT_TRUE(remote.gnss->setCallbackExt(nullptr).isOk());
    EXPECT_EQ(callback->calls().size(), 1u);
}

TEST_F(AGnssProcessTest, EdgeCasesOnRemoteBinders) {
    Remote remote(uniqueName("agnss"));
    const SpAIBinder binder = remote.gnss->asBinder();
    EXPECT_EQ(remote.gnss->asBinder(), binder);
    EXPECT_EQ(IWlxAGnssCallback::fromBinder(binder), nullptr);  // another descriptor

    // The version is asked once.
    binder_ndk::testing::TransactionRecorder recorder;
    int32_t version = 0;
    ASSERT_TRUE(remote.gnss->getInterfaceVersion(&version).isOk());
    ASSERT_TRUE(remote.gnss->getInterfaceVersion(&version).isOk());
    EXPECT_EQ(version, 5);
    EXPECT_EQ(recorder.count(), 1u);

    // Refusals of the remote stub come back as the call's transport error.
    struct Row {
        const char* name;
        transaction_code_t code;
        Bytes request;
        binder_status_t status;
    } rows[] = {
        {"unknown_code", 5, le32(1), STATUS_UNKNOWN_TRANSACTION},
        {"null_string", 3, cat({le32(-1), le32(1), le32(1)}), STATUS_UNEXPECTED_NULL},
        {"short_request", 1, {}, STATUS_NOT_ENOUGH_DATA},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(rawCall(binder, row.code, row.request, nullptr), row.status);
    }
    EXPECT_EQ(
        rawCall(remote.callback->asBinder(), 1, cat({le32(0), le32(24), Bytes(20, 0)}), nullptr),
        STATUS_UNEXPECTED_NULL);

    // A service-specific error: its code and message, no boolean read.
    bool result = true;
    ScopedAStatus failed = remote.gnss->dataConnFailedExt(WlxAGnssType::C2K, &result);
    EXPECT_EQ(failed.getServiceSpecificError(), 7);
    EXPECT_STREQ(failed.getMessage(), "no data connection");
    EXPECT_TRUE(result);
}

TEST_F(AGnssProcessTest, AKilledServerGivesDeadObject) {
    Remote remote(uniqueName("agnss"));
    bool result = false;
    ASSERT_TRUE(remote.gnss->dataConnClosedExt(WlxAGnssType::SUPL, &result).isOk());
    remote.server.stop(SIGKILL);
    ScopedAStatus status = remote.gnss->dataConnClosedExt(WlxAGnssType::SUPL, &result);
    EXPECT_EQ(status.getStatus(), STATUS_DEAD_OBJECT);
}

}  // namespace
}  // namespace gnss_test
