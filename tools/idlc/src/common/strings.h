#pragma once

// Small text helpers of the back ends.

#include <string>

namespace idlc {

// `s` with every `from` replaced by `to`: "a.b" -> "a::b".
inline std::string Replace(const std::string& s, char from, const std::string& to) {
    std::string out;
    for (char c : s) {
        if (c == from) {
            out += to;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace idlc
