#include "display/PanelFiles.h"

#include <fcntl.h>
#include <log/log.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vendor::vantor_quorvel::displayoffload::implementation {
namespace {

constexpr size_t kPanelStateMax = 16;
constexpr size_t kBacklightMax = 4;

uint8_t DefaultRefreshRate(DisplayMode mode) {
    switch (mode) {
        case DisplayMode::On:
        case DisplayMode::Hbm:
            return 60;
        case DisplayMode::Idle:
            return 30;
        default:
            return 0;
    }
}

}  // namespace

PanelState ParsePanelState(std::string_view text) {
    // The file's bytes need not end in NUL: stop at the first NUL or the end.
    text = text.substr(0, text.find('\0'));
    PanelState state;
    if (text.find("ON") != std::string_view::npos) {
        state.mode = DisplayMode::On;
    } else if (text.find("LP") != std::string_view::npos) {
        state.mode = DisplayMode::Idle;
    } else if (text.find("HBM") != std::string_view::npos) {
        state.mode = DisplayMode::Hbm;
    } else if (text.find("OFF") != std::string_view::npos) {
        state.mode = DisplayMode::Off;
    }
    const size_t at = text.find('@');
    if (at == std::string_view::npos) {
        state.refreshRate = DefaultRefreshRate(state.mode);
    } else {
        const std::string rate(text.substr(at + 1));
        state.refreshRate = static_cast<uint8_t>(strtol(rate.c_str(), nullptr, 10));
    }
    return state;
}

PanelState ReadPanelState(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        ALOGE("Failed to open display status file: %d", errno);
        return {};
    }
    char text[kPanelStateMax] = {};
    const ssize_t n = read(fd, text, sizeof(text));
    const int error = errno;
    close(fd);
    if (n < 0) {
        ALOGE("Failed to read display status file: %d", error);
        return {};
    }
    return ParsePanelState(std::string_view(text, static_cast<size_t>(n)));
}

uint8_t ReadBacklightBrightness(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        ALOGE("Failed to open display backlight file: %d", errno);
        return 0;
    }
    char text[kBacklightMax + 1] = {};  // the extra byte keeps the text terminated
    const ssize_t n = read(fd, text, kBacklightMax);
    const int error = errno;
    close(fd);
    if (n < 0) {
        ALOGE("Failed to read display backlight file: %d", error);
        return 0;
    }
    const long value = strtol(text, nullptr, 10);
    if (value >= 256) {
        ALOGE("Invalid brightness value read from backlight file: %ld", value);
        return 0;
    }
    if ((value & 0xFFFF) == 0xFFFF) return 0;
    return static_cast<uint8_t>(value);
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
