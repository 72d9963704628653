// Canvas matrices, the one-deep CPU surface and its bitmap painting, fonts.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "pictra/VxCpuSurface.h"
#include "pictra/VxTypeface.h"

namespace pictra {
namespace {

// The hook is a plain function pointer and cannot carry state, so the messages are collected in a
// global.
std::vector<std::string> gAborts;
void RecordAbort(const char* reason) { gAborts.push_back(reason); }

TEST(VxCanvas, SaveStackOfTheCpuSurfaceHoldsOneState) {
    gAborts.clear();
    // With the hook in place the stack errors are recorded and do not end the process. The earlier
    // hook is put back before the messages are compared.
    VxAbortHook previous = vx_set_abort_hook(RecordAbort);
    uint32_t pixels[4] = {};
    VxCanvasStateStorage state(1);
    VxCpuSurface surface({2, 2, kVxRGBA8888}, 8, &state, pixels);
    VxCanvas* canvas = surface.getCanvas();
    canvas->save();
    canvas->translate(3, 4);
    // The single slot is already taken, so this save reports an error and stores nothing. The next
    // restore therefore pops the first save and returns to identity, and the last one finds the
    // stack empty.
    canvas->save();
    canvas->restore();
    EXPECT_TRUE(canvas->getTotalMatrix().isIdentity());
    canvas->restore();
    vx_set_abort_hook(previous);
    EXPECT_EQ(gAborts, (std::vector<std::string>{"save stack exhausted", "save stack empty"}));
}

TEST(VxCanvas, ConcatMultipliesOnTheRight) {
    VxMatrix m;
    // The right-hand matrix acts first: the quarter turn takes (1, 0) to (0, 1), and the
    // translation then gives (10, 1). The opposite order would give (0, 11).
    m.setConcat(VxMatrix::MakeTrans(10, 0), VxMatrix::MakeAll(0, -1, 0, 1, 0, 0, 0, 0, 1));
    const VxPoint p = m.mapPoint(1, 0);
    EXPECT_FLOAT_EQ(p.x, 10);
    EXPECT_FLOAT_EQ(p.y, 1);
}

TEST(VxCpuSurface, PaintsABitmapThroughTheMatrix) {
    const uint32_t src[4] = {1, 2, 3, 4};  // 2x2
    uint32_t dst[12] = {};                 // 4x3
    VxCanvasStateStorage state(1);
    VxCpuSurface surface({4, 3, kVxRGBA8888}, 16, &state, dst);
    // Moves the 2x2 bitmap one column right and one row down, so its first pixel lands at index 1
    // * 4 + 1 = 5.
    surface.getCanvas()->translate(1, 1);
    surface.getCanvas()->drawBitmap({src, 8, 2, 2, kVxRGBA8888, 0}, 0, 0, {});
    const uint32_t want[12] = {0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 4, 0};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(dst[i], want[i]) << i;
}

TEST(VxBitmap, IdCounterMovesPastGivenIds) {
    const uint32_t a = VxBitmapAssignId(0);
    EXPECT_EQ(VxBitmapAssignId(a + 10), a + 10);
    // The given id a + 10 raised the counter, so the next one drawn is a + 11. The small id 3 is
    // returned as it is and does not pull the counter back.
    EXPECT_EQ(VxBitmapAssignId(0), a + 11);
    EXPECT_EQ(VxBitmapAssignId(3), 3u);
    EXPECT_EQ(VxBitmapAssignId(0), a + 12);
}

TEST(VxTypeface, LoadsATrueTypeFontAndRefusesRandomBytes) {
    std::ifstream in(TEST_TTF, std::ios::binary);
    ASSERT_TRUE(in.good()) << TEST_TTF;
    std::vector<uint8_t> ttf((std::istreambuf_iterator<char>(in)), {});
    auto typeface = VxTypeface::MakeFromTTF(ttf.data(), ttf.size(), 7);
    ASSERT_NE(typeface, nullptr);
    EXPECT_EQ(typeface->resourceId(), 7u);
    EXPECT_GT(typeface->glyphCount(), 100);
    EXPECT_EQ(typeface->familyName(), "DejaVu Sans Mono");

    // A fixed seed gives the same garbage bytes on every run.
    std::mt19937 random(1);
    std::vector<uint8_t> garbage(4096);
    for (auto& b : garbage) b = static_cast<uint8_t>(random());
    EXPECT_EQ(VxTypeface::MakeFromTTF(garbage.data(), garbage.size(), 8), nullptr);
    EXPECT_EQ(VxTypeface::MakeFromTTF(ttf.data(), 100, 9), nullptr);  // cut short
    EXPECT_TRUE(VxTypeface::MakeNull()->isNull());
}

}  // namespace
}  // namespace pictra
