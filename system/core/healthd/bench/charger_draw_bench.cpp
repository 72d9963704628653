// The charger's screen: redraw_screen of a 1024 × 768 display on the fake
// KMS device (clear, the centred battery frame, clock, percent, flip) beside
// its floor, a clear of the same screen plus a memcpy of the frame's bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "fake_kms.h"
#include "healthd/healthd_draw.h"
#include "platform/host/properties.h"
#include "platform/host/sys_path.h"

namespace {

using minui::testing::FakeKms;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kFrameWidth = 400;
constexpr int kFrameHeight = 300;

std::unique_ptr<GRSurface> Frame() {
    auto frame = GRSurface::Create(kFrameWidth, kFrameHeight, kFrameWidth * 4, 4);
    for (int i = 0; i < kFrameWidth * kFrameHeight * 4; ++i) frame->data()[i] = uint8_t(i * 7);
    return frame;
}

// A 12 × 24 font whose glyphs are a fixed pattern.
std::unique_ptr<GRSurface> FontTexture() {
    auto texture = GRSurface::Create(96 * 12, 48, 96 * 12, 1);
    for (int i = 0; i < 96 * 12 * 48; ++i) texture->data()[i] = (i % 3) ? 255 : 0;
    return texture;
}

// The sysroot holds no device: only the fake KMS card answers.
struct Screen {
    Screen() : kms({minui::testing::SingleDisplayCard(kWidth, kHeight)}) {
        platform::host::SetSysRootForTesting("/nonexistent-charger-bench-root");
        platform::host::ResetPropertiesForTesting();
        platform::host::StoreProperty("ro.minui.pixel_format", "ABGR_8888");  // 4-byte pixels
    }
    ~Screen() {
        gr_exit();
        platform::host::SetSysRootForTesting("");
        platform::host::ResetPropertiesForTesting();
    }
    FakeKms kms;
};

void BM_RedrawScreen(benchmark::State& state) {
    Screen screen;
    auto frame = Frame();
    auto texture = FontTexture();
    GRFont font{texture.get(), 12, 24};

    android::animation anim;
    anim.set_frames({{750, 0, 100, frame.get()}});
    anim.cur_status = 2;  // charging
    anim.cur_level = 73;
    anim.text_clock.pos_x = android::animation::text_field::CENTER_VAL;
    anim.text_clock.pos_y = 40;
    anim.text_percent.pos_x = android::animation::text_field::CENTER_VAL;
    anim.text_percent.pos_y = -40;
    auto draw = HealthdDraw::Create(&anim);
    if (!draw) {
        state.SkipWithError("no drawer on the fake device");
        return;
    }
    anim.text_clock.font = &font;
    anim.text_percent.font = &font;
    for (auto _ : state) draw->redraw_screen(&anim, nullptr);
    anim.text_clock.font = nullptr;
    anim.text_percent.font = nullptr;
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_RedrawScreen);

void BM_ClearPlusMemcpyOfTheFrame(benchmark::State& state) {
    Screen screen;
    if (gr_init({GraphicsBackend::DRM}) != 0) {
        state.SkipWithError("no display on the fake device");
        return;
    }
    auto frame = Frame();
    std::vector<uint8_t> to(static_cast<size_t>(kFrameWidth) * kFrameHeight * 4);
    for (auto _ : state) {
        gr_color(0, 0, 0, 255);
        gr_clear();
        memcpy(to.data(), frame->data(), to.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_ClearPlusMemcpyOfTheFrame);

}  // namespace
