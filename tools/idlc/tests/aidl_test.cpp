// The .aidl front end, its sema rules and the binder NDK back end's output.

#include <gtest/gtest.h>

#include <map>

#include "aidl/parser.h"
#include "backend/backend.h"
#include "sema/model.h"

namespace idlc {
namespace {

using Sources = std::vector<std::pair<std::string, std::string>>;

// Exercises the parser alone, with no model, so Other and Thing need not exist: a type name stays
// the text in `spelled` until sema binds it.
TEST(AidlParserTest, ReadsEveryConstructOfTheSubset) {
    const char* source = R"(package vendor.x;

import vendor.x.Other;  // same package
import vendor.y.Thing;  /* another package */

@VintfStability
interface IFoo {
    const int LIMIT = -3;
    const long BIG = 0x100000000;
    const String NAME = "foo";
    boolean get(in String name, char c, @nullable String maybe);
    @nullable Thing[] all(in byte[] raw, in byte[6] address, in long[] values);
    oneway void tell(in IFoo other, in vendor.y.Thing thing);
    void nothing();
}
)";
    Diagnostics diags;
    auto file = aidl::ParseFile("IFoo.aidl", source, diags);
    ASSERT_NE(file, nullptr) << diags.Text();
    EXPECT_EQ(file->language, ast::Language::kAidl);
    EXPECT_EQ(file->package, "vendor.x");
    ASSERT_EQ(file->imports.size(), 2u);
    EXPECT_EQ(file->imports[0].package, "vendor.x");
    EXPECT_EQ(file->imports[0].name, "Other");
    EXPECT_EQ(file->imports[1].package, "vendor.y");
    ASSERT_EQ(file->decls.size(), 1u);

    const ast::Decl& foo = *file->decls[0];
    EXPECT_EQ(foo.kind, ast::Decl::Kind::kInterface);
    EXPECT_TRUE(foo.vintfStability);
    ASSERT_EQ(foo.constants.size(), 3u);
    // The cast makes the comparison signed, so -3 matches even where the parser keeps the constant
    // as an unsigned bit pattern.
    EXPECT_EQ(static_cast<int64_t>(foo.constants[0].value), -3);
    // 0x100000000 is 2^32, one more than 32 bits can hold; a parser that narrowed the value on the
    // way would yield 0 here.
    EXPECT_EQ(foo.constants[1].value, 0x100000000u);
    EXPECT_EQ(foo.constants[2].text, "foo");
    ASSERT_EQ(foo.methods.size(), 4u);

    const ast::Method& get = foo.methods[0];
    EXPECT_EQ(get.line, 11);
    // A return type becomes a single entry in `results`, and void leaves the list empty, as tell()
    // shows below.
    ASSERT_EQ(get.results.size(), 1u);
    EXPECT_EQ(get.results[0].type.builtin, ast::Builtin::kBool);
    ASSERT_EQ(get.args.size(), 3u);
    EXPECT_EQ(get.args[0].type.builtin, ast::Builtin::kString);
    // An AIDL char is a 16-bit unit, unlike byte, which maps to a signed 8-bit integer.
    EXPECT_EQ(get.args[1].type.builtin, ast::Builtin::kChar16);
    EXPECT_TRUE(get.args[2].type.nullable);
    EXPECT_FALSE(get.args[0].type.nullable);

    const ast::Method& all = foo.methods[1];
    ASSERT_EQ(all.results.size(), 1u);
    // For `@nullable Thing[]` the annotation lands on the array itself, while the name Thing is
    // kept one level down in `element`.
    EXPECT_EQ(all.results[0].type.kind, ast::TypeRef::Kind::kVec);
    EXPECT_TRUE(all.results[0].type.nullable);
    EXPECT_EQ(all.results[0].type.element->spelled, "Thing");
    EXPECT_EQ(all.args[0].type.kind, ast::TypeRef::Kind::kVec);
    EXPECT_EQ(all.args[0].type.element->builtin, ast::Builtin::kInt8);
    // A size between the brackets changes the kind: byte[] is a vector of any length, byte[6] an
    // array whose count of 6 is part of the type.
    EXPECT_EQ(all.args[1].type.kind, ast::TypeRef::Kind::kArray);
    EXPECT_EQ(all.args[1].type.arrayCount, 6u);

    EXPECT_TRUE(foo.methods[2].oneway);
    EXPECT_TRUE(foo.methods[2].results.empty());
    // A qualified name is kept whole as written, so sema can later tell it from a name that needs
    // an import or the same package.
    EXPECT_EQ(foo.methods[2].args[1].type.spelled, "vendor.y.Thing");
    // Follows a oneway method in the source, which shows that the keyword does not carry over to
    // later methods.
    EXPECT_FALSE(foo.methods[3].oneway);
}

TEST(AidlParserTest, ParcelablesAndEnums) {
    Diagnostics diags;
    // R2 is declared nowhere, yet the parse succeeds, because unknown names are reported when sema
    // binds them.
    auto record = aidl::ParseFile("R.aidl",
                                  "package p;\n@VintfStability\nparcelable R {\n"
                                  "    int a;\n    @nullable long[] b;\n    R2[] c;\n}\n",
                                  diags);
    ASSERT_NE(record, nullptr) << diags.Text();
    const ast::Decl& r = *record->decls[0];
    EXPECT_EQ(r.kind, ast::Decl::Kind::kStruct);
    EXPECT_EQ(r.line, 2);
    ASSERT_EQ(r.fields.size(), 3u);
    EXPECT_EQ(r.fields[1].line, 5);
    EXPECT_TRUE(r.fields[1].type.nullable);

    // An enumerator without a value is one more than its predecessor, and the first is 0. With A =
    // -128, B becomes -127, and C = 0x7f is 127. Without @Backing the enum is stored as a byte.
    // The cases also cover a trailing comma, an annotation on the same line as the enum and a
    // literal with the suffix L.
    struct EnumCase {
        const char* source;
        ast::Builtin backing;
        std::vector<int64_t> values;
    } cases[] = {
        {"package p;\nenum E { A, B, }", ast::Builtin::kInt8, {0, 1}},
        {"package p;\n@Backing(type=\"byte\")\nenum E { A = -128, B, C = 0x7f }",
         ast::Builtin::kInt8,
         {-128, -127, 127}},
        {"package p;\n@Backing(type=\"int\") enum E { A = 5, B }", ast::Builtin::kInt32, {5, 6}},
        {"package p;\n@Backing(type=\"long\") enum E { A = -1L }", ast::Builtin::kInt64, {-1}},
    };
    for (const EnumCase& c : cases) {
        Diagnostics d;
        auto file = aidl::ParseFile("E.aidl", c.source, d);
        ASSERT_NE(file, nullptr) << d.Text();
        const ast::Decl& e = *file->decls[0];
        // The source is streamed on failure because the loop runs all cases in one test, and the
        // values alone would not tell which case broke.
        EXPECT_EQ(e.underlying.builtin, c.backing) << c.source;
        std::vector<int64_t> values;
        for (const ast::EnumValue& v : e.values) values.push_back(static_cast<int64_t>(v.value));
        EXPECT_EQ(values, c.values) << c.source;
    }
}

// One malformed file and the exact text of its error. `what` becomes part of the test's name, so
// it must be unique and hold just letters, digits and underscores. `file` must end in .aidl to
// reach the .aidl parser, and it also appears at the start of the diagnostic.
struct BadSource {
    const char* what;
    const char* file;
    const char* source;
    const char* error;  // the first diagnostic
};

// Found by googletest through argument-dependent lookup, so it has to stay in the namespace of
// BadSource. Without it a failing case would be printed as the raw bytes of its pointers.
void PrintTo(const BadSource& c, std::ostream* os) { *os << c.what; }

// Syntax errors come from the parser, name errors from sema: both through a
// package load, as idlc meets them.
class AidlErrorTest : public testing::TestWithParam<BadSource> {};

// The model gets no roots since the source is handed over directly. The whole message is compared,
// so changing the wording, file or line of a diagnostic means changing the table below.
TEST_P(AidlErrorTest, ReportsFileLineAndReason) {
    Diagnostics diags;
    sema::Model model({}, diags);
    EXPECT_EQ(model.LoadFromSources("p", Sources{{GetParam().file, GetParam().source}}), nullptr);
    // Has to be fatal: the next line indexes the first error, which is undefined on an empty list.
    ASSERT_FALSE(diags.Errors().empty());
    EXPECT_EQ(diags.Errors()[0], GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AidlErrorTest,
    testing::Values(
        BadSource{"unknown_type", "R.aidl", "package p;\nparcelable R {\n    Missing m;\n}",
                  "R.aidl:3: unknown type 'Missing'"},
        BadSource{"unknown_qualified_type", "R.aidl",
                  "package p;\nparcelable R {\n    p.Gone m;\n}",
                  "R.aidl:3: unknown type 'p.Gone'"},
        BadSource{"duplicate_method", "I.aidl",
                  "package p;\ninterface I {\n    void f();\n    void f(int a);\n}",
                  "I.aidl:4: method 'f' is declared twice"},
        BadSource{"out_argument", "I.aidl",
                  "package p;\ninterface I {\n    void f(out int[] a);\n}",
                  "I.aidl:3: 'out' arguments are not supported (method 'f')"},
        BadSource{"inout_argument", "I.aidl",
                  "package p;\ninterface I {\n\n    void f(\n        inout int[] a);\n}",
                  "I.aidl:5: 'inout' arguments are not supported (method 'f')"},
        BadSource{"oneway_with_result", "I.aidl",
                  "package p;\ninterface I {\n    oneway int f();\n}",
                  "I.aidl:3: oneway method 'f' cannot have a result"},
        BadSource{"oneway_interface_with_result", "I.aidl",
                  "package p;\noneway interface I {\n    void g();\n    int f();\n}",
                  "I.aidl:4: oneway method 'f' cannot have a result"},
        BadSource{"unknown_annotation", "I.aidl", "package p;\n@Magic\ninterface I {}",
                  "I.aidl:2: expected an annotation this compiler knows, found 'Magic'"},
        BadSource{"bad_backing", "E.aidl", "package p;\n@Backing(type=\"float\")\nenum E { A }",
                  "E.aidl:2: @Backing type must be \"byte\", \"int\" or \"long\", not \"float\""},
        BadSource{"field_default_word", "R.aidl", "package p;\nparcelable R {\n    int a = b;\n}",
                  "R.aidl:3: default of field 'a' must be a number, true, false or Enum.NAME"},
        BadSource{"nullable_scalar", "R.aidl",
                  "package p;\nparcelable R {\n    @nullable int a;\n}",
                  "R.aidl:3: @nullable needs a String, array, record or interface"},
        BadSource{"two_types", "S.aidl",
                  "package p;\nparcelable R {\n    int a;\n}\nparcelable S {\n    int b;\n}",
                  "S.aidl:5: an .aidl file declares exactly one type"},
        BadSource{"wrong_package", "R.aidl", "package q;\nparcelable R {}",
                  "R.aidl:1: file declares package q, expected p"},
        BadSource{"missing_brace", "R.aidl", "package p;\nparcelable R {\n    int a;\n",
                  "R.aidl:4: expected '}', found end of file"},
        BadSource{"explicit_code", "I.aidl", "package p;\ninterface I {\n    void f() = 3;\n}",
                  "I.aidl:3: method 'f' names its code; codes follow declaration order"}),
    [](const testing::TestParamInfo<BadSource>& info) { return std::string(info.param.what); });

TEST(AidlModelTest, SamePackageTypesNeedNoImportAndCodesFollowDeclarationOrder) {
    Diagnostics diags;
    sema::Model model({}, diags);
    // Comes before the load because the version and hash are copied into the package while it is
    // being built; both are read back from it below.
    model.SetAidlVersion("p", 3, "abc");
    // IA uses types from files listed after it, and IB refers back to IA. Binding therefore has to
    // wait until all files of the package are parsed, and a cycle between interfaces is legal.
    const ast::Package* pkg = model.LoadFromSources(
        "p", Sources{{"IA.aidl",
                      "package p;\ninterface IA {\n    void z(in R r);\n    IB a(in p.R r);\n"
                      "    void m(in IB b, in E e);\n}"},
                     {"IB.aidl", "package p;\ninterface IB { void f(in IA back); }"},
                     {"E.aidl", "package p;\nenum E { X }"},
                     {"R.aidl", "package p;\nparcelable R {\n    E e;\n    byte[] b;\n}"}});
    ASSERT_NE(pkg, nullptr) << diags.Text();
    EXPECT_EQ(pkg->FqName(), "p");
    EXPECT_EQ(pkg->aidlVersion, 3);
    EXPECT_EQ(pkg->aidlHash, "abc");
    const ast::Decl& a = *pkg->Interfaces()[0];
    // Guards the position-based checks that follow, which rely on IA being the first interface and
    // IB the second.
    ASSERT_EQ(a.name, "IA");
    std::vector<uint32_t> codes;
    for (const ast::Method& m : a.methods) codes.push_back(m.code);
    // Codes start at 1 and are part of the wire contract: z, a, m get 1, 2, 3 in the order
    // written. Sorting by name would give a the code 1 and break peers built from the same file.
    EXPECT_EQ(codes, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(a.methods[0].name, "z");  // not sorted
    // Pointer equality: the plain `R` and the qualified `p.R` must bind to one and the same
    // declaration, not to two equal copies.
    EXPECT_EQ(a.methods[1].args[0].type.decl, a.methods[0].args[0].type.decl);
    EXPECT_EQ(a.methods[1].results[0].type.decl, pkg->Interfaces()[1]);
}

TEST(AidlBackendTest, GeneratesOneFileSetPerTypeTheSameEachRun) {
    // Builds a new model, layouts and diagnostics on each call, so equal output cannot come from
    // shared state. The lambda returns void because the ASSERT macros contain a plain `return`.
    auto generate = [](std::vector<OutputFile>* files) {
        Diagnostics diags;
        // The root's prefix is the full package name, so the .aidl files are read straight from
        // WV_GNSS_DIR, a path that the build defines.
        sema::Model model({{"vendor.wlx.gnss", WV_GNSS_DIR}}, diags);
        model.SetAidlVersion("vendor.wlx.gnss", 5, "8ec8e637bd2bdf2aa207cb3532775a732123ddb0");
        const ast::Package* pkg = model.Load("vendor.wlx.gnss");
        ASSERT_NE(pkg, nullptr) << diags.Text();
        sema::Layouts layouts;
        ASSERT_TRUE(MakeNdkCppBackend()->Generate(*pkg, model, layouts, diags, files))
            << diags.Text();
    };
    std::vector<OutputFile> first, second;
    generate(&first);
    generate(&second);
    // Fatal, since the loop indexes both lists by the same position. Paths are compared pairwise
    // too, so the order of the files must be stable as well as their text.
    ASSERT_EQ(first.size(), second.size());
    std::vector<std::string> paths;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].path, second[i].path);
        EXPECT_EQ(first[i].text, second[i].text) << first[i].path;
        paths.push_back(first[i].path);
    }
    // An interface yields three headers (I, Bp, Bn) and one source, a record one header and one
    // source, an enum a header alone. The check after the loop confirms that the enum has no
    // source file.
    for (const char* expected :
         {"include/aidl/vendor/wlx/gnss/IWlxAGnss.h", "include/aidl/vendor/wlx/gnss/BpWlxAGnss.h",
          "include/aidl/vendor/wlx/gnss/BnWlxAGnss.h", "src/vendor/wlx/gnss/IWlxAGnss.cpp",
          "include/aidl/vendor/wlx/gnss/WlxAGnssStatusIpV4.h",
          "src/vendor/wlx/gnss/WlxAGnssStatusIpV4.cpp",
          "include/aidl/vendor/wlx/gnss/WlxAGnssType.h"}) {
        EXPECT_NE(std::find(paths.begin(), paths.end(), expected), paths.end()) << expected;
    }
    EXPECT_EQ(std::find(paths.begin(), paths.end(), "src/vendor/wlx/gnss/WlxAGnssType.cpp"),
              paths.end());
}

// Both packages load without error; the refusal comes from the back end. A type that sema accepts
// may thus still have no form in the NDK output.
TEST(AidlBackendTest, RefusesKindsWithoutARuntimeRoutineAndHidlPackages) {
    Diagnostics diags;
    sema::Model model({}, diags);
    model.SetAidlVersion("p", 1, "h");
    const ast::Package* pkg = model.LoadFromSources(
        "p", Sources{{"R.aidl", "package p;\nparcelable R {\n    String[] names;\n}"}});
    ASSERT_NE(pkg, nullptr) << diags.Text();
    sema::Layouts layouts;
    std::vector<OutputFile> files;
    EXPECT_FALSE(MakeNdkCppBackend()->Generate(*pkg, model, layouts, diags, &files));
    ASSERT_EQ(diags.Errors().size(), 1u);
    EXPECT_EQ(diags.Errors()[0],
              "R.aidl:3: the binder NDK runtime has no wire routine for this array type");

    // Uses its own diagnostics, so the error of the first half cannot mix with those of the HIDL
    // package.
    Diagnostics hidlDiags;
    sema::Model hidlModel({}, hidlDiags);
    // The .hal ending selects the HIDL parser, and the version is part of the package name, so
    // SetAidlVersion is not called.
    const ast::Package* hidl =
        hidlModel.LoadFromSources("q@1.0", Sources{{"types.hal", "package q@1.0;\n"}});
    ASSERT_NE(hidl, nullptr) << hidlDiags.Text();
    EXPECT_FALSE(MakeNdkCppBackend()->Generate(*hidl, hidlModel, layouts, hidlDiags, &files));
}

TEST(AidlBackendTest, OnlyVendorPackagesCallWithThePrivateVendorFlag) {
    // Returns the generated source of IFoo, or an empty string if no file has that path. The
    // package has a two-way and a oneway method, so both kinds of call are generated.
    auto source = [](bool vendor) {
        Diagnostics diags;
        sema::Model model({}, diags);
        model.SetAidlVersion("p", 1, "h", vendor);
        const ast::Package* pkg = model.LoadFromSources(
            "p", Sources{{"IFoo.aidl", "package p;\ninterface IFoo {\n    void two();\n"
                                       "    oneway void one();\n}"}});
        EXPECT_NE(pkg, nullptr) << diags.Text();
        sema::Layouts layouts;
        std::vector<OutputFile> files;
        EXPECT_TRUE(MakeNdkCppBackend()->Generate(*pkg, model, layouts, diags, &files));
        for (const OutputFile& f : files) {
            if (f.path == "src/p/IFoo.cpp") return f.text;
        }
        return std::string();
    };
    const std::string vendor = source(true), platform = source(false);
    // The oneway call of a vendor package must carry both flags joined in one expression.
    EXPECT_NE(vendor.find("FLAG_PRIVATE_VENDOR | FLAG_ONEWAY"), std::string::npos);
    EXPECT_EQ(platform.find("FLAG_PRIVATE_VENDOR"), std::string::npos);
    // Also backs up the line above: an empty text would contain no vendor flag either, but it
    // would fail here.
    EXPECT_NE(platform.find("FLAG_ONEWAY"), std::string::npos);
}

TEST(AidlBackendTest, FieldDefaultsBecomeInitializersAndMustSuitTheirType) {
    // Returns false whether loading or generation fails, so the table below does not depend on
    // which stage rejects a default. The caller owns the diagnostics because the model is gone
    // when the lambda returns.
    auto generate = [](const char* record, std::vector<OutputFile>* files, Diagnostics* diags) {
        sema::Model model({}, *diags);
        model.SetAidlVersion("p", 1, "h");
        const ast::Package* pkg = model.LoadFromSources(
            "p", Sources{{"E.aidl", "package p;\n@Backing(type=\"int\")\nenum E { A = -1, B }"},
                         {"R.aidl", record}});
        if (pkg == nullptr) return false;
        sema::Layouts layouts;
        return MakeNdkCppBackend()->Generate(*pkg, model, layouts, *diags, files);
    };
    std::vector<OutputFile> files;
    Diagnostics diags;
    ASSERT_TRUE(generate("package p;\nparcelable R {\n    int a = -1;\n    long b = -1;\n"
                         "    boolean c = true;\n    E e = E.B;\n    byte f;\n}",
                         &files, &diags))
        << diags.Text();
    // Stays empty if R.h is not generated, and then each search below fails and prints it.
    std::string header;
    for (const OutputFile& f : files) {
        if (f.path == "include/aidl/p/R.h") header = f.text;
    }
    // The literal follows the field's type: the same -1 becomes -1 for int and -1LL for long. An
    // enum default is written as the qualified enumerator, not its number (E.B is 0 here). A field
    // without a default gets empty braces, so f starts as 0 and not indeterminate.
    for (const char* line : {"int32_t a{-1};", "int64_t b{-1LL};", "bool c{true};",
                             "::aidl::p::E e{::aidl::p::E::B};", "int8_t f{};"}) {
        EXPECT_NE(header.find(line), std::string::npos) << line << "\n" << header;
    }

    // The field is put on the third line of the record, after the package and parcelable lines,
    // hence R.aidl:3 throughout. The first case is just past the range of a byte, which ends at
    // 127.
    struct Bad {
        const char* field;
        const char* error;
    } cases[] = {
        {"byte a = 128;", "R.aidl:3: default of field 'a' does not fit the field's type"},
        {"String a = 1;", "R.aidl:3: default of field 'a' is a number, but the field is no byte, "
                          "int or long"},
        {"int a = true;", "R.aidl:3: default of field 'a' is a boolean, but the field is no boolean"},
        {"int a = E.A;", "R.aidl:3: default of field 'a' names an enumerator, but the field is no "
                         "enum"},
        {"E a = E.C;", "R.aidl:3: default of field 'a' names 'C', which E lacks"},
    };
    for (const Bad& c : cases) {
        std::vector<OutputFile> out;
        Diagnostics d;
        // The joined string is a temporary that lives until the call ends, which is long enough
        // because generate() copies the text into its sources.
        EXPECT_FALSE(generate(
            (std::string("package p;\nparcelable R {\n    ") + c.field + "\n}").c_str(), &out,
            &d));
        ASSERT_FALSE(d.Errors().empty()) << c.field;
        EXPECT_EQ(d.Errors()[0], c.error);
    }
}

TEST(AidlBackendTest, TextFormOnlyForPackagesThatAskForIt) {
    // Collects the output by path, so that the two runs, with and without the text form, can be
    // searched file by file.
    auto generate = [](bool text, std::map<std::string, std::string>* files) {
        Diagnostics diags;
        sema::Model model({}, diags);
        model.SetAidlVersion("p", 1, "h");
        // Has to come before the load, as for the version.
        if (text) model.SetAidlTextForm("p");
        // A = -1 makes B 0, the same value as ALSO_B. R contains an array of itself, and Empty has
        // no fields; both are edge cases for the generated text.
        const ast::Package* pkg = model.LoadFromSources(
            "p", Sources{{"E.aidl", "package p;\n@Backing(type=\"byte\")\n"
                                    "enum E { A = -1, B, ALSO_B = 0 }"},
                         {"R.aidl", "package p;\nparcelable R {\n    E e;\n    @nullable R[] "
                                    "more;\n    String s;\n}"},
                         {"Empty.aidl", "package p;\nparcelable Empty {}"}});
        ASSERT_NE(pkg, nullptr) << diags.Text();
        sema::Layouts layouts;
        std::vector<OutputFile> out;
        ASSERT_TRUE(MakeNdkCppBackend()->Generate(*pkg, model, layouts, diags, &out))
            << diags.Text();
        for (const OutputFile& f : out) (*files)[f.path] = f.text;
    };
    std::map<std::string, std::string> plain, text;
    generate(false, &plain);
    generate(true, &text);
    // Searches all files, not just those of one type: a package that did not ask for the text form
    // must not mention it or include its header.
    for (const auto& [path, body] : plain) {
        EXPECT_EQ(body.find("toString"), std::string::npos) << path;
        EXPECT_EQ(body.find("binder_to_string"), std::string::npos) << path;
    }

    // Indexing the map with a path that was not generated inserts an empty string, so a missing
    // file shows up as a failed search and not as a crash.
    const std::string& e = text["include/aidl/p/E.h"];
    // ALSO_B has no case label, because two labels with the value 0 would not compile; the first
    // name wins, and ALSO_B prints as "B". The enum has no default label, and a value without a
    // name, say 5, falls through to its number. The cast to the backing type int8_t still prints
    // digits, since std::to_string promotes it to int.
    const std::string enumText =
        "inline std::string toString(E value) {\n"
        "    switch (value) {\n"
        "        case E::A:\n"
        "            return \"A\";\n"
        "        case E::B:\n"
        "            return \"B\";\n"
        "    }\n"
        "    return std::to_string(static_cast<int8_t>(value));\n"
        "}\n";
    EXPECT_NE(e.find("#include <string>"), std::string::npos) << e;
    EXPECT_NE(e.find(enumText), std::string::npos) << e;

    EXPECT_NE(text["include/aidl/p/R.h"].find("    std::string toString() const;\n"),
              std::string::npos);
    const std::string& r = text["src/p/R.cpp"];
    // The separator belongs to the field after it: the first is added as "e: " and later ones as
    // ", more: ", so no trailing comma has to be removed. The nullable array and the string go
    // through the same ToString call as the enum, which leaves the choice of format to overloads
    // in the runtime header.
    const std::string recordText =
        "std::string R::toString() const {\n"
        "    std::string _aidl_text = \"R{\";\n"
        "    _aidl_text += \"e: \" + ::ndk::internal::ToString(e);\n"
        "    _aidl_text += \", more: \" + ::ndk::internal::ToString(more);\n"
        "    _aidl_text += \", s: \" + ::ndk::internal::ToString(s);\n"
        "    return _aidl_text + \"}\";\n"
        "}\n";
    EXPECT_NE(r.find("#include <android/binder_to_string.h>"), std::string::npos) << r;
    EXPECT_NE(r.find(recordText), std::string::npos) << r;
    // With no fields the two lines meet directly, and the record prints as "Empty{}".
    EXPECT_NE(text["src/p/Empty.cpp"].find("    std::string _aidl_text = \"Empty{\";\n"
                                           "    return _aidl_text + \"}\";\n"),
              std::string::npos);
}

TEST(AidlBackendTest, TextFormRefusesFieldsOfAPackageWithout) {
    Diagnostics diags;
    sema::Model model({}, diags);
    model.SetAidlVersion("q", 1, "h");
    model.SetAidlVersion("p", 1, "h");
    model.SetAidlTextForm("p");
    // The model has no roots to read q from, so q must be loaded from source before p imports it.
    // It gets a version but no text form.
    ASSERT_NE(model.LoadFromSources("q", Sources{{"T.aidl", "package q;\nparcelable T {}"}}),
              nullptr)
        << diags.Text();
    // Loading p succeeds even so, because the import itself is valid; the conflict appears when
    // the back end writes R's text form.
    const ast::Package* pkg = model.LoadFromSources(
        "p", Sources{{"R.aidl", "package p;\nimport q.T;\nparcelable R {\n    T[] t;\n}"}});
    ASSERT_NE(pkg, nullptr) << diags.Text();
    sema::Layouts layouts;
    std::vector<OutputFile> files;
    EXPECT_FALSE(MakeNdkCppBackend()->Generate(*pkg, model, layouts, diags, &files));
    ASSERT_EQ(diags.Errors().size(), 1u);
    // The array is looked through to its element: T[] needs a text form of q.T, and the message
    // names that type along with the record that needs it.
    EXPECT_EQ(diags.Errors()[0], "R.aidl:3: the text form of R needs one of q.T, whose package "
                                 "has none");
}

}  // namespace
}  // namespace idlc
