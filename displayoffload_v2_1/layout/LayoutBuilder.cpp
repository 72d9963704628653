/*
 * Builds a layout from the stored resources in two passes that share one library builder. The
 * first pass walks the resource tree from the root and hands out property ids for the bindings it
 * meets; the second writes the expression for each of those properties, and only then is the
 * builder told to finish. The order matters, because the expressions need the property list and
 * the operation names gathered by the walk. The rest of the code serves the walk: number locale,
 * child traversal, property ids, and the conversion of colours, paints and fonts.
 */
#include "layout/LayoutBuilder.h"

#include <log/log.h>

#include <cstring>

#include "layout/ExpressionGenerator.h"
#include "layout/PictraLayoutBuilder.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

LayoutBuilder::LayoutBuilder() {
    ResetPictraLayout();
    resources.Reset();
}

// The builder is constructed with raw pointers to the layout and to bitmapStorage, so the old
// builder is released before the assignment destroys the old layout. The resources are left alone,
// which lets Build start over from an empty layout with the same input.
void LayoutBuilder::ResetPictraLayout() {
    bitmapStorage.reset();
    builder.reset();
    layout = std::make_unique<pictra::VxLayout>();
    builder = std::make_shared<pictra::VxLayoutBuilder>(layout.get(), &bitmapStorage);
}

void LayoutBuilder::Reset() {
    ResetPictraLayout();
    resources.Reset();
}

uint32_t LayoutBuilder::Build(uint32_t rootId) {
    // The root is looked up before anything is reset, so an unknown id returns 1 and leaves the
    // previous layout in place. Later failures leave a partly written one, on which build() has
    // not been called.
    auto root = resources.GetLayoutResource(rootId);
    if (!root) {
        ALOGE("Failed to build layout: no root resource for id %u", rootId);
        return 1;
    }
    ResetPictraLayout();
    PictraLayoutBuilder walk(resources, locale, builder);
    uint32_t result = walk.Build(root->get());
    if (result != 0) {
        ALOGE("Error building layout.");
        return result;
    }
    // The generator stores a reference to the name map it is given, so that map has to live until
    // BuildExpressions returns.
    PictraExpressionGenerator generator(resources, walk.GetNamedOps(), builder);
    result = generator.BuildExpressions(walk.GetGeneratedProperties());
    if (result != 0) {
        ALOGE("Error generating expressions.");
        return result;
    }
    builder->build();
    return 0;
}

// --- PictraLayoutBuilder: the walk, properties, paints and fonts ---------------

PictraLayoutBuilder::PictraLayoutBuilder(const Resources& resources,
                                         std::optional<V1_1::LocaleConfig> locale,
                                         std::shared_ptr<pictra::VxLayoutBuilder> builder)
    : resources(resources), locale(std::move(locale)), builder(std::move(builder)) {}

uint32_t PictraLayoutBuilder::Build(const Resources::LayoutResource& root) {
    // The root comes without its id and is not entered in visiting. A loop back through the root
    // is therefore noticed when one of its children comes up a second time on the same path.
    // Clearing also drops ids left behind by a walk that failed.
    visiting.clear();
    const uint32_t result = SetNumericLocale();
    if (result != 0) return result;
    return Visit(root);
}

uint32_t PictraLayoutBuilder::Visit(const Resources::LayoutResource& resource) {
    // The branch is picked at compile time from the type held in the variant, with const and
    // reference stripped so that is_same_v can match. The last branch has no test of its own: a
    // type added to LayoutResource without a branch would be passed to VisitTranslationGroup.
    return std::visit(
        [this](const auto& r) -> uint32_t {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T,
                                         Resources::SharedMemoryResource<V2_0::BitmapDrawable>>) {
                return VisitBitmapDrawable(r);
            } else if constexpr (std::is_same_v<T, V2_0::ArcPath>) {
                return VisitArcPath(r);
            } else if constexpr (std::is_same_v<T, V2_0::DynamicText>) {
                return VisitDynamicText(r);
            } else if constexpr (std::is_same_v<T, V2_0::LinePath>) {
                return VisitLinePath(r);
            } else if constexpr (std::is_same_v<T, V2_0::RectShape>) {
                return VisitRectShape(r);
            } else if constexpr (std::is_same_v<T, V2_0::RoundRectShape>) {
                return VisitRoundRectShape(r);
            } else if constexpr (std::is_same_v<T, V2_0::RotationGroup>) {
                return VisitRotationGroup(r);
            } else if constexpr (std::is_same_v<T, V2_0::SpriteStringDrawable>) {
                return VisitSpriteStringDrawable(r);
            } else if constexpr (std::is_same_v<T, V2_0::StaticText>) {
                return VisitStaticText(r);
            } else {
                return VisitTranslationGroup(r);
            }
        },
        resource);
}

// Counts bytes, not characters, and writes no terminator: a text of exactly capacity bytes fills
// the destination. An empty text succeeds and leaves the destination as it was.
bool CopyString(const std::string& text, char* destination, size_t capacity,
                const char* fieldName) {
    if (text.empty()) return true;
    if (text.size() > capacity) {
        if (fieldName != nullptr) {
            ALOGE("string field %s exceeds max dst size", fieldName);
        } else {
            ALOGE("string field exceeds max dst size");
        }
        return false;
    }
    memcpy(destination, text.data(), text.size());
    return true;
}

namespace {

std::optional<pictra::VxNumberLocaleConfig> MakeLocale(const V1_1::LocaleConfig& config) {
    pictra::VxNumberLocaleConfig out;
    // The chain stops at the first text that does not fit, and CopyString logs that field's name.
    // Four bytes hold one UTF-8 character of any kind, such as the three-byte minus sign U+2212.
    if (!CopyString(config.plusSignPrefix, out.plusSign, 4, "plusSignPrefix") ||
        !CopyString(config.minusSignPrefix, out.minusSign, 4, "minusSignPrefix") ||
        !CopyString(config.decimalSeparator, out.decimalSeparator, 4, "decimalSeparator") ||
        !CopyString(config.groupingSeparator, out.groupingSeparator, 4, "groupingSeparator")) {
        ALOGE("Failed to create locale; str copy failed");
        return std::nullopt;
    }
    // Exactly ten digits are required, since the loop below reads indices 0 to 9 and the position
    // is the digit's value.
    if (config.digits.size() != 10) {
        ALOGE("Failed to create locale; unexpected number of digits");
        return std::nullopt;
    }
    for (size_t i = 0; i < 10; ++i) out.digits[i] = config.digits[i];
    out.groupingSize = config.groupingSize;
    out.secondaryGroupingSize = config.secondaryGroupingSize;
    out.minimumGroupingDigits = config.minGroupingDigits;
    return out;
}

}  // namespace

// Runs before the first resource is visited; a locale that cannot be converted ends the build with
// 4 instead of falling back to the default.
uint32_t PictraLayoutBuilder::SetNumericLocale() {
    pictra::VxNumberLocaleConfig config;
    if (!locale) {
        ALOGI("Using default en-US locale config");
        config.decimalSeparator[0] = '.';
        config.groupingSeparator[0] = ',';
        config.plusSign[0] = '+';
        config.minusSign[0] = '-';
        config.groupingSize = 3;
        config.secondaryGroupingSize = 3;
        config.minimumGroupingDigits = 1;
        for (uint32_t i = 0; i < 10; ++i) config.digits[i] = '0' + i;
    } else {
        auto made = MakeLocale(*locale);
        if (!made) {
            ALOGE("Error setting numeric locale");
            return 4;
        }
        ALOGI("Using provided locale config");
        config = *made;
    }
    builder->writeNumericLocaleConfig(config);
    return 0;
}

// Here visiting is the path from the root down to the current child. Because an id is erased once
// its subtree is done, one child may appear twice in a list or under two parents and is visited
// each time. A missing child is skipped without failing the parent. On an error the id stays in
// the set, and the next Build clears it.
uint32_t PictraLayoutBuilder::VisitChildren(uint32_t parentId, const hidl_vec<uint32_t>& children) {
    for (uint32_t child : children) {
        if (visiting.count(child) != 0) {
            ALOGE("Cycle detected in layout, aborting");
            return 1;
        }
        auto resource = resources.GetLayoutResource(child);
        if (!resource) {
            // Not marked: a later reference to the same missing id is no cycle.
            ALOGE("Error building parent %u: child resource %u not found.", parentId, child);
            continue;
        }
        visiting.insert(child);
        const uint32_t result = Visit(resource->get());
        if (result != 0) return result;
        visiting.erase(child);
    }
    return 0;
}

// Holds only properties made by GetOrCreateProperty. Those from AddCustomExprBinding are absent
// because their expressions are already written.
std::vector<BindingProperty> PictraLayoutBuilder::GetGeneratedProperties() const {
    std::vector<BindingProperty> list;
    for (const auto& [id, property] : generatedProperties) list.push_back(property);
    return list;
}

std::string PictraLayoutBuilder::NextOpName() { return "op" + std::to_string(nextOpId++); }

// Bound properties and custom expressions draw on this one counter. The limit itself is never
// handed out, and a refusal does not move the counter, so later calls are refused too.
std::optional<uint16_t> PictraLayoutBuilder::NextPropertyId() {
    if (nextPropertyId >= kPropertyIdLimit) {
        ALOGE("Cannot generate Pictra property; max number of properties exceeded.");
        return std::nullopt;
    }
    return nextPropertyId++;
}

// Keyed by resource id alone: two operations bound to the same resource share one property, and
// the binding seen first, with its type, is the one kept. Known resources are still found after
// the ids have run out.
std::optional<BindingProperty> PictraLayoutBuilder::GetOrCreateProperty(
    const V2_0::BindingPtr& binding) {
    auto it = generatedProperties.find(binding.resourceId);
    if (it != generatedProperties.end()) return it->second;
    auto id = NextPropertyId();
    if (!id) {
        ALOGE("Error building layout: exhausted max property count");
        return std::nullopt;
    }
    BindingProperty property{binding, *id};
    generatedProperties.emplace(binding.resourceId, property);
    return property;
}

// Records only the link from operation to property. The property's expression follows later, when
// BuildExpressions runs over the generated list.
bool PictraLayoutBuilder::AddBinding(const std::string& opName, const V2_0::BindingPtr& binding,
                                     pictra::VxBindingType type) {
    auto property = GetOrCreateProperty(binding);
    if (!property) {
        ALOGE("Error adding binding: failed to get property");
        return false;
    }
    builder->writeBinding({opName, property->propertyId, type});
    return true;
}

// The expression is written at once, unlike those of bound properties. If it embeds a "{id}" made
// by GetOrCreatePropertyExprString, it is parsed before that property has an expression of its
// own. An id whose expression is rejected is not given back.
bool PictraLayoutBuilder::AddCustomExprBinding(const std::string& opName,
                                               const std::string& expression,
                                               pictra::VxBindingType type) {
    auto id = NextPropertyId();
    if (!id) return false;
    std::string error;
    if (!builder->writeExpressionProperty(*id, 9, expression, &error)) {
        ALOGE("Error parsing custom expr binding: expr='%s', error='%s'", expression.c_str(),
              error.c_str());
        return false;
    }
    builder->writeBinding({opName, *id, type});
    return true;
}

std::optional<std::string> PictraLayoutBuilder::GetOrCreatePropertyExprString(
    std::optional<float> constant, const V2_0::BindingPtr& binding) {
    // A constant uses up no property id: 12.5 becomes "12.500000". The largest float needs 39
    // digits before the point, so 64 characters are enough.
    if (constant) {
        char text[64];
        snprintf(text, sizeof(text), "%f", static_cast<double>(*constant));
        return std::string(text);
    }
    auto property = GetOrCreateProperty(binding);
    if (!property) {
        ALOGE("Error building layout: failed to create property");
        return std::nullopt;
    }
    return "{" + std::to_string(property->propertyId) + "}";
}

// Gives a colour only for a 32-bit integer primitive; an empty result means it is not known as a
// constant. For 0x80112233 the mask keeps 0x80002200, 0x33 moves up and 0x11 moves down, giving
// 0x80332211.
std::optional<uint32_t> PictraLayoutBuilder::ConstColor(const V2_0::BindingPtr& color) const {
    using D = V2_0::Primitive::PrimitiveSafeUnion::hidl_discriminator;
    auto primitive = resources.GetPrimitive(color);
    if (!primitive) return std::nullopt;
    const auto& v = primitive->get().value;
    uint32_t argb;
    if (v.getDiscriminator() == D::uint32Val) {
        argb = v.uint32Val();
    } else if (v.getDiscriminator() == D::int32Val) {
        argb = static_cast<uint32_t>(v.int32Val());
    } else {
        return std::nullopt;
    }
    // ARGB to ABGR: bytes 0 and 2 change places.
    return (argb & 0xff00ff00u) | ((argb & 0xffu) << 16) | ((argb >> 16) & 0xffu);
}

// The second value is true when the colour is not constant; the paint then carries 0, and the
// caller has to supply the colour by other means.
std::pair<pictra::VxPaint, bool> PictraLayoutBuilder::ShapeParamToPaint(
    const V2_0::ShapeParam& shape, V2_0::EndCapStyle endCap) const {
    pictra::VxPaint paint;
    paint.strokeWidth = shape.strokeWidth;
    // Cleared first, because the lines below mostly add bits and would otherwise mix with whatever
    // a new paint starts with.
    paint.flags &= ~0x1c1u;
    if (shape.antiAlias) paint.flags |= pictra::kVxAntiAlias;
    if (shape.dither) paint.flags |= pictra::kVxDither;
    if (shape.style == 1) {
        paint.flags |= pictra::kVxStroke;
    } else if (shape.style == 0) {
        paint.flags &= ~0x1a0u;
    }
    if (endCap == V2_0::EndCapStyle::ROUND) {
        // The old cap bits are masked out before the new value goes in, so two cap styles cannot
        // combine.
        paint.flags = (paint.flags & ~pictra::kVxCapMask) | pictra::kVxCapRound;
    } else if (endCap == V2_0::EndCapStyle::BUTT || endCap == V2_0::EndCapStyle::SQUARE) {
        paint.flags &= ~pictra::kVxCapMask;
    }
    auto color = ConstColor(shape.color);
    paint.color = color.value_or(0);
    return {paint, !color.has_value()};
}

std::optional<pictra::VxFont> PictraLayoutBuilder::FontParamToFont(
    const V2_0::FontParam& font) const {
    auto typeface = resources.GetTypeface(font.fontId);
    // The entry may exist without a loaded typeface, so both are checked before the pointer is
    // used.
    if (!typeface || typeface->get().typeface == nullptr) {
        ALOGE("Error constructing font: TTF resource id %u not found", font.fontId);
        return std::nullopt;
    }
    pictra::VxFont out(typeface->get().typeface.get());
    // Toward zero, then the low 16 bits; sizes no integer holds give 0.
    const float size = font.size;
    // The range test is also false for NaN, which keeps the conversion to int64_t defined. A size
    // of 24.9 gives 24, and 70000 wraps to 70000 - 65536 = 4464.
    const int64_t whole = (size > -2147483648.0f && size < 2147483648.0f) ? int64_t(size) : 0;
    out.setSize(static_cast<int16_t>(static_cast<uint16_t>(whole)));
    out.edging = 2;
    return out;
}

// Passes only a visibility that resolves to constant true. Constant false and a value that is not
// constant are refused alike, with the same message.
bool PictraLayoutBuilder::CheckVisibility(const V2_0::BindingPtr& visibility) const {
    auto visible = resources.GetConstBindingBool(visibility);
    if (!visible || !*visible) {
        ALOGE("Error building layout: unimplemented visibility");
        return false;
    }
    return true;
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
