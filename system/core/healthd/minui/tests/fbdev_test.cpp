/*
 * Drives the fbdev backend against a fake framebuffer and checks the two ways a flip can reach the
 * screen: panning between two pages in device memory, or copying a separate surface into it. The
 * size of the fake's memory and its refusal of writes decide which way is taken. The usual cycle
 * is Init, paint the surface it returns, then Flip, whose result is the next surface to paint.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "fake_fbdev.h"
#include "graphics_fbdev.h"
#include "minui_fixture.h"

namespace minui::testing {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

class FbdevTest : public MinuiTest {
  protected:
    // One screen is 16 × 4 × 10 = 640 bytes, with four bytes per pixel and no spare bytes in the
    // rows.
    static constexpr int kW = 16, kH = 10, kScreen = kW * 4 * kH;

    static void Paint(GRSurface* s, char value) {
        // Fills whole rows by row_bytes, so the surface has one repeated byte that is easy to
        // compare with the fake's memory.
        memset(s->data(), value, static_cast<size_t>(s->row_bytes) * s->height);
    }
};

TEST_F(FbdevTest, MemoryForTwoScreensPansBetweenThem) {
    // 1280 bytes hold exactly two screens, the smallest size at which the backend pans.
    FakeFbdev fb(root(), kW, kH, 4, kScreen * 2);
    MinuiBackendFbdev backend;
    CaptureStdout();
    GRSurface* draw = backend.Init();
    std::string out = GetCapturedStdout();
    ASSERT_NE(draw, nullptr);
    EXPECT_NE(out.find("fb0 reports (possibly inaccurate):\n  vi.bits_per_pixel = 32\n"
                       "  vi.red.offset   =   0   .length =   8\n"),
              std::string::npos);
    EXPECT_NE(out.find("framebuffer: "), std::string::npos);
    EXPECT_NE(out.find(" (16 x 10)\n"), std::string::npos);
    // Init makes one screen-info write of its own: offset 0, with a virtual height of 20 to cover
    // both pages.
    ASSERT_EQ(fb.writes.size(), 1u);
    EXPECT_EQ(fb.writes[0].yoffset, 0u);
    EXPECT_EQ(fb.writes[0].yres_virtual, static_cast<uint32_t>(kH * 2));
    EXPECT_EQ(fb.writes[0].bits_per_pixel, 32u);
    EXPECT_EQ(fb.blanks, std::vector<int>{FB_BLANK_UNBLANK});

    for (int i = 0; i < 4; ++i) {
        Paint(draw, static_cast<char>('a' + i));
        // The returned surface must replace `draw`, since the page just flipped is now on show.
        // The offsets run 10, 0, 10, 0, which with the write from Init makes five writes.
        draw = backend.Flip();
        EXPECT_EQ(fb.writes.back().yoffset, i % 2 == 0 ? static_cast<uint32_t>(kH) : 0u);
        EXPECT_EQ(fb.Shown(), std::string(kScreen, static_cast<char>('a' + i)));
    }
    EXPECT_EQ(fb.writes.size(), 5u);
}

TEST_F(FbdevTest, OneByteLessCopiesEachFlip) {
    // At 1279 bytes the second page is one byte short, so panning is not tried and no screen-info
    // write is made.
    FakeFbdev fb(root(), kW, kH, 4, kScreen * 2 - 1);
    MinuiBackendFbdev backend;
    CaptureStdout();
    GRSurface* draw = backend.Init();
    GetCapturedStdout();
    ASSERT_NE(draw, nullptr);
    EXPECT_TRUE(fb.writes.empty());
    for (char c : {'x', 'y'}) {
        Paint(draw, c);
        // When copying, the same surface is handed back after each flip, as the device memory is
        // not drawn into directly.
        EXPECT_EQ(backend.Flip(), draw);
        std::string memory = fb.Memory();
        EXPECT_EQ(memory.substr(0, kScreen), std::string(kScreen, c));
        // The 639 bytes after the first screen must stay zero, which shows that the copy ends at
        // one screen.
        EXPECT_EQ(memory.substr(kScreen), std::string(kScreen - 1, '\0'));
    }
}

TEST_F(FbdevTest, RefusedPanningFallsBackToCopying) {
    FakeFbdev fb(root(), kW, kH, 4, kScreen * 2);
    // The memory would do for two pages, but the write made during Init fails. Init must still
    // return a surface and go on by copying.
    fb.refuse_writes = true;
    MinuiBackendFbdev backend;
    CaptureStdout();
    CaptureStderr();
    GRSurface* draw = backend.Init();
    GetCapturedStdout();
    EXPECT_NE(GetCapturedStderr().find("active fb swap failed"), std::string::npos);
    ASSERT_NE(draw, nullptr);
    for (char c : {'p', 'q', 'r'}) {
        Paint(draw, c);
        draw = backend.Flip();
        // After the fallback a picture must land at the start of memory on every flip; an
        // alternating offset would fail on the second letter.
        EXPECT_EQ(fb.Memory().substr(0, kScreen), std::string(kScreen, c));
    }
}

TEST_F(FbdevTest, BlankAndOneDisplayOnly) {
    FakeFbdev fb(root(), kW, kH, 4, kScreen);
    MinuiBackendFbdev backend;
    CaptureStdout();
    ASSERT_NE(backend.Init(), nullptr);
    GetCapturedStdout();
    // Without a connector argument the call acts on the main display, just as the explicit
    // DRM_MAIN below does.
    backend.Blank(true);
    backend.Blank(false, DrmConnector::DRM_MAIN);
    CaptureStderr();
    backend.Blank(true, DrmConnector::DRM_SEC);
    EXPECT_FALSE(backend.HasMultipleConnectors());
    // Each line comes from one call: Blank for DRM_SEC, then HasMultipleConnectors. Both go to the
    // same capture, so their order matters.
    EXPECT_EQ(GetCapturedStderr(),
              "Unsupported multiple connectors, blank = 1, index = 1\n"
              "Unsupported multiple connectors\n");
    // The first unblank comes from Init. The request for the second connector adds no entry, so it
    // was reported without touching the panel.
    EXPECT_EQ(fb.blanks,
              (std::vector<int>{FB_BLANK_UNBLANK, FB_BLANK_POWERDOWN, FB_BLANK_UNBLANK}));
}

TEST_F(FbdevTest, NoDeviceGivesNoSurface) {
    // No FakeFbdev is built here, so there is no fb0 under the root for Init to open.
    MinuiBackendFbdev backend;
    CaptureStderr();
    EXPECT_EQ(backend.Init(), nullptr);
    EXPECT_NE(GetCapturedStderr().find("cannot open fb0"), std::string::npos);
}

}  // namespace
}  // namespace minui::testing
