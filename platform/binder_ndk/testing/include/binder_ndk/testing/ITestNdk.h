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

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_interface_utils.h>
#include <android/binder_parcel_utils.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    };

    static std::shared_ptr<ITestNdk> fromBinder(const ::ndk::SpAIBinder& binder);

    virtual ::ndk::ScopedAStatus echoInt(int32_t value, int32_t* result) = 0;
    virtual ::ndk::ScopedAStatus echoSample(const Sample& sample, Sample* result) = 0;
    virtual ::ndk::ScopedAStatus echoString(const std::string& text, std::string* result) = 0;
    virtual ::ndk::ScopedAStatus failWith(int32_t form, int32_t value) = 0;
    virtual ::ndk::ScopedAStatus echoInterface(const std::shared_ptr<ITestNdk>& other,
                                               std::shared_ptr<ITestNdk>* result) = 0;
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
};

class BnTestNdk : public ::ndk::BnCInterface<ITestNdk> {
  protected:
    ::ndk::SpAIBinder createBinder() override;
};

// An implementation that echoes and answers failWith as documented.
class TestNdkService : public BnTestNdk {
  public:
    ::ndk::ScopedAStatus echoInt(int32_t value, int32_t* result) override;
    ::ndk::ScopedAStatus echoSample(const Sample& sample, Sample* result) override;
    ::ndk::ScopedAStatus echoString(const std::string& text, std::string* result) override;
    ::ndk::ScopedAStatus failWith(int32_t form, int32_t value) override;
    ::ndk::ScopedAStatus echoInterface(const std::shared_ptr<ITestNdk>& other,
                                       std::shared_ptr<ITestNdk>* result) override;
};

}  // namespace aidl::binder_ndk::test
