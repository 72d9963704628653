#pragma once

// android::hardware::Parcel: the request or reply of one HIDL transaction.
//
// Writing copies every item into the parcel's byte stream at once, so callers
// need not keep their buffers alive. Reading hands out views into the received
// bytes; they stay valid while the parcel lives. Every read checks what the
// peer sent and refuses malformed input with an error (never trusts it).
//
// Byte stream (our own framing; both sides run this runtime). Little-endian,
// every item starts on a 4-byte boundary:
//   bool, int8/16/32, uint8/16/32, float   4 bytes
//   int64, uint64, double                   8 bytes
//   C string (interface token, messages)    u32 length n, n bytes, 0, zero padding to 4
//   strong binder                           u32 kBinderTag, u32 index into binders() or ~0u
//   buffer object (8-aligned)               u32 kBufferTag, u32 flags, u32 parent handle,
//                                           u32 parent offset, u64 length, then the bytes
//                                           (8-aligned), zero padding to 8
//   native handle object (8-aligned)        u32 kNativeHandleTag, u32 flags, u32 parent
//                                           handle, u32 parent offset, u32 numFds,
//                                           u32 numInts, u32 first fd index, u32 0, then
//                                           numInts int32, zero padding to 8
// flags: bit 0 the object is a child (parent handle and offset are meaningful),
// bit 1 the object is null. Buffer and native handle objects are numbered in
// writing order from 0; a buffer's number is its handle. A child names an
// earlier buffer object as parent and the offset of its pointer slot (8 bytes)
// in it. On receipt the slot is pointed at the child's received copy (or at
// the received native_handle_t), so a received record can be used in place.
// Descriptors travel beside the bytes (see takePayload/setPayload).
//
// What generated code calls (besides the scalar calls):
//   request:  writeInterfaceToken(descriptor); records and vectors with
//             writeBuffer(&record, size, &handle) followed by the record's
//             writeEmbeddedToParcel(record, parcel, handle, 0), which uses
//             writeEmbeddedBuffer and the runtime's writeEmbeddedToParcel for
//             hidl_string / hidl_vec / hidl_handle / hidl_memory
//             (<hidl/HidlBinderSupport.h>); native handles with
//             writeNativeHandleNoDup; interfaces with writeStrongBinder.
//   receipt:  enforceInterface(descriptor); readBuffer(size, &handle, &ptr)
//             then readEmbeddedFromParcel(record, parcel, handle, 0), which
//             uses readNullableEmbeddedBuffer and the runtime readers;
//             readNullableNativeHandleNoDup; readNullableStrongBinder.
//   reply:    writeToParcel(Status, reply) / readFromParcel(&status, reply)
//             first, then the results in the same way.

#include <android-base/unique_fd.h>
#include <cutils/native_handle.h>
#include <utils/Errors.h>
#include <utils/StrongPointer.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace android {
namespace hardware {

class IBinder;

class Parcel {
  public:
    // Wire constants, exposed for tests and for the fuzzer.
    static constexpr uint32_t kBinderTag = 0x52444e42;        // "BNDR"
    static constexpr uint32_t kBufferTag = 0x46465542;        // "BUFF"
    static constexpr uint32_t kNativeHandleTag = 0x4c444e48;  // "HNDL"
    static constexpr uint32_t kFlagHasParent = 1u << 0;
    static constexpr uint32_t kFlagNull = 1u << 1;
    static constexpr uint32_t kNullBinderIndex = 0xffffffffu;

    Parcel();
    ~Parcel();
    Parcel(const Parcel&) = delete;
    Parcel& operator=(const Parcel&) = delete;

    // --- writing
    status_t writeInterfaceToken(const char* interface);
    status_t writeBool(bool value);
    status_t writeInt8(int8_t value);
    status_t writeUint8(uint8_t value);
    status_t writeInt16(int16_t value);
    status_t writeUint16(uint16_t value);
    status_t writeInt32(int32_t value);
    status_t writeUint32(uint32_t value);
    status_t writeInt64(int64_t value);
    status_t writeUint64(uint64_t value);
    status_t writeFloat(float value);
    status_t writeDouble(double value);
    status_t writeCString(const char* str);
    status_t writeString(const std::string& str);

    // A top-level buffer; *handle receives its number.
    status_t writeBuffer(const void* buffer, size_t length, size_t* handle);
    // A child of buffer `parent_buffer_handle`, whose pointer slot sits at
    // `parent_offset` in it. A null buffer must have length 0.
    status_t writeEmbeddedBuffer(const void* buffer, size_t length, size_t* handle,
                                 size_t parent_buffer_handle, size_t parent_offset);

    // Native handles: descriptors are not duplicated here; they must stay open
    // until the parcel is sent (the transport duplicates them on send).
    status_t writeNativeHandleNoDup(const native_handle_t* handle);
    status_t writeEmbeddedNativeHandle(const native_handle_t* handle, size_t parent_buffer_handle,
                                       size_t parent_offset);

    status_t writeStrongBinder(const sp<IBinder>& binder);

    // --- reading
    // True when the next item is the token `interface`.
    bool enforceInterface(const char* interface) const;
    status_t readBool(bool* out) const;
    status_t readInt8(int8_t* out) const;
    status_t readUint8(uint8_t* out) const;
    status_t readInt16(int16_t* out) const;
    status_t readUint16(uint16_t* out) const;
    status_t readInt32(int32_t* out) const;
    status_t readUint32(uint32_t* out) const;
    status_t readInt64(int64_t* out) const;
    status_t readUint64(uint64_t* out) const;
    status_t readFloat(float* out) const;
    status_t readDouble(double* out) const;
    // Null on malformed input; valid while the parcel lives.
    const char* readCString() const;
    status_t readString(std::string* out) const;

    // The next object must be a top-level buffer of exactly buffer_size bytes.
    status_t readBuffer(size_t buffer_size, size_t* buffer_handle, const void** buffer_out) const;
    status_t readNullableBuffer(size_t buffer_size, size_t* buffer_handle,
                                const void** buffer_out) const;
    // The next object must be a child buffer of exactly buffer_size bytes whose
    // parent is `parent_buffer_handle` at `parent_offset`; the parent's slot is
    // pointed at it. The nullable form accepts a null child (of length 0).
    status_t readEmbeddedBuffer(size_t buffer_size, size_t* buffer_handle,
                                size_t parent_buffer_handle, size_t parent_offset,
                                const void** buffer_out) const;
    status_t readNullableEmbeddedBuffer(size_t buffer_size, size_t* buffer_handle,
                                        size_t parent_buffer_handle, size_t parent_offset,
                                        const void** buffer_out) const;

    // The handle and its descriptors belong to the parcel (closed with it).
    status_t readNativeHandleNoDup(const native_handle_t** handle) const;
    status_t readNullableNativeHandleNoDup(const native_handle_t** handle) const;
    status_t readEmbeddedNativeHandle(size_t parent_buffer_handle, size_t parent_offset,
                                      const native_handle_t** handle) const;
    status_t readNullableEmbeddedNativeHandle(size_t parent_buffer_handle, size_t parent_offset,
                                              const native_handle_t** handle) const;

    status_t readStrongBinder(sp<IBinder>* binder) const;
    status_t readNullableStrongBinder(sp<IBinder>* binder) const;
    sp<IBinder> readStrongBinder() const;

    // --- position and contents
    const uint8_t* data() const { return mData.data(); }
    size_t dataSize() const { return mData.size(); }
    size_t dataAvail() const { return mData.size() - mPos; }
    size_t dataPosition() const { return mPos; }
    // Moving back forgets the objects read after the new position.
    void setDataPosition(size_t pos) const;

    // --- transport bridge
    // Moves the written contents out; written descriptors are duplicated
    // (close-on-exec) into `fds`. Leaves the parcel empty.
    status_t takePayload(std::vector<uint8_t>* data, std::vector<sp<IBinder>>* binders,
                         std::vector<base::unique_fd>* fds);
    // Replaces the contents with received ones, read from position 0.
    void setPayload(std::vector<uint8_t> data, std::vector<sp<IBinder>> binders,
                    std::vector<base::unique_fd> fds);
    const std::vector<sp<IBinder>>& binders() const { return mBinders; }
    size_t fdCount() const;

  private:
    struct ObjectHeader;
    struct ObjectEntry {
        size_t headerPos;  // where the object starts in mData
        size_t dataPos;    // buffer bytes (buffers only)
        size_t length;     // buffer length (buffers only)
        bool isBuffer;
        bool isNull;
    };

    friend status_t readStringChild(const Parcel&, size_t, size_t, size_t, const char**);

    void clear();
    status_t writeAligned(const void* data, size_t length);
    void padTo(size_t alignment);
    status_t readAligned(void* out, size_t length) const;
    status_t checkParent(const std::vector<ObjectEntry>& objects, size_t parent,
                         size_t parentOffset) const;
    status_t writeBufferObject(const void* buffer, size_t length, size_t* handle, bool hasParent,
                               size_t parent, size_t parentOffset);
    status_t writeNativeHandleObject(const native_handle_t* handle, bool hasParent, size_t parent,
                                     size_t parentOffset);
    // Reads the header of the next object; checks tag and parent linkage.
    status_t readObjectHeader(uint32_t tag, bool hasParent, size_t parent, size_t parentOffset,
                              bool nullable, ObjectHeader* header, size_t* headerPos) const;
    status_t readBufferObject(size_t size, size_t* handle, bool hasParent, size_t parent,
                              size_t parentOffset, bool nullable, bool requireTerminator,
                              const void** out) const;
    status_t readNativeHandleObject(bool hasParent, size_t parent, size_t parentOffset,
                                    bool nullable, const native_handle_t** out) const;
    void patchSlot(size_t parent, size_t parentOffset, const void* pointer) const;

    // The byte stream; mutable because receipt patches pointer slots in place.
    mutable std::vector<uint8_t> mData;
    mutable size_t mPos = 0;
    // Objects written so far (writing) and objects read so far (reading).
    std::vector<ObjectEntry> mWritten;
    mutable std::vector<ObjectEntry> mRead;
    std::vector<sp<IBinder>> mBinders;
    // Written descriptors (borrowed) and received ones (owned until a native
    // handle takes them).
    std::vector<int> mBorrowedFds;
    mutable std::vector<base::unique_fd> mReceivedFds;
    // Native handles created on receipt; closed and freed with the parcel.
    mutable std::vector<native_handle_t*> mReceivedHandles;
};

}  // namespace hardware
}  // namespace android
