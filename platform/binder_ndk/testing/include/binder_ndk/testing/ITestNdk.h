#pragma once

// A test interface written by hand in the style of generated stable-interface
// code: binder_ndk.test.ITestNdk.
//
//   parcelable Inner  { int a; int b; }
//   parcelable Sample { int id; String name; long[] values; @nullable Inner inner; }
//   1 int echoInt(int value)
//   2 Sample echoSample(in Sample sample)
//   3 String echoString(String text)
//   4 void failWith(int form, int value)    answers status form `form`:
//                                            0 ok, 1 EX_ILLEGAL_ARGUMENT "bad argument",
//                                            2 service-specific `value` "service error",
//                                            3 AStatus_fromStatus(value)
//   5 ITestNdk echoInterface(ITestNdk other)
//   6 void registerCallback(ITestCallback callback)
//   7 int callCallback(int value)             calls the callback's onValue(value)
//   8 oneway void notify(int value)
//   9 int[] notified()                        the notified values, in arrival order
//  10 boolean block(int ms)                   waits for unblock() (true) or ms (false)
//  11 oneway void unblock()
//  12 void forwardCallback(ITestNdk target, ITestCallback callback)
//                                            target->registerCallback(callback)
//  13 int[] flagsSeen()                       flags of every call this process received
//  14 int callCount()                         implementation calls so far (this one not counted)
//  15 int servingThread()                     thread id of the thread serving this call
//  16 void watch(ITestNdk other)              links to the death of `other`
//  17 int deathThread()                       thread id that got the death notice, 0 before
//  18 int[] echoInts(int[] values)
//  19 void ping()
//  20 oneway void sink(long value)            counted only
//  21 long sunk()                             how many sink() calls arrived
//
// interface binder_ndk.test.ITestCallback
//   1 int onValue(int value)

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_interface_utils.h>
#include <android/binder_parcel_utils.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binder_ndk/testing/TransactionRecorder.h"

namespace aidl::binder_ndk::test {

struct Inner {
    int32_t a = 0;
    int32_t b = 0;
    binder_status_t writeToParcel(AParcel* parcel) const;
    binder_status_t readFromParcel(const AParcel* parcel);
    bool operator==(const Inner& o) const { return a == o.a && b == o.b; }
};

struct Sample {
    int32_t id = 0;
    std::string name;
    std::vector<int64_t> values;
    std::optional<Inner> inner;
    binder_status_t writeToParcel(AParcel* parcel) const;
    binder_status_t readFromParcel(const AParcel* parcel);
    bool operator==(const Sample& o) const {
        return id == o.id && name == o.name && values == o.values && inner == o.inner;
    }
};

class ITestCallback : public ::ndk::ICInterface {
  public:
    static const char* descriptor;
    static AIBinder_Class* clazz();
    enum : transaction_code_t { kOnValue = FIRST_CALL_TRANSACTION };
    static std::shared_ptr<ITestCallback> fromBinder(const ::ndk::SpAIBinder& binder);
    virtual ::ndk::ScopedAStatus onValue(int32_t value, int32_t* result) = 0;
};

class BpTestCallback : public ::ndk::BpCInterface<ITestCallback> {
  public:
    explicit BpTestCallback(const ::ndk::SpAIBinder& binder) : BpCInterface(binder) {}
    ::ndk::ScopedAStatus onValue(int32_t value, int32_t* result) override;
};

class BnTestCallback : public ::ndk::BnCInterface<ITestCallback> {
  protected:
    ::ndk::SpAIBinder createBinder() override;
};

class ITestNdk : public ::ndk::ICInterface {
  public:
    static const char* descriptor;
    static AIBinder_Class* clazz();

    enum : transaction_code_t {
        kEchoInt = FIRST_CALL_TRANSACTION,
        kEchoSample,
        kEchoString,
        kFailWith,
        kEchoInterface,
        kRegisterCallback,
        kCallCallback,
        kNotify,
        kNotified,
        kBlock,
        kUnblock,
        kForwardCallback,
        kFlagsSeen,
        kCallCount,
        kServingThread,
        kWatch,
        kDeathThread,
        kEchoInts,
        kPing,
        kSink,
        kSunk,
    };

    static std::shared_ptr<ITestNdk> fromBinder(const ::ndk::SpAIBinder& binder);

    virtual ::ndk::ScopedAStatus echoInt(int32_t value, int32_t* result) = 0;
    virtual ::ndk::ScopedAStatus echoSample(const Sample& sample, Sample* result) = 0;
    virtual ::ndk::ScopedAStatus echoString(const std::string& text, std::string* result) = 0;
    virtual ::ndk::ScopedAStatus failWith(int32_t form, int32_t value) = 0;
    virtual ::ndk::ScopedAStatus echoInterface(const std::shared_ptr<ITestNdk>& other,
                                               std::shared_ptr<ITestNdk>* result) = 0;
    virtual ::ndk::ScopedAStatus registerCallback(const std::shared_ptr<ITestCallback>& cb) = 0;
    virtual ::ndk::ScopedAStatus callCallback(int32_t value, int32_t* result) = 0;
    virtual ::ndk::ScopedAStatus notify(int32_t value) = 0;
    virtual ::ndk::ScopedAStatus notified(std::vector<int32_t>* result) = 0;
    virtual ::ndk::ScopedAStatus block(int32_t ms, bool* result) = 0;
    virtual ::ndk::ScopedAStatus unblock() = 0;
    virtual ::ndk::ScopedAStatus forwardCallback(const std::shared_ptr<ITestNdk>& target,
                                                 const std::shared_ptr<ITestCallback>& cb) = 0;
    virtual ::ndk::ScopedAStatus flagsSeen(std::vector<int32_t>* result) = 0;
    virtual ::ndk::ScopedAStatus callCount(int32_t* result) = 0;
    virtual ::ndk::ScopedAStatus servingThread(int32_t* result) = 0;
    virtual ::ndk::ScopedAStatus watch(const std::shared_ptr<ITestNdk>& other) = 0;
    virtual ::ndk::ScopedAStatus deathThread(int32_t* result) = 0;
    virtual ::ndk::ScopedAStatus echoInts(const std::vector<int32_t>& values,
                                          std::vector<int32_t>* result) = 0;
    virtual ::ndk::ScopedAStatus ping() = 0;
    virtual ::ndk::ScopedAStatus sink(int64_t value) = 0;
    virtual ::ndk::ScopedAStatus sunk(int64_t* result) = 0;
};

class BpTestNdk : public ::ndk::BpCInterface<ITestNdk> {
  public:
    explicit BpTestNdk(const ::ndk::SpAIBinder& binder) : BpCInterface(binder) {}

    ::ndk::ScopedAStatus echoInt(int32_t value, int32_t* result) override;
    ::ndk::ScopedAStatus echoSample(const Sample& sample, Sample* result) override;
    ::ndk::ScopedAStatus echoString(const std::string& text, std::string* result) override;
    ::ndk::ScopedAStatus failWith(int32_t form, int32_t value) override;
    ::ndk::ScopedAStatus echoInterface(const std::shared_ptr<ITestNdk>& other,
                                       std::shared_ptr<ITestNdk>* result) override;
    ::ndk::ScopedAStatus registerCallback(const std::shared_ptr<ITestCallback>& cb) override;
    ::ndk::ScopedAStatus callCallback(int32_t value, int32_t* result) override;
    ::ndk::ScopedAStatus notify(int32_t value) override;
    ::ndk::ScopedAStatus notified(std::vector<int32_t>* result) override;
    ::ndk::ScopedAStatus block(int32_t ms, bool* result) override;
    ::ndk::ScopedAStatus unblock() override;
    ::ndk::ScopedAStatus forwardCallback(const std::shared_ptr<ITestNdk>& target,
                                         const std::shared_ptr<ITestCallback>& cb) override;
    ::ndk::ScopedAStatus flagsSeen(std::vector<int32_t>* result) override;
    ::ndk::ScopedAStatus callCount(int32_t* result) override;
    ::ndk::ScopedAStatus servingThread(int32_t* result) override;
    ::ndk::ScopedAStatus watch(const std::shared_ptr<ITestNdk>& other) override;
    ::ndk::ScopedAStatus deathThread(int32_t* result) override;
    ::ndk::ScopedAStatus echoInts(const std::vector<int32_t>& values,
                                  std::vector<int32_t>* result) override;
    ::ndk::ScopedAStatus ping() override;
    ::ndk::ScopedAStatus sink(int64_t value) override;
    ::ndk::ScopedAStatus sunk(int64_t* result) override;
};

class BnTestNdk : public ::ndk::BnCInterface<ITestNdk> {
  protected:
    ::ndk::SpAIBinder createBinder() override;
};

// An implementation that does what the methods above say.
class TestNdkService : public BnTestNdk {
  public:
    TestNdkService();
    ~TestNdkService() override;
    // flagsSeen() answers what this callee-side recorder saw (EX_ILLEGAL_STATE without).
    void useRecorder(const ::binder_ndk::testing::TransactionRecorder* recorder);
    // Writes "TestNdkService" and each argument after a space.
    binder_status_t dump(int fd, const char** args, uint32_t numArgs) override;
    ::ndk::ScopedAStatus echoInt(int32_t value, int32_t* result) override;
    ::ndk::ScopedAStatus echoSample(const Sample& sample, Sample* result) override;
    ::ndk::ScopedAStatus echoString(const std::string& text, std::string* result) override;
    ::ndk::ScopedAStatus failWith(int32_t form, int32_t value) override;
    ::ndk::ScopedAStatus echoInterface(const std::shared_ptr<ITestNdk>& other,
                                       std::shared_ptr<ITestNdk>* result) override;
    ::ndk::ScopedAStatus registerCallback(const std::shared_ptr<ITestCallback>& cb) override;
    ::ndk::ScopedAStatus callCallback(int32_t value, int32_t* result) override;
    ::ndk::ScopedAStatus notify(int32_t value) override;
    ::ndk::ScopedAStatus notified(std::vector<int32_t>* result) override;
    ::ndk::ScopedAStatus block(int32_t ms, bool* result) override;
    ::ndk::ScopedAStatus unblock() override;
    ::ndk::ScopedAStatus forwardCallback(const std::shared_ptr<ITestNdk>& target,
                                         const std::shared_ptr<ITestCallback>& cb) override;
    ::ndk::ScopedAStatus flagsSeen(std::vector<int32_t>* result) override;
    ::ndk::ScopedAStatus callCount(int32_t* result) override;
    ::ndk::ScopedAStatus servingThread(int32_t* result) override;
    ::ndk::ScopedAStatus watch(const std::shared_ptr<ITestNdk>& other) override;
    ::ndk::ScopedAStatus deathThread(int32_t* result) override;
    ::ndk::ScopedAStatus echoInts(const std::vector<int32_t>& values,
                                  std::vector<int32_t>* result) override;
    ::ndk::ScopedAStatus ping() override;
    ::ndk::ScopedAStatus sink(int64_t value) override;
    ::ndk::ScopedAStatus sunk(int64_t* result) override;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace aidl::binder_ndk::test
