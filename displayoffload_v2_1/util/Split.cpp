/*
 * Cuts a text into pieces by searching for the delimiter from the end of the previous piece.
 */
#include "util/Split.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

std::vector<std::string> Split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(delimiter, start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, end - start));
        // With "a," this makes start 2, the text's size, so no empty piece follows.
        start = end + 1;
    }
    return pieces;
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
