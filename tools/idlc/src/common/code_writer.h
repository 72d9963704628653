#pragma once

// Text output with indentation: Line() writes one indented line; Open() and
// Close() write a line and change the depth.

#include <string>

namespace idlc {

class CodeWriter {
  public:
    CodeWriter& Line(const std::string& text = "") {
        if (!text.empty()) out_.append(depth_ * 4, ' ').append(text);
        out_ += '\n';
        return *this;
    }
    CodeWriter& Open(const std::string& text) {
        Line(text);
        ++depth_;
        return *this;
    }
    CodeWriter& Close(const std::string& text = "}") {
        if (depth_ > 0) --depth_;
        return Line(text);
    }
    // Writes raw text (already indented, possibly several lines).
    CodeWriter& Raw(const std::string& text) {
        out_ += text;
        return *this;
    }
    void Indent() { ++depth_; }
    void Outdent() {
        if (depth_ > 0) --depth_;
    }
    const std::string& Text() const { return out_; }

  private:
    std::string out_;
    int depth_ = 0;
};

}  // namespace idlc
