// CRC-32 of IEEE 802.3 (reflected 0xEDB88320, initial 0xFFFFFFFF, final
// complement; zlib's crc32), table-driven.
#pragma once

#include "EfiTypes.h"

void BuildCrcTable();
EFI_STATUS CalculateCrc32(const void* data, size_t count, uint32_t* crc);
