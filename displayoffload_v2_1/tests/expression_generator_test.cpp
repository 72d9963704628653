// Expression texts of bindings, and what they evaluate to in the library's
// evaluator, with the device's time values fed in.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pictra/VxExpression.h>

#include <cmath>

#include "layout/ExpressionGenerator.h"
#include "platform/log/capture.h"
#include "tests/LayoutFixtures.h"

namespace vendor::vantor_quorvel::displayoffload::implementation::testing {
namespace {

using platform::log::LogCapture;
using ::testing::Contains;

struct Generator {
    Resources resources;
    std::map<uint32_t, std::string> namedOps;
    PictraExpressionGenerator generator{resources, namedOps, nullptr};

    template <typename R>
    void Add(const R& r) {
        resources.AddResource(Resources::BindingResource(r));
    }
    std::optional<std::string> Text(uint32_t id) {
        PictraExpressionGenerator::ExpressionGeneratorContext context;
        return generator.GenerateExpression(context, Ptr(id));
    }
};

// The value of `text` at h:m:s.
double Evaluate(const std::string& text, int h, int m, int s) {
    std::string error;
    auto e = pictra::VxExpression::Parse(text, &error);
    EXPECT_NE(e, nullptr) << text << ": " << error;
    if (e == nullptr) return NAN;
    pictra::VxExpressionEnv env;
    env.reference = [&](uint32_t id) -> std::optional<pictra::VxValue> {
        if (id > 2) return std::nullopt;
        return pictra::VxValue::Int(id == 0 ? h : id == 1 ? m : s);
    };
    auto v = e->Evaluate(env, &error);
    EXPECT_TRUE(v.has_value()) << text << ": " << error;
    return v ? v->asDouble() : NAN;
}

TEST(ExpressionGenerator, DerivedTimeKeysOverTheWholeDay) {
    struct Key {
        const char* name;
        std::function<double(int h, int m, int s)> want;
    };
    auto h12 = [](int h) { return h % 12 == 0 ? 12 : h % 12; };
    const Key keys[] = {
        {"time.hour24.digit1", [](int h, int, int) { return h / 10; }},
        {"time.hour24.digit2", [](int h, int, int) { return h % 10; }},
        {"time.hour24.deg", [](int h, int m, int) { return (h + m / 60.0) * 15 - 90; }},
        {"time.hour12", [&](int h, int, int) { return h12(h); }},
        {"time.hour12.digit1", [&](int h, int, int) { return h12(h) / 10; }},
        {"time.hour12.digit2", [&](int h, int, int) { return h12(h) % 10; }},
        {"time.hour12.deg", [](int h, int m, int) { return (h + m / 60.0) * 30 - 90; }},
        {"time.hour12.ampm", [](int h, int, int) { return h >= 12 ? 1 : 0; }},
        {"time.min.digit1", [](int, int m, int) { return m / 10; }},
        {"time.min.digit2", [](int, int m, int) { return m % 10; }},
        {"time.min.deg", [](int, int m, int s) { return (m + s / 60.0) * 6 - 90; }},
        {"time.sec.deg", [](int, int, int s) { return s * 6 - 90; }},
    };
    for (const Key& key : keys) {
        const std::string text =
            PictraExpressionGenerator::GetExpressionForMetric(Metric(1, key.name));
        for (int h = 0; h < 24; ++h) {
            const int m = (h * 7) % 60, s = (h * 13) % 60;
            EXPECT_NEAR(Evaluate(text, h, m, s), key.want(h, m, s), 1e-9)
                << key.name << " at " << h << ":" << m << ":" << s;
        }
    }
    EXPECT_EQ(PictraExpressionGenerator::GetExpressionForMetric(Metric(1, "time.hour12")),
              "(({0} + 11)%12 + 1)");
}

TEST(ExpressionGenerator, MetricsConstantsAndOperations) {
    Generator g;
    g.Add(Metric(1, "time.min"));
    g.Add(Metric(2, "vhm.day.flights_of_stairs"));
    g.Add(Metric(3, "vhm.workout.segment.elevation.gain.m"));
    g.Add(Int(10, 5));
    g.Add(Int(11, 2));
    g.Add(Int(12, 3));
    g.Add(Float(13, 1.5f));
    V2_0::Primitive big{};
    big.id = 14;
    big.value.uint64Val(18446744073709551615ull);
    g.Add(big);
    g.Add(V2_0::BinaryOperation{20, V2_0::BinaryOperationType::ADD, Ptr(1), Ptr(10)});
    g.Add(V2_0::BinaryOperation{21, V2_0::BinaryOperationType::MAX, Ptr(11), Ptr(12)});
    g.Add(V2_0::BinaryOperation{22, V2_0::BinaryOperationType::GREATER_EQUAL, Ptr(1), Ptr(13)});
    g.Add(V2_0::UnaryOperation{30, V2_0::UnaryOperationType::IDENTITY, Ptr(1)});
    g.Add(V2_0::UnaryOperation{31, V2_0::UnaryOperationType::NOT, Ptr(22)});
    g.Add(V2_0::UnaryOperation{32, V2_0::UnaryOperationType::MEASURE_WIDTH, Ptr(40)});
    g.Add(V2_0::TernaryOperation{33, V2_0::TernaryOperationType::CONDITIONAL, Ptr(22), Ptr(11),
                                 Ptr(13)});
    g.Add(V2_0::BinaryOperation{34, V2_0::BinaryOperationType::MIN, Ptr(20), Ptr(33)});
    g.resources.AddResource(Resources::LayoutResource(Rect(40, 10, 10)));
    g.namedOps[40] = "op3";

    const std::pair<uint32_t, const char*> cases[] = {
        {1, "{1}"},
        {2, "{30}"},
        {13, "1.500000e+00"},
        {14, "18446744073709551615"},
        {20, "({1})+(5)"},
        {21, "max(2,3)"},
        {22, "({1})>=(1.500000e+00)"},
        {30, "({1})"},
        {31, "!(({1})>=(1.500000e+00))"},
        {32, "measureWidth(\"op3\")"},
        {33, "(({1})>=(1.500000e+00)) ? (2) : (1.500000e+00)"},
        {34, "min(({1})+(5),(({1})>=(1.500000e+00)) ? (2) : (1.500000e+00))"},
    };
    for (const auto& [id, want] : cases) {
        EXPECT_EQ(g.Text(id).value_or("<none>"), want) << id;
    }
    // Values at 10:01:00 (minute 1).
    EXPECT_EQ(Evaluate(*g.Text(20), 10, 1, 0), 6);
    EXPECT_EQ(Evaluate(*g.Text(33), 10, 1, 0), 1.5);
    EXPECT_EQ(Evaluate(*g.Text(33), 10, 2, 0), 2);
    EXPECT_EQ(Evaluate(*g.Text(34), 10, 2, 0), 2);

    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(g.Text(3), "{66}");
    EXPECT_THAT(log.Texts(),
                Contains("Error generating Pictra expression: no expr found for metric "
                         "'vhm.workout.segment.elevation.gain.m'"));
}

TEST(ExpressionGenerator, ExpansionFailures) {
    Generator g;
    g.Add(Bool(1, true));
    g.Add(Int(2, 1));
    g.Add(V2_0::BinaryOperation{10, V2_0::BinaryOperationType::ADD, Ptr(11), Ptr(2)});
    g.Add(V2_0::BinaryOperation{11, V2_0::BinaryOperationType::ADD, Ptr(10), Ptr(2)});
    g.Add(V2_0::BinaryOperation{12, static_cast<V2_0::BinaryOperationType>(16), Ptr(2), Ptr(2)});
    g.Add(V2_0::TernaryOperation{13, static_cast<V2_0::TernaryOperationType>(1), Ptr(2), Ptr(2),
                                 Ptr(2)});
    g.Add(V2_0::TernaryOperation{14, V2_0::TernaryOperationType::CONDITIONAL, Ptr(2), Ptr(99),
                                 Ptr(2)});
    g.Add(V2_0::BinaryOperation{15, V2_0::BinaryOperationType::RESERVED, Ptr(2), Ptr(2)});
    const std::pair<uint32_t, const char*> cases[] = {
        {1, "Error generating Pictra expression: invalid primitive type"},
        {10, "Cycle detected in DisplayOffload expression"},
        {12, "Error generating Pictra expression: no notation for binop type"},
        {13, "Error generating Pictra expression for ternop id 13; unsupported op"},
        {14,
         "Error generating Pictra expression for ternop id 14; arg expression generation "
         "failed"},
        {99, "Error generating Pictra expression for binding 99: resource not found"},
    };
    for (const auto& [id, line] : cases) {
        LogCapture log(LogCapture::Echo::kSilent);
        EXPECT_FALSE(g.Text(id).has_value()) << id;
        EXPECT_THAT(log.Texts(), Contains(line)) << id;
    }
    // The reserved operator has no notation the library knows.
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(g.Text(15), "(1,1)");
    std::string error;
    EXPECT_EQ(pictra::VxExpression::Parse("(1,1)", &error), nullptr);
}

}  // namespace
}  // namespace vendor::vantor_quorvel::displayoffload::implementation::testing
