#pragma once

// Status values and status objects of the binder NDK.
//
// binder_status_t: the transport and parcel result (0 or a negative value of
// <utils/Errors.h>). binder_exception_t: the exception code a service answers
// with. An AStatus carries one of three forms:
//   - success (EX_NONE);
//   - an exception, optionally with a message; EX_SERVICE_SPECIFIC also
//     carries the service's own int32 error;
//   - a transport status (AStatus_fromStatus), shown as EX_TRANSACTION_FAILED.
//
// AStatus_getDescription gives one text per form (pinned; log lines embed it):
//   success                    "No error"
//   exception e, message m     "Status(e, NAME): 'm'"
//   service-specific error s   "Status(-8, EX_SERVICE_SPECIFIC): 's: m'"
//   transport status x         "Status(-129, EX_TRANSACTION_FAILED): 'STATUS_NAME (x)'"
// NAME is the exception's name below ("EX_ILLEGAL_ARGUMENT"), or the bare code
// for an unknown one; STATUS_NAME is the status's name below, or "STATUS" for
// an unknown value. A null AStatus* reads as success in every getter.

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t binder_status_t;
typedef int32_t binder_exception_t;

enum {
    STATUS_OK = 0,
    STATUS_UNKNOWN_ERROR = (-2147483647 - 1),
    STATUS_NO_MEMORY = -12,
    STATUS_INVALID_OPERATION = -38,
    STATUS_BAD_VALUE = -22,
    STATUS_BAD_TYPE = (STATUS_UNKNOWN_ERROR + 1),
    STATUS_NAME_NOT_FOUND = -2,
    STATUS_PERMISSION_DENIED = -1,
    STATUS_NO_INIT = -19,
    STATUS_ALREADY_EXISTS = -17,
    STATUS_DEAD_OBJECT = -32,
    STATUS_FAILED_TRANSACTION = (STATUS_UNKNOWN_ERROR + 2),
    STATUS_BAD_INDEX = -75,
    STATUS_NOT_ENOUGH_DATA = -61,
    STATUS_WOULD_BLOCK = -11,
    STATUS_TIMED_OUT = -110,
    STATUS_UNKNOWN_TRANSACTION = -74,
    STATUS_FDS_NOT_ALLOWED = (STATUS_UNKNOWN_ERROR + 7),
    STATUS_UNEXPECTED_NULL = (STATUS_UNKNOWN_ERROR + 8),
};

enum {
    EX_NONE = 0,
    EX_SECURITY = -1,
    EX_BAD_PARCELABLE = -2,
    EX_ILLEGAL_ARGUMENT = -3,
    EX_NULL_POINTER = -4,
    EX_ILLEGAL_STATE = -5,
    EX_NETWORK_MAIN_THREAD = -6,
    EX_UNSUPPORTED_OPERATION = -7,
    EX_SERVICE_SPECIFIC = -8,
    EX_PARCELABLE = -9,
    EX_TRANSACTION_FAILED = -129,
};

struct AStatus;
typedef struct AStatus AStatus;

AStatus* AStatus_newOk(void);
// EX_NONE gives success; EX_TRANSACTION_FAILED carries STATUS_FAILED_TRANSACTION.
AStatus* AStatus_fromExceptionCode(binder_exception_t exception);
AStatus* AStatus_fromExceptionCodeWithMessage(binder_exception_t exception, const char* message);
AStatus* AStatus_fromServiceSpecificError(int32_t serviceSpecific);
AStatus* AStatus_fromServiceSpecificErrorWithMessage(int32_t serviceSpecific, const char* message);
// STATUS_OK gives success; anything else the transport form.
AStatus* AStatus_fromStatus(binder_status_t status);

bool AStatus_isOk(const AStatus* status);
binder_exception_t AStatus_getExceptionCode(const AStatus* status);
// The service's error for EX_SERVICE_SPECIFIC, else 0.
int32_t AStatus_getServiceSpecificError(const AStatus* status);
// The transport status for EX_TRANSACTION_FAILED, else STATUS_OK.
binder_status_t AStatus_getStatus(const AStatus* status);
// Never null; valid while the status lives.
const char* AStatus_getMessage(const AStatus* status);
// The pinned text above; release it with AStatus_deleteDescription.
const char* AStatus_getDescription(const AStatus* status);
void AStatus_deleteDescription(const char* description);
void AStatus_delete(AStatus* status);

#ifdef __cplusplus
}  // extern "C"
#endif
