/*
 * Moves strings, handles, memory records, vector contents and call statuses into and out of a
 * Parcel. Except for a status, which is written inline, each value sits in a parent buffer, and
 * its out-of-line part is attached as a child at the offset of the pointer slot in that parent.
 * Readers must visit the parts in the order the writers sent them. The first error ends a routine,
 * without undoing what was already written.
 */
#include "hidl/detail/parcel_routines.h"

#include <limits>

namespace android {
namespace hardware {

status_t readStringChild(const Parcel& parcel, size_t length, size_t parent, size_t parentOffset,
                         const char** out);

namespace details {
// Clears the owns flag for the handle reader, which has only a const reference.
struct hidl_handle_access {
    static void disown(const hidl_handle& handle) {
        const_cast<hidl_handle&>(handle).mOwnsHandle = false;
    }
};
}  // namespace details

// The terminator is sent too, so "abc" becomes a 4-byte child. The child's handle is dropped
// because characters have no children of their own.
status_t writeEmbeddedToParcel(const hidl_string& string, Parcel* parcel, size_t parentHandle,
                               size_t parentOffset) {
    size_t childHandle = 0;
    return parcel->writeEmbeddedBuffer(string.c_str(), string.size() + 1, &childHandle,
                                       parentHandle, parentOffset + hidl_string::kOffsetOfBuffer);
}

// The expected length is summed in 64 bits, where 4294967295 + 1 does not wrap to 0.
status_t readEmbeddedFromParcel(const hidl_string& string, const Parcel& parcel,
                                size_t parentHandle, size_t parentOffset) {
    // The length is the sender's; the child must match it and end in a zero.
    uint64_t length = uint64_t{static_cast<uint32_t>(string.size())} + 1;
    const char* chars = nullptr;
    status_t err = readStringChild(parcel, static_cast<size_t>(length), parentHandle,
                                   parentOffset + hidl_string::kOffsetOfBuffer, &chars);
    if (err != OK) return err;
    // The flag arrived with the sender's record, but the characters were not allocated here with
    // new[]; left set, it would make clear call delete[] on them.
    const_cast<hidl_string&>(string).mOwnsBuffer = false;
    return OK;
}

status_t writeEmbeddedToParcel(const hidl_handle& handle, Parcel* parcel, size_t parentHandle,
                               size_t parentOffset) {
    return parcel->writeEmbeddedNativeHandle(handle.getNativeHandle(), parentHandle,
                                             parentOffset + hidl_handle::kOffsetOfNativeHandle);
}

status_t readEmbeddedFromParcel(const hidl_handle& handle, const Parcel& parcel,
                                size_t parentHandle, size_t parentOffset) {
    const native_handle_t* nativeHandle = nullptr;
    status_t err = parcel.readNullableEmbeddedNativeHandle(
        parentHandle, parentOffset + hidl_handle::kOffsetOfNativeHandle, &nativeHandle);
    // The received object has to be a view of the parcel's handle; with the flag left set,
    // freeHandle would close and delete it.
    if (err == OK) details::hidl_handle_access::disown(handle);
    return err;
}

// With the record at parent offset 32, the handle's pointer slot is at 32 and the name's at 32 +
// 24 = 56.
status_t writeEmbeddedToParcel(const hidl_memory& memory, Parcel* parcel, size_t parentHandle,
                               size_t parentOffset) {
    status_t err = parcel->writeEmbeddedNativeHandle(
        memory.handle(), parentHandle,
        parentOffset + hidl_memory::kOffsetOfHandle + hidl_handle::kOffsetOfNativeHandle);
    if (err != OK) return err;
    return writeEmbeddedToParcel(memory.name(), parcel, parentHandle,
                                 parentOffset + hidl_memory::kOffsetOfName);
}

// Mirrors the writer's order, handle before name, and leaves the name unread if the handle fails.
status_t readEmbeddedFromParcel(const hidl_memory& memory, const Parcel& parcel,
                                size_t parentHandle, size_t parentOffset) {
    // The handle member is reached through its place in the record.
    const auto* record = reinterpret_cast<const uint8_t*>(&memory);
    const auto& handle =
        *reinterpret_cast<const hidl_handle*>(record + hidl_memory::kOffsetOfHandle);
    status_t err = readEmbeddedFromParcel(handle, parcel, parentHandle,
                                          parentOffset + hidl_memory::kOffsetOfHandle);
    if (err != OK) return err;
    return readEmbeddedFromParcel(memory.name(), parcel, parentHandle,
                                  parentOffset + hidl_memory::kOffsetOfName);
}

// A success is just the code; a failure adds the message. The transaction error is not sent, so
// after readFromParcel the receiver has UNKNOWN_ERROR in its place.
status_t writeToParcel(const Status& status, Parcel* parcel) {
    status_t err = parcel->writeInt32(status.exceptionCode());
    if (err != OK || status.exceptionCode() == Status::EX_NONE) return err;
    return parcel->writeCString(status.exceptionMessage());
}

status_t readFromParcel(Status* status, const Parcel& parcel) {
    int32_t exception = 0;
    status_t err = parcel.readInt32(&exception);
    if (err != OK) return err;
    if (exception == Status::EX_NONE) {
        *status = Status::ok();
        return OK;
    }
    const char* message = parcel.readCString();
    // A failure code must be followed by a message; without one, *status stays as it was.
    if (message == nullptr) return BAD_VALUE;
    status->setException(exception, message);
    return OK;
}

namespace details {

// Turns a count into a byte length, refusing one that does not fit: 3 elements of 16 bytes give
// 48, while 2^61 elements of 8 bytes overflow 64 bits and give BAD_VALUE. The second check matters
// where size_t is narrower than 64 bits. *length is set only on success.
status_t vectorChildLength(uint64_t count, uint64_t elementSize, size_t* length) {
    uint64_t bytes = 0;
    if (__builtin_mul_overflow(count, elementSize, &bytes)) return BAD_VALUE;
    if (bytes > std::numeric_limits<size_t>::max()) return BAD_VALUE;
    *length = static_cast<size_t>(bytes);
    return OK;
}

// childHandle may be null; otherwise it is set only on success, to the handle that serves as
// parent for anything embedded in the elements.
status_t writeVectorChild(const void* data, uint64_t count, uint64_t elementSize, Parcel* parcel,
                          size_t parentHandle, size_t parentOffset, size_t* childHandle) {
    size_t length = 0;
    status_t err = vectorChildLength(count, elementSize, &length);
    if (err != OK) return err;
    size_t handle = 0;
    err = parcel->writeEmbeddedBuffer(data, length, &handle, parentHandle, parentOffset);
    if (err == OK && childHandle != nullptr) *childHandle = handle;
    return err;
}

// Derives the length exactly as the writer does, so both sides must agree on the element size.
status_t readVectorChild(uint64_t count, uint64_t elementSize, const Parcel& parcel,
                         size_t parentHandle, size_t parentOffset, size_t* childHandle) {
    size_t length = 0;
    status_t err = vectorChildLength(count, elementSize, &length);
    if (err != OK) return err;
    size_t handle = 0;
    const void* data = nullptr;
    err = parcel.readNullableEmbeddedBuffer(length, &handle, parentHandle, parentOffset, &data);
    if (err == OK && childHandle != nullptr) *childHandle = handle;
    return err;
}

}  // namespace details
}  // namespace hardware
}  // namespace android
