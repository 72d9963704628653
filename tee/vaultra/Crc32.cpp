#include "Crc32.h"

namespace {

uint32_t gCrcTable[256];
bool gCrcTableBuilt = false;

}  // namespace

void BuildCrcTable() {
    if (gCrcTableBuilt) return;
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        gCrcTable[n] = c;
    }
    gCrcTableBuilt = true;
}

EFI_STATUS CalculateCrc32(const void* data, size_t count, uint32_t* crc) {
    if (data == nullptr || count == 0 || crc == nullptr) return EFI_INVALID_PARAMETER;
    BuildCrcTable();
    const auto* p = static_cast<const uint8_t*>(data);
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i) c = gCrcTable[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    *crc = c ^ 0xFFFFFFFFu;
    return EFI_SUCCESS;
}
