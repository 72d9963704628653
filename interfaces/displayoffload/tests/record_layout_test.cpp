// Sizes and member offsets of the display offload records, written by hand
// from the records' published layout (32-bit ARM, natural alignment).

#include <gtest/gtest.h>
#include <vendor/vantor_quorvel/displayoffload/1.0/types.h>
#include <vendor/vantor_quorvel/displayoffload/1.1/types.h>
#include <vendor/vantor_quorvel/displayoffload/2.0/types.h>
#include <vendor/vantor_quorvel/displayoffload/2.1/types.h>

#include <cstddef>

namespace {

using namespace ::vendor::vantor_quorvel::displayoffload;

// One layout fact held as data instead of a static_assert, so a single run lists all the
// mismatches and the build does not stop at the first.
struct Figure {
    // Points to a string literal made by the macros below, so it needs no owner.
    // WV_AT(V2_0::BindingPtr, type, 4) yields "V2_0::BindingPtr.type".
    const char* what;
    // What the compiler building this test arrived at; it depends on the target's alignment rules.
    size_t actual;
    size_t expected;
};

// A macro because the type's spelling has to become text as well as an operand. The number must
// stay a constant: an int variable inside the braces would be a narrowing conversion to size_t and
// would not compile.
#define WV_SIZE(T, n) \
    Figure { #T, sizeof(T), n }
// Needed beside the sizes because a size alone does not notice two members of equal width changing
// places, or a member sliding into padding.
#define WV_AT(T, f, n) \
    Figure { #T "." #f, offsetof(T, f), n }

// The figures include padding. A BindingPtr has a 4-byte id and a 2-byte type at 4, which makes 6,
// rounded up to 8. In StaticText the 12 reserved bytes at 20 end at 32, then the text and the two
// vectors take 16 bytes apiece (32, 48, 64), the 12-byte font sits at 80 and ends at 92, and
// 8-byte alignment rounds the record to 96. A nested record moves what follows it: the 40-byte
// V1_1::ShapeParam at 104 in ArcPathResource puts trailingFields at 144. Changing one record
// therefore means checking the records that embed it.
const Figure kFigures[] = {
    WV_SIZE(V2_0::BindingPtr, 8),
    WV_AT(V2_0::BindingPtr, type, 4),
    WV_SIZE(V2_0::Primitive, 24),
    WV_AT(V2_0::Primitive, value, 8),
    WV_SIZE(V2_0::Primitive::PrimitiveSafeUnion, 16),
    WV_SIZE(V2_0::UnaryOperation, 16),
    WV_AT(V2_0::UnaryOperation, operand, 8),
    WV_SIZE(V2_0::BinaryOperation, 24),
    WV_AT(V2_0::BinaryOperation, rhs, 16),
    WV_SIZE(V2_0::TernaryOperation, 32),
    WV_AT(V2_0::TernaryOperation, falseValue, 24),
    WV_SIZE(V2_0::ShapeParam, 16),
    WV_AT(V2_0::ShapeParam, style, 12),
    WV_AT(V2_0::ShapeParam, dither, 14),
    WV_SIZE(V2_0::FontParam, 12),
    WV_SIZE(V2_0::HighBrightnessModeConfig, 20),
    WV_AT(V2_0::HighBrightnessModeConfig, dutycycle, 16),
    WV_SIZE(V2_0::TranslationGroup, 48),
    WV_AT(V2_0::TranslationGroup, children, 16),
    WV_AT(V2_0::TranslationGroup, offsetY, 40),
    WV_SIZE(V2_0::RotationGroup, 56),
    WV_AT(V2_0::RotationGroup, children, 16),
    WV_AT(V2_0::RotationGroup, rotation, 48),
    WV_SIZE(V2_0::Bitmap, 56),
    WV_AT(V2_0::Bitmap, memory, 16),
    WV_SIZE(V2_0::BitmapDrawable, 80),
    WV_AT(V2_0::BitmapDrawable, dither, 20),
    WV_AT(V2_0::BitmapDrawable, bitmap, 24),
    WV_SIZE(V2_0::SpriteStringDrawable, 48),
    WV_AT(V2_0::SpriteStringDrawable, glyphs, 24),
    WV_AT(V2_0::SpriteStringDrawable, glyphSpritesId, 40),
    WV_SIZE(V2_0::StaticText, 96),
    WV_AT(V2_0::StaticText, reserved, 20),
    WV_AT(V2_0::StaticText, text, 32),
    WV_AT(V2_0::StaticText, glyphIds, 48),
    WV_AT(V2_0::StaticText, positions, 64),
    WV_AT(V2_0::StaticText, font, 80),
    WV_SIZE(V2_0::DynamicText, 48),
    WV_AT(V2_0::DynamicText, style, 28),
    WV_AT(V2_0::DynamicText, strokeWidth, 32),
    WV_AT(V2_0::DynamicText, font, 36),
    WV_SIZE(V2_0::ArcPath, 64),
    WV_AT(V2_0::ArcPath, shape, 44),
    WV_AT(V2_0::ArcPath, endCap, 60),
    WV_SIZE(V2_0::LinePath, 48),
    WV_AT(V2_0::LinePath, endCap, 44),
    WV_SIZE(V2_0::RectShape, 44),
    WV_AT(V2_0::RectShape, shape, 28),
    WV_SIZE(V2_0::RoundRectShape, 52),
    WV_AT(V2_0::RoundRectShape, shape, 36),
    WV_SIZE(V2_0::OffloadMetric, 24),
    WV_AT(V2_0::OffloadMetric, name, 8),
    WV_SIZE(V2_0::TtfFontResource, 24),
    WV_AT(V2_0::TtfFontResource, ttfData, 8),
    WV_SIZE(V2_0::GlyphSpritesResource, 88),
    WV_AT(V2_0::GlyphSpritesResource, glyphCount, 8),
    WV_AT(V2_0::GlyphSpritesResource, glyphTable, 16),
    WV_AT(V2_0::GlyphSpritesResource, bitmap, 32),
    WV_SIZE(V2_0::NumberFormatResource, 12),
    WV_AT(V2_0::NumberFormatResource, option, 7),
    WV_SIZE(V2_0::CustomResource, 24),
    WV_AT(V2_0::CustomResource, pairs, 8),
    WV_SIZE(V1_0::KeyValuePair, 32),
    WV_AT(V1_0::KeyValuePair, value, 16),
    WV_SIZE(V1_1::LocaleConfig, 88),
    WV_AT(V1_1::LocaleConfig, groupingSeparator, 48),
    WV_AT(V1_1::LocaleConfig, groupingSize, 64),
    WV_AT(V1_1::LocaleConfig, minGroupingDigits, 66),
    WV_AT(V1_1::LocaleConfig, digits, 72),
    WV_SIZE(V2_0::Carousel, 32),
    WV_AT(V2_0::Carousel, entries, 8),
    WV_AT(V2_0::Carousel, trailingFields, 24),
    WV_SIZE(V2_0::CarouselElement, 16),
    WV_SIZE(V2_0::PrimaryDirection, 2),
    WV_SIZE(V1_0::BindableFloat, 24),
    WV_SIZE(V1_0::BindableString, 24),
    WV_SIZE(V1_0::OffloadConstantType, 24),
    WV_SIZE(V1_0::SpriteSheetInfo, 80),
    WV_SIZE(V1_0::KerningInfo, 48),
    WV_SIZE(V1_0::ProportionalFont, 72),
    WV_AT(V1_0::ProportionalFont, kerning, 24),
    WV_SIZE(V1_0::FixedSizeSprite, 4),
    WV_SIZE(V1_0::TranslationGroup, 32),
    WV_SIZE(V1_0::RotationGroup, 56),
    WV_AT(V1_0::RotationGroup, rotation, 32),
    WV_SIZE(V1_0::PngResource, 56),
    WV_AT(V1_0::PngResource, color, 32),
    WV_SIZE(V1_0::StringResource, 104),
    WV_AT(V1_0::StringResource, textColor, 40),
    WV_AT(V1_0::StringResource, glyphs, 72),
    WV_AT(V1_0::StringResource, positions, 88),
    WV_SIZE(V1_0::TtfFontResource, 24),
    WV_SIZE(V1_0::SpriteSheetPngResource, 152),
    WV_AT(V1_0::SpriteSheetPngResource, spriteSheetInfo, 32),
    WV_AT(V1_0::SpriteSheetPngResource, characters, 112),
    WV_AT(V1_0::SpriteSheetPngResource, trailingFields, 128),
    WV_SIZE(V1_0::CustomResource, 24),
    WV_SIZE(V1_0::OffloadExpression, 32),
    WV_SIZE(V1_0::OffloadConstant, 40),
    WV_SIZE(V1_0::OffloadMetric, 48),
    WV_SIZE(V1_0::OffloadString, 48),
    WV_SIZE(V1_0::LinearMetricMapping, 24),
    WV_SIZE(V1_0::ModuloMapping, 24),
    WV_SIZE(V1_0::RangeMapping, 48),
    WV_SIZE(V1_1::ShapeParam, 40),
    WV_SIZE(V1_1::TextParam, 40),
    WV_SIZE(V1_1::RectShapeResource, 96),
    WV_AT(V1_1::RectShapeResource, shape, 56),
    WV_SIZE(V1_1::RoundRectShapeResource, 120),
    WV_AT(V1_1::RoundRectShapeResource, shape, 80),
    WV_SIZE(V1_1::ArcPathResource, 152),
    WV_AT(V1_1::ArcPathResource, shape, 104),
    WV_AT(V1_1::ArcPathResource, trailingFields, 144),
    WV_SIZE(V1_1::StrftimeMapping, 40),
    WV_SIZE(V1_1::StaticTextResource, 96),
    WV_AT(V1_1::StaticTextResource, textParam, 56),
    WV_SIZE(V1_1::DynamicTextResource, 64),
    WV_AT(V1_1::DynamicTextResource, textParam, 24),
    WV_SIZE(V1_1::NumberFormatMapping, 24),
    WV_SIZE(V1_1::FloorMapping, 16),
    WV_SIZE(V2_1::OffloadCapability, 24),
    WV_AT(V2_1::OffloadCapability, name, 8),
};

// The expectation is non-fatal, so the loop runs through the whole table and prints the name of
// each figure that differs.
TEST(RecordLayoutTest, SizesAndOffsetsAreThePublishedOnes) {
    for (const Figure& f : kFigures) EXPECT_EQ(f.actual, f.expected) << f.what;
    // The memory of a bitmap inside its drawable and its sprite sheet.
    EXPECT_EQ(offsetof(V2_0::BitmapDrawable, bitmap) + offsetof(V2_0::Bitmap, memory), 40u);
    // Embedded buffers and handles are addressed by their offset in the enclosing buffer, so the
    // sum counts, not just its parts: 32 for the bitmap plus 16 for its memory is 48 here, against
    // 24 plus 16 in the drawable.
    EXPECT_EQ(offsetof(V2_0::GlyphSpritesResource, bitmap) + offsetof(V2_0::Bitmap, memory), 48u);
}

// Enumerations travel as plain integers inside records and arguments, so both width and numbers
// belong to the wire format. The casts are needed because scoped enumerations do not compare with
// integer literals.
TEST(RecordLayoutTest, EnumerationsKeepTheirWidthAndValues) {
    EXPECT_EQ(sizeof(V2_0::Status), 4u);
    // Two bytes wide, which leaves the last two bytes of the 8-byte BindingPtr as padding. A wider
    // type would fill them without changing the record's size, so the table above would not notice
    // it.
    EXPECT_EQ(sizeof(V2_0::BindingType), 2u);
    EXPECT_EQ(sizeof(V2_0::UnaryOperationType), 1u);
    EXPECT_EQ(static_cast<uint32_t>(V2_0::Status::INVALID_ARGUMENT), 1u);
    EXPECT_EQ(static_cast<uint32_t>(V2_0::Status::NO_MEMORY), 3u);
    EXPECT_EQ(static_cast<uint32_t>(V2_0::Status::FAILED), 4u);
    // The sample records use the raw number 4 for bindings of this type.
    EXPECT_EQ(static_cast<uint16_t>(V2_0::BindingType::FLOAT), 4u);
    EXPECT_EQ(static_cast<uint8_t>(V2_0::UnaryOperationType::TO_INT_S32), 7u);
    EXPECT_EQ(static_cast<uint8_t>(V2_0::BinaryOperationType::RESERVED), 15u);
    EXPECT_EQ(static_cast<uint8_t>(V2_0::EndCapStyle::SQUARE), 2u);
}

}  // namespace
