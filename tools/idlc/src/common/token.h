#pragma once

// What the front ends share: tokens, the scanning of blanks and comments, a
// cursor over a token list with the usual expectations, and number literals.

#include <cstdint>
#include <string>
#include <vector>

#include "common/diagnostics.h"

namespace idlc {

struct Token {
    enum class Kind { kIdent, kNumber, kString, kPunct, kEnd };
    Kind kind = Kind::kEnd;
    std::string text;
    int line = 0;
};

// Skips blanks, line and block comments at s[*i] (counting lines); false at
// an unterminated block comment, which is reported.
bool SkipBlanks(const std::string& file, const std::string& s, size_t* i, int* line,
                Diagnostics& diags);

// A decimal, hex (0x) or octal literal; false when it is none or too large.
bool ParseUnsigned(const std::string& text, uint64_t* out);

class TokenCursor {
  public:
    TokenCursor(std::string path, std::vector<Token> tokens, Diagnostics& diags)
        : path_(std::move(path)), tokens_(std::move(tokens)), diags_(diags) {}

  protected:
    const Token& Peek(size_t ahead = 0) const {
        size_t i = pos_ + ahead;
        return i < tokens_.size() ? tokens_[i] : tokens_.back();
    }
    Token Next() {
        Token t = Peek();
        if (pos_ < tokens_.size() - 1) ++pos_;
        return t;
    }
    // "<message>, found '<token>'" at the token's line.
    void Fail(const Token& at, const std::string& message) {
        std::string found = at.kind == Token::Kind::kEnd ? "end of file" : "'" + at.text + "'";
        diags_.Error(path_, at.line, message + ", found " + found);
    }
    bool Expect(const std::string& text) {
        Token t = Next();
        if (t.text != text || t.kind == Token::Kind::kEnd || t.kind == Token::Kind::kString) {
            Fail(t, "expected '" + text + "'");
            return false;
        }
        return true;
    }

    std::string path_;
    std::vector<Token> tokens_;
    Diagnostics& diags_;
    size_t pos_ = 0;
};

}  // namespace idlc
