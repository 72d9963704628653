/*
 * Runs Split on a table of texts and expected pieces; a failing row prints its text and the
 * remaining rows still run.
 */
#include "util/Split.h"

#include <gtest/gtest.h>

namespace vendor::vantor_quorvel::displayoffload::implementation {
namespace {

TEST(Split, PiecesBetweenDelimiters) {
    using Pieces = std::vector<std::string>;
    const std::pair<std::string, Pieces> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a,b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a"}},
        {",a", {"", "a"}},
        {",", {""}},
    };
    for (const auto& [text, pieces] : cases) EXPECT_EQ(Split(text, ','), pieces) << text;
}

}  // namespace
}  // namespace vendor::vantor_quorvel::displayoffload::implementation
