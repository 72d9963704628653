// The parameter block of the Initialize command: its version, table count
// and table information entries, and the size each version must have.
#pragma once

#include <cstdint>

namespace initblock {

constexpr uint32_t kVersion = 0;
constexpr uint32_t kTableCount = 4;
constexpr uint32_t kEntries = 8;
constexpr uint32_t kEntrySize = 24;

constexpr uint32_t kVersion10000 = 0x10000;
constexpr uint32_t kVersion10001 = 0x10001;
constexpr uint32_t kVersion10002 = 0x10002;

// Bytes the block must hold for its version; 0 for a version below 0x10000.
constexpr uint32_t NeededSize(uint32_t version) {
    return version < kVersion10000    ? 0
           : version == kVersion10000 ? 128
           : version == kVersion10001 ? 132
                                      : 180;
}

// Bytes that are read: the needed size, but for version 0x10001, whose last
// four bytes have no settled meaning, only the first 128.
constexpr uint32_t ReadableSize(uint32_t version) {
    return version == kVersion10001 ? 128 : NeededSize(version);
}

}  // namespace initblock
