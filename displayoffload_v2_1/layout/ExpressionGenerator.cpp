/*
 * Turns the bindings collected during the layout walk into expression texts and hands each one to
 * the layout builder under its property id. BuildExpressions goes through the properties in order;
 * GenerateExpression looks up the resource behind a binding, and Expand turns it into text,
 * calling GenerateExpression again for operands, so an operation tree is put together from the
 * leaves up. The id set in the context follows the current path through this recursion and stops
 * cycles. A failed expansion travels up as an empty optional and ends the run with 4.
 */
#include "layout/ExpressionGenerator.h"

#include <log/log.h>

#include <cinttypes>
#include <unordered_map>

#include "capability/DeviceBinding.h"
#include "oem_metrics.pb.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {
namespace {

using D = V2_0::Primitive::PrimitiveSafeUnion::hidl_discriminator;

// Keys derived from hour {0}, minute {1} and second {2}; built on first use.
const std::unordered_map<std::string, std::string>& DerivedTimeKeys() {
    // The 12-hour form maps 15 to (15 + 11)%12 + 1 = 3 and midnight to (0 + 11)%12 + 1 = 12, so it
    // never yields 0. The .deg entries turn time into degrees and move zero back by a quarter
    // turn: second 45 gives 45*6 - 90 = 180.
    static const std::unordered_map<std::string, std::string> kKeys = {
        {"time.hour24.digit1", "({0}/10)"},
        {"time.hour24.digit2", "({0}%10)"},
        {"time.hour24.deg", "(({0} + {1}/60.0)*15.0 - 90.0)"},
        {"time.hour12", "(({0} + 11)%12 + 1)"},
        {"time.hour12.digit1", "((({0} + 11)%12 + 1)/10)"},
        {"time.hour12.digit2", "((({0} + 11)%12 + 1)%10)"},
        {"time.hour12.deg", "(({0} + {1}/60.0)*30.0 - 90.0)"},
        {"time.hour12.ampm", "({0}/12)"},
        {"time.min.digit1", "({1}/10)"},
        {"time.min.digit2", "({1}%10)"},
        {"time.min.deg", "(({1} + {2}/60.0)*6.0 - 90.0)"},
        {"time.sec.deg", "({2}*6 - 90)"},
    };
    return kKeys;
}

// Constructed at start-up for this component; nothing reads it.
const display_offload::oem_metrics::OemMetricsBindingKeys kOemKeysInstance;

// The result is put in front of "(operand)", so the empty text of IDENTITY leaves just the operand
// in parentheses. A type outside the switch is logged and gives the same empty text, without a
// failure for the caller.
const char* UnarySymbol(V2_0::UnaryOperationType type) {
    switch (type) {
        case V2_0::UnaryOperationType::NOT:
            return "!";
        case V2_0::UnaryOperationType::MEASURE_WIDTH:
            return "measureWidth";
        case V2_0::UnaryOperationType::MEASURE_HEIGHT:
            return "measureHeight";
        case V2_0::UnaryOperationType::CEIL:
            return "ceil";
        case V2_0::UnaryOperationType::FLOOR:
            return "floor";
        case V2_0::UnaryOperationType::ROUND:
            return "round";
        case V2_0::UnaryOperationType::IDENTITY:
            return "";
        case V2_0::UnaryOperationType::TO_INT_S32:
            return "toIntS32";
    }
    ALOGE("Error generating Pictra expression: unimplemented symbol for unary op type %d",
          static_cast<int>(type));
    return "";
}

// Indexed by the numeric value of BinaryOperationType, so the order must follow that enum. Expand
// checks for at most 12, the last index, before reading; a longer table needs that limit raised as
// well.
const char* const kBinarySymbols[] = {"&&", "||", "+",  "-",  "*",  "/", "%",
                                      "<",  ">",  "<=", ">=", "==", "!="};

}  // namespace

// A binding type without a case makes BuildExpressions fail with 4, even when its expression text
// was generated without trouble.
pictra::PropertyType PropertyTypeOf(uint16_t bindingType) {
    switch (bindingType) {
        case 1:
            return 9;
        case 2:
            return 7;
        case 3:
            return 3;
        case 4:
            return 8;
        case 5:
            return 4;
        default:
            return 0;
    }
}

// Both resources and namedOps are kept as references and must outlive the generator; the builder
// is shared with the caller.
PictraExpressionGenerator::PictraExpressionGenerator(
    const Resources& resources, const std::map<uint32_t, std::string>& namedOps,
    std::shared_ptr<pictra::VxLayoutBuilder> builder)
    : resources(resources), namedOps(namedOps), builder(std::move(builder)) {}

uint32_t PictraExpressionGenerator::BuildExpressions(
    const std::vector<BindingProperty>& properties) {
    // One context can serve all properties because GenerateExpression removes the id it inserted
    // on success and failure alike, leaving the set empty before the next property.
    ExpressionGeneratorContext context;
    for (const BindingProperty& property : properties) {
        const uint32_t id = property.binding.resourceId;
        auto text = GenerateExpression(context, property.binding);
        if (!text) {
            ALOGE("Failed to generate expression for binding id %u", id);
            return 4;
        }
        const uint16_t type = static_cast<uint16_t>(property.binding.type);
        const pictra::PropertyType propertyType = PropertyTypeOf(type);
        if (propertyType == 0) {
            ALOGE("Error building layout: no layout type for HAL type %d", type);
            ALOGE("Failed to generate expression for binding id %u: invalid type", id);
            return 4;
        }
        std::string error;
        // Properties written before a failure stay in the builder; nothing is rolled back here.
        if (!builder->writeExpressionProperty(property.propertyId, propertyType, *text, &error)) {
            ALOGE("Error parsing expression for binding id %u: expr='%s', error='%s'", id,
                  text->c_str(), error.c_str());
            return 4;
        }
    }
    return 0;
}

std::string PictraExpressionGenerator::GetExpressionForMetric(const V2_0::OffloadMetric& metric) {
    const std::string name = metric.name;
    // A name with an id of its own takes precedence over the derived table; an id of 7 becomes
    // "{7}". Only a negative id leads on to the table.
    const int id = DeviceBinding::BindingStringToId(name);
    if (id >= 0) return "{" + std::to_string(id) + "}";
    const auto& derived = DerivedTimeKeys();
    auto it = derived.find(name);
    if (it != derived.end()) return it->second;
    ALOGE("Error generating Pictra expression: no expr found for metric '%s'", name.c_str());
    // An unknown name is no failure: the text refers to the index kBuiltinMetricCount, and the
    // surrounding expression is still generated.
    return "{" + std::to_string(DeviceBinding::kBuiltinMetricCount) + "}";
}

std::optional<std::string> PictraExpressionGenerator::GenerateExpression(
    ExpressionGeneratorContext& context, const V2_0::BindingPtr& binding) {
    const uint32_t id = binding.resourceId;
    // The set holds only ids still being expanded, not all ids seen. An operation using resource 7
    // for both operands is fine, since 7 is erased after the first; resource 7 reached from within
    // its own operands is a cycle.
    if (context.expanding.count(id) != 0) {
        ALOGE("Cycle detected in DisplayOffload expression");
        return std::nullopt;
    }
    context.expanding.insert(id);
    std::optional<std::string> text;
    // Binding resources are tried first. Otherwise the id must have an operation name and also be
    // a layout resource; its text is then the name in quotes, which lets a measuring function
    // refer to a drawn element.
    if (auto resource = resources.GetBindingResource(id)) {
        text = Expand(context, resource->get());
    } else if (auto op = namedOps.find(id);
               op != namedOps.end() && resources.GetLayoutResource(id)) {
        text = "\"" + op->second + "\"";
    }
    // Also reached when the resource exists but its expansion failed; the message logged before
    // this one then tells the cause.
    if (!text) ALOGE("Error generating Pictra expression for binding %u: resource not found", id);
    context.expanding.erase(id);
    return text;
}

std::optional<std::string> PictraExpressionGenerator::Expand(
    ExpressionGeneratorContext& context, const Resources::BindingResource& resource) {
    if (const auto* metric = std::get_if<V2_0::OffloadMetric>(&resource)) {
        return GetExpressionForMetric(*metric);
    }
    if (const auto* p = std::get_if<V2_0::Primitive>(&resource)) {
        char text[64];
        switch (p->value.getDiscriminator()) {
            case D::floatVal:
                // Exponent form keeps small values that a fixed six decimals would flatten to
                // zero: 0.0000005 becomes 5.000000e-07. Seven significant digits are kept.
                snprintf(text, sizeof(text), "%e", static_cast<double>(p->value.floatVal()));
                return std::string(text);
            case D::int32Val:
                return std::to_string(p->value.int32Val());
            case D::uint32Val:
                return std::to_string(p->value.uint32Val());
            case D::uint64Val:
                return std::to_string(p->value.uint64Val());
            case D::int64Val:
                return std::to_string(p->value.int64Val());
            default:
                ALOGE("Error generating Pictra expression: invalid primitive type");
                return std::nullopt;
        }
    }
    if (const auto* u = std::get_if<V2_0::UnaryOperation>(&resource)) {
        auto a = GenerateExpression(context, u->operand);
        if (!a) {
            ALOGE("Error generating Pictra expression for unop id %u", u->id);
            return std::nullopt;
        }
        return std::string(UnarySymbol(u->type)) + "(" + *a + ")";
    }
    if (const auto* b = std::get_if<V2_0::BinaryOperation>(&resource)) {
        auto lhs = GenerateExpression(context, b->lhs);
        // The right side is skipped once the left has failed, so just the first cause is logged.
        auto rhs = lhs ? GenerateExpression(context, b->rhs) : std::nullopt;
        if (!lhs || !rhs) {
            ALOGE("Error generating Pictra expression for binop id %u", b->id);
            return std::nullopt;
        }
        const auto type = static_cast<uint8_t>(b->type);
        // Each operand gets its own parentheses, so precedence in the expression language cannot
        // regroup the tree: ({0} + 1) * 2 comes out as "(({0})+(1))*(2)". The result as a whole is
        // not wrapped; an enclosing operation does that.
        if (type <= 12) return "(" + *lhs + ")" + kBinarySymbols[type] + "(" + *rhs + ")";
        if (b->type == V2_0::BinaryOperationType::MAX) return "max(" + *lhs + "," + *rhs + ")";
        if (b->type == V2_0::BinaryOperationType::MIN) return "min(" + *lhs + "," + *rhs + ")";
        if (b->type == V2_0::BinaryOperationType::RESERVED) {
            ALOGE("Error generating Pictra expression: unimplemented symbol for bin op type %d",
                  type);
            return "(" + *lhs + "," + *rhs + ")";
        }
        ALOGE("Error generating Pictra expression: no notation for binop type");
        ALOGE("Error generating Pictra expression for binop id %u", b->id);
        return std::nullopt;
    }
    // The remaining alternative. A new kind of binding resource needs its own branch above, or
    // std::get throws here.
    const auto& t = std::get<V2_0::TernaryOperation>(resource);
    if (t.type != V2_0::TernaryOperationType::CONDITIONAL) {
        ALOGE("Error generating Pictra expression for ternop id %u; unsupported op", t.id);
        return std::nullopt;
    }
    auto k = GenerateExpression(context, t.condition);
    auto a = k ? GenerateExpression(context, t.trueValue) : std::nullopt;
    auto b = a ? GenerateExpression(context, t.falseValue) : std::nullopt;
    if (!k || !a || !b) {
        ALOGE(
            "Error generating Pictra expression for ternop id %u; arg expression generation "
            "failed",
            t.id);
        return std::nullopt;
    }
    return "(" + *k + ") ? (" + *a + ") : (" + *b + ")";
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
