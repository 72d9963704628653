// Carries the outcome of a call as an exception code, a transaction error and a message, and
// renders it as text for logs. return_status adds a check that outcomes are looked at: a failure
// dropped or overwritten unchecked is logged, and one used as if it had succeeded aborts the
// process. mCheckedStatus records whether the outcome has been looked at.
#define LOG_TAG "HidlStatus"

#include "hidl/Status.h"

#include <log/log.h>

#include <cstring>
#include <sstream>

namespace android {
namespace hardware {

Status Status::ok() { return Status(); }

Status Status::fromExceptionCode(int32_t exceptionCode) {
    Status s;
    s.setException(exceptionCode, "");
    return s;
}

Status Status::fromExceptionCode(int32_t exceptionCode, const char* message) {
    Status s;
    s.setException(exceptionCode, message);
    return s;
}

Status Status::fromStatusT(status_t status) {
    Status s;
    s.setFromStatusT(status);
    return s;
}

// Sets the three fields together so they agree: a code other than EX_NONE gets UNKNOWN_ERROR as
// its error, and a null message becomes empty.
void Status::setException(int32_t exceptionCode, const char* message) {
    mException = exceptionCode;
    mErrorCode = exceptionCode == EX_NONE ? OK : UNKNOWN_ERROR;
    mMessage = message != nullptr ? message : "";
}

// An error other than OK becomes EX_TRANSACTION_FAILED, with the error itself kept for the text
// output.
void Status::setFromStatusT(status_t status) {
    mException = status == OK ? EX_NONE : EX_TRANSACTION_FAILED;
    mErrorCode = status;
    mMessage.clear();
}

namespace {
const char* exceptionName(int32_t code) {
    switch (code) {
        case Status::EX_NONE:
            return "EX_NONE";
        case Status::EX_SECURITY:
            return "EX_SECURITY";
        case Status::EX_BAD_PARCELABLE:
            return "EX_BAD_PARCELABLE";
        case Status::EX_ILLEGAL_ARGUMENT:
            return "EX_ILLEGAL_ARGUMENT";
        case Status::EX_NULL_POINTER:
            return "EX_NULL_POINTER";
        case Status::EX_ILLEGAL_STATE:
            return "EX_ILLEGAL_STATE";
        case Status::EX_NETWORK_MAIN_THREAD:
            return "EX_NETWORK_MAIN_THREAD";
        case Status::EX_UNSUPPORTED_OPERATION:
            return "EX_UNSUPPORTED_OPERATION";
        case Status::EX_HAS_REPLY_HEADER:
            return "EX_HAS_REPLY_HEADER";
        case Status::EX_TRANSACTION_FAILED:
            return "EX_TRANSACTION_FAILED";
        default:
            return nullptr;
    }
}
}  // namespace

std::string Status::description() const {
    std::ostringstream out;
    out << *this;
    return out.str();
}

// A transaction error of -22 prints as Status(EX_TRANSACTION_FAILED): 'Invalid argument (-22) ',
// with the stored message, empty here, before the closing quote. A code without a name prints as
// its number.
std::ostream& operator<<(std::ostream& stream, const Status& s) {
    if (s.exceptionCode() == Status::EX_NONE) {
        stream << "No error";
        return stream;
    }
    stream << "Status(";
    const char* name = exceptionName(s.exceptionCode());
    if (name != nullptr) {
        stream << name;
    } else {
        stream << s.exceptionCode();
    }
    stream << "): '";
    if (s.exceptionCode() == Status::EX_TRANSACTION_FAILED) {
        status_t err = s.transactionError();
        // Only errno-style codes have a text; the others (UNKNOWN_ERROR + n) show as numbers.
        if (err < 0 && err > -4096) stream << strerror(-err) << " ";
        stream << "(" << err << ") ";
    }
    stream << s.exceptionMessage() << "'";
    return stream;
}

namespace details {

// The old value is about to be lost, so an unchecked failure is logged first. The source is then
// reset to a checked success, which keeps its destructor from reporting the failure that now lives
// here.
return_status& return_status::operator=(return_status&& other) noexcept {
    if (!mCheckedStatus && !mStatus.isOk()) {
        ALOGE("Failed HIDL return status not checked: %s", mStatus.description().c_str());
    }
    mStatus = std::move(other.mStatus);
    mCheckedStatus = other.mCheckedStatus;
    other.mStatus = Status::ok();
    other.mCheckedStatus = true;
    return *this;
}

return_status::~return_status() {
    if (!mCheckedStatus && !mStatus.isOk()) {
        ALOGE("Failed HIDL return status not checked: %s", mStatus.description().c_str());
    }
}

// Counts as the check, so the destructor stays quiet after a success; a failure ends the process
// here.
void return_status::assertOk() const {
    mCheckedStatus = true;
    LOG_ALWAYS_FATAL_IF(!mStatus.isOk(), "Failed HIDL return status not checked: %s",
                        mStatus.description().c_str());
}

// After a failed call there is no value to give, so the process aborts instead of handing out a
// meaningless one.
void return_status::onValueRetrieval() const {
    mCheckedStatus = true;
    LOG_ALWAYS_FATAL_IF(!mStatus.isOk(), "Attempted to retrieve value from failed HIDL call: %s",
                        mStatus.description().c_str());
}

}  // namespace details
}  // namespace hardware
}  // namespace android
