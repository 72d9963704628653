#pragma once

// C++ spellings of the model's names: namespaces, types, include paths.

#include <string>

#include "ast/ast.h"

namespace idlc::hidl_cpp {

// "vendor::vantor_quorvel::displayoffload::V2_0"
std::string Namespace(const ast::Package& pkg);
// "vendor/vantor_quorvel/displayoffload/2.0"
std::string IncludeDir(const ast::Package& pkg);
// "::vendor::...::V2_0::Primitive::PrimitiveSafeUnion"
std::string QualifiedName(const ast::Decl& decl);
// "Primitive::PrimitiveSafeUnion"
std::string LocalCppName(const ast::Decl& decl);
// Full C++ type of a reference, as a field or local variable.
std::string CppType(const ast::TypeRef& type);
// Parameter spelling for a method argument (const T& for compound types).
std::string ArgType(const ast::TypeRef& type);
// "IDisplayOffload" -> "DisplayOffload"
std::string BaseName(const std::string& interfaceName);
// Logging tag of a package's types: "vendor.x@2.0::types".
std::string TypesTag(const ast::Package& pkg);

bool IsScalar(const ast::TypeRef& type);  // builtin number/bool or enum
bool IsEnum(const ast::TypeRef& type);
bool IsInterface(const ast::TypeRef& type);         // a reference to an interface
ast::Builtin ScalarKind(const ast::TypeRef& type);  // enums: their underlying builtin
// Parcel call suffix for a scalar kind: "Uint32", "Bool", "Float", ...
std::string ParcelSuffix(ast::Builtin b);

}  // namespace idlc::hidl_cpp
