#include "hwbinder/Parcel.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "hwbinder/IBinder.h"

namespace android {
namespace hardware {

// Common start of buffer and native handle objects; see the header for the
// full layout.
struct Parcel::ObjectHeader {
    uint32_t tag;
    uint32_t flags;
    uint32_t parent;
    uint32_t parentOffset;
    uint32_t word0;  // buffer: length low; handle: numFds
    uint32_t word1;  // buffer: length high; handle: numInts
    uint32_t word2;  // handle: first fd index
    uint32_t word3;  // handle: 0
};

namespace {

constexpr size_t kBufferHeaderSize = 24;
constexpr size_t kHandleHeaderSize = 32;
constexpr size_t kBinderItemSize = 8;
constexpr size_t kGrowthSlack = 4096;

constexpr size_t align4(size_t n) { return (n + 3) & ~size_t{3}; }
constexpr size_t align8(size_t n) { return (n + 7) & ~size_t{7}; }

}  // namespace

Parcel::Parcel() = default;

Parcel::~Parcel() { clear(); }

void Parcel::clear() {
    for (native_handle_t* handle : mReceivedHandles) {
        native_handle_close(handle);
        native_handle_delete(handle);
    }
    mReceivedHandles.clear();
    mReceivedFds.clear();
    mBorrowedFds.clear();
    mBinders.clear();
    mWritten.clear();
    mRead.clear();
    mData.clear();
    mPos = 0;
}

// --- writing

status_t Parcel::writeAligned(const void* data, size_t length) {
    size_t start = mData.size();
    mData.resize(start + align4(length), 0);
    if (length > 0) memcpy(mData.data() + start, data, length);
    return OK;
}

void Parcel::padTo(size_t alignment) {
    size_t size = mData.size();
    size_t padded = (size + alignment - 1) & ~(alignment - 1);
    mData.resize(padded, 0);
}

status_t Parcel::writeBool(bool value) { return writeInt32(value ? 1 : 0); }
status_t Parcel::writeInt8(int8_t value) { return writeInt32(value); }
status_t Parcel::writeUint8(uint8_t value) { return writeUint32(value); }
status_t Parcel::writeInt16(int16_t value) { return writeInt32(value); }
status_t Parcel::writeUint16(uint16_t value) { return writeUint32(value); }
status_t Parcel::writeInt32(int32_t value) { return writeAligned(&value, sizeof(value)); }
status_t Parcel::writeUint32(uint32_t value) { return writeAligned(&value, sizeof(value)); }
status_t Parcel::writeInt64(int64_t value) { return writeAligned(&value, sizeof(value)); }
status_t Parcel::writeUint64(uint64_t value) { return writeAligned(&value, sizeof(value)); }
status_t Parcel::writeFloat(float value) { return writeAligned(&value, sizeof(value)); }
status_t Parcel::writeDouble(double value) { return writeAligned(&value, sizeof(value)); }

status_t Parcel::writeCString(const char* str) {
    if (str == nullptr) return BAD_VALUE;
    size_t length = strlen(str);
    if (length > std::numeric_limits<uint32_t>::max() - 1) return BAD_VALUE;
    uint32_t n = static_cast<uint32_t>(length);
    writeAligned(&n, sizeof(n));
    return writeAligned(str, length + 1);
}

status_t Parcel::writeString(const std::string& str) {
    if (str.find('\0') != std::string::npos) return BAD_VALUE;
    return writeCString(str.c_str());
}

status_t Parcel::writeInterfaceToken(const char* interface) { return writeCString(interface); }

status_t Parcel::checkParent(const std::vector<ObjectEntry>& objects, size_t parent,
                             size_t parentOffset) const {
    if (parent >= objects.size()) return BAD_VALUE;
    const ObjectEntry& entry = objects[parent];
    if (!entry.isBuffer || entry.isNull) return BAD_VALUE;
    // The pointer slot (8 bytes) must lie inside the parent.
    if (parentOffset > entry.length || entry.length - parentOffset < sizeof(uint64_t)) {
        return BAD_VALUE;
    }
    return OK;
}

status_t Parcel::writeBufferObject(const void* buffer, size_t length, size_t* handle,
                                   bool hasParent, size_t parent, size_t parentOffset) {
    if (buffer == nullptr && length != 0) return BAD_VALUE;
    if (mWritten.size() >= std::numeric_limits<uint32_t>::max()) return NO_MEMORY;
    if (hasParent) {
        status_t err = checkParent(mWritten, parent, parentOffset);
        if (err != OK) return err;
    }
    padTo(8);
    ObjectHeader header{};
    header.tag = kBufferTag;
    header.flags = (hasParent ? kFlagHasParent : 0) | (buffer == nullptr ? kFlagNull : 0);
    header.parent = hasParent ? static_cast<uint32_t>(parent) : 0;
    header.parentOffset = hasParent ? static_cast<uint32_t>(parentOffset) : 0;
    uint64_t length64 = length;
    header.word0 = static_cast<uint32_t>(length64);
    header.word1 = static_cast<uint32_t>(length64 >> 32);
    size_t headerPos = mData.size();
    size_t dataPos = headerPos + kBufferHeaderSize;
    // Room for this object and the small items that usually follow it, so a
    // large buffer is copied once (no zero fill, no regrowth right after).
    // Only growing adds the slack: the items that follow use it up instead
    // of each asking for slack of its own (which moved the large buffer).
    const size_t end = align8(dataPos + length);
    if (mData.capacity() < end) {
        mData.reserve(std::max(end + kGrowthSlack, 2 * mData.capacity()));
    }
    const auto* headerBytes = reinterpret_cast<const uint8_t*>(&header);
    mData.insert(mData.end(), headerBytes, headerBytes + kBufferHeaderSize);
    if (length > 0) {
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        mData.insert(mData.end(), bytes, bytes + length);
    }
    padTo(8);
    if (hasParent) {
        // The sender's address means nothing to the peer; the slot is filled on receipt.
        memset(mData.data() + mWritten[parent].dataPos + parentOffset, 0, sizeof(uint64_t));
    }
    mWritten.push_back(ObjectEntry{headerPos, dataPos, length, true, buffer == nullptr});
    if (handle != nullptr) *handle = mWritten.size() - 1;
    return OK;
}

status_t Parcel::writeBuffer(const void* buffer, size_t length, size_t* handle) {
    return writeBufferObject(buffer, length, handle, false, 0, 0);
}

status_t Parcel::writeEmbeddedBuffer(const void* buffer, size_t length, size_t* handle,
                                     size_t parent_buffer_handle, size_t parent_offset) {
    return writeBufferObject(buffer, length, handle, true, parent_buffer_handle, parent_offset);
}

status_t Parcel::writeNativeHandleObject(const native_handle_t* handle, bool hasParent,
                                         size_t parent, size_t parentOffset) {
    if (mWritten.size() >= std::numeric_limits<uint32_t>::max()) return NO_MEMORY;
    if (hasParent) {
        status_t err = checkParent(mWritten, parent, parentOffset);
        if (err != OK) return err;
    }
    ObjectHeader header{};
    header.tag = kNativeHandleTag;
    header.flags = (hasParent ? kFlagHasParent : 0) | (handle == nullptr ? kFlagNull : 0);
    header.parent = hasParent ? static_cast<uint32_t>(parent) : 0;
    header.parentOffset = hasParent ? static_cast<uint32_t>(parentOffset) : 0;
    if (handle != nullptr) {
        if (handle->numFds < 0 || handle->numInts < 0 || handle->numFds > NATIVE_HANDLE_MAX_FDS ||
            handle->numInts > NATIVE_HANDLE_MAX_INTS) {
            return BAD_VALUE;
        }
        for (int i = 0; i < handle->numFds; ++i) {
            if (handle->data[i] < 0) return BAD_VALUE;
        }
        header.word0 = static_cast<uint32_t>(handle->numFds);
        header.word1 = static_cast<uint32_t>(handle->numInts);
        header.word2 = static_cast<uint32_t>(mBorrowedFds.size());
    }
    padTo(8);
    size_t headerPos = mData.size();
    mData.resize(headerPos + kHandleHeaderSize, 0);
    memcpy(mData.data() + headerPos, &header, kHandleHeaderSize);
    if (handle != nullptr) {
        writeAligned(handle->data + handle->numFds, sizeof(int) * handle->numInts);
        mBorrowedFds.insert(mBorrowedFds.end(), handle->data, handle->data + handle->numFds);
    }
    padTo(8);
    if (hasParent) {
        memset(mData.data() + mWritten[parent].dataPos + parentOffset, 0, sizeof(uint64_t));
    }
    mWritten.push_back(ObjectEntry{headerPos, 0, 0, false, handle == nullptr});
    return OK;
}

status_t Parcel::writeNativeHandleNoDup(const native_handle_t* handle) {
    return writeNativeHandleObject(handle, false, 0, 0);
}

status_t Parcel::writeEmbeddedNativeHandle(const native_handle_t* handle,
                                           size_t parent_buffer_handle, size_t parent_offset) {
    return writeNativeHandleObject(handle, true, parent_buffer_handle, parent_offset);
}

status_t Parcel::writeStrongBinder(const sp<IBinder>& binder) {
    uint32_t item[2] = {kBinderTag, kNullBinderIndex};
    if (binder != nullptr) {
        if (mBinders.size() >= kNullBinderIndex) return NO_MEMORY;
        item[1] = static_cast<uint32_t>(mBinders.size());
        mBinders.push_back(binder);
    }
    return writeAligned(item, sizeof(item));
}

// --- reading

status_t Parcel::readAligned(void* out, size_t length) const {
    size_t padded = align4(length);
    if (mPos > mData.size() || mData.size() - mPos < padded) return NOT_ENOUGH_DATA;
    memcpy(out, mData.data() + mPos, length);
    mPos += padded;
    return OK;
}

status_t Parcel::readBool(bool* out) const {
    int32_t v = 0;
    status_t err = readInt32(&v);
    if (err == OK) *out = v != 0;
    return err;
}

template <typename Narrow, typename Wide>
static status_t narrowed(const Parcel& p, Narrow* out, status_t (Parcel::*read)(Wide*) const) {
    Wide v = 0;
    status_t err = (p.*read)(&v);
    if (err == OK) *out = static_cast<Narrow>(v);
    return err;
}

status_t Parcel::readInt8(int8_t* out) const { return narrowed(*this, out, &Parcel::readInt32); }
status_t Parcel::readUint8(uint8_t* out) const { return narrowed(*this, out, &Parcel::readUint32); }
status_t Parcel::readInt16(int16_t* out) const { return narrowed(*this, out, &Parcel::readInt32); }
status_t Parcel::readUint16(uint16_t* out) const {
    return narrowed(*this, out, &Parcel::readUint32);
}
status_t Parcel::readInt32(int32_t* out) const { return readAligned(out, sizeof(*out)); }
status_t Parcel::readUint32(uint32_t* out) const { return readAligned(out, sizeof(*out)); }
status_t Parcel::readInt64(int64_t* out) const { return readAligned(out, sizeof(*out)); }
status_t Parcel::readUint64(uint64_t* out) const { return readAligned(out, sizeof(*out)); }
status_t Parcel::readFloat(float* out) const { return readAligned(out, sizeof(*out)); }
status_t Parcel::readDouble(double* out) const { return readAligned(out, sizeof(*out)); }

const char* Parcel::readCString() const {
    size_t start = mPos;
    uint32_t n = 0;
    if (readUint32(&n) != OK) return nullptr;
    uint64_t total = align4(uint64_t{n} + 1);
    if (mPos > mData.size() || mData.size() - mPos < total) {
        mPos = start;
        return nullptr;
    }
    const char* str = reinterpret_cast<const char*>(mData.data() + mPos);
    if (str[n] != '\0' || memchr(str, '\0', n) != nullptr) {
        mPos = start;
        return nullptr;
    }
    mPos += static_cast<size_t>(total);
    return str;
}

status_t Parcel::readString(std::string* out) const {
    const char* str = readCString();
    if (str == nullptr) return BAD_VALUE;
    *out = str;
    return OK;
}

bool Parcel::enforceInterface(const char* interface) const {
    const char* token = readCString();
    return token != nullptr && interface != nullptr && strcmp(token, interface) == 0;
}

status_t Parcel::readObjectHeader(uint32_t tag, bool hasParent, size_t parent, size_t parentOffset,
                                  bool nullable, ObjectHeader* header, size_t* headerPos) const {
    size_t headerSize = tag == kBufferTag ? kBufferHeaderSize : kHandleHeaderSize;
    size_t pos = align8(mPos);
    if (mPos > mData.size() || pos > mData.size() || mData.size() - pos < headerSize) {
        return NOT_ENOUGH_DATA;
    }
    *header = ObjectHeader{};
    memcpy(header, mData.data() + pos, headerSize);
    if (header->tag != tag) return BAD_TYPE;
    if ((header->flags & ~(kFlagHasParent | kFlagNull)) != 0) return BAD_VALUE;
    bool childObject = (header->flags & kFlagHasParent) != 0;
    if (childObject != hasParent) return BAD_VALUE;
    if (hasParent) {
        if (header->parent != parent || header->parentOffset != parentOffset) return BAD_VALUE;
        status_t err = checkParent(mRead, parent, parentOffset);
        if (err != OK) return err;
    } else if (header->parent != 0 || header->parentOffset != 0) {
        return BAD_VALUE;
    }
    if ((header->flags & kFlagNull) != 0 && !nullable) return UNEXPECTED_NULL;
    *headerPos = pos;
    return OK;
}

void Parcel::patchSlot(size_t parent, size_t parentOffset, const void* pointer) const {
    uint64_t value = reinterpret_cast<uintptr_t>(pointer);
    memcpy(mData.data() + mRead[parent].dataPos + parentOffset, &value, sizeof(value));
}

status_t Parcel::readBufferObject(size_t size, size_t* handle, bool hasParent, size_t parent,
                                  size_t parentOffset, bool nullable, bool requireTerminator,
                                  const void** out) const {
    ObjectHeader header;
    size_t headerPos = 0;
    status_t err = readObjectHeader(kBufferTag, hasParent, parent, parentOffset, nullable, &header,
                                    &headerPos);
    if (err != OK) return err;
    uint64_t length = uint64_t{header.word0} | (uint64_t{header.word1} << 32);
    bool isNull = (header.flags & kFlagNull) != 0;
    if (isNull && length != 0) return BAD_VALUE;
    if (length != size) return BAD_VALUE;
    size_t dataPos = headerPos + kBufferHeaderSize;
    if (mData.size() - dataPos < length) return NOT_ENOUGH_DATA;
    size_t end = align8(dataPos + static_cast<size_t>(length));
    if (end > mData.size()) return NOT_ENOUGH_DATA;
    const uint8_t* bytes = isNull ? nullptr : mData.data() + dataPos;
    if (requireTerminator && (isNull || length == 0 || bytes[length - 1] != 0)) return BAD_VALUE;
    if (hasParent) patchSlot(parent, parentOffset, bytes);
    mRead.push_back(ObjectEntry{headerPos, dataPos, static_cast<size_t>(length), true, isNull});
    mPos = end;
    if (handle != nullptr) *handle = mRead.size() - 1;
    if (out != nullptr) *out = bytes;
    return OK;
}

status_t Parcel::readBuffer(size_t buffer_size, size_t* buffer_handle,
                            const void** buffer_out) const {
    return readBufferObject(buffer_size, buffer_handle, false, 0, 0, false, false, buffer_out);
}

status_t Parcel::readNullableBuffer(size_t buffer_size, size_t* buffer_handle,
                                    const void** buffer_out) const {
    return readBufferObject(buffer_size, buffer_handle, false, 0, 0, true, false, buffer_out);
}

status_t Parcel::readEmbeddedBuffer(size_t buffer_size, size_t* buffer_handle,
                                    size_t parent_buffer_handle, size_t parent_offset,
                                    const void** buffer_out) const {
    return readBufferObject(buffer_size, buffer_handle, true, parent_buffer_handle, parent_offset,
                            false, false, buffer_out);
}

status_t Parcel::readNullableEmbeddedBuffer(size_t buffer_size, size_t* buffer_handle,
                                            size_t parent_buffer_handle, size_t parent_offset,
                                            const void** buffer_out) const {
    return readBufferObject(buffer_size, buffer_handle, true, parent_buffer_handle, parent_offset,
                            true, false, buffer_out);
}

status_t readStringChild(const Parcel& parcel, size_t length, size_t parent, size_t parentOffset,
                         const char** out) {
    const void* data = nullptr;
    status_t err =
        parcel.readBufferObject(length, nullptr, true, parent, parentOffset, false, true, &data);
    if (err == OK) *out = static_cast<const char*>(data);
    return err;
}

status_t Parcel::readNativeHandleObject(bool hasParent, size_t parent, size_t parentOffset,
                                        bool nullable, const native_handle_t** out) const {
    ObjectHeader header;
    size_t headerPos = 0;
    status_t err = readObjectHeader(kNativeHandleTag, hasParent, parent, parentOffset, nullable,
                                    &header, &headerPos);
    if (err != OK) return err;
    bool isNull = (header.flags & kFlagNull) != 0;
    uint32_t numFds = header.word0;
    uint32_t numInts = header.word1;
    uint32_t firstFd = header.word2;
    if (header.word3 != 0) return BAD_VALUE;
    if (isNull && (numFds != 0 || numInts != 0 || firstFd != 0)) return BAD_VALUE;
    if (numFds > NATIVE_HANDLE_MAX_FDS || numInts > NATIVE_HANDLE_MAX_INTS) return BAD_VALUE;
    size_t intsPos = headerPos + kHandleHeaderSize;
    size_t intsLength = size_t{numInts} * sizeof(int);
    if (mData.size() - intsPos < intsLength) return NOT_ENOUGH_DATA;
    size_t end = align8(intsPos + intsLength);
    if (end > mData.size()) return NOT_ENOUGH_DATA;
    if (uint64_t{firstFd} + numFds > mReceivedFds.size()) return BAD_VALUE;
    for (uint32_t i = 0; i < numFds; ++i) {
        if (mReceivedFds[firstFd + i].get() < 0) return BAD_VALUE;  // already taken
    }
    native_handle_t* handle = nullptr;
    if (!isNull) {
        handle = native_handle_create(static_cast<int>(numFds), static_cast<int>(numInts));
        if (handle == nullptr) return NO_MEMORY;
        for (uint32_t i = 0; i < numFds; ++i) handle->data[i] = mReceivedFds[firstFd + i].release();
        if (intsLength > 0) memcpy(handle->data + numFds, mData.data() + intsPos, intsLength);
        mReceivedHandles.push_back(handle);
    }
    if (hasParent) patchSlot(parent, parentOffset, handle);
    mRead.push_back(ObjectEntry{headerPos, 0, 0, false, isNull});
    mPos = end;
    *out = handle;
    return OK;
}

status_t Parcel::readNativeHandleNoDup(const native_handle_t** handle) const {
    return readNativeHandleObject(false, 0, 0, false, handle);
}

status_t Parcel::readNullableNativeHandleNoDup(const native_handle_t** handle) const {
    return readNativeHandleObject(false, 0, 0, true, handle);
}

status_t Parcel::readEmbeddedNativeHandle(size_t parent_buffer_handle, size_t parent_offset,
                                          const native_handle_t** handle) const {
    return readNativeHandleObject(true, parent_buffer_handle, parent_offset, false, handle);
}

status_t Parcel::readNullableEmbeddedNativeHandle(size_t parent_buffer_handle, size_t parent_offset,
                                                  const native_handle_t** handle) const {
    return readNativeHandleObject(true, parent_buffer_handle, parent_offset, true, handle);
}

status_t Parcel::readNullableStrongBinder(sp<IBinder>* binder) const {
    size_t start = mPos;
    uint32_t item[2] = {0, 0};
    if (mPos > mData.size() || mData.size() - mPos < kBinderItemSize) return NOT_ENOUGH_DATA;
    memcpy(item, mData.data() + mPos, kBinderItemSize);
    if (item[0] != kBinderTag) return BAD_TYPE;
    if (item[1] == kNullBinderIndex) {
        binder->clear();
    } else if (item[1] < mBinders.size()) {
        *binder = mBinders[item[1]];
    } else {
        mPos = start;
        return BAD_VALUE;
    }
    mPos += kBinderItemSize;
    return OK;
}

status_t Parcel::readStrongBinder(sp<IBinder>* binder) const {
    size_t start = mPos;
    status_t err = readNullableStrongBinder(binder);
    if (err == OK && *binder == nullptr) {
        mPos = start;
        return UNEXPECTED_NULL;
    }
    return err;
}

sp<IBinder> Parcel::readStrongBinder() const {
    sp<IBinder> binder;
    readNullableStrongBinder(&binder);
    return binder;
}

void Parcel::setDataPosition(size_t pos) const {
    mPos = pos;
    while (!mRead.empty() && mRead.back().headerPos >= pos) mRead.pop_back();
}

// --- transport bridge

status_t Parcel::takePayload(std::vector<uint8_t>* data, std::vector<sp<IBinder>>* binders,
                             std::vector<base::unique_fd>* fds) {
    std::vector<base::unique_fd> dups;
    dups.reserve(mBorrowedFds.size());
    for (int fd : mBorrowedFds) {
        int dup = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (dup < 0) return -errno;
        dups.emplace_back(dup);
    }
    *data = std::move(mData);
    *binders = std::move(mBinders);
    *fds = std::move(dups);
    clear();
    return OK;
}

void Parcel::setPayload(std::vector<uint8_t> data, std::vector<sp<IBinder>> binders,
                        std::vector<base::unique_fd> fds) {
    clear();
    mData = std::move(data);
    mBinders = std::move(binders);
    mReceivedFds = std::move(fds);
}

size_t Parcel::fdCount() const { return mBorrowedFds.size() + mReceivedFds.size(); }

}  // namespace hardware
}  // namespace android
