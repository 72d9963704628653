/*
 * Checks the DRM backend against a simulated card: which connector, mode, CRTC and pixel format it
 * picks, how it flips and blanks, and what it frees when a call fails. Some tests hold the backend
 * themselves, usually through Start(), which also keeps the output of Init; the last ones build
 * only the fake and let gr_init make the backend. Either way the fake has to exist first, because
 * the backend's calls land in it, and the backend has to be gone before the fake's list of live
 * objects is compared with an empty one.
 */
#include <drm_fourcc.h>
#include <gtest/gtest.h>

#include <memory>

#include "fake_kms.h"
#include "graphics_drm.h"
#include "minui_fixture.h"

namespace minui::testing {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

constexpr uint32_t kEdp = DRM_MODE_CONNECTOR_eDP;
constexpr uint32_t kDsi = DRM_MODE_CONNECTOR_DSI;
constexpr uint32_t kLvds = DRM_MODE_CONNECTOR_LVDS;
constexpr uint32_t kHdmi = DRM_MODE_CONNECTOR_HDMIA;

// Connectors of `types` in this order, each with its own encoder and CRTC.
FakeCard Panels(const std::vector<uint32_t>& types) {
    FakeCard card;
    // Ids follow the position: entry 1 is connector 32 on encoder 22 and CRTC 12, with mask 0b10
    // and a mode 72 wide. The differing widths and ids let a test tell which panel was chosen.
    for (size_t i = 0; i < types.size(); ++i) {
        uint32_t n = static_cast<uint32_t>(i);
        card.crtcs.push_back(11 + n);
        card.encoders.push_back({21 + n, 11 + n, 1u << n});
        card.connectors.push_back(
            {31 + n, types[i], true, {{64 + 8 * int(n), 48, 60, 8}}, 21 + n, {21 + n}});
    }
    return card;
}

// Owns the fake and, for tests that do not go through gr_init, the backend.
class DrmTest : public MinuiTest {
  protected:
    // Inits a backend on `cards`; the last CRTC set of Init is the main display's.
    GRSurface* Start(std::vector<FakeCard> cards) {
        kms_ = std::make_unique<FakeKms>(std::move(cards));
        backend_ = std::make_unique<MinuiBackendDrm>();
        // gtest allows one capture per stream at a time, so both end before Start returns and a
        // test can begin its own.
        CaptureStdout();
        CaptureStderr();
        GRSurface* surface = backend_->Init();
        out_ = GetCapturedStdout();
        err_ = GetCapturedStderr();
        return surface;
    }
    // The backend goes first, so that it releases its objects through a fake that still exists and
    // Live() shows just what it left behind. The base class calls gr_exit only after this check,
    // which is why tests that use gr_init call gr_exit themselves.
    void TearDown() override {
        backend_.reset();
        if (kms_) {
            EXPECT_EQ(kms_->Live(), std::vector<std::string>{});
        }
        kms_.reset();
        MinuiTest::TearDown();
    }
    // Needs a successful Init before it, since back() on an empty list is undefined.
    const FakeKms::SetCrtc& MainEnable() const { return kms_->set_crtcs.back(); }
    // Clears the value of the preceding case, so an empty name means that the property is unset.
    // The gr_init call with no backends makes the core read the property, so a backend created
    // directly afterwards sees the format.
    static void UseFormat(const char* name) {
        platform::host::ResetPropertiesForTesting();
        if (*name) android::base::SetProperty("ro.minui.pixel_format", name);
        gr_init({});
    }

    std::unique_ptr<FakeKms> kms_;
    std::unique_ptr<MinuiBackendDrm> backend_;
    std::string out_, err_;
};

// Connector ids give the position in the list: for {kDsi, kEdp} the eDP panel is 32 and becomes
// main, while DSI, 31, is secondary. With three LVDS panels 33 stays unused, and HDMI serves as
// main only when no panel exists, never as secondary here.
TEST_F(DrmTest, PanelsBeforeOtherConnectorsAndAtMostTwo) {
    struct Case {
        std::vector<uint32_t> types;
        uint32_t main_connector;
        int secondary_connector;  // -1: none
    } cases[] = {
        {{kDsi, kEdp}, 32, 31},  // eDP before DSI, whatever their order
        {{kLvds, kLvds, kLvds}, 31, 32},
        {{kHdmi}, 31, -1},
        {{kHdmi, kDsi}, 32, -1},
    };
    for (const Case& c : cases) {
        ASSERT_NE(Start({Panels(c.types)}), nullptr) << err_ << out_;
        EXPECT_EQ(MainEnable().connectors, std::vector<uint32_t>{c.main_connector});
        EXPECT_EQ(backend_->HasMultipleConnectors(), c.secondary_connector >= 0);
        // Drops the entries of Init, so what follows comes from Blank alone. Unblanking the
        // secondary display reveals its connector.
        kms_->set_crtcs.clear();
        CaptureStderr();
        backend_->Blank(false, DrmConnector::DRM_SEC);
        std::string err = GetCapturedStderr();
        if (c.secondary_connector >= 0) {
            ASSERT_EQ(kms_->set_crtcs.size(), 1u);
            EXPECT_EQ(kms_->set_crtcs[0].connectors,
                      std::vector<uint32_t>{static_cast<uint32_t>(c.secondary_connector)});
        } else {
            EXPECT_TRUE(kms_->set_crtcs.empty());
            EXPECT_EQ(err, "Unsupported. index = 1\n");
        }
        // Frees this case's objects while its own fake is still there to be checked; the next
        // Start replaces it.
        backend_.reset();
        EXPECT_EQ(kms_->Live(), std::vector<std::string>{});
    }
}

// Only bit 8 of the mode type counts: 256 alone leaves mode 0 in use, while 8 | 256 = 264 still
// selects mode 1. The "Choosing" line is printed only when a preferred mode was found.
TEST_F(DrmTest, ThePreferredModeIsFlagEight) {
    struct Case {
        std::vector<FakeMode> modes;
        int width;
        const char* choosing;
    } cases[] = {
        {{{100, 50, 60, 0}, {200, 80, 30, 0}}, 100, nullptr},
        {{{100, 50, 60, 256}, {200, 80, 30, 0}}, 100, nullptr},
        {{{100, 50, 60, 0}, {200, 80, 30, 8 | 256}}, 200, "Choosing display mode #1\n"},
    };
    for (const Case& c : cases) {
        FakeCard card = SingleDisplayCard();
        card.connectors[0].modes = c.modes;
        GRSurface* surface = Start({card});
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->width, c.width);
        EXPECT_EQ(MainEnable().mode_width, c.width);
        EXPECT_NE(out_.find("Display Mode 0 resolution: 100 x 50 @ 60 FPS\n"), std::string::npos);
        EXPECT_EQ(out_.find("Choosing display mode") != std::string::npos, c.choosing != nullptr);
        if (c.choosing) {
            EXPECT_NE(out_.find(c.choosing), std::string::npos);
        }
    }
}

TEST_F(DrmTest, AnEncoderWithoutACrtcUsesItsMask) {
    FakeCard card = SingleDisplayCard();
    card.crtcs = {11, 12, 13};
    // The encoder has no current CRTC. Mask bits index the card's CRTC list, not its ids: 0b110
    // allows entries 1 and 2, which are 12 and 13, and the lowest is taken.
    card.encoders = {{21, 0, 0b110}};
    ASSERT_NE(Start({card}), nullptr);
    EXPECT_EQ(MainEnable().crtc, 12u);
}

TEST_F(DrmTest, ACardWithoutDumbBuffersIsClosedAndTheNextUsed) {
    FakeCard no_dumb = SingleDisplayCard();
    no_dumb.dumb_buffers = false;
    FakeCard disconnected = SingleDisplayCard();
    disconnected.connectors[0].connected = false;
    ASSERT_NE(Start({no_dumb, disconnected, SingleDisplayCard()}), nullptr);
    std::vector<std::string> opens;
    for (const std::string& j : kms_->journal) {
        // The journal holds other calls too; rfind with position 0 is a prefix test. Card 2 has no
        // close entry because the backend still uses it.
        if (j.rfind("open", 0) == 0 || j.rfind("close", 0) == 0) opens.push_back(j);
    }
    EXPECT_EQ(opens, (std::vector<std::string>{"open card0", "close card0", "open card1",
                                               "close card1", "open card2"}));
}

TEST_F(DrmTest, NoUsableDeviceFails) {
    FakeCard disconnected = SingleDisplayCard();
    disconnected.connectors[0].connected = false;
    EXPECT_EQ(Start({disconnected}), nullptr);
    EXPECT_NE(err_.find("Failed to find/open a drm device"), std::string::npos);
}

// The property names list channels in memory order, DRM names them from the top of a little-endian
// word, so BGRA_8888 pairs with ARGB8888. RGBA_8888 is not among the accepted names and gets the
// same RGB565 as an unset property.
TEST_F(DrmTest, PixelFormatsPickTheirDrmFormat) {
    struct Case {
        const char* property;
        uint32_t format;
        int pixel_bytes;
    } cases[] = {
        {"", DRM_FORMAT_RGB565, 2},
        {"ABGR_8888", DRM_FORMAT_RGBA8888, 4},
        {"RGBX_8888", DRM_FORMAT_XBGR8888, 4},
        {"BGRA_8888", DRM_FORMAT_ARGB8888, 4},
        {"ARGB_8888", DRM_FORMAT_BGRA8888, 4},
        {"RGBA_8888", DRM_FORMAT_RGB565, 2},
    };
    for (const Case& c : cases) {
        UseFormat(c.property);
        GRSurface* surface = Start({SingleDisplayCard()});
        ASSERT_NE(surface, nullptr) << c.property;
        EXPECT_EQ(surface->pixel_bytes, c.pixel_bytes) << c.property;
        // One display has two buffers, so the same format is expected twice.
        EXPECT_EQ(kms_->fb_formats, std::vector<uint32_t>(2, c.format)) << c.property;
        EXPECT_NE(out_.find("Allocating buffer with resolution 64 x 48 pitch: "),
                  std::string::npos);
    }
}

// Flip returns the surface to draw next, so with two buffers the second call gives back the one
// from Init. Each "event" directly follows its "flip": the backend consumes the event before it
// returns.
TEST_F(DrmTest, FlipsAlternateAndWaitForTheirEvent) {
    GRSurface* first = Start({SingleDisplayCard()});
    ASSERT_NE(first, nullptr);
    kms_->journal.clear();
    GRSurface* second = backend_->Flip();
    GRSurface* third = backend_->Flip();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(third, first);
    ASSERT_EQ(kms_->flips.size(), 2u);
    EXPECT_NE(kms_->flips[0].fb, kms_->flips[1].fb);
    EXPECT_EQ(kms_->journal, (std::vector<std::string>{
                                 "flip 11 fb " + std::to_string(kms_->flips[0].fb), "event",
                                 "flip 11 fb " + std::to_string(kms_->flips[1].fb), "event"}));
}

TEST_F(DrmTest, AFlipEventThatNeverComesEndsTheWait) {
    ASSERT_NE(Start({SingleDisplayCard()}), nullptr);
    kms_->hold_flip_events = true;
    CaptureStderr();
    // A missing event costs an error message, but the caller still gets a surface to draw on.
    EXPECT_NE(backend_->Flip(), nullptr);
    EXPECT_NE(GetCapturedStderr().find("Failed to poll() on drm fd"), std::string::npos);
}

// Makes 14 calls fail at their first to fourth use, 56 runs in all. A later use fails when earlier
// objects already exist, which exercises the partial cleanup. Whether Init or Flip succeeds is not
// checked, only that nothing stays alive.
TEST_F(DrmTest, EachInjectedFaultLeavesNoLiveObject) {
    const char* calls[] = {"open",
                           "drmGetCap",
                           "drmModeGetResources",
                           "drmModeGetConnector",
                           "drmModeGetEncoder",
                           "drmModeGetCrtc",
                           "DRM_IOCTL_MODE_CREATE_DUMB",
                           "drmModeAddFB2",
                           "DRM_IOCTL_MODE_MAP_DUMB",
                           "mmap",
                           "drmModeSetCrtc",
                           "drmModePageFlip",
                           "poll",
                           "drmHandleEvent"};
    for (const char* call : calls) {
        for (int nth = 1; nth <= 4; ++nth) {
            kms_ = std::make_unique<FakeKms>(std::vector<FakeCard>{Panels({kEdp, kDsi})});
            kms_->FailCall(call, nth);
            backend_ = std::make_unique<MinuiBackendDrm>();
            CaptureStdout();
            CaptureStderr();
            if (backend_->Init()) {
                backend_->Flip();
                backend_->Flip();
            }
            // The text is not needed, but each capture must be ended before the next run starts
            // one.
            GetCapturedStdout();
            GetCapturedStderr();
            backend_.reset();
            EXPECT_EQ(kms_->Live(), std::vector<std::string>{}) << call << " #" << nth;
        }
    }
}

TEST_F(DrmTest, BlankAndUnblankTheMainDisplay) {
    ASSERT_NE(Start({SingleDisplayCard()}), nullptr);
    kms_->set_crtcs.clear();
    backend_->Blank(true);
    backend_->Blank(false);
    ASSERT_EQ(kms_->set_crtcs.size(), 2u);
    // Blanking detaches the CRTC: framebuffer 0 and no connectors. Unblanking has to name both
    // again.
    EXPECT_EQ(kms_->set_crtcs[0].fb, 0u);
    EXPECT_TRUE(kms_->set_crtcs[0].connectors.empty());
    EXPECT_NE(kms_->set_crtcs[1].fb, 0u);
    EXPECT_EQ(kms_->set_crtcs[1].connectors, std::vector<uint32_t>{31});
    CaptureStderr();
    // Index 2 is outside the range and is reported as invalid, unlike index 1 without a second
    // display, which is "Unsupported".
    backend_->Blank(true, static_cast<DrmConnector>(2));
    EXPECT_EQ(GetCapturedStderr(), "Invalid index: 2\n");
}

// Through the graphics core.
TEST_F(DrmTest, SixteenBitSurfacesAreReportedAndLeftAlone) {
    // No format property is set, so the buffers are RGB565 with 2 bytes per pixel. gr_init reports
    // this but still returns 0.
    kms_ = std::make_unique<FakeKms>(std::vector<FakeCard>{SingleDisplayCard(8, 4)});
    CaptureStdout();
    ASSERT_EQ(gr_init({GraphicsBackend::DRM}), 0);
    EXPECT_NE(GetCapturedStdout().find("gr_init: Only 4-byte pixel formats supported\n"),
              std::string::npos);
    gr_color(1, 2, 3, 4);
    gr_clear();
    // Two rows of 4 bytes, all filled with 9. The source has the same pixel size as the display,
    // so a blit that did copy would show up as nonzero bytes.
    auto block = GRSurface::Create(2, 2, 4, 2);
    memset(block->data(), 9, 8);
    gr_blit(block.get(), 0, 0, 2, 2, 0, 0);
    gr_flip();
    // gr_init itself flips twice; the third is the gr_flip above.
    ASSERT_EQ(kms_->flips.size(), 3u);
    std::string shown = kms_->FramebufferBytes(kms_->flips.back().fb);
    EXPECT_EQ(shown, std::string(shown.size(), '\0'));
    gr_exit();
}

TEST_F(DrmTest, AFailedFlipLeavesNoSurfaceUntilTheNextFlip) {
    UseFormat("BGRA_8888");
    kms_ = std::make_unique<FakeKms>(std::vector<FakeCard>{SingleDisplayCard(8, 4)});
    // The first two flips belong to gr_init, so the third is the first gr_flip of the test.
    kms_->FailCall("drmModePageFlip", 3);
    CaptureStdout();
    ASSERT_EQ(gr_init({GraphicsBackend::DRM}), 0);
    GetCapturedStdout();
    CaptureStderr();
    gr_flip();
    GetCapturedStderr();
    EXPECT_EQ(gr_fb_width(), 0);
    EXPECT_EQ(gr_fb_height(), 0);
    // Drawing without a surface must do nothing rather than crash, and the next successful flip
    // brings the 8 x 4 size back.
    gr_color(1, 2, 3, 4);
    gr_clear();
    gr_text(gr_sys_font(), 0, 0, "x", false);
    gr_flip();
    EXPECT_EQ(gr_fb_width(), 8);
    EXPECT_EQ(gr_fb_height(), 4);
    gr_exit();
}

TEST_F(DrmTest, TheCoreBlanksEachDisplayThroughTheBackend) {
    UseFormat("BGRA_8888");
    kms_ = std::make_unique<FakeKms>(std::vector<FakeCard>{Panels({kEdp, kDsi})});
    CaptureStdout();
    ASSERT_EQ(gr_init({GraphicsBackend::DRM}), 0);
    GetCapturedStdout();
    EXPECT_TRUE(gr_has_multiple_connectors());
    kms_->set_crtcs.clear();
    // Display 1 is the DSI panel on CRTC 12, display 0 the eDP panel on CRTC 11 with connector 31.
    gr_fb_blank(true, 1);
    gr_fb_blank(false, 0);
    ASSERT_EQ(kms_->set_crtcs.size(), 2u);
    EXPECT_EQ(kms_->set_crtcs[0].crtc, 12u);
    EXPECT_EQ(kms_->set_crtcs[0].fb, 0u);
    EXPECT_EQ(kms_->set_crtcs[1].crtc, 11u);
    EXPECT_EQ(kms_->set_crtcs[1].connectors, std::vector<uint32_t>{31});
    gr_exit();
}

TEST_F(DrmTest, ACoreWhoseFirstFlipsFailGivesUp) {
    kms_ = std::make_unique<FakeKms>(std::vector<FakeCard>{SingleDisplayCard(8, 4)});
    // Hits the second flip inside gr_init, which then returns -1 even though the list has another
    // entry.
    kms_->FailCall("drmModePageFlip", 2);
    CaptureStdout();
    CaptureStderr();
    EXPECT_EQ(gr_init({GraphicsBackend::DRM, static_cast<GraphicsBackend>(7)}), -1);
    EXPECT_NE(GetCapturedStdout().find("gr_init: gr_draw becomes nullptr after gr_flip\n"),
              std::string::npos);
    GetCapturedStderr();
    // Called after the failed init as well, so that TearDown finds no object alive.
    gr_exit();
}

}  // namespace
}  // namespace minui::testing
