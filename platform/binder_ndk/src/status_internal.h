/*
 * Defines the plain record behind an AStatus, whose default values already mean success.
 */
#pragma once

#include <android/binder_status.h>

#include <string>

struct AStatus {
    binder_exception_t exception = EX_NONE;
    int32_t serviceSpecific = 0;         // EX_SERVICE_SPECIFIC only
    binder_status_t status = STATUS_OK;  // EX_TRANSACTION_FAILED only
    std::string message;
};
