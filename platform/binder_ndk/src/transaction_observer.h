#pragma once

// A hook for tests (set by platform_binder_ndk_testing, never by system
// code): told of every transaction as the caller hands it over and as the
// receiving side gets it, before anything else is done with it.

#include <android/binder_ibinder.h>

namespace binder_ndk {

enum class TransactionSide { kCaller, kCallee };

// `request` is positioned at its start (the token).
using TransactionObserver = void (*)(void* cookie, TransactionSide side, const AIBinder* binder,
                                     transaction_code_t code, binder_flags_t flags,
                                     const AParcel* request);

// Replaces the observer (null removes it). Exported for the testing library.
__attribute__((visibility("default"))) void setTransactionObserver(TransactionObserver observer,
                                                                   void* cookie);
void observeTransaction(TransactionSide side, const AIBinder* binder, transaction_code_t code,
                        binder_flags_t flags, const AParcel* request);

}  // namespace binder_ndk
