#pragma once

// Tokens of the .aidl language: identifiers (dots kept inside, so that
// "vendor.x.IFoo" is one token), numbers, string literals (without their
// quotes), punctuation; comments dropped.

#include <string>
#include <vector>

#include "common/diagnostics.h"

namespace idlc::aidl {

struct Token {
    enum class Kind { kIdent, kNumber, kString, kPunct, kEnd };
    Kind kind = Kind::kEnd;
    std::string text;
    int line = 0;
};

// Splits `source`; errors (bad characters, unterminated comments or strings)
// go to diags.
std::vector<Token> Lex(const std::string& file, const std::string& source, Diagnostics& diags);

}  // namespace idlc::aidl
