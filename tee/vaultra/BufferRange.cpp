#include "BufferRange.h"

#include <cstdint>

EFI_STATUS CheckBufferRange(uint32_t offset, uint32_t length, const void* buffer,
                            size_t bufferLength) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(buffer);
    if (start + bufferLength < start) return EFI_ABORTED;
    if (bufferLength < offset || bufferLength - offset < length) return EFI_ABORTED;
    return EFI_SUCCESS;
}
