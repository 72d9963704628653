// The code maps between the client, the UI-offload library and the interface status.

#include "Maps.h"

#include <gtest/gtest.h>

#include "NumberFormat.h"

namespace vendor::wlx::hardware::displayoffload::V2_0::implementation {
namespace {

TEST(UiOffloadMaps, BindingTypesBecomeLibraryValueTypes) {
    const std::pair<uint16_t, uint8_t> table[] = {{0, 8}, {1, 4}, {2, 0},     {3, 1},
                                                  {4, 2}, {5, 3}, {6, 6},     {7, 5},
                                                  {8, 7}, {9, 8}, {0x100, 8}, {0xFFFF, 8}};
    for (const auto& [binding, value] : table) {
        EXPECT_EQ(MapBindingType(binding), value) << binding;
    }
}

TEST(UiOffloadMaps, LibraryAnswersBecomeStatuses) {
    const std::pair<int, OffloadStatus> table[] = {
        {0, OffloadStatus::SUCCESS},   {1, OffloadStatus::INVALID_ARGUMENT},
        {2, OffloadStatus::FAILED},    {3, OffloadStatus::SUCCESS},
        {4, OffloadStatus::NO_MEMORY}, {5, OffloadStatus::INVALID_ARGUMENT},
        {6, OffloadStatus::SUCCESS},   {7, OffloadStatus::NO_MEMORY},
        {8, OffloadStatus::SUCCESS},   {-1, OffloadStatus::SUCCESS}};
    for (const auto& [code, status] : table) EXPECT_EQ(MapResult(code), status) << code;
}

TEST(UiOffloadMaps, OperatorsAreCapped) {
    EXPECT_EQ(getUnaryType(0), 0u);
    EXPECT_EQ(getUnaryType(7), 7u);
    EXPECT_EQ(getUnaryType(8), 8u);
    EXPECT_EQ(getUnaryType(200), 8u);
    EXPECT_EQ(getBinaryType(15), 15u);
    EXPECT_EQ(getBinaryType(16), 16u);
    EXPECT_EQ(getBinaryType(20), 16u);
    EXPECT_EQ(getBinaryType(255), 16u);
    EXPECT_EQ(getTernaryType(0), 0u);
    EXPECT_EQ(getTernaryType(3), 1u);
}

TEST(UiOffloadMaps, SystemElementsAndColours) {
    EXPECT_STREQ(SystemElementName(0xFFFFFFFD), "pelk.alarm.ui");
    EXPECT_STREQ(SystemElementName(0xFFFFFFFE), "tilt.to.talk");
    EXPECT_STREQ(SystemElementName(0xFFFFFFFF), "dot.notification");
    EXPECT_EQ(SystemElementName(0xFFFFFFFC), nullptr);
    EXPECT_EQ(SystemElementName(0), nullptr);
    EXPECT_EQ(SwapRedBlue(0x80112233u), 0x80332211u);
    EXPECT_EQ(SwapRedBlue(0xFF0000FFu), 0xFFFF0000u);
    EXPECT_EQ(SwapRedBlue(0x0000FF00u), 0x0000FF00u);
}

TEST(UiOffloadMaps, NumberFormatTexts) {
    struct Case {
        uint8_t width, precision, zeroPad;
        const char* text;
    };
    const Case table[] = {
        {0, 0, 0, ""},    {4, 1, 0, "%4.1f"}, {0, 2, 0, "%0.2f"}, {3, 0, 0, "%3.0f"},
        {4, 1, 2, "%2d"}, {0, 0, 2, "%2d"},   {9, 9, 10, "%10d"},
    };
    for (const Case& c : table) {
        const uint32_t word = NumberFormatWord(c.width, c.precision, c.zeroPad);
        EXPECT_EQ(word, uint32_t(c.width) | uint32_t(c.precision) << 8 | uint32_t(c.zeroPad) << 16);
        EXPECT_EQ(getNumberFormat(word), c.text) << int(c.width) << "." << int(c.precision);
    }
}

}  // namespace
}  // namespace vendor::wlx::hardware::displayoffload::V2_0::implementation
