// The range check every offset/length pair of a message passes before use.
#pragma once

#include <cstddef>

#include "EfiTypes.h"

// EFI_ABORTED when buffer + bufferLength wraps the address space or when
// (offset, length) does not lie inside [0, bufferLength); else 0.
EFI_STATUS CheckBufferRange(uint32_t offset, uint32_t length, const void* buffer,
                            size_t bufferLength);
