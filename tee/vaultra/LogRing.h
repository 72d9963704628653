// The 4096-byte diagnostic log: a 128-byte banner written once, then a ring
// of 3968 bytes that the normal world reads whole (command 0x800C).
#pragma once

#include "EfiTypes.h"

constexpr uint32_t kLogBufferSize = 4096;
constexpr uint32_t kLogBannerSize = 128;
constexpr uint32_t kLogLineSize = 200;

// Lines formatted so far.
extern uint32_t logcount;

void InitLogBuffer();
void DebugLog(const char* text, uint32_t length);
EFI_STATUS DumpLogBuffer(uint8_t* area, uint32_t* size);

// Formats "%d:%s:%d: " (line counter, function, site) and the message into
// the line buffer and hands it, with its terminating zero, to DebugLog.
void LogSiteLine(const char* function, int site, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

#define VAULTRA_LOG(...) LogSiteLine(__func__, __LINE__, __VA_ARGS__)
#define VAULTRA_LOG_STATUS(status) VAULTRA_LOG("ERR:0x%08x\r\n", static_cast<unsigned>(status))

// Tests only: the state of a fresh load.
void LogRingResetForTesting();
