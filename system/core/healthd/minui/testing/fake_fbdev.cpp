/*
 * Plays a framebuffer device with an ordinary file as its memory and two structures as its driver
 * state. The constructor creates the file and hooks the framebuffer ioctls, which go to the newest
 * instance whatever descriptor they carry. A screen information write replaces the stored state,
 * and Shown uses that state to cut the visible screen out of the file.
 */
#include "fake_fbdev.h"

#include <android-base/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "device_calls.h"

namespace minui::testing {
namespace {

FakeFbdev* g_fake = nullptr;

int HookIoctl(int /*fd*/, unsigned long request, void* arg) { return g_fake->Ioctl(request, arg); }

const FbdevCalls kHook{HookIoctl};

}  // namespace

FakeFbdev::FakeFbdev(const std::string& root, int width, int height, int bytes_per_pixel,
                     size_t memory_bytes, int row_padding)
    : path_(root + "/dev/graphics/fb0") {
    mkdir((root + "/dev").c_str(), 0755);
    mkdir((root + "/dev/graphics").c_str(), 0755);
    // The non-zero fill makes it visible which bytes the code under test has cleared or left
    // alone.
    android::base::WriteStringToFile(std::string(memory_bytes, '\x5a'), path_);
    fix_.smem_len = static_cast<uint32_t>(memory_bytes);
    fix_.line_length = static_cast<uint32_t>(width * bytes_per_pixel + row_padding);
    var_.xres = var_.xres_virtual = static_cast<uint32_t>(width);
    var_.yres = var_.yres_virtual = static_cast<uint32_t>(height);
    var_.bits_per_pixel = static_cast<uint32_t>(bytes_per_pixel * 8);
    // Offset and length in bits: red occupies the lowest byte of a pixel, then green, then blue.
    var_.red = {0, 8, 0};
    var_.green = {8, 8, 0};
    var_.blue = {16, 8, 0};
    g_fake = this;
    SetFbdevCallsForTesting(&kHook);
}

FakeFbdev::~FakeFbdev() {
    // A newer fake may have taken over already.
    if (g_fake == this) {
        SetFbdevCallsForTesting(nullptr);
        g_fake = nullptr;
    }
}

std::string FakeFbdev::Memory() const {
    std::string contents;
    android::base::ReadFileToString(path_, &contents);
    return contents;
}

std::string FakeFbdev::Shown() const {
    size_t screen = static_cast<size_t>(var_.yres) * fix_.line_length;
    size_t offset = static_cast<size_t>(var_.yoffset) * fix_.line_length;
    std::string memory = Memory();
    // An offset of 800 rows with 1920 bytes each starts the screen at byte 1536000. If the screen
    // would reach past the end of the memory, the result is empty instead of cut short.
    return offset + screen <= memory.size() ? memory.substr(offset, screen) : std::string();
}

int FakeFbdev::Ioctl(unsigned long request, void* arg) {
    switch (request) {
        case FBIOGET_FSCREENINFO:
            memcpy(arg, &fix_, sizeof(fix_));
            return 0;
        case FBIOGET_VSCREENINFO:
            memcpy(arg, &var_, sizeof(var_));
            return 0;
        case FBIOPUT_VSCREENINFO:
            // A refusal leaves the stored state and the record of writes as they were.
            if (refuse_writes) {
                errno = EINVAL;
                return -1;
            }
            writes.push_back(*static_cast<fb_var_screeninfo*>(arg));
            var_ = writes.back();
            return 0;
        case FBIOBLANK:
            // The level travels in the pointer value itself, so it must not be dereferenced.
            blanks.push_back(static_cast<int>(reinterpret_cast<intptr_t>(arg)));
            return 0;
        default:
            errno = ENOTTY;
            return -1;
    }
}

}  // namespace minui::testing
