#pragma once

// The expression language of layout properties:
//   numbers (12, 12.500000, 1.500000e+00), {n} references (n below 96 a
//   device metric, else a property), "name" op names, PI,
//   ! - unary, * / %, + -, < > <= >=, == !=, &&, ||, c ? a : b,
//   cos sin ceil floor round toIntS32 (one argument), max min (two),
//   measureWidth("op") measureHeight("op").
// Integer operands keep integer arithmetic (hour / 10 is a digit); a float on
// either side makes the result a float.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pictra {

struct VxValue {
    bool isFloat = false;
    int64_t i = 0;
    double f = 0;
    static VxValue Int(int64_t v) { return {false, v, 0}; }
    static VxValue Float(double v) { return {true, 0, v}; }
    double asDouble() const { return isFloat ? f : static_cast<double>(i); }
};

struct VxExpressionEnv {
    std::function<std::optional<VxValue>(uint32_t)> reference;
    std::function<std::optional<double>(const std::string& op, bool width)> measure;
};

class VxExpression {
  public:
    struct Node;
    // Null with a text in *error when the text is not an expression.
    static std::unique_ptr<VxExpression> Parse(const std::string& text, std::string* error);
    ~VxExpression();
    // Empty with a text in *error when a reference, a measurement or an
    // integer division has no value.
    std::optional<VxValue> Evaluate(const VxExpressionEnv& env, std::string* error) const;
    // Every {n} the expression refers to, in order of appearance.
    std::vector<uint32_t> References() const;

  private:
    explicit VxExpression(std::unique_ptr<Node> root);
    std::unique_ptr<Node> root_;
};

}  // namespace pictra
