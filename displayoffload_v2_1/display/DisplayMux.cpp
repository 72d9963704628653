#define ATRACE_TAG ATRACE_TAG_GRAPHICS
#include "display/DisplayMux.h"

#include <cutils/trace.h>
#include <fcntl.h>
#include <log/log.h>
#include <unistd.h>

namespace vendor::vantor_quorvel::displayoffload::implementation {

DisplayMux::~DisplayMux() { Close(); }

bool DisplayMux::Open(const std::vector<std::string>& candidates) {
    Close();
    for (const std::string& path : candidates) {
        // Descriptor 0 is a valid descriptor too (stdin may be closed at boot).
        muxFd = open(path.c_str(), O_WRONLY);
        if (muxFd >= 0) return true;
    }
    return false;
}

void DisplayMux::Close() {
    if (muxFd >= 0) close(muxFd);
    muxFd = -1;
}

bool DisplayMux::Write(int value) {
    const char text[2] = {static_cast<char>('0' + value), '\n'};
    if (muxFd < 0 || write(muxFd, text, sizeof(text)) != static_cast<ssize_t>(sizeof(text))) {
        return false;
    }
    ATRACE_INT("Display Mux", value);
    return true;
}

bool DisplayMux::ResetToOne() {
    if (!Write(1)) {
        ALOGE("Unable to reset display mux select to 1");
        return false;
    }
    ALOGI("Set display mux select to 1");
    return true;
}

bool DisplayMux::SetToZero() {
    if (!Write(0)) {
        ALOGE("Failed to write to display mux file to 0");
        return false;
    }
    ALOGI("Set display mux select to 0");
    return true;
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
