/*
 * Checks hidl::ParseFile on its own, without name resolution. The parameterized test feeds it
 * malformed sources and expects a null result with one exact diagnostic; the other tests parse
 * valid text and inspect the resulting tree of declarations, fields, types and methods.
 */
#include "hidl/parser.h"

#include <gtest/gtest.h>

namespace idlc {
namespace {

struct BadSource {
    // Becomes the last part of the test's name, so it has to be unique among the cases and hold
    // only letters, digits and underscores.
    const char* what;
    const char* source;
    const char* error;  // the one expected diagnostic
};

class ParserErrorTest : public testing::TestWithParam<BadSource> {};

TEST_P(ParserErrorTest, ReportsFileLineAndReason) {
    Diagnostics diags;
    EXPECT_EQ(hidl::ParseFile("a.hal", GetParam().source, diags), nullptr);
    // Exactly one error is allowed: a parser that carried on and reported follow-up errors would
    // fail here.
    ASSERT_EQ(diags.Errors().size(), 1u) << diags.Text();
    EXPECT_EQ(diags.Errors()[0], GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParserErrorTest,
    testing::Values(
        BadSource{"no_package", "struct S {};", "a.hal:1: expected 'package', found 'struct'"},
        BadSource{"package_without_version", "package a.b;",
                  "a.hal:1: expected a package name such as a.b@1.0, found 'a.b'"},
        BadSource{"missing_semicolon", "package a@1.0;\nstruct S {\n  uint32_t x\n};",
                  "a.hal:4: expected ';', found '}'"},
        BadSource{"unknown_declaration", "package a@1.0;\n\nunion U {};",
                  "a.hal:3: expected a declaration (struct, safe_union, enum or interface), "
                  "found 'union'"},
        BadSource{"bad_array_size", "package a@1.0;\nstruct S {\n  uint8_t[0] x;\n};",
                  "a.hal:3: expected a positive array size, found '0'"},
        BadSource{"enum_value_not_number", "package a@1.0;\nenum E : uint8_t {\n  A = B,\n};",
                  "a.hal:3: expected a number, found 'B'"},
        BadSource{"oneway_with_results",
                  "package a@1.0;\ninterface I {\n  oneway f() generates (bool b);\n};",
                  "a.hal:3: oneway method 'f' cannot generate results"},
        BadSource{"unterminated_comment", "package a@1.0;\n/* open\n\n",
                  "a.hal:2: unterminated comment"},
        BadSource{"stray_character", "package a@1.0;\nstruct S { uint8_t x; } $;",
                  "a.hal:2: unexpected character '$'"},
        BadSource{"unclosed_struct", "package a@1.0;\nstruct S {\n  uint8_t x;\n",
                  "a.hal:4: expected '}', found end of file"},
        BadSource{"qualified_without_name", "package a@1.0;\nstruct S { b@1.0 x; };",
                  "a.hal:2: expected '::' after a package name, found 'x'"}),
    [](const testing::TestParamInfo<BadSource>& info) { return info.param.what; });

TEST(ParserTest, EnumValuesMayBeNegative) {
    Diagnostics diags;
    auto file =
        hidl::ParseFile("f.hal", "package a@1.0;\nenum S : int32_t { M = -2, N, Z = 0 };", diags);
    ASSERT_NE(file, nullptr) << diags.Text();
    const auto& values = file->decls[0]->values;
    ASSERT_EQ(values.size(), 3u);
    // The cast reads the value as signed, so -2 has to be stored sign-extended to 64 bits. N has
    // no value of its own and takes the previous one plus one, -1.
    EXPECT_EQ(static_cast<int64_t>(values[0].value), -2);
    EXPECT_EQ(static_cast<int64_t>(values[1].value), -1);
    EXPECT_EQ(values[2].value, 0u);
}

TEST(ParserTest, ReadsEveryConstructOfTheSubset) {
    const char* source = R"(package vendor.x@2.1;
import vendor.x@2.0::Thing;   // one type
import vendor.y@1.0;          /* a whole package */

enum Kind : uint16_t { A, B = 0x10, C, };
struct Outer {
    safe_union Choice { float f; string s; };
    Choice choice;
    vec<vec<uint8_t>> nested;
    uint32_t[2][3] grid;
    memory mem;
    handle h;
    @2.0::Thing thing;
};
interface IFoo extends @2.0::IFoo {
    get() generates (Kind kind, vec<Outer> all);
    oneway tell(uint32_t value);
};
)";
    Diagnostics diags;
    auto file = hidl::ParseFile("f.hal", source, diags);
    ASSERT_NE(file, nullptr) << diags.Text();
    EXPECT_EQ(file->package, "vendor.x@2.1");
    // Both import forms have to survive the comment that follows them, one of each style.
    ASSERT_EQ(file->imports.size(), 2u);
    EXPECT_EQ(file->imports[0].name, "Thing");
    EXPECT_EQ(file->imports[1].name, "");
    ASSERT_EQ(file->decls.size(), 3u);

    const ast::Decl& kind = *file->decls[0];
    ASSERT_EQ(kind.values.size(), 3u);
    EXPECT_EQ(kind.values[0].value, 0u);
    EXPECT_EQ(kind.values[1].value, 0x10u);
    // C continues from B, 0x10 + 1, and the trailing comma adds no fourth value.
    EXPECT_EQ(kind.values[2].value, 0x11u);

    const ast::Decl& outer = *file->decls[1];
    // Choice is kept in the nested list of Outer, not among the file's three declarations, and its
    // local name carries the outer name.
    ASSERT_EQ(outer.nested.size(), 1u);
    EXPECT_EQ(outer.nested[0]->kind, ast::Decl::Kind::kSafeUnion);
    EXPECT_EQ(outer.nested[0]->LocalName(), "Outer.Choice");
    // Declaring Choice adds no field; the member `choice` does. The `>>` that ends the type of
    // `nested` has to close two vec types.
    ASSERT_EQ(outer.fields.size(), 6u);
    const ast::TypeRef& grid = outer.fields[2].type;
    ASSERT_EQ(grid.kind, ast::TypeRef::Kind::kArray);
    // Dimensions nest from left to right: uint32_t[2][3] is an array of 2 whose element is an
    // array of 3.
    EXPECT_EQ(grid.arrayCount, 2u);
    EXPECT_EQ(grid.element->arrayCount, 3u);
    // The parser keeps a reference as written; nothing here supplies a Thing for it to find.
    EXPECT_EQ(outer.fields[5].type.spelled, "@2.0::Thing");

    const ast::Decl& iface = *file->decls[2];
    EXPECT_EQ(iface.extends.spelled, "@2.0::IFoo");
    ASSERT_EQ(iface.methods.size(), 2u);
    EXPECT_EQ(iface.methods[0].results.size(), 2u);
    EXPECT_TRUE(iface.methods[1].oneway);
    EXPECT_EQ(iface.methods[1].line, 17);
}

}  // namespace
}  // namespace idlc
