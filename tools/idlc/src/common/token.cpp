/*
 * Scans blanks and comments by moving the caller's index and line counter, and turns number text
 * into values.
 */
#include "common/token.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace idlc {

bool SkipBlanks(const std::string& file, const std::string& s, size_t* i, int* line,
                Diagnostics& diags) {
    while (*i < s.size()) {
        char c = s[*i];
        if (c == '\n') {
            ++*line;
            ++*i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++*i;
        } else if (c == '/' && *i + 1 < s.size() && s[*i + 1] == '/') {
            while (*i < s.size() && s[*i] != '\n') ++*i;
        } else if (c == '/' && *i + 1 < s.size() && s[*i + 1] == '*') {
            size_t end = s.find("*/", *i + 2);
            if (end == std::string::npos) {
                diags.Error(file, *line, "unterminated comment");
                return false;
            }
            for (size_t k = *i; k < end; ++k) *line += s[k] == '\n';
            *i = end + 2;
        } else {
            break;
        }
    }
    return true;
}

bool ParseUnsigned(const std::string& text, uint64_t* out) {
    char* end = nullptr;
    errno = 0;
    // Base 0 lets the prefix choose: "0x10" gives 16, "010" gives 8, "10" gives 10.
    unsigned long long v = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || end == text.c_str() || *end != '\0') return false;
    *out = v;
    return true;
}

}  // namespace idlc
