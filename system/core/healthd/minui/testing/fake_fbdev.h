#pragma once

// A framebuffer device for tests: a file "dev/graphics/fb0" under a sysroot
// (really mapped by the backend) whose ioctls are answered here.

#include <linux/fb.h>

#include <string>
#include <vector>

namespace minui::testing {

class FakeFbdev {
  public:
    // fb0 of `memory_bytes` under `root`, `width` × `height` pixels of
    // `bytes_per_pixel`, rows of `width` × `bytes_per_pixel` + `row_padding` bytes.
    FakeFbdev(const std::string& root, int width, int height, int bytes_per_pixel,
              size_t memory_bytes, int row_padding = 0);

    // The screen shown now (at the y offset last written).
    std::string Shown() const;
    ~FakeFbdev();
    FakeFbdev(const FakeFbdev&) = delete;
    FakeFbdev& operator=(const FakeFbdev&) = delete;

    // The device memory as it is now.
    std::string Memory() const;

    const std::string& path() const { return path_; }
    uint32_t line_length() const { return fix_.line_length; }

    // What the backend wrote: screen information writes and blank levels.
    std::vector<fb_var_screeninfo> writes;
    std::vector<int> blanks;
    // Refuse screen information writes (panning).
    bool refuse_writes = false;

    int Ioctl(unsigned long request, void* arg);

  private:
    std::string path_;
    fb_fix_screeninfo fix_{};
    fb_var_screeninfo var_{};
};

}  // namespace minui::testing
