// Classes, local binders, transactions and weak references in one process.

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_parcel_utils.h>
#include <android/binder_stability.h>
#include <gtest/gtest.h>

#include <string>

#include "binder_ndk/testing/BinderAccess.h"
#include "binder_ndk/testing/TransactionRecorder.h"

namespace {

using binder_ndk::testing::TransactionRecorder;
using ndk::ScopedAParcel;
using ndk::SpAIBinder;

// A class whose binders count their calls and answer what they are told.
struct Counter {
    int calls = 0;
    int destroyed = 0;
    binder_status_t answer = STATUS_OK;
};

void* onCreate(void* args) { return args; }
void onDestroy(void* userData) { ++static_cast<Counter*>(userData)->destroyed; }
binder_status_t onTransact(AIBinder* binder, transaction_code_t, const AParcel* in, AParcel* out) {
    auto* counter = static_cast<Counter*>(AIBinder_getUserData(binder));
    ++counter->calls;
    int32_t value = 0;
    if (AParcel_readInt32(in, &value) == STATUS_OK) AParcel_writeInt32(out, value + 1);
    return counter->answer;
}

AIBinder_Class* counterClass() {
    static AIBinder_Class* clazz =
        AIBinder_Class_define("binder_ndk.test.ICounter", onCreate, onDestroy, onTransact);
    return clazz;
}

binder_status_t callWith(AIBinder* binder, int32_t value, binder_flags_t flags, int32_t* result) {
    ScopedAParcel in;
    binder_status_t status = AIBinder_prepareTransaction(binder, in.getR());
    if (status != STATUS_OK) return status;
    AParcel_writeInt32(in.get(), value);
    ScopedAParcel out;
    status = AIBinder_transact(binder, FIRST_CALL_TRANSACTION, in.getR(), out.getR(), flags);
    EXPECT_EQ(in.get(), nullptr);  // always taken
    if (status == STATUS_OK && result != nullptr) status = AParcel_readInt32(out.get(), result);
    return status;
}

TEST(BinderTest, LocalBinderLivesWithItsStrongReferences) {
    Counter counter;
    AIBinder* binder = AIBinder_new(counterClass(), &counter);
    ASSERT_NE(binder, nullptr);
    EXPECT_EQ(AIBinder_debugGetRefCount(binder), 1);
    EXPECT_EQ(AIBinder_getUserData(binder), &counter);
    EXPECT_EQ(AIBinder_getClass(binder), counterClass());
    EXPECT_STREQ(AIBinder_Class_getDescriptor(counterClass()), "binder_ndk.test.ICounter");
    EXPECT_FALSE(AIBinder_isRemote(binder));
    EXPECT_TRUE(AIBinder_isAlive(binder));
    AIBinder_incStrong(binder);
    EXPECT_EQ(AIBinder_debugGetRefCount(binder), 2);

    AIBinder_Weak* weak = AIBinder_Weak_new(binder);
    AIBinder* promoted = AIBinder_Weak_promote(weak);
    EXPECT_EQ(promoted, binder);
    AIBinder_decStrong(promoted);
    AIBinder_decStrong(binder);
    EXPECT_EQ(counter.destroyed, 0);
    AIBinder_decStrong(binder);
    EXPECT_EQ(counter.destroyed, 1);
    EXPECT_EQ(AIBinder_Weak_promote(weak), nullptr);
    AIBinder_Weak_delete(weak);
}

TEST(BinderTest, ClassDefinitionNeedsEveryCallback) {
    EXPECT_EQ(AIBinder_Class_define(nullptr, onCreate, onDestroy, onTransact), nullptr);
    EXPECT_EQ(AIBinder_Class_define("x", nullptr, onDestroy, onTransact), nullptr);
    EXPECT_EQ(AIBinder_Class_define("x", onCreate, onDestroy, nullptr), nullptr);
    EXPECT_EQ(AIBinder_new(nullptr, nullptr), nullptr);
}

TEST(BinderTest, LocalCallsRunOnTheCallerAndReturnTheirResult) {
    Counter counter;
    SpAIBinder binder(AIBinder_new(counterClass(), &counter));
    int32_t result = 0;
    EXPECT_EQ(callWith(binder.get(), 41, 0, &result), STATUS_OK);
    EXPECT_EQ(result, 42);
    counter.answer = -5;
    EXPECT_EQ(callWith(binder.get(), 1, FLAG_ONEWAY, nullptr), -5);  // oneway too
    EXPECT_EQ(counter.calls, 2);
}

TEST(BinderTest, FlagsBeyondOnewayAndPrivateVendorAreRefused) {
    Counter counter;
    SpAIBinder binder(AIBinder_new(counterClass(), &counter));
    TransactionRecorder recorder;
    const struct {
        binder_flags_t flags;
        binder_status_t expected;
    } cases[] = {
        {0, STATUS_OK},
        {FLAG_ONEWAY, STATUS_OK},
        {FLAG_PRIVATE_VENDOR, STATUS_OK},
        {FLAG_PRIVATE_VENDOR | FLAG_ONEWAY, STATUS_OK},
        {0x02, STATUS_BAD_VALUE},
        {0x20000000, STATUS_BAD_VALUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(callWith(binder.get(), 0, c.flags, nullptr), c.expected);
    }
    EXPECT_EQ(counter.calls, 4);
    auto recorded = recorder.transactions();
    ASSERT_EQ(recorded.size(), 4u);
    EXPECT_EQ(recorded[3].flags, binder_flags_t{0x10000001});
    EXPECT_EQ(recorded[3].code, FIRST_CALL_TRANSACTION);
    EXPECT_EQ(recorded[3].body, (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(BinderTest, WrongTokenIsRefusedBeforeTheDispatch) {
    Counter counter;
    SpAIBinder binder(AIBinder_new(counterClass(), &counter));
    ScopedAParcel in;
    ASSERT_EQ(AIBinder_prepareTransaction(binder.get(), in.getR()), STATUS_OK);
    // Rewrite the token with another descriptor.
    AParcel_setDataPosition(in.get(), 0);
    const std::string other = "binder_ndk.test.IOther";
    ASSERT_EQ(AParcel_writeString(in.get(), other.data(), static_cast<int32_t>(other.size())),
              STATUS_OK);
    ScopedAParcel out;
    EXPECT_EQ(AIBinder_transact(binder.get(), 1, in.getR(), out.getR(), 0), STATUS_BAD_TYPE);
    EXPECT_EQ(static_cast<uint32_t>(STATUS_BAD_TYPE), 0x80000001u);
    EXPECT_EQ(counter.calls, 0);
}

TEST(BinderTest, RequestMustBePreparedForTheSameBinder) {
    Counter a, b;
    SpAIBinder first(AIBinder_new(counterClass(), &a));
    SpAIBinder second(AIBinder_new(counterClass(), &b));
    ScopedAParcel in;
    ASSERT_EQ(AIBinder_prepareTransaction(first.get(), in.getR()), STATUS_OK);
    ScopedAParcel out;
    EXPECT_EQ(AIBinder_transact(second.get(), 1, in.getR(), out.getR(), 0), STATUS_BAD_VALUE);
    EXPECT_EQ(b.calls, 0);
}

TEST(BinderTest, AssociateClassTakesOnlyItsOwnClassLocally) {
    static AIBinder_Class* sameDescriptor =
        AIBinder_Class_define("binder_ndk.test.ICounter", onCreate, onDestroy, onTransact);
    Counter counter;
    SpAIBinder binder(AIBinder_new(counterClass(), &counter));
    EXPECT_TRUE(AIBinder_associateClass(binder.get(), counterClass()));
    EXPECT_FALSE(AIBinder_associateClass(binder.get(), sameDescriptor));
    EXPECT_FALSE(AIBinder_associateClass(nullptr, counterClass()));
    EXPECT_EQ(AIBinder_getClass(binder.get()), counterClass());
}

TEST(BinderTest, VintfMarkIsKept) {
    Counter counter;
    SpAIBinder binder(AIBinder_new(counterClass(), &counter));
    EXPECT_FALSE(binder_ndk::testing::isVintfStable(binder.get()));
    AIBinder_markVintfStability(binder.get());
    EXPECT_TRUE(binder_ndk::testing::isVintfStable(binder.get()));
}

TEST(BinderTest, HooksAnswerDeadObjectWithoutImplementation) {
    Counter counter;
    SpAIBinder binder(AIBinder_new(counterClass(), &counter));
    EXPECT_EQ(AIBinder_dump(binder.get(), 1, nullptr, 0), STATUS_DEAD_OBJECT);
    EXPECT_EQ(binder_ndk::testing::runShellCommand(binder.get(), 0, 1, 2, nullptr, 0),
              STATUS_DEAD_OBJECT);
}

}  // namespace
