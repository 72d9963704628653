#pragma once

// The public halves of the two image signing keys, supplied by the build from
// a key blob (SIGNATURE_TNV_KEY_BLOB): one read-only table, in this order.

#include <cstddef>

namespace android::signature::tnv {

constexpr size_t kModulusSize = 512;  // RSA-4096, big-endian
constexpr size_t kExponentSize = 3;   // big-endian, shared by both keys
constexpr size_t kBuiltInKeysSize = 2 * kModulusSize + kExponentSize;

extern const unsigned char kBuiltInKeys[kBuiltInKeysSize];

inline const unsigned char* BreloModulus() { return kBuiltInKeys; }
inline const unsigned char* DefaultModulus() { return kBuiltInKeys + kModulusSize; }
inline const unsigned char* PublicExponent() { return kBuiltInKeys + 2 * kModulusSize; }

}  // namespace android::signature::tnv
