#pragma once

// .hal front end: one source file into an ast::File. Names stay unresolved
// (TypeRef::spelled); the resolver binds them once every package is loaded.

#include <memory>
#include <string>

#include "ast/ast.h"
#include "common/diagnostics.h"

namespace idlc::hidl {

// Parses `source` (the text of `path`). Returns null when any error was
// reported; each error names the file and line.
std::unique_ptr<ast::File> ParseFile(const std::string& path, const std::string& source,
                                     Diagnostics& diags);

}  // namespace idlc::hidl
