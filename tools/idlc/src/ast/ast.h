#pragma once

// Language-neutral model of an interface package. Front ends (the .hal and
// .aidl parsers) build it; semantic passes resolve names and compute layouts;
// back ends only read it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace idlc::ast {

struct Decl;
struct Package;

// Scalar and runtime-provided kinds every front end maps its spellings onto.
enum class Builtin {
    kBool,
    kInt8,
    kUint8,
    kInt16,
    kUint16,
    kInt32,
    kUint32,
    kInt64,
    kUint64,
    kFloat,
    kDouble,
    kString,
    kMemory,
    kHandle,
    kChar16,  // a UTF-16 code unit (.aidl char)
};

// The language a package is written in: names and versions differ.
enum class Language { kHidl, kAidl };

struct TypeRef {
    enum class Kind { kBuiltin, kVec, kArray, kNamed };
    Kind kind = Kind::kBuiltin;
    Builtin builtin = Builtin::kBool;
    std::shared_ptr<TypeRef> element;  // kVec and kArray
    uint64_t arrayCount = 0;           // kArray
    std::string spelled;               // kNamed, as written in the source
    const Decl* decl = nullptr;        // kNamed, set by the resolver
    bool nullable = false;             // .aidl @nullable: the value may be absent
    int line = 0;
};

// A record field's initial value as written (.aidl `int a = -1;`): an
// integer (two's complement), a boolean, or an enumerator of the field's enum.
struct FieldDefault {
    enum class Kind { kNone, kInteger, kBool, kEnumerator };
    Kind kind = Kind::kNone;
    uint64_t value = 0;      // kInteger; kBool as 0 or 1
    std::string enumerator;  // kEnumerator, the name after the enum's
    int line = 0;
};

struct Field {
    std::string name;
    TypeRef type;
    int line = 0;
    FieldDefault initial;  // records only
};

// A named constant of an interface (.aidl `const int X = 1;`): an integer
// (two's complement in `value`) or a string (`text`).
struct Constant {
    std::string name;
    TypeRef type;
    uint64_t value = 0;
    std::string text;
    int line = 0;
};

struct EnumValue {
    std::string name;
    uint64_t value = 0;
    int line = 0;
};

struct Method {
    std::string name;
    std::vector<Field> args;
    std::vector<Field> results;
    bool oneway = false;
    uint32_t code = 0;  // set by the resolver: parent's count + position
    int line = 0;
};

struct Decl {
    enum class Kind { kStruct, kSafeUnion, kEnum, kInterface };
    Kind kind = Kind::kStruct;
    std::string name;             // simple name
    const Decl* outer = nullptr;  // enclosing declaration for nested types
    Package* package = nullptr;
    std::string file;
    int line = 0;

    std::vector<std::unique_ptr<Decl>> nested;
    std::vector<Field> fields;  // struct members, union alternatives

    TypeRef underlying;  // enum
    std::vector<EnumValue> values;

    TypeRef extends;               // interface; empty spelled means the platform base
    const Decl* parent = nullptr;  // resolved parent interface (null: base)
    std::vector<Method> methods;
    std::vector<Constant> constants;  // interface constants (.aidl)

    bool vintfStability = false;  // .aidl @VintfStability

    // Name within the package, outer names first: "Primitive.PrimitiveSafeUnion".
    std::string LocalName() const { return outer ? outer->LocalName() + "." + name : name; }
};

struct Import {
    std::string package;  // "vendor.x@1.0" (.hal), "vendor.x" (.aidl)
    std::string name;     // empty: whole package
    int line = 0;
};

struct File {
    std::string path;
    Language language = Language::kHidl;
    std::string package;  // "vendor.x@2.0" (.hal), "vendor.x" (.aidl) as declared
    std::vector<Import> imports;
    std::vector<std::unique_ptr<Decl>> decls;
};

struct Package {
    Language language = Language::kHidl;
    std::string name;     // "vendor.vantor_quorvel.displayoffload"
    std::string version;  // "2.0"; empty for .aidl, whose version is a number
    std::vector<std::unique_ptr<File>> files;
    std::vector<const Package*> dependencies;  // packages whose types are used

    // .aidl: the frozen version and hash every interface answers.
    int32_t aidlVersion = 0;
    std::string aidlHash;
    // .aidl: calls carry the private-vendor flag (vendor packages); a platform
    // package's calls do not.
    bool aidlPrivateVendor = true;
    // .aidl: records and enums also get their text form (toString).
    bool aidlTextForm = false;

    // "a.b@1.0" for .hal, the bare name for .aidl.
    std::string FqName() const { return version.empty() ? name : name + "@" + version; }
    // The interface declared by the file of that name, or null.
    std::vector<const Decl*> Interfaces() const;
    // Every top-level non-interface type, in file then declaration order.
    std::vector<const Decl*> TypeDecls() const;
};

}  // namespace idlc::ast
