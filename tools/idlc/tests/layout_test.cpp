/*
 * Checks the layouts computed for HIDL records: size, alignment, member offsets and the child
 * slots inside them. Each test loads a package through a sema::Model, finds declarations by name
 * and compares the answers of the fixture's Layouts object with a table. One test uses inline
 * source, the other reads the package under WV_DISPLAYOFFLOAD_DIR, which the build has to define.
 */
#include "sema/layout.h"

#include <gtest/gtest.h>

#include "sema/model.h"

namespace idlc {
namespace {

using Sources = std::vector<std::pair<std::string, std::string>>;

class LayoutTest : public testing::Test {
  protected:
    // Returns the first declaration with this plain name, or null, so a caller checks the result
    // before using it.
    const ast::Decl* Find(const ast::Package& pkg, const std::string& name) {
        for (const ast::Decl* d : pkg.TypeDecls()) {
            if (d->name == name) return d;
        }
        return nullptr;
    }

    Diagnostics diags_;
    sema::Layouts layouts_;
};

TEST_F(LayoutTest, NaturalAlignmentAndTailPadding) {
    const char* source = R"(package p@1.0;
enum E16 : uint16_t { A };
struct Small { uint8_t a; E16 b; uint8_t c; };
struct Mixed { bool a; uint64_t b; uint8_t c; };
struct Strings { uint8_t a; string s; vec<uint32_t> v; memory m; handle h; };
struct Arrays { uint8_t[3] a; uint16_t[2][3] b; };
safe_union Narrow { uint8_t a; uint32_t b; };
safe_union Wide { float f; string s; };
struct Holder { uint32_t x; Wide w; };
)";
    sema::Model model({}, diags_);
    const ast::Package* pkg = model.LoadFromSources("p@1.0", Sources{{"types.hal", source}});
    ASSERT_NE(pkg, nullptr) << diags_.Text();

    // Small ends at byte 5 and is padded to 6 by its 2-byte alignment. In Strings, memory fills
    // bytes 40 to 80. Union members share one offset past the discriminator: 4 in Narrow, 8 in
    // Wide, whose string needs 8-byte alignment.
    struct Expect {
        const char* name;
        uint64_t size, align;
        std::vector<uint64_t> offsets;
    } table[] = {
        {"Small", 6, 2, {0, 2, 4}},
        {"Mixed", 24, 8, {0, 8, 16}},
        {"Strings", 96, 8, {0, 8, 24, 40, 80}},
        {"Arrays", 16, 2, {0, 4}},
        {"Narrow", 8, 4, {4, 4}},
        {"Wide", 24, 8, {8, 8}},
        {"Holder", 32, 8, {0, 8}},
    };
    for (const Expect& e : table) {
        const ast::Decl* d = Find(*pkg, e.name);
        ASSERT_NE(d, nullptr) << e.name;
        const sema::RecordLayout& r = layouts_.OfDecl(*d);
        EXPECT_EQ(r.type.size, e.size) << e.name;
        EXPECT_EQ(r.type.align, e.align) << e.name;
        EXPECT_EQ(r.offsets, e.offsets) << e.name;
    }
    // The loop has asserted that both names exist. Holder has children only through the string
    // inside Wide.
    EXPECT_FALSE(layouts_.HasChildren(*Find(*pkg, "Small")));
    EXPECT_TRUE(layouts_.HasChildren(*Find(*pkg, "Holder")));
}

TEST_F(LayoutTest, DisplayOffloadRecordsAndTheirChildren) {
    sema::Model model({{"vendor.vantor_quorvel.displayoffload", WV_DISPLAYOFFLOAD_DIR}}, diags_);
    const ast::Package* pkg = model.Load("vendor.vantor_quorvel.displayoffload@2.0");
    ASSERT_NE(pkg, nullptr) << diags_.Text();
    using K = sema::ChildSlot::Kind;
    struct Expect {
        const char* name;
        uint64_t size;
        std::vector<std::pair<K, uint64_t>> children;
    } table[] = {
        {"StaticText", 96, {{K::kString, 32}, {K::kVector, 48}, {K::kVector, 64}}},
        {"BitmapDrawable", 80, {{K::kMemory, 40}}},
        {"GlyphSpritesResource", 88, {{K::kVector, 16}, {K::kMemory, 48}}},
        {"DynamicText", 48, {}},
        {"Primitive", 24, {}},
    };
    for (const Expect& e : table) {
        const ast::Decl* d = Find(*pkg, e.name);
        ASSERT_NE(d, nullptr) << e.name;
        EXPECT_EQ(layouts_.OfDecl(*d).type.size, e.size) << e.name;
        std::vector<std::pair<K, uint64_t>> got;
        // Slots are compared in the order they are returned, so a right set in another order
        // fails.
        for (const sema::ChildSlot& c : layouts_.Children(*d)) got.emplace_back(c.kind, c.offset);
        EXPECT_EQ(got, e.children) << e.name;
    }
}

}  // namespace
}  // namespace idlc
