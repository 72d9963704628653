#include "LogRing.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "UefiLib.h"

uint32_t logcount = 0;

namespace {

constexpr char kVersion[] = "0x00010004";

uint8_t gLogBuffer[kLogBufferSize];
uint8_t* gLogRingStart = nullptr;
uint8_t* gLogWrite = nullptr;
char gLogLine[kLogLineSize];

}  // namespace

void InitLogBuffer() {
    if (gLogRingStart != nullptr) return;
    char banner[kLogBannerSize];
    SetMem(banner, sizeof banner, 0);
    snprintf(banner, sizeof banner, "VERSION:%s\r\nDATE:%s\r\nTIME:%s\r\n", kVersion, __DATE__,
             __TIME__);
    banner[126] = '\r';
    banner[127] = '\n';
    CopyMem(gLogBuffer, banner, sizeof banner);
    gLogRingStart = gLogBuffer + kLogBannerSize;
    gLogWrite = gLogRingStart;
}

void DebugLog(const char* text, uint32_t length) {
    InitLogBuffer();
    if (text == nullptr) return;
    uint8_t* const end = gLogBuffer + kLogBufferSize;
    while (length > 0) {
        uint32_t room = static_cast<uint32_t>(end - gLogWrite);
        uint32_t piece = length < room ? length : room;
        CopyMem(gLogWrite, text, piece);
        gLogWrite += piece;
        text += piece;
        length -= piece;
        if (gLogWrite == end) gLogWrite = gLogRingStart;
    }
}

EFI_STATUS DumpLogBuffer(uint8_t* area, uint32_t* size) {
    if (area == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
    InitLogBuffer();
    if (*size < kLogBufferSize) return EFI_BUFFER_TOO_SMALL;
    CopyMem(area, gLogBuffer, kLogBufferSize);
    *size = kLogBufferSize;
    return EFI_SUCCESS;
}

void LogSiteLine(const char* function, int site, const char* format, ...) {
    int head = snprintf(gLogLine, sizeof gLogLine, "%d:%s:%d: ", static_cast<int>(logcount++),
                        function, site);
    if (head < 0) return;
    if (static_cast<size_t>(head) < sizeof gLogLine) {
        va_list args;
        va_start(args, format);
        vsnprintf(gLogLine + head, sizeof gLogLine - head, format, args);
        va_end(args);
    }
    size_t length = strnlen(gLogLine, sizeof gLogLine - 1) + 1;
    DebugLog(gLogLine, static_cast<uint32_t>(length));
}

void LogRingResetForTesting() {
    SetMem(gLogBuffer, sizeof gLogBuffer, 0);
    gLogRingStart = nullptr;
    gLogWrite = nullptr;
    logcount = 0;
}
