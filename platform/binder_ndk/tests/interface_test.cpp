// The ndk interface classes over local binders.

#include <android/binder_interface_utils.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "binder_ndk/testing/BinderAccess.h"
#include "binder_ndk/testing/ITestNdk.h"
#include "binder_ndk/testing/TransactionRecorder.h"

namespace {

using aidl::binder_ndk::test::BpTestNdk;
using aidl::binder_ndk::test::Inner;
using aidl::binder_ndk::test::ITestNdk;
using aidl::binder_ndk::test::Sample;
using aidl::binder_ndk::test::TestNdkService;
using ndk::ScopedAStatus;
using ndk::SharedRefBase;
using ndk::SpAIBinder;

class DumpingService : public TestNdkService {
  public:
    binder_status_t dump(int fd, const char** args, uint32_t numArgs) override {
        std::string text = "dump";
        for (uint32_t i = 0; i < numArgs; ++i) text += std::string(" ") + args[i];
        return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size())
                   ? STATUS_OK
                   : STATUS_UNKNOWN_ERROR;
    }
    binder_status_t handleShellCommand(int, int out, int, const char**, uint32_t) override {
        return write(out, "sh", 2) == 2 ? STATUS_OK : STATUS_UNKNOWN_ERROR;
    }
};

TEST(InterfaceTest, AsBinderGivesOneBinderWhileItLives) {
    auto service = SharedRefBase::make<TestNdkService>();
    EXPECT_EQ(service.use_count(), 1);
    SpAIBinder first = service->asBinder();
    SpAIBinder second = service->asBinder();
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(service.use_count(), 2);  // the binder's holder
    EXPECT_TRUE(binder_ndk::testing::isVintfStable(first.get()));

    ndk::ScopedAIBinder_Weak weak(AIBinder_Weak_new(first.get()));
    first.set(nullptr);
    second.set(nullptr);
    EXPECT_EQ(service.use_count(), 1);  // the holder went with the binder
    EXPECT_EQ(weak.promote().get(), nullptr);
    SpAIBinder again = service->asBinder();
    ASSERT_NE(again.get(), nullptr);
    EXPECT_EQ(AIBinder_debugGetRefCount(again.get()), 1);
    EXPECT_EQ(ndk::ICInterface::ICInterfaceData::getInterface(again.get()), service);
}

TEST(InterfaceTest, FromBinderGivesTheLocalObjectOrAProxy) {
    auto service = SharedRefBase::make<TestNdkService>();
    SpAIBinder binder = service->asBinder();
    EXPECT_EQ(ITestNdk::fromBinder(binder), service);
    EXPECT_EQ(ITestNdk::fromBinder(SpAIBinder()), nullptr);
    EXPECT_FALSE(service->isRemote());
}

// A binder of another class with the same descriptor: a fake peer.
binder_status_t fakePeer(AIBinder*, transaction_code_t code, const AParcel* in, AParcel* out) {
    if (code != ITestNdk::kEchoInt) return STATUS_UNKNOWN_TRANSACTION;
    int32_t value;
    binder_status_t status = AParcel_readInt32(in, &value);
    if (status != STATUS_OK) return status;
    AParcel_writeStatusHeader(out, nullptr);
    return AParcel_writeInt32(out, value * 2);
}

TEST(InterfaceTest, ForeignClassOfTheSameDescriptorIsCalledThroughAProxy) {
    static AIBinder_Class* foreign = AIBinder_Class_define(
        ITestNdk::descriptor, [](void* a) { return a; }, [](void*) {}, fakePeer);
    SpAIBinder binder(AIBinder_new(foreign, nullptr));
    std::shared_ptr<ITestNdk> proxy = ITestNdk::fromBinder(binder);
    ASSERT_NE(proxy, nullptr);
    binder_ndk::testing::TransactionRecorder recorder;
    int32_t result = 0;
    ASSERT_TRUE(proxy->echoInt(21, &result).isOk());
    EXPECT_EQ(result, 42);
    auto recorded = recorder.transactions();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].flags, binder_flags_t{FLAG_PRIVATE_VENDOR});
    ScopedAStatus unknown = proxy->echoString("x", nullptr);
    EXPECT_EQ(unknown.getStatus(), STATUS_UNKNOWN_TRANSACTION);

    static AIBinder_Class* other = AIBinder_Class_define(
        "binder_ndk.test.IOther", [](void* a) { return a; }, [](void*) {}, fakePeer);
    SpAIBinder otherBinder(AIBinder_new(other, nullptr));
    EXPECT_EQ(ITestNdk::fromBinder(otherBinder), nullptr);
}

TEST(InterfaceTest, StatusFormsReachTheCallerThroughTheDispatch) {
    auto service = SharedRefBase::make<TestNdkService>();
    auto proxy = SharedRefBase::make<BpTestNdk>(service->asBinder());

    ScopedAStatus transport = proxy->failWith(3, STATUS_BAD_VALUE);
    EXPECT_EQ(transport.getExceptionCode(), EX_TRANSACTION_FAILED);
    EXPECT_EQ(transport.getStatus(), STATUS_BAD_VALUE);

    ScopedAStatus specific = proxy->failWith(2, 9);
    EXPECT_EQ(specific.getServiceSpecificError(), 9);
    EXPECT_STREQ(specific.getMessage(), "service error");
    ScopedAStatus exception = proxy->failWith(1, 0);
    EXPECT_EQ(exception.getDescription(), "Status(-3, EX_ILLEGAL_ARGUMENT): 'bad argument'");
    EXPECT_TRUE(proxy->failWith(0, 0).isOk());

    Sample sample{3, "name", {1, 2}, Inner{4, 5}};
    Sample back;
    ASSERT_TRUE(proxy->echoSample(sample, &back).isOk());
    EXPECT_TRUE(back == sample);
    std::shared_ptr<ITestNdk> echoed;
    ASSERT_TRUE(proxy->echoInterface(service, &echoed).isOk());
    EXPECT_EQ(echoed, service);
    ASSERT_TRUE(proxy->echoInterface(nullptr, &echoed).isOk());
    EXPECT_EQ(echoed, nullptr);  // a null interface is never refused
}

TEST(InterfaceTest, DumpAndShellCommandReachTheImplementation) {
    auto service = SharedRefBase::make<DumpingService>();
    SpAIBinder binder = service->asBinder();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const char* args[] = {"-a", "b"};
    EXPECT_EQ(AIBinder_dump(binder.get(), fds[1], args, 2), STATUS_OK);
    EXPECT_EQ(binder_ndk::testing::runShellCommand(binder.get(), 0, fds[1], 2, nullptr, 0),
              STATUS_OK);
    close(fds[1]);
    char buffer[64] = {};
    ASSERT_GT(read(fds[0], buffer, sizeof(buffer) - 1), 0);
    close(fds[0]);
    EXPECT_STREQ(buffer, "dump -a bsh");
}

class Plain : public ndk::SharedRefBase {};

TEST(InterfaceDeathTest, SharedRefBaseAbortsOnMisuse) {
    EXPECT_DEATH({ Plain plain; }, "SharedRefBase: no ref created during lifetime");
    EXPECT_DEATH(
        {
            std::shared_ptr<Plain> owner = SharedRefBase::make<Plain>();
            delete owner.get();
        },
        "SharedRefBase: destructed but still able to lock weak_ptr. Is this object "
        "double-owned\\?");
}

TEST(InterfaceTest, RefGivesTheOwningReference) {
    std::shared_ptr<Plain> owner = SharedRefBase::make<Plain>();
    std::shared_ptr<Plain> again = owner->ref<Plain>();
    EXPECT_EQ(again, owner);
    EXPECT_EQ(owner.use_count(), 2);
}

}  // namespace
