// The core's blits beside memcpy and a plain transposing loop, and the PNG
// loader beside libpng's simplified reader on the same file.

#include <benchmark/benchmark.h>
#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fake_fbdev.h"
#include "minui/minui.h"
#include "platform/host/sys_path.h"
#include "run_tool.h"

namespace {

// 1024 x 768 at 4 bytes a pixel is 3,145,728 bytes a frame, the amount each blit, copy and
// transposing loop below moves per iteration.
constexpr int kW = 1024, kH = 768;

// Setup order matters: the root directory is installed and the fake framebuffer made inside it
// before gr_init is asked for the FBDEV backend. The device memory has room for two frames,
// 6,291,456 bytes.
struct Screen {
    Screen() {
        char dir[] = "/tmp/minui-bench-XXXXXX";
        root = mkdtemp(dir);
        platform::host::SetSysRootForTesting(root);
        fb = std::make_unique<minui::testing::FakeFbdev>(root, kW, kH, 4,
                                                         static_cast<size_t>(kW) * kH * 4 * 2);
        // Standard output points at /dev/null while gr_init runs, so nothing it prints mixes with
        // the benchmark report. The flush before keeps earlier text out of /dev/null, and the one
        // after keeps gr_init's text from reaching the restored descriptor.
        fflush(stdout);
        int saved = dup(1);
        if (!freopen("/dev/null", "w", stdout)) return;
        gr_init({GraphicsBackend::FBDEV});
        fflush(stdout);
        dup2(saved, 1);
        close(saved);
        source = GRSurface::Create(kW, kH, kW * 4, 4);
        // The sides are swapped, 768 wide and 1024 high, so that a quarter turn makes it cover the
        // 1024 x 768 screen exactly.
        rotated_source = GRSurface::Create(kH, kW, kH * 4, 4);
        memset(source->data(), 0x3c, static_cast<size_t>(kW) * kH * 4);
        memset(rotated_source->data(), 0x3c, static_cast<size_t>(kW) * kH * 4);
    }
    ~Screen() {
        gr_exit();
        fb.reset();
        minui::testing::RunTool("rm -rf " + root);
    }
    std::string root;
    std::unique_ptr<minui::testing::FakeFbdev> fb;
    std::unique_ptr<GRSurface> source, rotated_source;
};

Screen& TheScreen() {
    // Built by the first benchmark that asks, before its timed loop, and then shared, so gr_init
    // runs once and its cost enters no result.
    static Screen* screen = new Screen;
    return *screen;
}

void BM_FullScreenBlit(benchmark::State& state) {
    Screen& s = TheScreen();
    gr_rotate(GRRotation::NONE);
    for (auto _ : state) {
        gr_blit(s.source.get(), 0, 0, kW, kH, 0, 0);
        // Makes the compiler treat memory as read and written here, so it cannot drop the repeated
        // identical stores.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_FullScreenBlit);

void BM_MemcpyOfTheSameBytes(benchmark::State& state) {
    std::vector<uint8_t> from(static_cast<size_t>(kW) * kH * 4, 0x3c), to(from.size());
    for (auto _ : state) {
        memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_MemcpyOfTheSameBytes);

void BM_RotatedBlit(benchmark::State& state) {
    Screen& s = TheScreen();
    gr_rotate(GRRotation::RIGHT);
    for (auto _ : state) {
        gr_blit(s.rotated_source.get(), 0, 0, kH, kW, 0, 0);
        benchmark::ClobberMemory();
    }
    // The rotation is state of the graphics layer, not of this benchmark, so it is put back before
    // returning.
    gr_rotate(GRRotation::NONE);
    state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_RotatedBlit);

// The same rotation as a plain loop: logical (x, y) to pixel (W - 1 - y, x).
void BM_PlainTransposingLoop(benchmark::State& state) {
    std::vector<uint32_t> from(static_cast<size_t>(kW) * kH, 0x3c3c3c3c), to(from.size());
    for (auto _ : state) {
        // Each source row of 768 pixels becomes a column, so successive writes land 1024 pixels
        // (4096 bytes) apart. Logical (0, 0) goes to index 1023, the top right; (767, 1023) goes
        // to 767 * 1024 + 0 = 785408, the bottom left.
        for (int y = 0; y < kW; ++y) {
            const uint32_t* src = from.data() + static_cast<size_t>(y) * kH;
            for (int x = 0; x < kH; ++x) to[static_cast<size_t>(x) * kW + (kW - 1 - y)] = src[x];
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_PlainTransposingLoop);

const std::string& PngFile() {
    static const std::string* path = [] {
        auto* p = new std::string(TheScreen().root + "/photo.png");
        // The fixed seed asks for the same picture on each run. The tool's result is not looked at
        // here: if no file appears, the readers below fail to open it and skip with an error.
        minui::testing::RunTool("convert -size 1024x768 plasma:fractal -seed 7 -depth 8 PNG24:" +
                                *p);
        return p;
    }();
    return *path;
}

void BM_DecodeDisplaySurface(benchmark::State& state) {
    const std::string& path = PngFile();
    for (auto _ : state) {
        GRSurface* surface = nullptr;
        if (res_create_display_surface(path.c_str(), &surface) != 0) {
            state.SkipWithError("no fixture (ImageMagick's convert)");
            // SkipWithError does not leave the loop by itself.
            break;
        }
        res_free_surface(surface);
    }
}
BENCHMARK(BM_DecodeDisplaySurface)->Unit(benchmark::kMillisecond);

void BM_LibpngSimplifiedRead(benchmark::State& state) {
    const std::string& path = PngFile();
    for (auto _ : state) {
        png_image image{};
        // libpng refuses the image unless the version is set before reading begins.
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) {
            state.SkipWithError("no fixture (ImageMagick's convert)");
            break;
        }
        // Set between the two calls: the first fills in the file's own format, and this asks the
        // second to convert to four channels. The buffer size is computed from it, so it must come
        // first.
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_LibpngSimplifiedRead)->Unit(benchmark::kMillisecond);

}  // namespace
