#pragma once

// Names and C++ types of the binder NDK back end: namespaces, paths,
// descriptors, the in-memory form of each .aidl type and how a method takes
// it. The kinds the runtime has routines for are the only ones accepted.

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ast/ast.h"
#include "common/diagnostics.h"

namespace idlc::ndk_cpp {

// "aidl::vendor::wlx::gnss".
std::string Namespace(const ast::Package& pkg);
// "::aidl::vendor::wlx::gnss::WlxTime".
std::string QualifiedName(const ast::Decl& decl);
// "vendor.wlx.gnss.WlxTime".
std::string Descriptor(const ast::Decl& decl);
// "aidl/vendor/wlx/gnss/<file>.h" and "src/vendor/wlx/gnss/<file>.cpp".
std::string HeaderPath(const ast::Package& pkg, const std::string& file);
std::string SourcePath(const ast::Package& pkg, const std::string& file);
// The interface's name without its leading 'I': IWlxAGnss -> WlxAGnss.
std::string BaseName(const ast::Decl& iface);

// The in-memory form: int8_t, std::string, std::vector<uint8_t>,
// std::optional<P>, std::shared_ptr<I>, ...
std::string CppType(const ast::TypeRef& type);
// Scalars and enums by value, everything else by constant reference.
std::string ArgType(const ast::TypeRef& type);
bool IsInterface(const ast::TypeRef& type);
// Scalars and enums: one item of a width the runtime fixes (ndk::kWireSize).
bool IsFixedWidth(const ast::TypeRef& type);
// The headers a declaration of this type needs (records, enums, interfaces).
// Declarations in the order of their qualified names, so that what is
// written from a set is the same on every run.
struct DeclByName {
    bool operator()(const ast::Decl* a, const ast::Decl* b) const {
        return std::tie(a->package->name, a->name) < std::tie(b->package->name, b->name);
    }
};
using DeclSet = std::set<const ast::Decl*, DeclByName>;

void NamedDecls(const ast::TypeRef& type, DeclSet* out);

// Reports a type the runtime has no wire routine for; false then.
bool CheckWireKind(const ast::TypeRef& type, const std::string& file, Diagnostics& diags);

// "const std::string& in_apn, ::aidl::...::WlxApnType in_apnType, bool* _aidl_return";
// with `named` false the names are left out (implementations that ignore them).
std::string Parameters(const ast::Method& m, bool named = true);
// "in_apn, in_apnType, _aidl_return".
std::string Arguments(const ast::Method& m);

// A C++ literal of an integer constant of that builtin width.
std::string IntegerLiteral(ast::Builtin builtin, uint64_t value);
// False when the two's-complement value does not fit the builtin.
bool FitsIn(ast::Builtin builtin, uint64_t value);

}  // namespace idlc::ndk_cpp
