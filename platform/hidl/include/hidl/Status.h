#pragma once

// Status: the transport-level outcome of a HIDL call (exception code, the
// transport's error code, a message). Return<T>: a Status plus the call's
// value. A failed Return must be looked at (isOk()) before it goes away.

#include <utils/Errors.h>
#include <utils/StrongPointer.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

namespace android {
namespace hardware {

class Status final {
  public:
    enum Exception : int32_t {
        EX_NONE = 0,
        EX_SECURITY = -1,
        EX_BAD_PARCELABLE = -2,
        EX_ILLEGAL_ARGUMENT = -3,
        EX_NULL_POINTER = -4,
        EX_ILLEGAL_STATE = -5,
        EX_NETWORK_MAIN_THREAD = -6,
        EX_UNSUPPORTED_OPERATION = -7,
        EX_HAS_REPLY_HEADER = -128,
        EX_TRANSACTION_FAILED = -129,
    };

    static Status ok();
    static Status fromExceptionCode(int32_t exceptionCode);
    static Status fromExceptionCode(int32_t exceptionCode, const char* message);
    // OK gives ok(); any other value EX_TRANSACTION_FAILED carrying it.
    static Status fromStatusT(status_t status);

    Status() = default;

    void setException(int32_t exceptionCode, const char* message);
    void setFromStatusT(status_t status);

    int32_t exceptionCode() const { return mException; }
    const char* exceptionMessage() const { return mMessage.c_str(); }
    status_t transactionError() const {
        return mException == EX_TRANSACTION_FAILED ? mErrorCode : OK;
    }
    bool isOk() const { return mException == EX_NONE; }

    std::string description() const;

  private:
    int32_t mException = EX_NONE;
    status_t mErrorCode = OK;
    std::string mMessage;
};

std::ostream& operator<<(std::ostream& stream, const Status& s);

namespace details {

class return_status {
  public:
    return_status() = default;
    return_status(const Status& s) : mStatus(s) {}  // NOLINT: implicit by design
    return_status(const return_status&) = delete;
    return_status& operator=(const return_status&) = delete;
    return_status(return_status&& other) noexcept { *this = std::move(other); }
    return_status& operator=(return_status&& other) noexcept;
    ~return_status();

    bool isOkUnchecked() const { return mStatus.isOk(); }
    bool isOk() const {
        mCheckedStatus = true;
        return mStatus.isOk();
    }
    // Ends the process when the call failed.
    void assertOk() const;
    bool isDeadObject() const {
        return mStatus.exceptionCode() == Status::EX_TRANSACTION_FAILED &&
               mStatus.transactionError() == DEAD_OBJECT;
    }
    std::string description() const {
        mCheckedStatus = true;
        return mStatus.description();
    }
    const Status& status() const {
        mCheckedStatus = true;
        return mStatus;
    }

  protected:
    // Taking the value out of a failed call ends the process.
    void onValueRetrieval() const;

  private:
    Status mStatus{};
    mutable bool mCheckedStatus = false;
};

}  // namespace details

template <typename T>
class Return : public details::return_status {
  public:
    Return(T value) : details::return_status(), mVal(std::move(value)) {}  // NOLINT
    Return(const Status& s) : details::return_status(s) {}                 // NOLINT
    Return(Return&&) noexcept = default;
    Return& operator=(Return&&) noexcept = default;

    T withDefault(T t) { return isOk() ? mVal : t; }

    operator T() const {  // NOLINT: implicit by design
        onValueRetrieval();
        return mVal;
    }

  private:
    T mVal{};
};

template <typename T>
class Return<sp<T>> : public details::return_status {
  public:
    Return(sp<T> value) : details::return_status(), mVal(std::move(value)) {}  // NOLINT
    Return(T* value) : details::return_status(), mVal(value) {}                // NOLINT
    Return(const Status& s) : details::return_status(s) {}                     // NOLINT
    Return(Return&&) noexcept = default;
    Return& operator=(Return&&) noexcept = default;

    sp<T> withDefault(sp<T> t) { return isOk() ? mVal : t; }

    operator sp<T>() const {  // NOLINT: implicit by design
        onValueRetrieval();
        return mVal;
    }

  private:
    sp<T> mVal;
};

template <>
class Return<void> : public details::return_status {
  public:
    Return() : details::return_status() {}
    Return(const Status& s) : details::return_status(s) {}  // NOLINT
    Return(Return&&) noexcept = default;
    Return& operator=(Return&&) noexcept = default;
};

inline Return<void> Void() { return Return<void>(); }

}  // namespace hardware
}  // namespace android
