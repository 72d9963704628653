/*
 * Turns expression text into a tree once and then evaluates that tree as often as needed against
 * values supplied by the caller. A recursive-descent parser builds the nodes, with one function
 * per precedence tier, and reports the first error with its offset. Evaluation walks the tree
 * recursively, asking the environment for references and measurements, and an empty result travels
 * straight up to the caller. Numbers are either 64-bit integers or doubles, and the operand kinds
 * decide which arithmetic applies.
 */
#include "pictra/VxExpression.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace pictra {

struct VxExpression::Node {
    enum Kind { kNumber, kRef, kString, kUnary, kBinary, kTernary, kCall } kind;
    VxValue number;
    uint32_t ref = 0;
    std::string text;  // operator, function or string
    // Operands in source order. A ternary holds condition, true branch, false branch, and Eval
    // picks by that index.
    std::vector<std::unique_ptr<Node>> args;
};

namespace {

using Node = VxExpression::Node;
using NodePtr = std::unique_ptr<Node>;

// Drives argument parsing: arity fixes how many comma-separated arguments are required, and
// stringArgument demands a quoted name, so Eval can read its text directly.
struct Function {
    const char* name;
    size_t arity;
    bool stringArgument;
};
// A new entry also needs a branch in Eval, where an unmatched one-argument name ends up as round
// and an unmatched two-argument name as min.
constexpr Function kFunctions[] = {
    {"cos", 1, false},         {"sin", 1, false},          {"ceil", 1, false}, {"floor", 1, false},
    {"round", 1, false},       {"toIntS32", 1, false},     {"max", 2, false},  {"min", 2, false},
    {"measureWidth", 1, true}, {"measureHeight", 1, true},
};
// Ternary and Unary both count towards this limit. A lone number reaches depth 2 and each pair of
// parentheses adds 2, so 99 nested pairs parse and 100 fail.
constexpr int kMaxDepth = 200;

class Parser {
  public:
    explicit Parser(const std::string& text) : s_(text) {}

    NodePtr Parse(std::string* error) {
        NodePtr n = Ternary();
        Skip();
        // A complete expression followed by more text is an error: "1 2" fails at offset 2. The
        // tree is non-null in that case, so the check below looks at error_ instead.
        if (n != nullptr && pos_ != s_.size())
            Fail("unexpected '" + std::string(1, s_[pos_]) + "'");
        if (!error_.empty()) {
            *error = error_ + " at offset " + std::to_string(errorPos_);
            return nullptr;
        }
        return n;
    }

  private:
    void Skip() {
        while (pos_ < s_.size() && isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    // Consumes the token only on a match, but leading whitespace is skipped either way. At the end
    // of the text the comparison sees an empty substring and fails.
    bool Eat(const char* token) {
        Skip();
        const size_t n = strlen(token);
        if (s_.compare(pos_, n, token) != 0) return false;
        // '<' must not take the first half of '<=', and so on.
        if (n == 1 && pos_ + 1 < s_.size()) {
            const char c = s_[pos_], d = s_[pos_ + 1];
            if ((c == '<' || c == '>' || c == '!' || c == '=') && d == '=') return false;
            if ((c == '&' && d == '&') || (c == '|' && d == '|')) return false;
        }
        pos_ += n;
        return true;
    }
    // Keeps only the first message and its position, since callers further up may fail again while
    // unwinding. Returning null lets a parse function report and exit in one statement.
    NodePtr Fail(const std::string& why) {
        if (error_.empty()) {
            error_ = why;
            errorPos_ = pos_;
        }
        return nullptr;
    }
    static NodePtr Make(Node::Kind kind, std::string op, NodePtr a, NodePtr b = nullptr,
                        NodePtr c = nullptr) {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->text = std::move(op);
        n->args.push_back(std::move(a));
        if (b) n->args.push_back(std::move(b));
        if (c) n->args.push_back(std::move(c));
        return n;
    }

    // Both branches recurse here, which makes the operator right-associative: a ? b : c ? d : e
    // groups as a ? b : (c ? d : e).
    NodePtr Ternary() {
        if (++depth_ > kMaxDepth) return Fail("expression nested too deeply");
        NodePtr c = Binary(0);
        if (c != nullptr && Eat("?")) {
            NodePtr a = Ternary();
            if (a == nullptr) return nullptr;
            if (!Eat(":")) return Fail("expected ':'");
            NodePtr b = Ternary();
            if (b == nullptr) return nullptr;
            c = Make(Node::kTernary, "?", std::move(c), std::move(a), std::move(b));
        }
        // Early exits skip this decrement, because a null result abandons the whole parse.
        --depth_;
        return c;
    }

    // Binary levels, loosest first.
    NodePtr Binary(int level) {
        static const std::vector<std::vector<const char*>> kLevels = {
            {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"}};
        if (level == static_cast<int>(kLevels.size())) return Unary();
        NodePtr left = Binary(level + 1);
        while (left != nullptr) {
            const char* found = nullptr;
            for (const char* op : kLevels[level]) {
                if (Eat(op)) {
                    found = op;
                    break;
                }
            }
            if (found == nullptr) break;
            NodePtr right = Binary(level + 1);
            if (right == nullptr) return nullptr;
            left = Make(Node::kBinary, found, std::move(left), std::move(right));
        }
        return left;
    }

    NodePtr Unary() {
        if (++depth_ > kMaxDepth) return Fail("expression nested too deeply");
        NodePtr n;
        if (Eat("!") || Eat("-")) {
            // Eat has just moved past a one-character token, so the operator is the character
            // before pos_.
            const std::string op(1, s_[pos_ - 1]);
            NodePtr a = Unary();
            if (a == nullptr) return nullptr;
            n = Make(Node::kUnary, op, std::move(a));
        } else {
            n = Primary();
        }
        --depth_;
        return n;
    }

    NodePtr Primary() {
        Skip();
        if (pos_ >= s_.size()) return Fail("unexpected end of expression");
        const char c = s_[pos_];
        if (c == '(') {
            ++pos_;
            NodePtr n = Ternary();
            if (n == nullptr) return nullptr;
            if (!Eat(")")) return Fail("expected ')'");
            return n;
        }
        if (c == '{') {
            ++pos_;
            const size_t start = pos_;
            while (pos_ < s_.size() && isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
            // Nine digits at most keeps the number within uint32_t. Digits must follow the brace
            // directly, while space before the closing brace is accepted.
            if (pos_ == start || pos_ - start > 9) return Fail("expected a reference number");
            auto n = std::make_unique<Node>();
            n->kind = Node::kRef;
            n->ref = static_cast<uint32_t>(strtoul(s_.c_str() + start, nullptr, 10));
            if (!Eat("}")) return Fail("expected '}'");
            return n;
        }
        if (c == '"') {
            // There are no escapes, so a name cannot contain a double quote.
            const size_t end = s_.find('"', pos_ + 1);
            if (end == std::string::npos) return Fail("unterminated string");
            auto n = std::make_unique<Node>();
            n->kind = Node::kString;
            n->text = s_.substr(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
            return n;
        }
        if (isdigit(static_cast<unsigned char>(c)) || c == '.') return Number();
        if (isalpha(static_cast<unsigned char>(c))) {
            const size_t start = pos_;
            while (pos_ < s_.size() && isalnum(static_cast<unsigned char>(s_[pos_]))) ++pos_;
            const std::string name = s_.substr(start, pos_ - start);
            if (name == "PI") {
                auto n = std::make_unique<Node>();
                n->kind = Node::kNumber;
                n->number = VxValue::Float(M_PI);
                return n;
            }
            for (const Function& f : kFunctions) {
                if (name != f.name) continue;
                if (!Eat("(")) return Fail("expected '(' after " + name);
                auto n = std::make_unique<Node>();
                n->kind = Node::kCall;
                n->text = name;
                for (size_t i = 0; i < f.arity; ++i) {
                    if (i > 0 && !Eat(",")) return Fail("expected ','");
                    NodePtr a = Ternary();
                    if (a == nullptr) return nullptr;
                    // Rejects a mismatch in either direction while parsing, such as cos("a") or
                    // measureWidth(1). A string used elsewhere, as in "a"+1, parses and fails in
                    // Eval.
                    if (f.stringArgument != (a->kind == Node::kString)) {
                        return Fail(f.stringArgument ? name + " takes an op name"
                                                     : "an op name is no number");
                    }
                    n->args.push_back(std::move(a));
                }
                if (!Eat(")")) return Fail("expected ')'");
                return n;
            }
            // Rewinds so the error points at the start of the name: "1 + foo" reports offset 4.
            pos_ = start;
            return Fail("unknown name '" + name + "'");
        }
        return Fail("unexpected '" + std::string(1, c) + "'");
    }

    NodePtr Number() {
        const size_t start = pos_;
        bool isFloat = false;
        while (pos_ < s_.size() && isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        if (pos_ < s_.size() && s_[pos_] == '.') {
            isFloat = true;
            ++pos_;
            while (pos_ < s_.size() && isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            isFloat = true;
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            const size_t digits = pos_;
            while (pos_ < s_.size() && isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
            if (pos_ == digits) return Fail("malformed number");
        }
        const std::string text = s_.substr(start, pos_ - start);
        if (text == ".") return Fail("malformed number");
        auto n = std::make_unique<Node>();
        n->kind = Node::kNumber;
        // The literal's form selects the arithmetic used later: 7/2 evaluates to 3, but 7/2.0 to
        // 3.5. A dot or an exponent makes it a float, so 1e3 is one too.
        if (isFloat) {
            n->number = VxValue::Float(strtod(text.c_str(), nullptr));
        } else {
            // Unsigned 64-bit constants wrap into the signed range.
            n->number = VxValue::Int(static_cast<int64_t>(strtoull(text.c_str(), nullptr, 10)));
        }
        return n;
    }

    // Held by reference, so the text must outlive the parser.
    const std::string& s_;
    size_t pos_ = 0;
    int depth_ = 0;
    std::string error_;
    size_t errorPos_ = 0;
};

// NaN compares unequal to zero and therefore counts as true.
bool Truthy(const VxValue& v) { return v.isFloat ? v.f != 0 : v.i != 0; }

std::optional<VxValue> Eval(const Node& n, const VxExpressionEnv& env, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<VxValue> {
        // The first message wins, which relies on the caller passing in an empty string.
        if (error->empty()) *error = why;
        return std::nullopt;
    };
    switch (n.kind) {
        case Node::kNumber:
            return n.number;
        case Node::kString:
            return fail("op name \"" + n.text + "\" used as a number");
        case Node::kRef: {
            std::optional<VxValue> v;
            // An unset callback gives the same error as a callback that has no value.
            if (env.reference) v = env.reference(n.ref);
            if (!v) return fail("no value for {" + std::to_string(n.ref) + "}");
            return v;
        }
        case Node::kUnary: {
            auto a = Eval(*n.args[0], env, error);
            if (!a) return a;
            if (n.text == "!") return VxValue::Int(Truthy(*a) ? 0 : 1);
            return a->isFloat ? VxValue::Float(-a->f) : VxValue::Int(-a->i);
        }
        case Node::kTernary: {
            auto c = Eval(*n.args[0], env, error);
            if (!c) return c;
            // Only the chosen branch is evaluated, so a missing reference in the other one causes
            // no error.
            return Eval(*n.args[Truthy(*c) ? 1 : 2], env, error);
        }
        case Node::kCall: {
            if (n.text == "measureWidth" || n.text == "measureHeight") {
                std::optional<double> m;
                if (env.measure) m = env.measure(n.args[0]->text, n.text == "measureWidth");
                if (!m) return fail("cannot measure \"" + n.args[0]->text + "\"");
                return VxValue::Float(*m);
            }
            auto a = Eval(*n.args[0], env, error);
            if (!a) return a;
            if (n.args.size() == 2) {
                auto b = Eval(*n.args[1], env, error);
                if (!b) return b;
                const bool first = n.text == "max" ? a->asDouble() >= b->asDouble()
                                                   : a->asDouble() <= b->asDouble();
                // Two integers give an integer; any float operand makes the result a float, so
                // max(2, 1.5) is 2.0. Ties take the first argument.
                if (!a->isFloat && !b->isFloat) return first ? *a : *b;
                return VxValue::Float(first ? a->asDouble() : b->asDouble());
            }
            const double x = a->asDouble();
            if (n.text == "cos") return VxValue::Float(std::cos(x));
            if (n.text == "sin") return VxValue::Float(std::sin(x));
            if (n.text == "toIntS32") {
                // Truncates towards zero, then keeps the low 32 bits: -2.7 gives -2 and 3000000000
                // gives -1294967296.
                return VxValue::Int(static_cast<int32_t>(static_cast<int64_t>(std::trunc(x))));
            }
            // Integers are already whole, so ceil, floor and round return them unchanged and still
            // typed as integers.
            if (!a->isFloat) return a;
            if (n.text == "ceil") return VxValue::Float(std::ceil(x));
            if (n.text == "floor") return VxValue::Float(std::floor(x));
            return VxValue::Float(std::round(x));
        }
        case Node::kBinary: {
            auto a = Eval(*n.args[0], env, error);
            if (!a) return a;
            const std::string& op = n.text;
            // Short-circuits before the right side is evaluated, so errors there do not surface.
            // The result is 0 or 1, not an operand: 5 && 7 gives 1.
            if (op == "&&" && !Truthy(*a)) return VxValue::Int(0);
            if (op == "||" && Truthy(*a)) return VxValue::Int(1);
            auto b = Eval(*n.args[1], env, error);
            if (!b) return b;
            if (op == "&&" || op == "||") return VxValue::Int(Truthy(*b) ? 1 : 0);
            const bool floats = a->isFloat || b->isFloat;
            const double x = a->asDouble(), y = b->asDouble();
            if (op == "<") return VxValue::Int(x < y);
            if (op == ">") return VxValue::Int(x > y);
            if (op == "<=") return VxValue::Int(x <= y);
            if (op == ">=") return VxValue::Int(x >= y);
            if (op == "==") return VxValue::Int(floats ? x == y : a->i == b->i);
            if (op == "!=") return VxValue::Int(floats ? x != y : a->i != b->i);
            if (floats) {
                if (op == "+") return VxValue::Float(x + y);
                if (op == "-") return VxValue::Float(x - y);
                if (op == "*") return VxValue::Float(x * y);
                if (op == "/") return VxValue::Float(x / y);
                // The remainder takes the sign of the left operand: -7.5 % 2.0 gives -1.5.
                return VxValue::Float(std::fmod(x, y));
            }
            // Signed overflow is undefined in C++, so these three operators work on unsigned
            // values and wrap: INT64_MAX + 1 becomes INT64_MIN.
            const uint64_t ua = static_cast<uint64_t>(a->i), ub = static_cast<uint64_t>(b->i);
            if (op == "+") return VxValue::Int(static_cast<int64_t>(ua + ub));
            if (op == "-") return VxValue::Int(static_cast<int64_t>(ua - ub));
            if (op == "*") return VxValue::Int(static_cast<int64_t>(ua * ub));
            if (b->i == 0) return fail("integer division by zero");
            // The quotient would be 2^63, one more than int64_t can hold, and % is undefined for
            // the same pair.
            if (a->i == INT64_MIN && b->i == -1) return fail("integer overflow");
            return VxValue::Int(op == "/" ? a->i / b->i : a->i % b->i);
        }
    }
    return fail("bad node");
}

// Walks parents before children and keeps duplicates, so {1}+{1} yields 1 twice. Both ternary
// branches are included, even though Eval visits one.
void CollectRefs(const Node& n, std::vector<uint32_t>* out) {
    if (n.kind == Node::kRef) out->push_back(n.ref);
    for (const auto& a : n.args) CollectRefs(*a, out);
}

}  // namespace

VxExpression::VxExpression(std::unique_ptr<Node> root) : root_(std::move(root)) {}
// Defined here because destroying root_ needs the complete Node type.
VxExpression::~VxExpression() = default;

std::unique_ptr<VxExpression> VxExpression::Parse(const std::string& text, std::string* error) {
    std::string ignored;
    if (error == nullptr) error = &ignored;
    NodePtr root = Parser(text).Parse(error);
    // Evaluate and References dereference root_ unchecked, so a failed parse must not produce an
    // object. On success *error is left as it was.
    if (root == nullptr) return nullptr;
    return std::unique_ptr<VxExpression>(new VxExpression(std::move(root)));
}

std::optional<VxValue> VxExpression::Evaluate(const VxExpressionEnv& env,
                                              std::string* error) const {
    std::string ignored;
    if (error == nullptr) error = &ignored;
    // Drops any message from an earlier call, which would otherwise block the new one.
    error->clear();
    return Eval(*root_, env, error);
}

std::vector<uint32_t> VxExpression::References() const {
    std::vector<uint32_t> refs;
    CollectRefs(*root_, &refs);
    return refs;
}

}  // namespace pictra
