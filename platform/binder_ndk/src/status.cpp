// AStatus: the three forms and their pinned description (binder_status.h).

#include <android/binder_status.h>
#include <string.h>
#include <utils/Errors.h>

#include <string>

#include "status_internal.h"

// The status values are those of <utils/Errors.h>.
static_assert(int32_t{STATUS_UNKNOWN_ERROR} == int32_t{android::UNKNOWN_ERROR});
// The transport's android::status_t results are returned as binder_status_t without conversion,
// for example by ABpBinder::transact, so a pair that differed would change the meaning of an
// error. The asserts stop the build instead.
static_assert(int32_t{STATUS_NO_MEMORY} == int32_t{android::NO_MEMORY});
static_assert(int32_t{STATUS_INVALID_OPERATION} == int32_t{android::INVALID_OPERATION});
static_assert(int32_t{STATUS_BAD_VALUE} == int32_t{android::BAD_VALUE});
static_assert(int32_t{STATUS_BAD_TYPE} == int32_t{android::BAD_TYPE});
static_assert(int32_t{STATUS_NAME_NOT_FOUND} == int32_t{android::NAME_NOT_FOUND});
static_assert(int32_t{STATUS_PERMISSION_DENIED} == int32_t{android::PERMISSION_DENIED});
static_assert(int32_t{STATUS_NO_INIT} == int32_t{android::NO_INIT});
static_assert(int32_t{STATUS_ALREADY_EXISTS} == int32_t{android::ALREADY_EXISTS});
static_assert(int32_t{STATUS_DEAD_OBJECT} == int32_t{android::DEAD_OBJECT});
static_assert(int32_t{STATUS_FAILED_TRANSACTION} == int32_t{android::FAILED_TRANSACTION});
static_assert(int32_t{STATUS_BAD_INDEX} == int32_t{android::BAD_INDEX});
static_assert(int32_t{STATUS_NOT_ENOUGH_DATA} == int32_t{android::NOT_ENOUGH_DATA});
static_assert(int32_t{STATUS_WOULD_BLOCK} == int32_t{android::WOULD_BLOCK});
static_assert(int32_t{STATUS_TIMED_OUT} == int32_t{android::TIMED_OUT});
static_assert(int32_t{STATUS_UNKNOWN_TRANSACTION} == int32_t{android::UNKNOWN_TRANSACTION});
static_assert(int32_t{STATUS_FDS_NOT_ALLOWED} == int32_t{android::FDS_NOT_ALLOWED});
static_assert(int32_t{STATUS_UNEXPECTED_NULL} == int32_t{android::UNEXPECTED_NULL});

namespace {

// Gives the constant's name as a static string, or null for an unlisted code, so that the
// description can fall back to the number.
const char* exceptionName(binder_exception_t exception) {
    switch (exception) {
        case EX_NONE:
            return "EX_NONE";
        case EX_SECURITY:
            return "EX_SECURITY";
        case EX_BAD_PARCELABLE:
            return "EX_BAD_PARCELABLE";
        case EX_ILLEGAL_ARGUMENT:
            return "EX_ILLEGAL_ARGUMENT";
        case EX_NULL_POINTER:
            return "EX_NULL_POINTER";
        case EX_ILLEGAL_STATE:
            return "EX_ILLEGAL_STATE";
        case EX_NETWORK_MAIN_THREAD:
            return "EX_NETWORK_MAIN_THREAD";
        case EX_UNSUPPORTED_OPERATION:
            return "EX_UNSUPPORTED_OPERATION";
        case EX_SERVICE_SPECIFIC:
            return "EX_SERVICE_SPECIFIC";
        case EX_PARCELABLE:
            return "EX_PARCELABLE";
        case EX_TRANSACTION_FAILED:
            return "EX_TRANSACTION_FAILED";
        default:
            return nullptr;
    }
}

// Unlike exceptionName this does not return null: an unlisted status 7 is described as "STATUS
// (7)", where the number still tells it apart.
const char* statusName(binder_status_t status) {
    switch (status) {
        case STATUS_OK:
            return "STATUS_OK";
        case STATUS_UNKNOWN_ERROR:
            return "STATUS_UNKNOWN_ERROR";
        case STATUS_NO_MEMORY:
            return "STATUS_NO_MEMORY";
        case STATUS_INVALID_OPERATION:
            return "STATUS_INVALID_OPERATION";
        case STATUS_BAD_VALUE:
            return "STATUS_BAD_VALUE";
        case STATUS_BAD_TYPE:
            return "STATUS_BAD_TYPE";
        case STATUS_NAME_NOT_FOUND:
            return "STATUS_NAME_NOT_FOUND";
        case STATUS_PERMISSION_DENIED:
            return "STATUS_PERMISSION_DENIED";
        case STATUS_NO_INIT:
            return "STATUS_NO_INIT";
        case STATUS_ALREADY_EXISTS:
            return "STATUS_ALREADY_EXISTS";
        case STATUS_DEAD_OBJECT:
            return "STATUS_DEAD_OBJECT";
        case STATUS_FAILED_TRANSACTION:
            return "STATUS_FAILED_TRANSACTION";
        case STATUS_BAD_INDEX:
            return "STATUS_BAD_INDEX";
        case STATUS_NOT_ENOUGH_DATA:
            return "STATUS_NOT_ENOUGH_DATA";
        case STATUS_WOULD_BLOCK:
            return "STATUS_WOULD_BLOCK";
        case STATUS_TIMED_OUT:
            return "STATUS_TIMED_OUT";
        case STATUS_UNKNOWN_TRANSACTION:
            return "STATUS_UNKNOWN_TRANSACTION";
        case STATUS_FDS_NOT_ALLOWED:
            return "STATUS_FDS_NOT_ALLOWED";
        case STATUS_UNEXPECTED_NULL:
            return "STATUS_UNEXPECTED_NULL";
        default:
            return "STATUS";
    }
}

// The common constructor of the error forms. The caller owns the result and releases it with
// AStatus_delete.
AStatus* make(binder_exception_t exception, const char* message) {
    auto* s = new AStatus();
    s->exception = exception;
    // Without this a failed transaction would report STATUS_OK as its status. AStatus_fromStatus
    // replaces it with the exact value.
    if (exception == EX_TRANSACTION_FAILED) s->status = STATUS_FAILED_TRANSACTION;
    // A success carries no message, and a null one is skipped because std::string cannot be
    // assigned from a null pointer.
    if (exception != EX_NONE && message != nullptr) s->message = message;
    return s;
}

}  // namespace

// The field defaults already describe success. Even this form is a heap object that must be
// deleted.
AStatus* AStatus_newOk() { return new AStatus(); }

AStatus* AStatus_fromExceptionCode(binder_exception_t exception) {
    return make(exception, nullptr);
}

AStatus* AStatus_fromExceptionCodeWithMessage(binder_exception_t exception, const char* message) {
    return make(exception, message);
}

AStatus* AStatus_fromServiceSpecificError(int32_t serviceSpecific) {
    return AStatus_fromServiceSpecificErrorWithMessage(serviceSpecific, nullptr);
}

// The code is stored unchecked, so 0 still makes an error: the exception decides that, not the
// number.
AStatus* AStatus_fromServiceSpecificErrorWithMessage(int32_t serviceSpecific, const char* message) {
    AStatus* s = make(EX_SERVICE_SPECIFIC, message);
    s->serviceSpecific = serviceSpecific;
    return s;
}

AStatus* AStatus_fromStatus(binder_status_t status) {
    // Turned into the ok form, so that EX_TRANSACTION_FAILED is not paired with STATUS_OK here.
    if (status == STATUS_OK) return AStatus_newOk();
    AStatus* s = make(EX_TRANSACTION_FAILED, nullptr);
    // Must follow make, which has filled in the general STATUS_FAILED_TRANSACTION.
    s->status = status;
    return s;
}

// Null counts as success here and in the getters below, which then return the values of an ok
// status.
bool AStatus_isOk(const AStatus* status) {
    return status == nullptr || status->exception == EX_NONE;
}

binder_exception_t AStatus_getExceptionCode(const AStatus* status) {
    return status == nullptr ? EX_NONE : status->exception;
}

// Also 0 for the other exceptions, so the exception code has to be looked at first.
int32_t AStatus_getServiceSpecificError(const AStatus* status) {
    return status == nullptr ? 0 : status->serviceSpecific;
}

// Stays STATUS_OK for exceptions other than EX_TRANSACTION_FAILED, so it does not show success by
// itself.
binder_status_t AStatus_getStatus(const AStatus* status) {
    return status == nullptr ? STATUS_OK : status->status;
}

// The text belongs to the status and is valid only as long as it; an absent message reads as an
// empty string, not null.
const char* AStatus_getMessage(const AStatus* status) {
    return status == nullptr ? "" : status->message.c_str();
}

// Builds a new string that the caller must release with AStatus_deleteDescription. A service error
// 3 with the message "full" gives "Status(-8, EX_SERVICE_SPECIFIC): '3: full'".
const char* AStatus_getDescription(const AStatus* status) {
    std::string text;
    const binder_exception_t exception = AStatus_getExceptionCode(status);
    // A null status ends up in this branch, which is why the other one can dereference it
    // unchecked.
    if (exception == EX_NONE) {
        text = "No error";
    } else {
        const char* name = exceptionName(exception);
        text = "Status(" + std::to_string(exception) + ", " +
               (name != nullptr ? name : std::to_string(exception)) + "): '";
        if (exception == EX_SERVICE_SPECIFIC) {
            text += std::to_string(status->serviceSpecific) + ": " + status->message;
        } else if (exception == EX_TRANSACTION_FAILED) {
            // Shows the status in place of the message: a dead object gives 'STATUS_DEAD_OBJECT
            // (-32)' between the quotes. A message set with this exception is available only
            // through AStatus_getMessage.
            text += std::string(statusName(status->status)) + " (" +
                    std::to_string(status->status) + ")";
        } else {
            text += status->message;
        }
        text += "'";
    }
    char* out = new char[text.size() + 1];
    // The extra byte copies the terminator as well.
    memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

// Matches the new[] of AStatus_getDescription, so free() or a plain delete would be wrong for that
// text. Null is accepted.
void AStatus_deleteDescription(const char* description) { delete[] description; }

void AStatus_delete(AStatus* status) { delete status; }
