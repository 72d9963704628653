// The expression language: what parses, what is refused, how it evaluates.

#include <gtest/gtest.h>

#include <cmath>

#include "pictra/VxExpression.h"

namespace pictra {
namespace {

// Parses and evaluates in one step. Both kinds of failure give nullopt, and error receives the
// text from whichever step failed.
std::optional<VxValue> Evaluate(const std::string& text, std::string* error = nullptr) {
    std::string e;
    auto expr = VxExpression::Parse(text, &e);
    if (expr == nullptr) {
        if (error) *error = e;
        return std::nullopt;
    }
    VxExpressionEnv env;
    // Three references resolve, to 13, 30 and 2.5. Any other id has no value, which the failure
    // test relies on with {5}.
    env.reference = [](uint32_t id) -> std::optional<VxValue> {
        if (id == 0) return VxValue::Int(13);  // hour
        if (id == 1) return VxValue::Int(30);  // minute
        if (id == 96) return VxValue::Float(2.5);
        return std::nullopt;
    };
    // Only op1 can be measured, as 40 wide and 12 high.
    env.measure = [](const std::string& op, bool width) -> std::optional<double> {
        if (op == "op1") return width ? 40.0 : 12.0;
        return std::nullopt;
    };
    auto v = expr->Evaluate(env, &e);
    if (error) *error = e;
    return v;
}

TEST(VxExpression, EvaluatesWhatTheServiceWrites) {
    struct Case {
        const char* text;
        double value;
        // Checked separately from the value, since 2 as an integer and 2 as a float behave
        // differently in a later division.
        bool isFloat;
    };
    // Integer operands stay integer, so 13/10 is 1, while one float operand makes the result
    // float, as in min(2,3.5). With 60.0 as divisor the clock angle is (13 + 0.5) * 15 - 90 =
    // 112.5; integer division would lose the half hour. The width case is 120 - 40 / 2 = 100.
    // Rounding 2.5 gives 3, but toIntS32 cuts it to 2. The last literal is 2^64 - 1 and wraps to
    // -1.
    const Case cases[] = {
        {"12.500000", 12.5, true},
        {"1.500000e+00", 1.5, true},
        {"-5", -5, false},
        {"({0}/10)", 1, false},
        {"({0}%10)", 3, false},
        {"(({0} + {1}/60.0)*15.0 - 90.0)", 112.5, true},
        {"(({0} + 11)%12 + 1)", 1, false},
        {"({1})+(5)", 35, false},
        {"max(2,3)", 3, false},
        {"min(2,3.5)", 2, true},
        {"!({0})", 0, false},
        {"({0}) ? (1) : (2)", 1, false},
        {"(({0})>(12)) && (({1})<=(30))", 1, false},
        {"(0) || (0)", 0, false},
        {"(({0})==(13))!=(0)", 1, false},
        {"cos(90.000000*PI/180.0)", 0, true},
        {"-sin(90.000000*PI/180.0)", -1, true},
        {"20.000000*sin(0*PI/180.0)+10.000000*(1-cos(0*PI/180.0))", 0, true},
        {"120.000000-(measureWidth(\"op1\"))/2", 100, true},
        {"measureHeight(\"op1\")", 12, true},
        {"ceil({96})", 3, true},
        {"floor({96})", 2, true},
        {"round({96})", 3, true},
        {"toIntS32({96})", 2, false},
        {"{96}*2", 5, true},
        {"18446744073709551615", -1, false},
    };
    for (const Case& c : cases) {
        std::string error;
        auto v = Evaluate(c.text, &error);
        ASSERT_TRUE(v.has_value()) << c.text << ": " << error;
        // The tolerance is needed because cos(90*PI/180) comes out as a tiny nonzero number in
        // floating point.
        EXPECT_NEAR(v->asDouble(), c.value, 1e-6) << c.text;
        EXPECT_EQ(v->isFloat, c.isFloat) << c.text;
    }
}

TEST(VxExpression, RefusesWithAText) {
    // Covers unbalanced brackets, malformed numbers and references, unknown functions, wrong
    // argument counts and wrong argument types. A refusal must give null as well as a message.
    const char* bad[] = {"",
                         "(1",
                         "1)",
                         "{}",
                         "{x}",
                         "1 +",
                         "foo(1)",
                         "max(1)",
                         "\"op",
                         "1 ? 2",
                         "(1,2)",
                         "measureWidth(3)",
                         "cos(\"op1\")",
                         "1e",
                         "1 2",
                         "{1234567890}",
                         "."};
    for (const char* text : bad) {
        std::string error;
        EXPECT_EQ(VxExpression::Parse(text, &error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // The brackets are balanced, so nesting depth is the one reason to refuse this text. The
    // search for "deeply" confirms that the message names it.
    std::string deep(1000, '(');
    std::string error;
    EXPECT_EQ(VxExpression::Parse(deep + "1" + std::string(1000, ')'), &error), nullptr);
    EXPECT_NE(error.find("deeply"), std::string::npos);
}

TEST(VxExpression, EvaluationFailuresAreReported) {
    // In order: a reference without a value, an integer division by zero, an op that cannot be
    // measured, and a string used in a sum.
    const char* failing[] = {"{5}", "(7)/(0)", "measureWidth(\"op9\")", "(\"op1\")+(1)"};
    for (const char* text : failing) {
        std::string error;
        EXPECT_FALSE(Evaluate(text, &error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // The untaken side of a conditional is not evaluated.
    EXPECT_EQ(Evaluate("(1) ? (2) : ((1)/(0))")->i, 2);
}

TEST(VxExpression, ListsItsReferences) {
    // A null error pointer is accepted here.
    auto e = VxExpression::Parse("({0} + {1}/60.0)*{97}", nullptr);
    ASSERT_NE(e, nullptr);
    // The expected ids are both ascending and in order of appearance, so this input does not tell
    // the two orders apart.
    EXPECT_EQ(e->References(), (std::vector<uint32_t>{0, 1, 97}));
}

}  // namespace
}  // namespace pictra
