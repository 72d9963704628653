#pragma once

// AParcel: the request or reply of one binder NDK transaction.
//
// Wire form (our own; both sides run this runtime). Little-endian; every item
// is a whole number of 4-byte slots, so items always start 4-aligned:
//   bool, byte, char, int32, float   4 bytes (bool 0/1, byte and char
//                                    sign- and zero-extended)
//   int64, double                    8 bytes
//   array                            int32 count (-1: absent), then the
//                                    elements; byte arrays are padded with
//                                    zeros to 4
//   string                           int32 count of UTF-16 units (-1: absent),
//                                    the units, a 16-bit zero, zero padding
//                                    to 4; UTF-8 in memory, converted here
//   strong binder                    int32 index into the parcel's objects
//                                    (-1: null, nothing follows), int32
//                                    stability level, the class descriptor
//                                    as a string (-1: no class)
//   status header                    int32 exception; a non-zero exception is
//                                    followed by its message (string) and,
//                                    for EX_SERVICE_SPECIFIC, the int32 error
//   interface token                  the class descriptor as a string (first
//                                    item of every request)
// Records (parcelables) are framed by the helpers of binder_parcel_utils.h:
// an int32 size counting itself, the fields, then whatever a newer writer
// added. A record value is preceded by an int32 presence marker (0 absent,
// any other value present).
//
// Reading checks everything a peer sent: past the end gives
// STATUS_NOT_ENOUGH_DATA; a count below -1, or one whose smallest wire form
// does not fit in the bytes left, gives STATUS_BAD_VALUE before any allocator
// runs; an allocator that refuses count -1 gives STATUS_UNEXPECTED_NULL, any
// other refusal STATUS_BAD_VALUE; invalid UTF-8 (writing) or ill-formed UTF-16
// (reading) gives STATUS_BAD_VALUE; an object index outside the parcel gives
// STATUS_BAD_VALUE. A failed write leaves the parcel as it was.
//
// Positions and sizes are byte offsets. Nothing here logs parcel contents.

#include <android/binder_status.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/cdefs.h>

#ifdef __cplusplus
extern "C" {
#endif

struct AIBinder;
typedef struct AIBinder AIBinder;
struct AParcel;
typedef struct AParcel AParcel;

// An empty parcel (not bound to a binder); for tests and records.
AParcel* AParcel_create(void);
void AParcel_delete(AParcel* parcel);

// Moving to a position past the end is allowed: reads there fail, writes fill
// the gap with zeros. A negative position gives STATUS_BAD_VALUE.
binder_status_t AParcel_setDataPosition(const AParcel* parcel, int32_t position);
int32_t AParcel_getDataPosition(const AParcel* parcel);
int32_t AParcel_getDataSize(const AParcel* parcel);

// The bytes of a parcel without objects or descriptors (STATUS_INVALID_OPERATION
// otherwise); `start` and `len` must lie inside the data.
binder_status_t AParcel_marshal(const AParcel* parcel, uint8_t* buffer, size_t start, size_t len);
// Appends `len` bytes at the position (which then points past them).
binder_status_t AParcel_unmarshal(AParcel* parcel, const uint8_t* buffer, size_t len);

binder_status_t AParcel_writeBool(AParcel* parcel, bool value);
binder_status_t AParcel_writeByte(AParcel* parcel, int8_t value);
binder_status_t AParcel_writeChar(AParcel* parcel, char16_t value);
binder_status_t AParcel_writeInt32(AParcel* parcel, int32_t value);
binder_status_t AParcel_writeInt64(AParcel* parcel, int64_t value);
binder_status_t AParcel_writeFloat(AParcel* parcel, float value);
binder_status_t AParcel_writeDouble(AParcel* parcel, double value);

binder_status_t AParcel_readBool(const AParcel* parcel, bool* value);
binder_status_t AParcel_readByte(const AParcel* parcel, int8_t* value);
binder_status_t AParcel_readChar(const AParcel* parcel, char16_t* value);
binder_status_t AParcel_readInt32(const AParcel* parcel, int32_t* value);
binder_status_t AParcel_readInt64(const AParcel* parcel, int64_t* value);
binder_status_t AParcel_readFloat(const AParcel* parcel, float* value);
binder_status_t AParcel_readDouble(const AParcel* parcel, double* value);

// `string` null writes an absent string; else `length` UTF-8 bytes.
binder_status_t AParcel_writeString(AParcel* parcel, const char* string, int32_t length);
// Asked for room for `length` bytes (the text plus its terminator; -1 for an
// absent string, when *buffer may stay null). False refuses.
typedef bool (*AParcel_stringAllocator)(void* stringData, int32_t length, char** buffer);
binder_status_t AParcel_readString(const AParcel* parcel, void* stringData,
                                   AParcel_stringAllocator allocator);

// `array` null with length -1 writes an absent array.
binder_status_t AParcel_writeByteArray(AParcel* parcel, const int8_t* array, int32_t length);
binder_status_t AParcel_writeInt32Array(AParcel* parcel, const int32_t* array, int32_t length);
binder_status_t AParcel_writeInt64Array(AParcel* parcel, const int64_t* array, int32_t length);
// Asked for room for `length` elements (-1: absent). False refuses.
typedef bool (*AParcel_byteArrayAllocator)(void* arrayData, int32_t length, int8_t** buffer);
typedef bool (*AParcel_int32ArrayAllocator)(void* arrayData, int32_t length, int32_t** buffer);
typedef bool (*AParcel_int64ArrayAllocator)(void* arrayData, int32_t length, int64_t** buffer);
binder_status_t AParcel_readByteArray(const AParcel* parcel, void* arrayData,
                                      AParcel_byteArrayAllocator allocator);
binder_status_t AParcel_readInt32Array(const AParcel* parcel, void* arrayData,
                                       AParcel_int32ArrayAllocator allocator);
binder_status_t AParcel_readInt64Array(const AParcel* parcel, void* arrayData,
                                       AParcel_int64ArrayAllocator allocator);

// Arrays of records: the count, then each element as its writer writes it
// (for records: marker and framed record). Length -1 writes an absent array.
typedef binder_status_t (*AParcel_writeParcelableElement)(AParcel* parcel, const void* arrayData,
                                                          size_t index);
typedef binder_status_t (*AParcel_readParcelableElement)(const AParcel* parcel, void* arrayData,
                                                         size_t index);
typedef bool (*AParcel_parcelableArrayAllocator)(void* arrayData, int32_t length);
binder_status_t AParcel_writeParcelableArray(AParcel* parcel, const void* arrayData, int32_t length,
                                             AParcel_writeParcelableElement elementWriter);
binder_status_t AParcel_readParcelableArray(const AParcel* parcel, void* arrayData,
                                            AParcel_parcelableArrayAllocator allocator,
                                            AParcel_readParcelableElement elementReader);

// `binder` may be null. Reading gives a new strong reference (or null).
binder_status_t AParcel_writeStrongBinder(AParcel* parcel, AIBinder* binder);
binder_status_t AParcel_readStrongBinder(const AParcel* parcel, AIBinder** binder);

// A status written with AStatus_fromStatus(x), x != STATUS_OK, is not written:
// the call answers x (so a stub's dispatch fails with x).
binder_status_t AParcel_writeStatusHeader(AParcel* parcel, const AStatus* status);
binder_status_t AParcel_readStatusHeader(const AParcel* parcel, AStatus** status);

#ifdef __cplusplus
}  // extern "C"
#endif
