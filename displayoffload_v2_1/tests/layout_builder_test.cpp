// The layout builder over the resource store: ops, bindings and expression
// texts as the stream decoder shows them, limits and failures.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>

#include "layout/LayoutBuilder.h"
#include "layout/PictraLayoutBuilder.h"
#include "platform/log/capture.h"
#include "tests/LayoutFixtures.h"

namespace vendor::vantor_quorvel::displayoffload::implementation::testing {
namespace {

using platform::log::LogCapture;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs the layout builder on small hand-made resource trees and compares what it recorded with
// exact dump lines, result codes and log texts. A tree is filled through Tree, which starts with
// shared constants and hands resources to its builder; Build(id) then walks from the root with
// that id, and Dump and Only pick out the lines a test compares. Resources refer to each other by
// id and may be added in any order before Build. A builder keeps its resources between builds, so
// some tests replace one resource under its old id and build again.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Oblique.ttf";

// Reads the whole file through stream iterators. If it cannot be opened the result is an empty
// vector, with no error here, so a missing font shows up later in the tests that build text.
std::vector<uint8_t> FontBytes() {
    std::ifstream in(kFontPath, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// Constants every tree uses: visible, red, and a few numbers.
struct Tree {
    LayoutBuilder builder;
    // Shapes and groups take these ids in place of numbers: Rect(10, 1105, 1102) is 50 wide and 10
    // high, and a group at (1101, 1100) is moved by (5, 0). Changing a value here changes the
    // expected dumps of many tests.
    Tree() {
        Add(Bool(kVisible, true));
        Add(Uint(kRed, 0xffff0000));  // ARGB red
        Add(Float(1100, 0));
        Add(Float(1101, 5));
        Add(Float(1102, 10));
        Add(Float(1103, 20));
        Add(Float(1104, 90));
        Add(Float(1105, 50));
    }
    // Picks the builder call from the argument's type at compile time. Custom resources have a
    // call of their own and are tested for first; whatever can become a BindingResource
    // (constants, metrics, operations) goes in as one, and the rest must convert to a
    // LayoutResource.
    template <typename R>
    void Add(const R& r) {
        if constexpr (std::is_same_v<R, V2_0::CustomResource>) {
            builder.AddCustomResource(r);
        } else if constexpr (std::is_constructible_v<Resources::BindingResource, R>) {
            builder.AddResource(Resources::BindingResource(r));
        } else {
            builder.AddResource(Resources::LayoutResource(r));
        }
    }
    // Reports nothing about the bytes. Data that is no font is noticed during Build, when a text
    // names the id, as the "random bytes as font" case shows.
    void AddFont(uint32_t id, const std::vector<uint8_t>& bytes) {
        V2_0::TtfFontResource f{};
        f.id = id;
        f.ttfData = bytes;
        builder.AddTypeface(f);
    }
    // Positions hold an x and a y for each glyph, so two glyphs need four floats. The lengths are
    // not checked here, which lets a test pass a wrong count on purpose.
    V2_0::StaticText Text(uint32_t id, uint32_t fontId, std::vector<uint32_t> glyphs,
                          std::vector<float> positions) {
        V2_0::StaticText t{};
        t.id = id;
        t.visibility = Ptr(kVisible, 1);
        t.color = Ptr(kRed, 3);
        t.glyphIds = glyphs;
        t.positions = positions;
        // The fraction is there on purpose: the recorded font has size=24, so 24.7 is cut down and
        // not rounded to 25.
        t.font = {fontId, 24.7f, 0};
        return t;
    }
};

// Covers constant and bound shapes in one tree. The root moves by (5, 0); its children are then
// recorded in the order 13, 11, 12, with the rotation inside its own save and restore so that it
// does not reach later ops.
TEST(LayoutBuilder, RecordsShapesGroupsAndTheirBindings) {
    Tree t;
    t.Add(Metric(2000, "time.sec.deg"));
    t.Add(Rect(10, 1105, 1102));       // constant: unnamed
    t.Add(Arc(11, 1105, 1100, 2000));  // bound sweep: named, type 11 only
    V2_0::RotationGroup rotation{};
    rotation.id = 12;
    rotation.visibility = Ptr(kVisible, 1);
    rotation.children = std::vector<uint32_t>{10};
    rotation.pivotX = Ptr(1102);
    rotation.pivotY = Ptr(1103);
    // Turning by 90 degrees about (10, 20) gives cos 0 and sin 1. The x shift is 10*(1-0) + 20*1 =
    // 30 and the y shift is 20*(1-0) - 10*1 = 10, which are the last columns of the expected
    // matrix.
    rotation.rotation = Ptr(1104);
    t.Add(rotation);
    // Rect 10 is a child of this group and of the rotation, so it is recorded twice. A shared
    // child is no cycle.
    t.Add(Group(13, {10}, 1100, 1100));  // (0, 0): no op
    t.Add(Group(1, {13, 11, 12}, 1101, 1100));
    ASSERT_EQ(t.builder.Build(1), 0u);
    const auto lines = Only(Dump(t.builder), "");
    EXPECT_THAT(Only(lines, "op"),
                ElementsAre("op save", "op concat [1 0 5; 0 1 0; 0 0 1]",
                            "op rect (0,0,50,10) color=#ff0000ff stroke=2 flags=0x21",
                            "op arc name=\"op0\" (0,0,50,50) start=0 sweep=0 center=0 "
                            "color=#ff0000ff stroke=2 flags=0x23",
                            "op save", "op concat [0 -1 30; 1 0 10; 0 0 1]",
                            "op rect (0,0,50,10) color=#ff0000ff stroke=2 flags=0x21", "op restore",
                            "op restore"));
    // The recorded sweep is 0 because the real value arrives through this binding. Names go to ops
    // that are bound, so the arc is op0 although a rect was recorded before it.
    EXPECT_THAT(Only(lines, "binding"), ElementsAre("binding \"op0\".sweep = {96}"));
    EXPECT_THAT(Only(lines, "expression"), ElementsAre("expression {96} type=8 \"({2}*6 - 90)\""));
    EXPECT_THAT(Only(lines, "locale"),
                ElementsAre(HasSubstr("decimal=\".\" grouping=\",\" plus=\"+\" minus=\"-\" "
                                      "sizes=3/3 min=1 digits=U+0030,U+0031")));
}

// With a bound angle the matrix cannot be worked out during the build, so its six entries become
// expressions over the angle's property. The constant pivot (10, 20) is written into the two shift
// entries as plain numbers.
TEST(LayoutBuilder, BoundRotationWritesItsMatrixAsExpressions) {
    Tree t;
    t.Add(Metric(2000, "time.hour12.deg"));
    V2_0::RotationGroup rotation{};
    rotation.id = 1;
    rotation.visibility = Ptr(kVisible, 1);
    rotation.pivotX = Ptr(1102);
    rotation.pivotY = Ptr(1103);
    rotation.rotation = Ptr(2000);
    t.Add(rotation);
    ASSERT_EQ(t.builder.Build(1), 0u);
    const std::string co = "cos({96}*PI/180.0)", si = "sin({96}*PI/180.0)";
    // The angle takes the first property, {96}, yet its own expression is written after the six
    // that use it. For {0} = 3 and {1} = 30 it gives (3 + 0.5)*30 - 90 = 15 degrees.
    EXPECT_THAT(
        Only(Dump(t.builder), "expression"),
        ElementsAre(
            "expression {97} type=9 \"" + co + "\"", "expression {98} type=9 \"-" + si + "\"",
            "expression {99} type=9 \"20.000000*" + si + "+10.000000*(1-" + co + ")\"",
            "expression {100} type=9 \"" + co + "\"", "expression {101} type=9 \"" + si + "\"",
            "expression {102} type=9 \"10.000000*-" + si + "+20.000000*(1-" + co + ")\"",
            "expression {96} type=8 \"(({0} + {1}/60.0)*30.0 - 90.0)\""));
    EXPECT_THAT(Only(Dump(t.builder), "binding"),
                ElementsAre("binding \"op0\".scaleX = {97}", "binding \"op0\".skewX = {98}",
                            "binding \"op0\".transX = {99}", "binding \"op0\".scaleY = {100}",
                            "binding \"op0\".skewY = {101}", "binding \"op0\".transY = {102}"));
}

// Three bound sides refer to metric 2000, but one property and one expression serve them all.
// Without the sharing, layouts would use up the limited properties much sooner.
TEST(LayoutBuilder, OpsBoundToOneBindingShareItsProperty) {
    Tree t;
    t.Add(Metric(2000, "vhm.day.steps"));
    t.Add(Rect(10, 2000, 1102));
    // Both sides are bound here, so op1 gets two bindings. The first rect has a constant height
    // and gets one.
    t.Add(Rect(11, 2000, 2000));
    t.Add(Group(1, {10, 11}, 1100, 1100));
    ASSERT_EQ(t.builder.Build(1), 0u);
    EXPECT_THAT(Only(Dump(t.builder), "binding"),
                ElementsAre("binding \"op0\".width = {96}", "binding \"op1\".width = {96}",
                            "binding \"op1\".height = {96}"));
    EXPECT_THAT(Only(Dump(t.builder), "expression"), ElementsAre("expression {96} type=8 \"{5}\""));
}

// Checks both sides of the property limit: 385 distinct bindings fail and 384 build.
TEST(LayoutBuilder, ThePropertyAfterTheLastFails) {
    Tree t;
    std::vector<uint32_t> children;
    for (uint32_t i = 0; i < 385; ++i) {
        // A separate metric for each rect defeats the sharing of properties, so each rect costs
        // exactly one. The id ranges 10 to 394 and 3000 to 3384 stay clear of the constants at
        // 1100 and of the root.
        t.Add(Metric(3000 + i, "vhm.day.steps"));
        t.Add(Rect(10 + i, 3000 + i, 1102));
        children.push_back(10 + i);
    }
    t.Add(Group(1, children, 1100, 1100));
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(t.builder.Build(1), 4u);
    const auto texts = log.Texts();
    EXPECT_THAT(texts,
                Contains("Cannot generate Pictra property; max number of properties exceeded."));
    EXPECT_THAT(texts, Contains("Error building layout: exhausted max property count"));
    // The rect that fails is the 385th, with i = 384, hence id 10 + 384 = 394.
    EXPECT_THAT(texts, Contains("Error building resource 394: failed to create binding"));
    // 384 still fit.
    children.pop_back();
    // The new group takes the place of the old one with id 1. The build can succeed only if the
    // properties used by the failed build are given back, so this also checks that Build starts
    // its count afresh.
    t.Add(Group(1, children, 1100, 1100));
    EXPECT_EQ(t.builder.Build(1), 0u);
}

// Each row fills a tree, builds root 1 and names the result and one log text that must appear. A
// missing root or a cycle among layout resources gives 1; the other failures in the table give 4,
// including a cycle among expressions.
TEST(LayoutBuilder, FailuresAndTheirResults) {
    struct Case {
        const char* name;
        std::function<void(Tree&)> tree;
        uint32_t result;
        const char* log;
    };
    const Case cases[] = {
        {"no root", [](Tree&) {}, 1u, "Failed to build layout: no root resource for id 1"},
        {"false visibility",
         [](Tree& t) {
             t.Add(Bool(1200, false));
             // The rect itself is the root: a tree need not start with a group.
             auto r = Rect(1, 1105, 1105);
             r.visibility = Ptr(1200, 1);
             t.Add(r);
         },
         4u, "Error building layout: unimplemented visibility"},
        {"cycle",
         [](Tree& t) {
             t.Add(Group(1, {2}, 1101, 1100));
             t.Add(Group(2, {1}, 1101, 1100));
         },
         1u, "Cycle detected in layout, aborting"},
        {"self child", [](Tree& t) { t.Add(Group(1, {1}, 1101, 1100)); }, 1u,
         "Cycle detected in layout, aborting"},
        {"bound arc width",
         [](Tree& t) {
             t.Add(Metric(2000, "vhm.day.steps"));
             // The width is the bound value here, while start and sweep are constant. A bound
             // sweep works in the first test and a bound width works for a rect, so it is this
             // pairing that is refused.
             t.Add(Arc(1, 2000, 1100, 1104));
         },
         4u, "Error building resource 1: unimplemented binding"},
        {"positions",
         [](Tree& t) {
             t.AddFont(50, FontBytes());
             // Three glyphs need six floats and five are given. The font is a real one, so the
             // text's own check is what fails.
             t.Add(t.Text(1, 50, {1, 2, 3}, {0, 0, 1, 1, 2}));
         },
         4u, "Error building layout: text resource 1 has invalid position data"},
        {"glyph id",
         [](Tree& t) {
             t.AddFont(50, FontBytes());
             // 0x10000 is 65536, one more than a 16-bit glyph id can hold.
             t.Add(t.Text(1, 50, {0x10000}, {0, 0}));
         },
         4u, "Error building layout: text resource 1 has invalid glyph id 65536"},
        {"random bytes as font",
         [](Tree& t) {
             t.AddFont(50, std::vector<uint8_t>(2048, 0x5a));
             t.Add(t.Text(1, 50, {36}, {0, 0}));
         },
         4u, "Error constructing font: TTF resource id 50 not found"},
        {"locale",
         [](Tree& t) {
             V1_1::LocaleConfig locale{};
             locale.decimalSeparator = "abcde";
             // Ten digits keep the digit count from being the reason for the failure; the next
             // case uses nine to provoke exactly that.
             locale.digits.resize(10);
             t.builder.SetLocaleConfig(locale);
             t.Add(Rect(1, 1105, 1105));
         },
         4u, "string field decimalSeparator exceeds max dst size"},
        {"locale digits",
         [](Tree& t) {
             V1_1::LocaleConfig locale{};
             locale.digits.resize(9);
             t.builder.SetLocaleConfig(locale);
             t.Add(Rect(1, 1105, 1105));
         },
         4u, "Failed to create locale; unexpected number of digits"},
        {"expression cycle",
         [](Tree& t) {
             // 2000 is 2001 + 5 and 2001 is 2000 + 5, so neither can be written out. The loop is
             // found when the rect's width is resolved.
             V2_0::BinaryOperation a{2000, V2_0::BinaryOperationType::ADD, Ptr(2001), Ptr(1101)};
             V2_0::BinaryOperation b{2001, V2_0::BinaryOperationType::ADD, Ptr(2000), Ptr(1101)};
             t.Add(a);
             t.Add(b);
             t.Add(Rect(1, 2000, 1105));
         },
         4u, "Cycle detected in DisplayOffload expression"},
    };
    for (const Case& c : cases) {
        Tree t;
        c.tree(t);
        // Capturing starts after the tree is filled, so the expected text has to come from Build
        // and not from adding the resources.
        LogCapture log(LogCapture::Echo::kSilent);
        EXPECT_EQ(t.builder.Build(1), c.result) << c.name;
        EXPECT_THAT(log.Texts(), Contains(c.log)) << c.name;
    }
}

// A child id without a resource is logged and passed over, and the build still succeeds. Id 99 is
// named three times across two groups, which must not be taken for a cycle.
TEST(LayoutBuilder, AMissingChildIsSkippedAndNoCycleWhenNamedAgain) {
    Tree t;
    t.Add(Group(2, {99}, 1101, 1100));
    t.Add(Group(1, {99, 2, 99}, 1101, 1100));
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(t.builder.Build(1), 0u);
    EXPECT_THAT(log.Texts(), Contains("Error building parent 1: child resource 99 not found."));
    EXPECT_THAT(log.Texts(), Contains("Error building parent 2: child resource 99 not found."));
    EXPECT_THAT(log.Texts(), Not(Contains("Cycle detected in layout, aborting")));
}

// Text widths are not known during the build, so centring is written as expressions that measure
// the text ops by name.
TEST(LayoutBuilder, XCenterGroupMeasuresItsChildren) {
    Tree t;
    t.AddFont(50, FontBytes());
    // As a child of group 1, this resource changes how that group lays out its other children; it
    // records no op of its own in the lists below.
    t.Add(Custom(5, {{"corvix.x-center-group", ""}}));
    t.Add(Float(1120, 120));
    t.Add(t.Text(10, 50, {36, 37}, {0, 0, 14, 0}));
    t.Add(t.Text(11, 50, {38}, {0, 0}));
    t.Add(Group(1, {5, 10, 11}, 1120, 1103));
    ASSERT_EQ(t.builder.Build(1), 0u);
    const auto lines = Dump(t.builder);
    // With widths of 30 and 20, the group starts at 120 - 50/2 = 95, and the second text is moved
    // by the first one's 30 to begin at 125. Only x is centred; y stays the constant 20.
    EXPECT_THAT(
        Only(lines, "expression"),
        ElementsAre("expression {96} type=9 \"measureWidth(\\\"op1\\\")\"",
                    "expression {97} type=9 "
                    "\"120.000000-(measureWidth(\\\"op1\\\")+measureWidth(\\\"op3\\\"))/2\""));
    // The first text needs no shift, so op2 has a name but no binding. The group's own shift comes
    // last, since it needs the names of both texts.
    EXPECT_THAT(Only(lines, "binding"),
                ElementsAre("binding \"op4\".transX = {96}", "binding \"op0\".transX = {97}"));
    EXPECT_THAT(Only(lines, "op concat"),
                ElementsAre("op concat name=\"op0\" [1 0 0; 0 1 20; 0 0 1]",
                            "op concat name=\"op2\" [1 0 0; 0 1 0; 0 0 1]",
                            "op concat name=\"op4\" [1 0 0; 0 1 0; 0 0 1]"));
    EXPECT_THAT(Only(lines, "op text-blob"),
                ElementsAre(HasSubstr("name=\"op1\" font=#0 size=24 edging=2"),
                            HasSubstr("name=\"op3\" font=#0 size=24 edging=2")));
    EXPECT_THAT(Only(lines, "typeface"),
                ElementsAre("typeface #0 resource=50 ttf=" + std::to_string(FontBytes().size()) +
                            " bytes"));
}

// One number text is placed twice, once plainly and once on an arc, to show that the enclosing
// group decides how it is drawn.
TEST(LayoutBuilder, DynamicTextFormatsItsNumberAndArcTextLaysItOut) {
    Tree t;
    t.AddFont(50, FontBytes());
    V2_0::NumberFormatResource format{};
    format.id = 60;
    format.zeroPadDigits = 2;
    format.precision = 1;
    t.builder.AddNumberFormat(format);
    t.Add(Metric(2000, "vhm.hr.bpm"));
    // Adding a number format to a metric does no arithmetic: the left operand is the format and
    // the right one the number it is applied to.
    t.Add(V2_0::BinaryOperation{2001, V2_0::BinaryOperationType::ADD, Ptr(60), Ptr(2000, 3)});
    V2_0::DynamicText text{};
    text.id = 20;
    text.visibility = Ptr(kVisible, 1);
    text.value = Ptr(2001);
    text.color = Ptr(kRed, 3);
    text.font = {50, 16, 0};
    t.Add(text);
    // Packs a float as four bytes, highest first: 100.0f is 0x42c80000 and becomes 42 c8 00 00.
    // Building the string from single chars keeps the zero bytes, which a C string would end at.
    auto word = [](float f) {
        uint32_t w;
        memcpy(&w, &f, 4);
        return std::string{char(w >> 24), char(w >> 16), char(w >> 8), char(w)};
    };
    t.Add(Custom(5, {{"experimental-arc-text", ""},
                     {"radius", word(100)},
                     {"anchorDeg", word(-90)},
                     {"alignment", "center"},
                     {"direction", "ccw"}}));
    t.Add(Group(2, {5, 20}, 1105, 1105));
    // The root lists the text itself and then the arc group holding it, so it is built twice.
    t.Add(Group(1, {20, 2}, 1100, 1100));
    ASSERT_EQ(t.builder.Build(1), 0u);
    const auto lines = Dump(t.builder);
    // Both uses read the same metric property {96}, but each gets a formatted property of its own.
    EXPECT_THAT(Only(lines, "formatted"),
                ElementsAre("formatted {97} from {96} pad=2 precision=1 width=0 option=0",
                            "formatted {98} from {96} pad=2 precision=1 width=0 option=0"));
    EXPECT_THAT(Only(lines, "expression"), ElementsAre("expression {96} type=3 \"{3}\""));
    EXPECT_THAT(Only(lines, "op dyn-text"),
                ElementsAre("op dyn-text name=\"op0\" font=#0 size=16 edging=2 at (0,0) "
                            "color=#ff0000ff stroke=0 flags=0x201 capacity=32"));
    // The centre (50,50) is the translation of group 2, which goes into the op itself.
    EXPECT_THAT(Only(lines, "op circular-text"),
                ElementsAre("op circular-text center=(50,50) radius=100 anchor=-90 ccw=1 align=1 "
                            "reserved=0 {font=#0 size=16 edging=2 color=#ff0000ff stroke=0 "
                            "flags=0x201 capacity=32 name=\"op1\"}"));

    // A radius of three bytes is no radius.
    t.Add(Custom(5, {{"experimental-arc-text", ""},
                     {"radius", "abc"},
                     {"anchorDeg", word(0)},
                     {"alignment", "left"},
                     {"direction", "cw"}}));
    LogCapture log(LogCapture::Echo::kSilent);
    // Re-adding id 5 replaced the good settings. The log names id 2, the group that holds the arc
    // settings, and not id 5.
    EXPECT_EQ(t.builder.Build(1), 4u);
    EXPECT_THAT(log.Texts(), Contains("Error building arc text 2: not all values were specified."));
}

// Builds the same bitmap with no shift and with a shift of one pixel, and reads back the stored
// pixels. The op refers to the bitmap alone and carries no matrix, so the shift has to be in the
// pixels.
TEST(LayoutBuilder, BackgroundBitmapIsSwizzledAndTransformedInSoftware) {
    // 2x1 RGBA: red, green.
    const std::vector<uint8_t> pixels = {0xff, 0, 0, 0xff, 0, 0xff, 0, 0xff};
    for (float dx : {0.0f, 1.0f}) {
        Tree t;
        t.Add(Float(1130, dx));
        V2_0::BitmapDrawable drawable{};
        drawable.id = 30;
        drawable.visibility = Ptr(kVisible, 1);
        drawable.color = Ptr(kRed, 3);
        drawable.bitmap = SharedBitmap(2, 1, 1, pixels);
        // The drawable is added together with its mapping, so a failed mapping must stop the test
        // before that.
        auto memory = Resources::mapBitmap(30, drawable.bitmap);
        ASSERT_NE(memory, nullptr);
        t.Add(Resources::SharedMemoryResource<V2_0::BitmapDrawable>{drawable, memory});
        t.Add(Custom(5, {{"background-bitmap", ""}}));
        t.Add(Group(2, {5, 30}, 1100, 1100));
        t.Add(Group(1, {2}, 1130, 1100));
        ASSERT_EQ(t.builder.Build(1), 0u);
        // Bitmaps are stored under the drawable's resource id. The pointer leads into the
        // builder's storage, so it is read while the tree is alive.
        const pictra::VxBitmap* stored = t.builder.GetBitmapStorage().find(30);
        ASSERT_NE(stored, nullptr);
        const auto* out = static_cast<const uint8_t*>(stored->address);
        // BGRA; under the translation the red pixel moves one to the right.
        const std::vector<uint8_t> want =
            dx == 0 ? std::vector<uint8_t>{0, 0, 0xff, 0xff, 0, 0xff, 0, 0xff}
                    : std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0xff, 0xff};
        EXPECT_EQ(std::vector<uint8_t>(out, out + 8), want) << dx;
        EXPECT_THAT(Only(Dump(t.builder), "op background-bitmap"),
                    ElementsAre("op background-bitmap bitmap#0"));
    }
}

// Uses a shift of 5, since it is the transform that is refused for this one-byte-per-pixel format.
// The result is 2, distinct from the 1 and 4 of the other failures.
TEST(LayoutBuilder, TransformedAlphaBackgroundPassesResultTwo) {
    Tree t;
    V2_0::BitmapDrawable drawable{};
    drawable.id = 30;
    drawable.visibility = Ptr(kVisible, 1);
    drawable.color = Ptr(kRed, 3);
    drawable.bitmap = SharedBitmap(4, 1, 56, {1, 2, 3, 4});
    t.Add(Resources::SharedMemoryResource<V2_0::BitmapDrawable>{
        drawable, Resources::mapBitmap(30, drawable.bitmap)});
    t.Add(Custom(5, {{"background-bitmap", ""}}));
    t.Add(Group(2, {5, 30}, 1100, 1100));
    t.Add(Group(1, {2}, 1101, 1100));
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(t.builder.Build(1), 2u);
    EXPECT_THAT(log.Texts(), Contains("Transformed A8 background bitmap is not supported"));
}

TEST(LayoutBuilder, AnnotationsAreWrittenAsKeyValuePairs) {
    Tree t;
    // The first pair marks the resource as annotations and is not written out itself, whatever its
    // value; the pairs after it are, in order.
    t.Add(Custom(5, {{"layout-annotations", "x"}, {"face", "demo"}, {"author", "wv"}}));
    t.Add(Group(1, {5, 99}, 1100, 1100));
    LogCapture log(LogCapture::Echo::kSilent);
    ASSERT_EQ(t.builder.Build(1), 0u);
    EXPECT_THAT(Only(Dump(t.builder), "annotation"),
                ElementsAre("annotation \"face\" = \"demo\"", "annotation \"author\" = \"wv\""));
    EXPECT_THAT(log.Texts(), Contains("Wrote layout KV annotation 'face': 'demo'"));
}

// The limit counts characters without a terminator, and none is written.
TEST(CopyString, FitsOrLogsTheField) {
    char buffer[4] = {'x', 'x', 'x', 'x'};
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_TRUE(CopyString("abc", buffer, 3, "f"));
    // Three characters fill the limit of 3 exactly; the fourth byte keeps its old x, which shows
    // that nothing was written past the limit.
    EXPECT_EQ(std::string(buffer, 4), "abcx");
    EXPECT_TRUE(CopyString("", buffer, 0, "f"));
    EXPECT_FALSE(CopyString("abc", buffer, 2, "groupingSeparator"));
    // Without a field name the message leaves the name out. The list below is exact, so the two
    // successful copies must log nothing.
    EXPECT_FALSE(CopyString("abc", buffer, 2, nullptr));
    EXPECT_THAT(log.Texts(), ElementsAre("string field groupingSeparator exceeds max dst size",
                                         "string field exceeds max dst size"));
}

}  // namespace
}  // namespace vendor::vantor_quorvel::displayoffload::implementation::testing
