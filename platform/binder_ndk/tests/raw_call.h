#pragma once

// A request of hand-written bytes sent straight to a binder, past any proxy.

#include <android/binder_ibinder.h>
#include <android/binder_parcel_utils.h>

#include "binder_ndk/testing/BinderAccess.h"
#include "wire_bytes.h"

namespace binder_ndk_test {

// Sends `body` (the bytes after the token) to `binder` with `code` and
// `flags`; the reply's bytes in *reply.
inline binder_status_t rawCall(const ndk::SpAIBinder& binder, transaction_code_t code,
                               const Bytes& body, binder_flags_t flags, Bytes* reply = nullptr) {
    ndk::ScopedAParcel in;
    binder_status_t status = AIBinder_prepareTransaction(binder.get(), in.getR());
    if (status != STATUS_OK) return status;
    if (!body.empty()) {
        status = AParcel_unmarshal(in.get(), body.data(), body.size());
        if (status != STATUS_OK) return status;
    }
    ndk::ScopedAParcel out;
    status = AIBinder_transact(binder.get(), code, in.getR(), out.getR(), flags);
    if (reply != nullptr) {
        *reply = out.get() == nullptr ? Bytes{} : binder_ndk::testing::parcelBytes(out.get());
    }
    return status;
}

}  // namespace binder_ndk_test
