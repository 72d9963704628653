/*
 * Checks how sema::Model loads packages and links them: name resolution and its errors, method
 * codes along an inheritance chain, and the frozen hashes read from current.txt. Sources come from
 * strings, from the package under WV_DISPLAYOFFLOAD_DIR or from temporary folders passed as roots.
 * A failed load gives null and leaves its reason in the Diagnostics object handed to the model, so
 * the tests print that text when a load fails unexpectedly.
 */
#include "sema/model.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace idlc {
namespace {

using Sources = std::vector<std::pair<std::string, std::string>>;

// Lines count from 1 at the package statement, and the expected line is that of the offending use
// or second declaration: Missing stands after two newlines, hence s.hal:3.
TEST(ModelTest, UnknownNamesAreReportedWhereUsed) {
    struct Case {
        const char* source;
        const char* error;
    } cases[] = {
        {"package p@1.0;\nstruct S {\n  Missing m;\n};", "s.hal:3: unknown type 'Missing'"},
        {"package p@1.0;\ninterface I extends S {};\nstruct S { bool b; };",
         "s.hal:2: 'S' is not an interface"},
        {"package p@1.0;\nstruct S { bool b; };\nstruct S { bool c; };",
         "s.hal:3: 'S' is declared twice"},
        {"package p@1.0;\ninterface I {\n  f();\n  f();\n};",
         "s.hal:4: method 'f' is declared twice"},
        {"package p@1.0;\nenum E : float { A };",
         "s.hal:2: enum 'E' needs an integer underlying type"},
        {"package p@1.0;\ninterface I {};\nstruct S {\n  I i;\n};",
         "s.hal:4: interface reference 'I' is only allowed as a method argument or result"},
        {"package p@1.0;\ninterface I {\n  f(vec<I> all);\n};",
         "s.hal:3: interface reference 'I' is only allowed as a method argument or result"},
    };
    for (const Case& c : cases) {
        Diagnostics diags;
        sema::Model model({}, diags);
        EXPECT_EQ(model.LoadFromSources("p@1.0", Sources{{"s.hal", c.source}}), nullptr);
        ASSERT_FALSE(diags.Errors().empty()) << c.source;
        // Just the first error is compared, so a case may report further ones after it.
        EXPECT_EQ(diags.Errors()[0], c.error);
    }
}

TEST(ModelTest, InterfacesAreMethodArgumentsAndResults) {
    Diagnostics diags;
    sema::Model model({}, diags);
    const ast::Package* pkg = model.LoadFromSources(
        "p@1.0", Sources{{"s.hal",
                          "package p@1.0;\ninterface L {};\n"
                          "interface I {\n  f(L l, I self) generates (L back);\n};"}});
    ASSERT_NE(pkg, nullptr) << diags.Text();
    const ast::Method& f = pkg->Interfaces()[1]->methods[0];
    EXPECT_EQ(f.args[0].type.decl, pkg->Interfaces()[0]);
    EXPECT_EQ(f.args[1].type.decl, pkg->Interfaces()[1]);
    EXPECT_EQ(f.results[0].type.decl, pkg->Interfaces()[0]);
}

TEST(ModelTest, NestedAndImportedNamesResolve) {
    Diagnostics diags;
    sema::Model model({{"vendor.vantor_quorvel.displayoffload", WV_DISPLAYOFFLOAD_DIR}}, diags);
    const ast::Package* pkg = model.Load("vendor.vantor_quorvel.displayoffload@2.0");
    ASSERT_NE(pkg, nullptr) << diags.Text();
    // Comparing whole vectors fixes the order of the dependencies and rules out duplicates.
    std::vector<std::string> deps;
    for (const ast::Package* d : pkg->dependencies) deps.push_back(d->FqName());
    EXPECT_EQ(deps, (std::vector<std::string>{"vendor.vantor_quorvel.displayoffload@1.0",
                                              "vendor.vantor_quorvel.displayoffload@1.1"}));
}

TEST(ModelTest, CodesContinueTheParentsAndChainsEndInTheBase) {
    const char* base = "package v.p@1.0;\ninterface IA {\n  a1();\n  a2();\n};";
    const char* derived =
        "package v.p@1.1;\nimport v.p@1.0::IA;\ninterface IA extends @1.0::IA {\n  b1();\n};";
    Diagnostics diags;
    sema::Model model({}, diags);
    const ast::Package* p10 = model.LoadFromSources("v.p@1.0", Sources{{"IA.hal", base}});
    ASSERT_NE(p10, nullptr) << diags.Text();
    const ast::Package* p11 = model.LoadFromSources("v.p@1.1", Sources{{"IA.hal", derived}});
    ASSERT_NE(p11, nullptr) << diags.Text();
    const ast::Decl& ia = *p11->Interfaces()[0];
    // Inherited methods come first and numbering runs on from them: a1 and a2 have codes 1 and 2,
    // so b1 gets 3.
    auto all = sema::Model::AllMethods(ia);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].second->code, 1u);
    EXPECT_EQ(all[1].second->code, 2u);
    EXPECT_EQ(all[2].second->name, "b1");
    EXPECT_EQ(all[2].second->code, 3u);
    // The chain runs from the derived interface to the base and ends in IBase, which neither
    // source names.
    EXPECT_EQ(model.InterfaceChain(ia), (std::vector<std::string>{"v.p@1.1::IA", "v.p@1.0::IA",
                                                                  "android.hidl.base@1.0::IBase"}));
    // The parent has no frozen hash here: reported, not guessed.
    auto hashes = model.HashChain(ia);
    // The result keeps two entries despite the error. The single error concerns the parent;
    // 1.1::IA has no frozen hash either, yet causes none.
    EXPECT_EQ(hashes.size(), 2u);
    ASSERT_EQ(diags.Errors().size(), 1u);
    EXPECT_NE(diags.Errors()[0].find("no frozen hash for v.p@1.0::IA"), std::string::npos);
}

// A temporary folder tree, removed with the object.
class TempTree {
  public:
    TempTree() {
        // mkdtemp overwrites the X characters in place, so the template has to be a writable
        // array.
        char tmpl[] = "/tmp/idlc_model_XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    ~TempTree() { std::filesystem::remove_all(dir_); }
    const std::string& dir() const { return dir_; }
    // Creates the parent folders of `rel` and replaces a file already there. The stream is a
    // temporary that closes at the end of its statement, so the text can be read once Write
    // returns.
    void Write(const std::string& rel, const std::string& text) const {
        std::filesystem::path path = dir_ + "/" + rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

  private:
    std::string dir_;
};

TEST(ModelTest, RootsSharingAPrefixAreTriedInOrderAndFreezeTheirOwnPackages) {
    TempTree own, outside;
    own.Write("1.1/IA.hal",
              "package v.p@1.1;\nimport v.p@1.0::IA;\ninterface IA extends @1.0::IA {\n  b();\n};");
    // A stale entry for 1.0 in the root that does not hold it is not used.
    own.Write("current.txt", std::string(64, '1') + " v.p@1.0::IA\n");
    outside.Write("1.0/IA.hal", "package v.p@1.0;\ninterface IA {\n  a();\n};");
    outside.Write("current.txt", std::string(64, '2') + " v.p@1.0::IA\n");

    Diagnostics diags;
    // Both roots claim the prefix v.p, but 1.1 exists only in the first and 1.0 only in the
    // second, so loading 1.1 with its import has to search both.
    sema::Model model({{"v.p", own.dir()}, {"v.p", outside.dir()}}, diags);
    const ast::Package* p11 = model.Load("v.p@1.1");
    ASSERT_NE(p11, nullptr) << diags.Text();
    ASSERT_EQ(p11->dependencies.size(), 1u);
    EXPECT_EQ(p11->dependencies[0]->files[0]->path, outside.dir() + "/1.0/IA.hal");
    auto hashes = model.HashChain(*p11->Interfaces()[0]);
    ASSERT_EQ(hashes.size(), 2u) << diags.Text();
    sema::Hash two;
    // The 64 digits '2' in the second root's current.txt decode to 32 bytes of 0x22; the stale
    // entry would give 0x11.
    two.fill(0x22);
    EXPECT_EQ(hashes[1], two);
    EXPECT_TRUE(diags.Errors().empty()) << diags.Text();

    // A package no root holds is reported at the first root's folder.
    EXPECT_EQ(model.Load("v.p@2.0"), nullptr);
    ASSERT_FALSE(diags.Errors().empty());
    EXPECT_NE(diags.Errors().back().find(own.dir() + "/2.0"), std::string::npos) << diags.Text();
}

}  // namespace
}  // namespace idlc
