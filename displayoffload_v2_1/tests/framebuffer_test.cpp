#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "framebuffer/FramebufferReadback.h"
#include "platform/log/capture.h"
#include "tests/SimChannels.h"
#include "tests/TempDir.h"
#include "tests/VectorFramebuffer.h"

namespace vendor::vantor_quorvel::displayoffload::implementation::testing {
namespace {

using platform::log::LogCapture;
using ::testing::Contains;

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

int Shell(const std::string& command) { return system(command.c_str()); }

struct Rig {
    SimChannels sim;
    VectorAllocator allocator;
    std::optional<FramebufferBitmap> bitmap;

    void SetFrame(uint8_t colorType, uint32_t w, uint32_t h, Bytes pixels) {
        sim.Core([&](McuCore& c) { c.SetFramebuffer(colorType, w, h, std::move(pixels)); });
    }
    ServiceStatus Read() {
        return ReadFramebufferFromMcu(sim.display, allocator, ServiceClock::System(), bitmap);
    }
    std::vector<Bytes> DisplayRequests(size_t atLeast) {
        sim.mcu.WaitForRequests(Device::kDisplay, atLeast, std::chrono::seconds(2));
        return sim.mcu.Requests(Device::kDisplay);
    }
    const std::vector<uint8_t>& Pixels() {
        return static_cast<VectorMemory&>(*bitmap->memory).bytes;
    }
};

TEST(Framebuffer, ImageComesBackPixelIdenticalAfterTheColourSwap) {
    if (Shell("command -v convert >/dev/null && command -v compare >/dev/null") != 0) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    TempDir dir;
    const std::string original = dir.Path("original.png");
    ASSERT_EQ(Shell("convert -size 450x450 plasma:fractal -seed 7 -alpha off -depth 8 " + original),
              0);
    // The MCU sends blue, green, red and a byte that is not alpha.
    ASSERT_EQ(Shell("convert " + original +
                    " -alpha set -channel A -evaluate set 20% +channel -depth 8 bgra:" +
                    dir.Path("frame.bgra")),
              0);
    Rig rig;
    rig.SetFrame(1, 450, 450, ReadFile(dir.Path("frame.bgra")));
    LogCapture log(LogCapture::Echo::kSilent);
    ASSERT_EQ(rig.Read(), ServiceStatus::SUCCESS);
    EXPECT_EQ(rig.bitmap->width, 450u);
    EXPECT_EQ(rig.bitmap->height, 450u);
    EXPECT_EQ(rig.bitmap->rowBytes, 1800u);
    EXPECT_EQ(rig.bitmap->format, 1u);
    EXPECT_EQ(rig.allocator.allocations, std::vector<size_t>{810000});
    {
        std::ofstream out(dir.Path("result.rgba"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(rig.Pixels().data()),
                  static_cast<std::streamsize>(rig.Pixels().size()));
    }
    ASSERT_EQ(Shell("convert -size 450x450 -depth 8 rgba:" + dir.Path("result.rgba") + " " +
                    dir.Path("result.png")),
              0);
    EXPECT_EQ(Shell("compare -metric AE " + original + " " + dir.Path("result.png") +
                    " null: 2>/dev/null"),
              0);
    for (size_t i = 3; i < rig.Pixels().size(); i += 4) ASSERT_EQ(rig.Pixels()[i], 0xFF);

    const auto requests = rig.DisplayRequests(3231);
    ASSERT_EQ(requests.size(), 1u + 1 + 3228 + 1);
    EXPECT_EQ(requests[2], (Bytes{1, 5, 0, 0}));
    EXPECT_EQ(requests[3229], (Bytes{1, 5, 0x9B, 0x0C}));  // packet 3227
    EXPECT_EQ(requests.back(), (Bytes{1, 2}));
    EXPECT_EQ(log.Texts().front(), "Requesting framebuffer from MCU");
    EXPECT_EQ(log.Texts().back().rfind("Successfully retrieved 450x450 framebuffer bitmap from "
                                       "MCU in ",
                                       0),
              0u);
}

TEST(Framebuffer, TinyFrameTakesOnePacketAndConvertsEachElement) {
    Rig rig;
    rig.SetFrame(1, 2, 2, {10, 20, 30, 40, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    LogCapture log(LogCapture::Echo::kSilent);
    ASSERT_EQ(rig.Read(), ServiceStatus::SUCCESS);
    EXPECT_EQ(rig.bitmap->rowBytes, 8u);
    EXPECT_EQ(rig.Pixels(), (std::vector<uint8_t>{30, 20, 10, 0xFF, 3, 2, 1, 0xFF, 7, 6, 5, 0xFF,
                                                  11, 10, 9, 0xFF}));
    auto& memory = static_cast<VectorMemory&>(*rig.bitmap->memory);
    EXPECT_EQ(memory.updates, 1);
    EXPECT_EQ(memory.commits, 1);
    EXPECT_EQ(rig.DisplayRequests(4), (std::vector<Bytes>{{1, 4}, {1, 3}, {1, 5, 0, 0}, {1, 2}}));
}

TEST(Framebuffer, FailuresGiveNoBitmapAndStillResetTheDisplay) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> setup;
        std::vector<std::string> logs;  // each must appear
        size_t allocations;
    };
    const Case cases[] = {
        {"wrong packet index",
         [](Rig& r) { r.sim.SetFault(Device::kDisplay, 5, {FaultKind::kWrongIndex}); },
         {"Failed to read framebuffer packet: response packet_index=1 (expect 0).",
          "Failed to read framebuffer: read packet 0 failed",
          "Failed to retrieve framebuffer from MCU."},
         1},
        {"colour type 2",
         [](Rig& r) { r.SetFrame(2, 2, 2, Bytes(16)); },
         {"Failed to initialize bitmap: invalid color type 2",
          "Failed to retrieve framebuffer from MCU."},
         0},
        {"render request refused",
         [](Rig& r) { r.sim.SetFault(Device::kDisplay, 4, {FaultKind::kWrongLength}); },
         {"Failed to request render: invalid MCU response",
          "Failed to retrieve framebuffer from MCU: render request failed"},
         0},
        {"no allocator",
         [](Rig& r) { r.allocator.absent = true; },
         {"Failed to initialize bitmap: no allocator"},
         0},
        {"allocation fails",
         [](Rig& r) { r.allocator.failAllocation = true; },
         {"Failed to initialize bitmap: 16 byte ashmem alloc failed"},
         1},
        {"mapping fails",
         [](Rig& r) { r.allocator.failMapping = true; },
         {"Failed to read framebuffer: map shmem failed"},
         1},
        {"size beyond 32 bits",
         [](Rig& r) { r.SetFrame(1, 0x40000000, 2, {}); },
         {"Failed to initialize bitmap: 1073741824x2 framebuffer too large"},
         0},
        {"row bytes beyond 32 bits",
         [](Rig& r) { r.SetFrame(1, 0xFFFFFFFF, 1, {}); },
         {"Failed to initialize bitmap: 4294967295x1 framebuffer too large"},
         0},
        {"short last packet",
         [](Rig& r) { r.SetFrame(1, 2, 2, Bytes(15)); },
         {"Failed to read framebuffer packet 0: expected 20 bytes, got 19"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.SetFrame(1, 2, 2, Bytes(16, 1));
        c.setup(rig);
        LogCapture log(LogCapture::Echo::kSilent);
        EXPECT_EQ(rig.Read(), ServiceStatus::FAILED);
        EXPECT_FALSE(rig.bitmap.has_value());
        EXPECT_EQ(rig.allocator.allocations.size(), c.allocations);
        for (const std::string& text : c.logs) EXPECT_THAT(log.Texts(), Contains(text));
        // The display reset comes last, whatever failed.
        bool reset = false;
        for (int i = 0; i < 400 && !reset; ++i) {
            const auto requests = rig.sim.mcu.Requests(Device::kDisplay);
            reset = !requests.empty() && requests.back() == Bytes{1, 2};
            if (!reset) usleep(5000);
        }
        EXPECT_TRUE(reset);
    }
}

// Both ways of the swap give the plain loop's bytes for every width and
// height, with odd tails (bytes past the last whole element) left alone.
TEST(Framebuffer, SwapPathsAgreeWithThePlainLoopForEveryShape) {
    if (!SwapRedBlueVectorPathAvailable()) GTEST_SKIP() << "no SSSE3 on this CPU";
    for (size_t width : {1, 2, 3, 15, 16, 17, 31, 450}) {
        for (size_t height : {1, 2, 3, 450}) {
            for (size_t tail : {0, 1, 3}) {
                SCOPED_TRACE(::testing::Message() << width << "x" << height << "+" << tail);
                const size_t size = width * height * 4 + tail;
                std::vector<uint8_t> source(size);
                for (size_t i = 0; i < size; ++i) source[i] = static_cast<uint8_t>(i * 131 + 7);
                // The plain loop, written out here as the reference.
                std::vector<uint8_t> expected = source;
                for (size_t i = 0; i + 4 <= size; i += 4) {
                    std::swap(expected[i], expected[i + 2]);
                    expected[i + 3] = 0xFF;
                }
                // Off by one byte from alignment, as shared memory may hand it out.
                std::vector<uint8_t> plain(size + 1), vector(size + 1);
                std::copy(source.begin(), source.end(), plain.begin() + 1);
                std::copy(source.begin(), source.end(), vector.begin() + 1);
                SwapRedBlueOpaqueWith(SwapPath::kPlain, plain.data() + 1, size);
                SwapRedBlueOpaqueWith(SwapPath::kVector, vector.data() + 1, size);
                EXPECT_TRUE(std::equal(expected.begin(), expected.end(), plain.begin() + 1));
                EXPECT_TRUE(std::equal(expected.begin(), expected.end(), vector.begin() + 1));
                EXPECT_EQ(plain[0], 0);
                EXPECT_EQ(vector[0], 0);
            }
        }
    }
}

TEST(Framebuffer, SwapTouchesOnlyCompleteElements) {
    uint8_t data[] = {1, 2, 3, 4, 5, 6, 7};
    SwapRedBlueOpaque(data, sizeof(data));
    EXPECT_EQ(std::vector<uint8_t>(data, data + 7), (std::vector<uint8_t>{3, 2, 1, 0xFF, 5, 6, 7}));
}

}  // namespace
}  // namespace vendor::vantor_quorvel::displayoffload::implementation::testing
