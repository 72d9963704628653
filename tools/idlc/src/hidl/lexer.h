#pragma once

// Tokens of the .hal language: identifiers (dots and '@' kept inside, so that
// "vendor.x@1.0" is one token), numbers, punctuation; comments dropped.

#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "common/token.h"

namespace idlc::hidl {

// Splits `source`; errors (bad characters, unterminated comments) go to diags.
std::vector<Token> Lex(const std::string& file, const std::string& source, Diagnostics& diags);

}  // namespace idlc::hidl
