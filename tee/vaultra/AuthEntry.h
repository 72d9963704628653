// The exported PKCS#7 check the normal world may call beside the variable
// service. Request (u32 little-endian): command, signature offset and
// length, message offset and length, key-list selector. Response (8 bytes):
// the command and its result.
#pragma once

#include <cstddef>

#include "EfiTypes.h"

namespace authmsg {
constexpr uint32_t kCommandNoCheck = 0x2002;
constexpr uint32_t kCommandCheck = 0x2003;
constexpr uint32_t kCheckRequestSize = 24;
constexpr uint32_t kResponseSize = 8;
constexpr uint32_t kKeyAreaSize = 3072;
}  // namespace authmsg

// Result 0 for command 0x2002 and for a signature that verifies; 1 for any
// other command; -1 for a check that fails or a request too short to hold
// its fields.
VAULTRA_EXPORT void svc_uefi_auth_entry(const uint8_t* request, size_t requestLength,
                                        uint8_t* response);
