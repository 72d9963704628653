#include "backend/hidl_cpp/names.h"

#include <algorithm>

#include "common/strings.h"

namespace idlc::hidl_cpp {

namespace {

std::string BuiltinType(ast::Builtin b) {
    switch (b) {
        case ast::Builtin::kBool:
            return "bool";
        case ast::Builtin::kInt8:
            return "int8_t";
        case ast::Builtin::kUint8:
            return "uint8_t";
        case ast::Builtin::kInt16:
            return "int16_t";
        case ast::Builtin::kUint16:
            return "uint16_t";
        case ast::Builtin::kChar16:
            return "char16_t";
        case ast::Builtin::kInt32:
            return "int32_t";
        case ast::Builtin::kUint32:
            return "uint32_t";
        case ast::Builtin::kInt64:
            return "int64_t";
        case ast::Builtin::kUint64:
            return "uint64_t";
        case ast::Builtin::kFloat:
            return "float";
        case ast::Builtin::kDouble:
            return "double";
        case ast::Builtin::kString:
            return "::android::hardware::hidl_string";
        case ast::Builtin::kMemory:
            return "::android::hardware::hidl_memory";
        case ast::Builtin::kHandle:
            return "::android::hardware::hidl_handle";
    }
    return "void";
}

}  // namespace

std::string Namespace(const ast::Package& pkg) {
    std::string v = "V" + Replace(pkg.version, '.', "_");
    return Replace(pkg.name, '.', "::") + "::" + v;
}

std::string IncludeDir(const ast::Package& pkg) {
    return Replace(pkg.name, '.', "/") + "/" + pkg.version;
}

std::string LocalCppName(const ast::Decl& decl) {
    return decl.outer ? LocalCppName(*decl.outer) + "::" + decl.name : decl.name;
}

std::string QualifiedName(const ast::Decl& decl) {
    return "::" + Namespace(*decl.package) + "::" + LocalCppName(decl);
}

std::string CppType(const ast::TypeRef& type) {
    switch (type.kind) {
        case ast::TypeRef::Kind::kBuiltin:
            return BuiltinType(type.builtin);
        case ast::TypeRef::Kind::kVec:
            return "::android::hardware::hidl_vec<" + CppType(*type.element) + ">";
        case ast::TypeRef::Kind::kArray: {
            const ast::TypeRef* t = &type;
            std::string dims;
            while (t->kind == ast::TypeRef::Kind::kArray) {
                dims += ", " + std::to_string(t->arrayCount);
                t = t->element.get();
            }
            return "::android::hardware::hidl_array<" + CppType(*t) + dims + ">";
        }
        case ast::TypeRef::Kind::kNamed:
            if (type.decl->kind == ast::Decl::Kind::kInterface) {
                return "::android::sp<" + QualifiedName(*type.decl) + ">";
            }
            return QualifiedName(*type.decl);
    }
    return "void";
}

bool IsEnum(const ast::TypeRef& type) {
    return type.kind == ast::TypeRef::Kind::kNamed && type.decl->kind == ast::Decl::Kind::kEnum;
}

bool IsInterface(const ast::TypeRef& type) {
    return type.kind == ast::TypeRef::Kind::kNamed &&
           type.decl->kind == ast::Decl::Kind::kInterface;
}

bool IsScalar(const ast::TypeRef& type) {
    if (IsEnum(type)) return true;
    return type.kind == ast::TypeRef::Kind::kBuiltin && type.builtin != ast::Builtin::kString &&
           type.builtin != ast::Builtin::kMemory && type.builtin != ast::Builtin::kHandle;
}

ast::Builtin ScalarKind(const ast::TypeRef& type) {
    return IsEnum(type) ? type.decl->underlying.builtin : type.builtin;
}

std::string ArgType(const ast::TypeRef& type) {
    if (IsScalar(type)) return CppType(type);
    return "const " + CppType(type) + "&";
}

std::string BaseName(const std::string& name) {
    if (name.size() > 1 && name[0] == 'I' && std::isupper(static_cast<unsigned char>(name[1]))) {
        return name.substr(1);
    }
    return name;
}

std::string TypesTag(const ast::Package& pkg) { return pkg.FqName() + "::types"; }

std::string ParcelSuffix(ast::Builtin b) {
    switch (b) {
        case ast::Builtin::kBool:
            return "Bool";
        case ast::Builtin::kInt8:
            return "Int8";
        case ast::Builtin::kUint8:
            return "Uint8";
        case ast::Builtin::kInt16:
            return "Int16";
        case ast::Builtin::kUint16:
            return "Uint16";
        case ast::Builtin::kInt32:
            return "Int32";
        case ast::Builtin::kUint32:
            return "Uint32";
        case ast::Builtin::kInt64:
            return "Int64";
        case ast::Builtin::kUint64:
            return "Uint64";
        case ast::Builtin::kFloat:
            return "Float";
        case ast::Builtin::kDouble:
            return "Double";
        default:
            return "";
    }
}

}  // namespace idlc::hidl_cpp
