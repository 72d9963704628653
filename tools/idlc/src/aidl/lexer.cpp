/*
 * Turns .aidl text into a flat token vector in one left-to-right pass, choosing the token kind
 * from its first character. The position `i` and the line count move together, and no token spans
 * a newline, so only SkipBlanks needs to advance `line`.
 */
#include "aidl/lexer.h"

#include <cctype>

namespace idlc::aidl {

namespace {

// The cast matters: passing a negative char to the cctype functions is undefined behaviour.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

std::vector<Token> Lex(const std::string& file, const std::string& s, Diagnostics& diags) {
    std::vector<Token> out;
    int line = 1;
    size_t i = 0;
    while (SkipBlanks(file, s, &i, &line, diags) && i < s.size()) {
        char c = s[i];
        if (IsIdentStart(c)) {
            size_t j = i;
            while (j < s.size() && (IsIdentChar(s[j]) ||
                                    (s[j] == '.' && j + 1 < s.size() && IsIdentStart(s[j + 1])))) {
                ++j;
            }
            out.push_back({Token::Kind::kIdent, s.substr(i, j - i), line});
            i = j;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // Letters are taken too, so `10L` is one token, while `1.5` stops after `1` and the
            // dot is reported.
            size_t j = i;
            while (j < s.size() && std::isalnum(static_cast<unsigned char>(s[j]))) ++j;
            out.push_back({Token::Kind::kNumber, s.substr(i, j - i), line});
            i = j;
        } else if (c == '"') {
            size_t j = i + 1;
            while (j < s.size() && s[j] != '"' && s[j] != '\n' && s[j] != '\\') ++j;
            if (j >= s.size() || s[j] != '"') {
                diags.Error(file, line, "unterminated or escaped string literal");
                break;
            }
            out.push_back({Token::Kind::kString, s.substr(i + 1, j - i - 1), line});
            i = j + 1;
        } else if (std::string("{}()<>[];,=@-").find(c) != std::string::npos) {
            out.push_back({Token::Kind::kPunct, std::string(1, c), line});
            ++i;
        } else {
            diags.Error(file, line, std::string("unexpected character '") + c + "'");
            ++i;
        }
    }
    // Added even after an early break, so a parser can stop on kEnd.
    out.push_back({Token::Kind::kEnd, "", line});
    return out;
}

}  // namespace idlc::aidl
