// Cases that need a real kernel: run inside the test VM (sim/vm/run-vm),
// against qemu's qxl or cirrus display, its DRM and fbdev devices and uinput.
// Outside the VM every case skips.

#include <android-base/file.h>
#include <android-base/properties.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <xf86drm.h>
#include <xf86drmMode.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "minui/minui.h"
#include "platform/host/properties.h"
#include "run_tool.h"
#include "vm_guest.h"

namespace {

using minui::testing::RunTool;
using minui::testing::Uinput;
using minui::testing::Work;

class VmTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (Work().empty()) GTEST_SKIP() << "runs only inside the test VM (sim/vm/run-vm)";
        platform::host::ResetPropertiesForTesting();
    }
    void TearDown() override {
        gr_exit();
        ev_exit();
    }
    static void UseFormat(const char* name) {
        platform::host::ResetPropertiesForTesting();
        android::base::SetProperty("ro.minui.pixel_format", name);
    }
    static std::string Screendump(int* width, int* height) {
        return minui::testing::Screendump(width, height);
    }
    // A 101 × 61 photo-like PNG (odd sizes: centring rounds) made in the
    // guest's /tmp, and the surface loaded from it; none on failure.
    struct Picture {
        std::string png;
        std::unique_ptr<GRSurface> surface;
    };
    static Picture LoadPicture() {
        Picture picture{"/tmp/centre.png", nullptr};
        bool ok = false;
        RunTool("convert -size 101x61 plasma:fractal -seed 3 -depth 8 PNG24:" + picture.png, &ok);
        GRSurface* surface = nullptr;
        if (ok && res_create_display_surface(picture.png.c_str(), &surface) == 0) {
            picture.surface.reset(surface);
        }
        return picture;
    }
    // The picture centred on black, as RGB bytes, by ImageMagick.
    static std::string Expected(const std::string& png, int w, int h, int x, int y) {
        return RunTool("convert -size " + std::to_string(w) + "x" + std::to_string(h) +
                       " xc:black " + png + " -geometry +" + std::to_string(x) + "+" +
                       std::to_string(y) + " -composite -depth 8 rgb:-");
    }
    // Takes screendumps until one equals `expected(w, h)` (the display may
    // lag the flip or the write a little); at most five, 300 ms apart.
    template <typename Expected>
    static bool ShowsEventually(Expected expected, int* w, int* h) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            std::string shown = Screendump(w, h);
            if (!shown.empty() && shown == expected(*w, *h)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        return false;
    }
    // Draws the picture centred on black and flips; returns where it went.
    static void DrawCentred(GRSurface* picture, int* x, int* y) {
        gr_color(0, 0, 0, 255);
        gr_clear();
        *x = (gr_fb_width() - picture->width) / 2;
        *y = (gr_fb_height() - picture->height) / 2;
        gr_blit(picture, 0, 0, picture->width, picture->height, *x, *y);
        gr_flip();
    }
};

// The preferred mode of the connected connector, read with libdrm itself.
bool PreferredMode(int* width, int* height) {
    int fd = open("/dev/dri/card0", O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    bool found = false;
    drmModeRes* res = drmModeGetResources(fd);
    for (int i = 0; res && i < res->count_connectors && !found; ++i) {
        drmModeConnector* c = drmModeGetConnector(fd, res->connectors[i]);
        if (!c) continue;
        for (int m = 0; c->connection == DRM_MODE_CONNECTED && m < c->count_modes; ++m) {
            if (c->modes[m].type & DRM_MODE_TYPE_PREFERRED) {
                *width = c->modes[m].hdisplay;
                *height = c->modes[m].vdisplay;
                found = true;
                break;
            }
        }
        drmModeFreeConnector(c);
    }
    drmModeFreeResources(res);
    close(fd);
    return found;
}

TEST_F(VmTest, QxlBgraShowsACentredPictureExactly) {
    int mode_w = 0, mode_h = 0;
    ASSERT_TRUE(PreferredMode(&mode_w, &mode_h));
    UseFormat("BGRA_8888");
    ASSERT_EQ(gr_init({GraphicsBackend::DRM}), 0);
    EXPECT_EQ(gr_fb_width(), mode_w);
    EXPECT_EQ(gr_fb_height(), mode_h);

    Picture picture = LoadPicture();
    ASSERT_TRUE(picture.surface);
    const std::string& png = picture.png;
    int x = 0, y = 0;
    DrawCentred(picture.surface.get(), &x, &y);
    int w = 0, h = 0;
    EXPECT_TRUE(
        ShowsEventually([&](int sw, int sh) { return Expected(png, sw, sh, x, y); }, &w, &h))
        << "the screen differs from the composite";
    EXPECT_EQ(w, mode_w);
    EXPECT_EQ(h, mode_h);
}

TEST_F(VmTest, QxlRefusesAbgrAndTheFramebufferDeviceShowsThePicture) {
    UseFormat("ABGR_8888");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_EQ(gr_init(), 0);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Failed to drmModeSetCrtc("), std::string::npos) << err;
    EXPECT_NE(out.find("fb0 reports (possibly inaccurate):"), std::string::npos) << out;

    Picture picture = LoadPicture();
    ASSERT_TRUE(picture.surface);
    const std::string& png = picture.png;
    int x = 0, y = 0;
    DrawCentred(picture.surface.get(), &x, &y);
    int w = 0, h = 0;
    EXPECT_TRUE(ShowsEventually(
        [&](int sw, int sh) {
            std::string expected = Expected(png, sw, sh, x, y);
            // ABGR writes r, g, b in memory; the device reads them as b, g, r.
            for (size_t i = 0; i + 2 < expected.size(); i += 3) {
                std::swap(expected[i], expected[i + 2]);
            }
            return expected;
        },
        &w, &h))
        << "the screen differs from the composite";
}

TEST_F(VmTest, CirrusSixteenBitSurfacesStayInBounds) {
    int mode_w = 0, mode_h = 0;
    ASSERT_TRUE(PreferredMode(&mode_w, &mode_h));
    platform::host::ResetPropertiesForTesting();  // format 0
    testing::internal::CaptureStdout();
    ASSERT_EQ(gr_init({GraphicsBackend::DRM}), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "gr_init: Only 4-byte pixel formats supported\n"),
              std::string::npos);
    gr_color(0x40, 0x40, 0x40, 0x40);
    gr_clear();  // the byte fill: every pixel 0x4040
    auto block = GRSurface::Create(16, 16, 32, 2);
    memset(block->data(), 0xff, 16 * 32);
    gr_blit(block.get(), 0, 0, 16, 16, 0, 0);  // refused: not 4-byte pixels
    gr_color(0xff, 0, 0, 0xff);
    gr_clear();  // not one byte: nothing
    gr_flip();
    int w = 0, h = 0;
    std::string shown = Screendump(&w, &h);
    ASSERT_EQ(w, mode_w);
    ASSERT_FALSE(shown.empty());
    bool uniform = true;
    for (size_t i = 3; i < shown.size() && uniform; i += 3)
        uniform = shown.compare(i, 3, shown, 0, 3) == 0;
    EXPECT_TRUE(uniform);
    EXPECT_NE(shown.substr(0, 3), std::string(3, '\0'));
}

TEST_F(VmTest, UinputDevicesAreFoundSyncedPluggedAndRemoved) {
    Uinput keys("wv keys", {EV_KEY}, {KEY_POWER, 767});
    Uinput lid("wv lid", {EV_SW}, {SW_LID});
    Uinput touch("wv touch", {EV_ABS}, {ABS_X, ABS_Y});
    ASSERT_TRUE(keys.ok() && lid.ok() && touch.ok());
    keys.Emit(EV_KEY, KEY_POWER, 1);
    keys.Emit(EV_KEY, 767, 1);
    lid.Emit(EV_SW, SW_LID, 1);

    std::vector<int> codes;
    std::vector<int> results;
    ASSERT_EQ(ev_init([&](int fd, uint32_t epevents) {
                  input_event ev;
                  int r = ev_get_input(fd, epevents, &ev);
                  results.push_back(r);
                  if (r == 0 && ev.type == EV_KEY) codes.push_back(ev.code);
                  return 0;
              }),
              0);
    std::vector<std::pair<int, int>> synced;
    ev_sync_key_state([&](int code, int value) {
        synced.emplace_back(code, value);
        return 0;
    });
    EXPECT_EQ(synced, (std::vector<std::pair<int, int>>{{KEY_POWER, 1}, {767, 1}}));
    synced.clear();
    ev_sync_sw_state([&](int code, int value) {
        synced.emplace_back(code, value);
        return 0;
    });
    EXPECT_EQ(synced, (std::vector<std::pair<int, int>>{{SW_LID, 1}}));

    // Dispatches until `done` or 5 s pass.
    auto pump_until = [](auto done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            if (ev_wait(100) == 0) ev_dispatch();
        }
        return done();
    };
    auto got = [&](int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); };

    // The touch screen is ignored; a keyboard plugged in now arrives.
    touch.Emit(EV_ABS, ABS_X, 5);
    Uinput later("wv later", {EV_KEY}, {KEY_VOLUMEUP});
    ASSERT_TRUE(later.ok());
    // Until the hot-plugged device delivers (its inotify record comes first).
    // A press and a release each time: a repeated press would be no change.
    EXPECT_TRUE(pump_until([&] {
        later.Emit(EV_KEY, KEY_VOLUMEUP, 1);
        later.Emit(EV_KEY, KEY_VOLUMEUP, 0);
        return got(KEY_VOLUMEUP);
    }));
    keys.Emit(EV_KEY, KEY_POWER, 0);
    EXPECT_TRUE(pump_until([&] { return got(KEY_POWER); }));

    // A destroyed device is removed at its next event; then nothing is ready.
    later.Destroy();
    results.clear();
    EXPECT_TRUE(
        pump_until([&] { return std::find(results.begin(), results.end(), -1) != results.end(); }));
    while (ev_wait(0) == 0) ev_dispatch();  // what is left of the others
    EXPECT_EQ(ev_wait(0), -1);
}

}  // namespace
