#pragma once

// Tokens of the .aidl language: identifiers (dots kept inside, so that
// "vendor.x.IFoo" is one token), numbers, string literals (without their
// quotes), punctuation; comments dropped.

#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "common/token.h"

namespace idlc::aidl {

// Splits `source`; errors (bad characters, unterminated comments or strings)
// go to diags.
std::vector<Token> Lex(const std::string& file, const std::string& source, Diagnostics& diags);

}  // namespace idlc::aidl
