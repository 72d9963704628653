#pragma once

// Enum headers and record (parcelable) headers and sources.

#include <set>
#include <string>
#include <vector>

#include "ast/ast.h"
#include "backend/backend.h"
#include "backend/ndk_cpp/names.h"
#include "common/code_writer.h"
#include "common/diagnostics.h"

namespace idlc::ndk_cpp {

bool GenerateEnum(const ast::Decl& e, Diagnostics& diags, std::vector<OutputFile>* out);
bool GenerateRecord(const ast::Decl& record, Diagnostics& diags, std::vector<OutputFile>* out);

// Pieces every generated file shares.
std::string Banner(const ast::Decl& decl);
void OpenNamespace(CodeWriter& w, const ast::Package& pkg);
void CloseNamespace(CodeWriter& w, const ast::Package& pkg);
// Integer constants as constexpr members, string constants as inline strings.
void WriteConstants(CodeWriter& w, const ast::Decl& decl);

// "#include <...>" lines for the declarations a file's types name, sorted.
void WriteIncludes(CodeWriter& w, const DeclSet& decls, const ast::Decl* self);

}  // namespace idlc::ndk_cpp
