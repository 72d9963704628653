#pragma once

// Errors of every pass, reported as "file:line: message" and never thrown.

#include <string>
#include <vector>

namespace idlc {

class Diagnostics {
  public:
    void Error(const std::string& file, int line, const std::string& message);
    bool HasErrors() const { return !errors_.empty(); }
    const std::vector<std::string>& Errors() const { return errors_; }
    std::string Text() const;

  private:
    std::vector<std::string> errors_;
};

}  // namespace idlc
