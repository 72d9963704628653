// The wire routines of AParcel (form documented in binder_parcel.h).

#include <android/binder_parcel.h>
#include <string.h>

#include <limits>
#include <optional>
#include <string>

#include "parcel_internal.h"
#include "status_internal.h"
#include "utf.h"

// Turns typed values into bytes at an AParcel's current position and back. Scalars take a 4 or 8
// byte slot; strings and arrays are an int32 count followed by a payload zero-padded to 4 bytes.
// Native memory is copied as it stands, which is why the byte order is asserted. Binders live in a
// side table of the parcel, and the bytes carry only an index into it plus stability and
// descriptor. Reads and writes share one position, so a parcel just written has to be repositioned
// before it is read.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the wire form is little-endian");

using binder_ndk::padTo4;

namespace {

// Stands in the count slot of a null string or array and in the index slot of a null binder. It
// differs from 0, which is an empty value or the first binder.
constexpr int32_t kAbsent = -1;

// Copies with memcpy because the position may be any byte offset, so the slot need not be aligned
// for T. A null parcel is the one error it reports, which lets callers that have checked the
// parcel ignore the result.
template <typename T>
binder_status_t writeScalar(AParcel* parcel, T value) {
    static_assert(sizeof(T) == 4 || sizeof(T) == 8);
    if (parcel == nullptr) return STATUS_BAD_VALUE;
    memcpy(parcel->writeSlot(sizeof(T)), &value, sizeof(T));
    return STATUS_OK;
}

// When too few bytes are left, both the position and *value stay as they were.
template <typename T>
binder_status_t readScalar(const AParcel* parcel, T* value) {
    static_assert(sizeof(T) == 4 || sizeof(T) == 8);
    if (parcel == nullptr || value == nullptr) return STATUS_BAD_VALUE;
    const uint8_t* slot = parcel->readSlot(sizeof(T));
    if (slot == nullptr) return STATUS_NOT_ENOUGH_DATA;
    memcpy(value, slot, sizeof(T));
    return STATUS_OK;
}

// Reads an element count and checks it against the bytes left: `minimumBytes`
// is the smallest wire size of `count` elements. Sets *count; -1 is absent.
template <typename MinimumBytes>
binder_status_t readCount(const AParcel* parcel, int32_t* count, MinimumBytes minimumBytes) {
    // From here the position is past the count, even if a check below refuses it; callers save the
    // start and rewind.
    binder_status_t status = readScalar(parcel, count);
    if (status != STATUS_OK) return status;
    if (*count < kAbsent) return STATUS_BAD_VALUE;
    // Runs before any allocator, so a huge count cannot trigger a huge allocation. The count is
    // widened to 64 bits so that the multiplication cannot wrap: 1000 int64 elements need 8000
    // bytes and are refused when 40 are left. A count of 0 skips the check.
    if (*count > 0 && minimumBytes(static_cast<uint64_t>(*count)) > parcel->bytesLeft()) {
        return STATUS_BAD_VALUE;
    }
    return STATUS_OK;
}

// What a refusing allocator means: an absent value where none is allowed, or
// a count it cannot take.
binder_status_t refusal(int32_t count) {
    return count == kAbsent ? STATUS_UNEXPECTED_NULL : STATUS_BAD_VALUE;
}

// The allocator is called for absent (-1) and empty (0) arrays too, and may leave the buffer null
// for those. Any failure puts the position back at the count, so the value can be read again.
template <typename T, typename Allocator>
binder_status_t readArray(const AParcel* parcel, void* arrayData, Allocator allocator) {
    if (parcel == nullptr || allocator == nullptr) return STATUS_BAD_VALUE;
    const size_t start = parcel->position;
    int32_t count;
    binder_status_t status =
        readCount(parcel, &count, [](uint64_t n) { return padTo4(n * sizeof(T)); });
    if (status != STATUS_OK) {
        parcel->position = start;
        return status;
    }
    T* buffer = nullptr;
    if (!allocator(arrayData, count, &buffer) || (count > 0 && buffer == nullptr)) {
        parcel->position = start;
        return refusal(count);
    }
    if (count <= 0) return STATUS_OK;
    const size_t bytes = static_cast<size_t>(count) * sizeof(T);
    // readSlot cannot return null here, since readCount has checked the same padded size. Only the
    // real bytes are copied while the position also skips the padding: 3 int8 elements copy 3
    // bytes and advance 4.
    memcpy(buffer, parcel->readSlot(padTo4(bytes)), bytes);
    return STATUS_OK;
}

template <typename T>
binder_status_t writeArray(AParcel* parcel, const T* array, int32_t length) {
    if (parcel == nullptr) return STATUS_BAD_VALUE;
    // A null array with length 0 or -1, or any array with length -1, is written as absent. A null
    // array with a positive length, or a length below -1, is refused. A non-null array of length 0
    // goes on below and is written as count 0.
    if (array == nullptr || length < 0) {
        if (length > 0 || length < kAbsent) return STATUS_BAD_VALUE;
        return writeScalar(parcel, length == 0 && array != nullptr ? 0 : kAbsent);
    }
    const size_t bytes = static_cast<size_t>(length) * sizeof(T);
    writeScalar(parcel, length);
    parcel->writeBytes(array, bytes);
    const size_t pad = padTo4(bytes) - bytes;
    // The padding is cleared explicitly because the slot may lie over older data, and only newly
    // grown bytes start as zero. Five bytes of payload get 3 bytes of padding.
    if (pad != 0) memset(parcel->writeSlot(pad), 0, pad);
    return STATUS_OK;
}

// Undoes a write that failed half-way.
struct WriteCheckpoint {
    // Must be made before the first write of a compound value, as it records the position and
    // sizes to return to.
    explicit WriteCheckpoint(AParcel* p)
        : parcel(p), position(p->position), size(p->data.size()), binders(p->binders.size()) {}
    void rollback() {
        if (parcel->data.size() > size) parcel->data.resize(size);
        // Shrinking the table also drops the strong references held by the removed entries.
        if (parcel->binders.size() > binders) parcel->binders.resize(binders);
        parcel->position = position;
    }
    AParcel* parcel;
    size_t position, size, binders;
};

}  // namespace

// ------------------------------------------------------------- parcel itself

AParcel* AParcel_create() { return new AParcel(); }

// Also releases the binder references and closes the file descriptors the parcel owns; null is
// allowed.
void AParcel_delete(AParcel* parcel) { delete parcel; }

// Positions past the end are accepted: reads there find no bytes left, and a write fills the gap
// with zeros. The position is mutable, so a const parcel can be moved.
binder_status_t AParcel_setDataPosition(const AParcel* parcel, int32_t position) {
    if (parcel == nullptr || position < 0) return STATUS_BAD_VALUE;
    parcel->position = static_cast<size_t>(position);
    return STATUS_OK;
}

int32_t AParcel_getDataPosition(const AParcel* parcel) {
    return parcel == nullptr ? 0 : static_cast<int32_t>(parcel->position);
}

int32_t AParcel_getDataSize(const AParcel* parcel) {
    return parcel == nullptr ? 0 : static_cast<int32_t>(parcel->data.size());
}

binder_status_t AParcel_marshal(const AParcel* parcel, uint8_t* buffer, size_t start, size_t len) {
    if (parcel == nullptr || (buffer == nullptr && len != 0)) return STATUS_BAD_VALUE;
    // With binders, the bytes hold only indexes into this parcel's table, which mean nothing once
    // copied out alone.
    if (!parcel->binders.empty() || !parcel->fds.empty()) return STATUS_INVALID_OPERATION;
    // Comparing len with the remainder avoids overflow in start + len. With 10 bytes of data,
    // start 8 and len 3 are refused because only 2 remain.
    if (start > parcel->data.size() || len > parcel->data.size() - start) return STATUS_BAD_VALUE;
    if (len != 0) memcpy(buffer, parcel->data.data() + start, len);
    return STATUS_OK;
}

// Writes the raw bytes at the current position and leaves the position after them, so the caller
// has to move back before reading them.
binder_status_t AParcel_unmarshal(AParcel* parcel, const uint8_t* buffer, size_t len) {
    if (parcel == nullptr || (buffer == nullptr && len != 0)) return STATUS_BAD_VALUE;
    // From a position within the int32_t range, this keeps the end within it as well, as the
    // position and size getters report int32_t.
    if (len > static_cast<size_t>(std::numeric_limits<int32_t>::max()) - parcel->position) {
        return STATUS_BAD_VALUE;
    }
    if (len != 0) parcel->writeBytes(buffer, len);
    return STATUS_OK;
}

// ------------------------------------------------------------- scalars

binder_status_t AParcel_writeBool(AParcel* parcel, bool value) {
    return writeScalar<int32_t>(parcel, value ? 1 : 0);
}
binder_status_t AParcel_writeByte(AParcel* parcel, int8_t value) {
    // The value is sign-extended to a 4-byte slot, so -1 is stored as four 0xFF bytes.
    return writeScalar<int32_t>(parcel, value);
}
binder_status_t AParcel_writeChar(AParcel* parcel, char16_t value) {
    // char16_t is unsigned, so the upper two bytes of the slot are zero.
    return writeScalar<int32_t>(parcel, static_cast<int32_t>(value));
}
binder_status_t AParcel_writeInt32(AParcel* parcel, int32_t value) {
    return writeScalar(parcel, value);
}
binder_status_t AParcel_writeInt64(AParcel* parcel, int64_t value) {
    return writeScalar(parcel, value);
}
binder_status_t AParcel_writeFloat(AParcel* parcel, float value) {
    return writeScalar(parcel, value);
}
binder_status_t AParcel_writeDouble(AParcel* parcel, double value) {
    return writeScalar(parcel, value);
}

binder_status_t AParcel_readBool(const AParcel* parcel, bool* value) {
    if (value == nullptr) return STATUS_BAD_VALUE;
    int32_t slot;
    binder_status_t status = readScalar(parcel, &slot);
    // Any nonzero slot reads as true, not just the 1 that writeBool stores.
    if (status == STATUS_OK) *value = slot != 0;
    return status;
}
binder_status_t AParcel_readByte(const AParcel* parcel, int8_t* value) {
    if (value == nullptr) return STATUS_BAD_VALUE;
    int32_t slot;
    binder_status_t status = readScalar(parcel, &slot);
    // Keeps only the low 8 bits of the slot: 300 would read as 44.
    if (status == STATUS_OK) *value = static_cast<int8_t>(slot);
    return status;
}
binder_status_t AParcel_readChar(const AParcel* parcel, char16_t* value) {
    if (value == nullptr) return STATUS_BAD_VALUE;
    int32_t slot;
    binder_status_t status = readScalar(parcel, &slot);
    if (status == STATUS_OK) *value = static_cast<char16_t>(slot);
    return status;
}
binder_status_t AParcel_readInt32(const AParcel* parcel, int32_t* value) {
    return readScalar(parcel, value);
}
binder_status_t AParcel_readInt64(const AParcel* parcel, int64_t* value) {
    return readScalar(parcel, value);
}
binder_status_t AParcel_readFloat(const AParcel* parcel, float* value) {
    return readScalar(parcel, value);
}
binder_status_t AParcel_readDouble(const AParcel* parcel, double* value) {
    return readScalar(parcel, value);
}

// ------------------------------------------------------------- strings

binder_status_t AParcel_writeString(AParcel* parcel, const char* string, int32_t length) {
    if (parcel == nullptr) return STATUS_BAD_VALUE;
    // A null string is written as absent whatever length says; an empty one needs a non-null
    // pointer and length 0.
    if (string == nullptr) return writeScalar(parcel, kAbsent);
    if (length < 0) return STATUS_BAD_VALUE;
    const int64_t units = binder_ndk::utf16Length(string, static_cast<size_t>(length));
    // The upper bound keeps the whole slot within int32_t: 1073741819 units give 2147483638 bytes
    // of text, 2147483640 with the terminator and 2147483644 with the count.
    if (units < 0 || units > std::numeric_limits<int32_t>::max() / 2 - 4) return STATUS_BAD_VALUE;
    const size_t textBytes = static_cast<size_t>(units) * 2;
    // The extra 2 bytes are the UTF-16 terminator, which the count leaves out. "ab" has 4 bytes of
    // text, 6 with the terminator, padded to 8.
    const size_t padded = padTo4(textBytes + 2);
    // Count, text and padding are taken as one slot, because a second writeSlot could reallocate
    // the data and leave this pointer dangling.
    uint8_t* slot = parcel->writeSlot(4 + padded);
    const int32_t count = static_cast<int32_t>(units);
    memcpy(slot, &count, 4);
    binder_ndk::utf8ToUtf16(string, static_cast<size_t>(length), slot + 4);
    // Writes the terminator and the padding together; for "ab" that is 4 zero bytes.
    memset(slot + 4 + textBytes, 0, padded - textBytes);
    return STATUS_OK;
}

// Converts the UTF-16 text to UTF-8 in a buffer from the allocator, whose length includes the
// terminating NUL; -1 announces an absent string. The position stays put on every failure.
binder_status_t AParcel_readString(const AParcel* parcel, void* stringData,
                                   AParcel_stringAllocator allocator) {
    if (parcel == nullptr || allocator == nullptr) return STATUS_BAD_VALUE;
    const size_t start = parcel->position;
    auto fail = [&](binder_status_t status) {
        parcel->position = start;
        return status;
    };
    int32_t count;
    binder_status_t status =
        readCount(parcel, &count, [](uint64_t n) { return padTo4(n * 2 + 2); });
    if (status != STATUS_OK) return fail(status);
    if (count == kAbsent) {
        char* unused = nullptr;
        // An allocator that returns false for -1 is saying that null is not allowed here.
        return allocator(stringData, kAbsent, &unused) ? STATUS_OK : fail(STATUS_UNEXPECTED_NULL);
    }
    const size_t units = static_cast<size_t>(count);
    const size_t padded = padTo4(units * 2 + 2);
    // readCount does not check a count of 0, yet an empty string still needs 4 bytes for its
    // terminator and padding.
    if (padded > parcel->bytesLeft()) return fail(STATUS_BAD_VALUE);  // count 0 without room
    // Reads in place instead of through readSlot, so the position moves only once the conversion
    // is done.
    const uint8_t* text = parcel->data.data() + parcel->position;
    // The unit after the text must be zero, as writeString leaves it; otherwise the count and the
    // text disagree.
    if (text[units * 2] != 0 || text[units * 2 + 1] != 0) return fail(STATUS_BAD_VALUE);
    const int64_t bytes = binder_ndk::utf8Length(text, units);
    // The bound is strict because bytes + 1 is passed to the allocator as an int32_t.
    if (bytes < 0 || bytes >= std::numeric_limits<int32_t>::max()) return fail(STATUS_BAD_VALUE);
    char* buffer = nullptr;
    if (!allocator(stringData, static_cast<int32_t>(bytes + 1), &buffer) || buffer == nullptr) {
        return fail(STATUS_BAD_VALUE);
    }
    binder_ndk::utf16ToUtf8(text, units, buffer);
    buffer[bytes] = '\0';
    parcel->position += padded;
    return STATUS_OK;
}

// ------------------------------------------------------------- arrays

binder_status_t AParcel_writeByteArray(AParcel* parcel, const int8_t* array, int32_t length) {
    // Bytes are packed here, unlike the 4-byte slot of writeByte: 5 elements take 4 bytes of count
    // and 8 of padded payload.
    return writeArray(parcel, array, length);
}
binder_status_t AParcel_writeInt32Array(AParcel* parcel, const int32_t* array, int32_t length) {
    return writeArray(parcel, array, length);
}
binder_status_t AParcel_writeInt64Array(AParcel* parcel, const int64_t* array, int32_t length) {
    return writeArray(parcel, array, length);
}

binder_status_t AParcel_readByteArray(const AParcel* parcel, void* arrayData,
                                      AParcel_byteArrayAllocator allocator) {
    return readArray<int8_t>(parcel, arrayData, allocator);
}
binder_status_t AParcel_readInt32Array(const AParcel* parcel, void* arrayData,
                                       AParcel_int32ArrayAllocator allocator) {
    return readArray<int32_t>(parcel, arrayData, allocator);
}
binder_status_t AParcel_readInt64Array(const AParcel* parcel, void* arrayData,
                                       AParcel_int64ArrayAllocator allocator) {
    return readArray<int64_t>(parcel, arrayData, allocator);
}

// Length -1 writes an absent array and 0 an empty one; in both cases no element is written and
// elementWriter may be null. arrayData is only handed on to the writer.
binder_status_t AParcel_writeParcelableArray(AParcel* parcel, const void* arrayData, int32_t length,
                                             AParcel_writeParcelableElement elementWriter) {
    if (parcel == nullptr || length < kAbsent || (length > 0 && elementWriter == nullptr)) {
        return STATUS_BAD_VALUE;
    }
    WriteCheckpoint checkpoint(parcel);
    writeScalar(parcel, length);
    for (int32_t i = 0; i < length; ++i) {
        binder_status_t status = elementWriter(parcel, arrayData, static_cast<size_t>(i));
        if (status != STATUS_OK) {
            // Drops the count, the elements already written and any binders they added, so no
            // partial array stays at the end of the parcel.
            checkpoint.rollback();
            return status;
        }
    }
    return STATUS_OK;
}

// The allocator sees the count first, including -1 and 0, and must make room for all elements,
// because the reader is then called with each index in turn.
binder_status_t AParcel_readParcelableArray(const AParcel* parcel, void* arrayData,
                                            AParcel_parcelableArrayAllocator allocator,
                                            AParcel_readParcelableElement elementReader) {
    if (parcel == nullptr || allocator == nullptr || elementReader == nullptr) {
        return STATUS_BAD_VALUE;
    }
    const size_t start = parcel->position;
    int32_t count;
    // Every element takes at least its 4-byte presence marker.
    binder_status_t status = readCount(parcel, &count, [](uint64_t n) { return n * 4; });
    if (status != STATUS_OK) {
        parcel->position = start;
        return status;
    }
    if (!allocator(arrayData, count)) {
        parcel->position = start;
        return refusal(count);
    }
    for (int32_t i = 0; i < count; ++i) {
        status = elementReader(parcel, arrayData, static_cast<size_t>(i));
        // The position stays where the element reader left it, unlike the failures above, and
        // elements read so far remain in arrayData.
        if (status != STATUS_OK) return status;
    }
    return STATUS_OK;
}

// ------------------------------------------------------------- binders

binder_status_t AParcel_writeStrongBinder(AParcel* parcel, AIBinder* binder) {
    if (parcel == nullptr) return STATUS_BAD_VALUE;
    if (binder == nullptr) return writeScalar(parcel, kAbsent);
    // The index is written as an int32_t, so the table must not outgrow that type.
    if (parcel->binders.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        return STATUS_BAD_VALUE;
    }
    WriteCheckpoint checkpoint(parcel);
    const std::string* descriptor = binder->wireDescriptor();
    // The index is the table size before the entry is added: the first binder gets 0, the second
    // 1. Writing the same binder twice makes two entries.
    writeScalar(parcel, static_cast<int32_t>(parcel->binders.size()));
    writeScalar(parcel, binder->stability());
    binder_status_t status = descriptor != nullptr
                                 ? AParcel_writeString(parcel, descriptor->data(),
                                                       static_cast<int32_t>(descriptor->size()))
                                 : writeScalar(parcel, kAbsent);
    if (status != STATUS_OK) {
        checkpoint.rollback();
        return status;
    }
    // Added only once the bytes are complete, and matching the index written above, so nothing may
    // add to the table in between. The entry holds a strong reference for as long as the parcel
    // keeps it.
    parcel->binders.emplace_back(binder);
    return STATUS_OK;
}

binder_status_t AParcel_readStrongBinder(const AParcel* parcel, AIBinder** binder) {
    if (parcel == nullptr || binder == nullptr) return STATUS_BAD_VALUE;
    const size_t start = parcel->position;
    int32_t index;
    binder_status_t status = readScalar(parcel, &index);
    if (status != STATUS_OK) return status;
    // A null binder is the index slot alone, with no stability or descriptor after it.
    if (index == kAbsent) {
        *binder = nullptr;
        return STATUS_OK;
    }
    int32_t stability = 0;
    std::optional<std::string> descriptor;
    status = readScalar(parcel, &stability);
    if (status == STATUS_OK) status = binder_ndk::readOptionalString(parcel, &descriptor);
    // The index comes from the message, so it is checked before use: with 2 binders in the table,
    // only 0 and 1 pass.
    if (status == STATUS_OK &&
        (index < 0 || static_cast<size_t>(index) >= parcel->binders.size())) {
        status = STATUS_BAD_VALUE;  // an object the message does not hold
    }
    if (status != STATUS_OK) {
        parcel->position = start;
        return status;
    }
    const android::sp<AIBinder>& found = parcel->binders[static_cast<size_t>(index)];
    // A table entry may itself be null; the caller then gets a null binder with STATUS_OK.
    if (found != nullptr) {
        found->noteCarried(stability, descriptor);
        // Gives the caller a strong reference of its own, which it must release. The parcel keeps
        // its separate one, so the binder outlives the parcel.
        found->incStrong(nullptr);
    }
    *binder = found.get();
    return STATUS_OK;
}

// ------------------------------------------------------------- status header

binder_status_t AParcel_writeStatusHeader(AParcel* parcel, const AStatus* status) {
    if (parcel == nullptr) return STATUS_BAD_VALUE;
    const AStatus ok;
    // A null status is written as success.
    const AStatus& s = status != nullptr ? *status : ok;
    // A failed transaction has no header form: nothing is written, and its error becomes the
    // return value, with a general failure in place of STATUS_OK so that it cannot pass for
    // success.
    if (s.exception == EX_TRANSACTION_FAILED) {
        return s.status != STATUS_OK ? s.status : STATUS_FAILED_TRANSACTION;
    }
    WriteCheckpoint checkpoint(parcel);
    writeScalar(parcel, s.exception);
    // Success is the exception slot alone, 4 bytes; other codes are followed by a message, and
    // service-specific ones by one more int32.
    if (s.exception == EX_NONE) return STATUS_OK;
    binder_status_t result =
        AParcel_writeString(parcel, s.message.data(), static_cast<int32_t>(s.message.size()));
    if (result == STATUS_OK && s.exception == EX_SERVICE_SPECIFIC) {
        result = writeScalar(parcel, s.serviceSpecific);
    }
    if (result != STATUS_OK) checkpoint.rollback();
    return result;
}

// Mirrors writeStatusHeader, and must read the same fields in the same order. On failure *status
// is not set and the position returns to the start.
binder_status_t AParcel_readStatusHeader(const AParcel* parcel, AStatus** status) {
    if (parcel == nullptr || status == nullptr) return STATUS_BAD_VALUE;
    const size_t start = parcel->position;
    int32_t exception;
    binder_status_t result = readScalar(parcel, &exception);
    if (result != STATUS_OK) return result;
    if (exception == EX_NONE) {
        *status = AStatus_newOk();
        return STATUS_OK;
    }
    std::optional<std::string> message;
    int32_t serviceSpecific = 0;
    result = binder_ndk::readOptionalString(parcel, &message);
    if (result == STATUS_OK && exception == EX_SERVICE_SPECIFIC) {
        result = readScalar(parcel, &serviceSpecific);
    }
    if (result != STATUS_OK) {
        parcel->position = start;
        return result;
    }
    // An absent message is passed on as null, which keeps it apart from an empty one.
    const char* text = message.has_value() ? message->c_str() : nullptr;
    *status = exception == EX_SERVICE_SPECIFIC
                  ? AStatus_fromServiceSpecificErrorWithMessage(serviceSpecific, text)
                  : AStatus_fromExceptionCodeWithMessage(exception, text);
    return STATUS_OK;
}

// ------------------------------------------------------------- token

namespace binder_ndk {

// The lambda captures nothing so that it can serve as a plain function pointer; out reaches it
// through the void* argument.
binder_status_t readOptionalString(const AParcel* parcel, std::optional<std::string>* out) {
    binder_status_t status =
        AParcel_readString(parcel, out, [](void* data, int32_t length, char** buffer) {
            auto* text = static_cast<std::optional<std::string>*>(data);
            if (length < 0) {
                text->reset();
                return true;
            }
            // length counts the terminator, so the string is first made one char too long: "abc"
            // gets 4 chars, and pop_back below brings it to 3.
            text->emplace(static_cast<size_t>(length), '\0');
            *buffer = text->value().data();
            return true;
        });
    // Cannot meet an empty string, since a present value has length 1 or more.
    if (status == STATUS_OK && out->has_value()) out->value().pop_back();  // the terminator
    return status;
}

binder_status_t writeInterfaceToken(AParcel* parcel, const std::string& descriptor) {
    return AParcel_writeString(parcel, descriptor.data(), static_cast<int32_t>(descriptor.size()));
}

// On a match the position is left just after the token, where the request's arguments start. A
// token that differs has been consumed too, while one that cannot be read leaves the position
// unchanged.
binder_status_t checkInterfaceToken(const AParcel* parcel, const std::string& descriptor) {
    std::optional<std::string> token;
    binder_status_t status = readOptionalString(parcel, &token);
    if (status != STATUS_OK) return status;
    return token.has_value() && *token == descriptor ? STATUS_OK : STATUS_BAD_TYPE;
}

}  // namespace binder_ndk
