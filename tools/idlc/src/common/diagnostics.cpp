/*
 * Gathers error lines in the order they are reported; Text() joins them with a newline after each.
 */
#include "common/diagnostics.h"

namespace idlc {

void Diagnostics::Error(const std::string& file, int line, const std::string& message) {
    errors_.push_back(file + ":" + std::to_string(line) + ": " + message);
}

std::string Diagnostics::Text() const {
    std::string text;
    for (const std::string& e : errors_) text += e + "\n";
    return text;
}

}  // namespace idlc
