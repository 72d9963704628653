#pragma once

// The runtime's one read/write routine per HIDL type kind. Generated record
// routines call these for their string, vector, handle and memory members,
// with the handle of the buffer holding the record and the member's offset
// (record offset + member offset) in it.
//
//   hidl_string   child of size() + 1 bytes ending in a zero, at the slot.
//   hidl_vec<T>   child of size() x sizeof(T) bytes (computed in 64 bits;
//                 BAD_VALUE on overflow or when the received child differs);
//                 a null child is accepted only for an empty vector. When the
//                 elements have children of their own, pass childHandle and
//                 visit element i at (childHandle, i x sizeof(T)).
//   hidl_handle   native handle object at the slot (may be null).
//   hidl_memory   its handle at +0, then its name string at +24.
//   Status        exception code (int32), then, when not EX_NONE, the message
//                 as a C string.
//
// Readers work on a record that already lies in the received parcel: they
// check the child, point the slot at it and clear the sender's owns flag, so
// the record is a view that is valid while the parcel lives.

#include <utils/Errors.h>

#include <cstddef>
#include <cstdint>

#include "hidl/Status.h"
#include "hidl/detail/hidl_handle.h"
#include "hidl/detail/hidl_memory.h"
#include "hidl/detail/hidl_string.h"
#include "hidl/detail/hidl_vec.h"
#include "hwbinder/Parcel.h"

namespace android {
namespace hardware {

status_t writeEmbeddedToParcel(const hidl_string& string, Parcel* parcel, size_t parentHandle,
                               size_t parentOffset);
status_t readEmbeddedFromParcel(const hidl_string& string, const Parcel& parcel,
                                size_t parentHandle, size_t parentOffset);

status_t writeEmbeddedToParcel(const hidl_handle& handle, Parcel* parcel, size_t parentHandle,
                               size_t parentOffset);
status_t readEmbeddedFromParcel(const hidl_handle& handle, const Parcel& parcel,
                                size_t parentHandle, size_t parentOffset);

status_t writeEmbeddedToParcel(const hidl_memory& memory, Parcel* parcel, size_t parentHandle,
                               size_t parentOffset);
status_t readEmbeddedFromParcel(const hidl_memory& memory, const Parcel& parcel,
                                size_t parentHandle, size_t parentOffset);

status_t writeToParcel(const Status& status, Parcel* parcel);
status_t readFromParcel(Status* status, const Parcel& parcel);

namespace details {
// Child length of a vector: count x elementSize in 64 bits, BAD_VALUE on overflow.
status_t vectorChildLength(uint64_t count, uint64_t elementSize, size_t* length);
status_t writeVectorChild(const void* data, uint64_t count, uint64_t elementSize, Parcel* parcel,
                          size_t parentHandle, size_t parentOffset, size_t* childHandle);
status_t readVectorChild(uint64_t count, uint64_t elementSize, const Parcel& parcel,
                         size_t parentHandle, size_t parentOffset, size_t* childHandle);
}  // namespace details

template <typename T>
status_t writeEmbeddedToParcel(const hidl_vec<T>& vec, Parcel* parcel, size_t parentHandle,
                               size_t parentOffset, size_t* childHandle = nullptr) {
    return details::writeVectorChild(vec.data(), vec.size(), sizeof(T), parcel, parentHandle,
                                     parentOffset + hidl_vec<T>::kOffsetOfBuffer, childHandle);
}

template <typename T>
status_t readEmbeddedFromParcel(const hidl_vec<T>& vec, const Parcel& parcel, size_t parentHandle,
                                size_t parentOffset, size_t* childHandle = nullptr) {
    status_t err =
        details::readVectorChild(vec.size(), sizeof(T), parcel, parentHandle,
                                 parentOffset + hidl_vec<T>::kOffsetOfBuffer, childHandle);
    if (err == OK) details::hidl_vec_access::disown(vec);
    return err;
}

}  // namespace hardware
}  // namespace android
