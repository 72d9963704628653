#include "backend/ndk_cpp/names.h"

#include <limits>

#include "common/strings.h"

namespace idlc::ndk_cpp {

namespace {

bool IsScalarBuiltin(const ast::TypeRef& t) {
    return t.kind == ast::TypeRef::Kind::kBuiltin && t.builtin != ast::Builtin::kString;
}

bool IsDecl(const ast::TypeRef& t, ast::Decl::Kind kind) {
    return t.kind == ast::TypeRef::Kind::kNamed && t.decl != nullptr && t.decl->kind == kind;
}

std::string BuiltinType(ast::Builtin b) {
    switch (b) {
        case ast::Builtin::kBool:
            return "bool";
        case ast::Builtin::kInt8:
            return "int8_t";
        case ast::Builtin::kChar16:
            return "char16_t";
        case ast::Builtin::kInt32:
            return "int32_t";
        case ast::Builtin::kInt64:
            return "int64_t";
        case ast::Builtin::kFloat:
            return "float";
        case ast::Builtin::kDouble:
            return "double";
        case ast::Builtin::kString:
            return "std::string";
        default:
            return "";  // not an .aidl type
    }
}

std::string Optional(const std::string& type, bool nullable) {
    return nullable ? "std::optional<" + type + ">" : type;
}

}  // namespace

std::string Namespace(const ast::Package& pkg) { return "aidl::" + Replace(pkg.name, '.', "::"); }

std::string QualifiedName(const ast::Decl& decl) {
    return "::" + Namespace(*decl.package) + "::" + decl.name;
}

std::string Descriptor(const ast::Decl& decl) { return decl.package->name + "." + decl.name; }

std::string HeaderPath(const ast::Package& pkg, const std::string& file) {
    return "aidl/" + Replace(pkg.name, '.', "/") + "/" + file + ".h";
}

std::string SourcePath(const ast::Package& pkg, const std::string& file) {
    return "src/" + Replace(pkg.name, '.', "/") + "/" + file + ".cpp";
}

std::string BaseName(const ast::Decl& iface) {
    const std::string& n = iface.name;
    return n.size() > 1 && n[0] == 'I' ? n.substr(1) : n;
}

std::string CppType(const ast::TypeRef& type) {
    switch (type.kind) {
        case ast::TypeRef::Kind::kBuiltin:
            return Optional(BuiltinType(type.builtin), type.nullable);
        case ast::TypeRef::Kind::kVec: {
            const ast::TypeRef& e = *type.element;
            // byte[] is unsigned in memory; the wire bytes are the same.
            std::string element = e.kind == ast::TypeRef::Kind::kBuiltin &&
                                          e.builtin == ast::Builtin::kInt8 && !e.nullable
                                      ? "uint8_t"
                                      : CppType(e);
            // A nullable record array holds nullable records, as the platform's does.
            if (type.nullable && IsDecl(e, ast::Decl::Kind::kStruct)) {
                element = Optional(element, true);
            }
            return Optional("std::vector<" + element + ">", type.nullable);
        }
        case ast::TypeRef::Kind::kArray:
            return "std::array<uint8_t, " + std::to_string(type.arrayCount) + ">";
        case ast::TypeRef::Kind::kNamed:
            if (IsDecl(type, ast::Decl::Kind::kInterface)) {
                return "std::shared_ptr<" + QualifiedName(*type.decl) + ">";
            }
            return Optional(QualifiedName(*type.decl), type.nullable);
    }
    return "";
}

std::string ArgType(const ast::TypeRef& type) {
    if ((IsScalarBuiltin(type) || IsDecl(type, ast::Decl::Kind::kEnum)) && !type.nullable) {
        return CppType(type);
    }
    return "const " + CppType(type) + "&";
}

bool IsInterface(const ast::TypeRef& type) { return IsDecl(type, ast::Decl::Kind::kInterface); }

bool IsFixedWidth(const ast::TypeRef& type) {
    return !type.nullable && (IsScalarBuiltin(type) || IsDecl(type, ast::Decl::Kind::kEnum));
}

void NamedDecls(const ast::TypeRef& type, DeclSet* out) {
    if (type.element) NamedDecls(*type.element, out);
    if (type.kind == ast::TypeRef::Kind::kNamed && type.decl) out->insert(type.decl);
}

bool CheckWireKind(const ast::TypeRef& type, const std::string& file, Diagnostics& diags) {
    bool ok = true;
    switch (type.kind) {
        case ast::TypeRef::Kind::kBuiltin:
        case ast::TypeRef::Kind::kNamed:
            break;
        case ast::TypeRef::Kind::kArray: {
            const ast::TypeRef& e = *type.element;
            ok = e.kind == ast::TypeRef::Kind::kBuiltin && e.builtin == ast::Builtin::kInt8;
            break;
        }
        case ast::TypeRef::Kind::kVec: {
            const ast::TypeRef& e = *type.element;
            const bool scalarArray =
                !e.nullable &&
                ((e.kind == ast::TypeRef::Kind::kBuiltin &&
                  (e.builtin == ast::Builtin::kInt8 || e.builtin == ast::Builtin::kInt32 ||
                   e.builtin == ast::Builtin::kInt64)) ||
                 IsDecl(e, ast::Decl::Kind::kEnum));
            ok = scalarArray || IsDecl(e, ast::Decl::Kind::kStruct);
            break;
        }
    }
    if (!ok) {
        diags.Error(file, type.line,
                    "the binder NDK runtime has no wire routine for this array type");
    }
    return ok;
}

std::string Parameters(const ast::Method& m, bool named) {
    std::vector<std::string> parts;
    for (const ast::Field& a : m.args) {
        parts.push_back(ArgType(a.type) + (named ? " in_" + a.name : ""));
    }
    for (const ast::Field& r : m.results) {
        parts.push_back(CppType(r.type) + "*" + (named ? " " + r.name : ""));
    }
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
    return out;
}

std::string Arguments(const ast::Method& m) {
    std::string out;
    for (const ast::Field& a : m.args)
        out += (out.empty() ? "" : ", ") + std::string("in_") + a.name;
    for (const ast::Field& r : m.results) out += (out.empty() ? "" : ", ") + r.name;
    return out;
}

bool FitsIn(ast::Builtin builtin, uint64_t value) {
    const auto v = static_cast<int64_t>(value);
    switch (builtin) {
        case ast::Builtin::kInt8:
            return v >= std::numeric_limits<int8_t>::min() &&
                   v <= std::numeric_limits<int8_t>::max();
        case ast::Builtin::kInt32:
            return v >= std::numeric_limits<int32_t>::min() &&
                   v <= std::numeric_limits<int32_t>::max();
        default:
            return true;
    }
}

std::string IntegerLiteral(ast::Builtin builtin, uint64_t value) {
    const auto v = static_cast<int64_t>(value);
    if (builtin == ast::Builtin::kInt64) {
        if (v == std::numeric_limits<int64_t>::min()) return "INT64_MIN";
        return std::to_string(v) + "LL";
    }
    if (v == std::numeric_limits<int32_t>::min()) return "INT32_MIN";
    return std::to_string(v);
}

}  // namespace idlc::ndk_cpp
