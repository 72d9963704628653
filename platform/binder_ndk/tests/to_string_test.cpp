// The text routines behind generated toString(), for the kinds the health
// package does not hold: byte arrays, chars, floating point, nested lists.

#include <android/binder_to_string.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using ndk::internal::ToString;

TEST(ToStringTest, KindsWithoutARecordOrEnum) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {ToString(std::vector<uint8_t>{0, 200, 255}), "[0, 200, 255]"},
        {ToString(std::array<uint8_t, 3>{1, 2, 3}), "[1, 2, 3]"},
        {ToString(std::vector<int8_t>{-1, 127}), "[-1, 127]"},
        {ToString(int8_t{-128}), "-128"},
        {ToString(std::optional<std::vector<int64_t>>{}), "null"},
        {ToString(std::optional<std::vector<int64_t>>{std::vector<int64_t>{}}), "[]"},
        {ToString(std::vector<std::optional<std::string>>{std::nullopt, "x"}), "[null, x]"},
        {ToString(std::optional<std::string>{""}), ""},
        {ToString(char16_t{u'a'}), "a"},
        {ToString(char16_t{0x00E9}), "\xC3\xA9"},
        {ToString(char16_t{0x20AC}), "\xE2\x82\xAC"},
        {ToString(char16_t{0xD800}), "\xEF\xBF\xBD"},  // half a surrogate pair
        {ToString(1.5f), "1.5"},
        {ToString(-0.25), "-0.25"},
        {ToString(true), "true"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
}

}  // namespace
