#pragma once

// Language-neutral model of an interface package. Front ends (the .hal parser
// today, an .aidl parser later) build it; semantic passes resolve names and
// compute layouts; back ends only read it.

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
};

struct TypeRef {
    enum class Kind { kBuiltin, kVec, kArray, kNamed };
    Kind kind = Kind::kBuiltin;
    Builtin builtin = Builtin::kBool;
    std::shared_ptr<TypeRef> element;  // kVec and kArray
    uint64_t arrayCount = 0;           // kArray
    std::string spelled;               // kNamed, as written in the source
    const Decl* decl = nullptr;        // kNamed, set by the resolver
    int line = 0;
};

struct Field {
    std::string name;
    TypeRef type;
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

    // Name within the package, outer names first: "Primitive.PrimitiveSafeUnion".
    std::string LocalName() const { return outer ? outer->LocalName() + "." + name : name; }
};

struct Import {
    std::string package;  // "vendor.x@1.0"
    std::string name;     // empty: whole package
    int line = 0;
};

struct File {
    std::string path;
    std::string package;  // "vendor.x@2.0" as declared
    std::vector<Import> imports;
    std::vector<std::unique_ptr<Decl>> decls;
};

struct Package {
    std::string name;     // "vendor.vantor_quorvel.displayoffload"
    std::string version;  // "2.0"
    std::vector<std::unique_ptr<File>> files;
    std::vector<const Package*> dependencies;  // packages whose types are used

    std::string FqName() const { return name + "@" + version; }
    // The interface declared by the file of that name, or null.
    std::vector<const Decl*> Interfaces() const;
    // Every top-level non-interface type, in file then declaration order.
    std::vector<const Decl*> TypeDecls() const;
};

}  // namespace idlc::ast
