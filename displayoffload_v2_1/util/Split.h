#pragma once

#include <string>
#include <vector>

namespace vendor::vantor_quorvel::displayoffload::implementation {

// The pieces between delimiters, in order. Consecutive delimiters give empty
// pieces; a trailing delimiter adds none; an empty text gives no piece.
std::vector<std::string> Split(const std::string& text, char delimiter);

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
