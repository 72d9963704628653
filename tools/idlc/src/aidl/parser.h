#pragma once

// .aidl front end: one source file into an ast::File, filling the same model
// as the .hal front end (parcelables as structs). Names stay unresolved
// (TypeRef::spelled); the resolver binds them once every package is loaded.
//
// The subset: package; imports by qualified name; annotations
// @VintfStability, @nullable, @Backing(type="byte"|"int"|"long") and the
// ignored @utf8InCpp and @JavaDerive(...); parcelable with fields; enum with
// values; (oneway) interface with methods, `in` arguments, oneway methods and
// constants; types boolean, byte, char, int, long, float, double, String,
// named types, T[] and T[N]. `out` and `inout` arguments are refused.

#include <memory>
#include <string>

#include "ast/ast.h"
#include "common/diagnostics.h"

namespace idlc::aidl {

// Parses `source` (the text of `path`). Returns null when any error was
// reported; each error names the file and line.
std::unique_ptr<ast::File> ParseFile(const std::string& path, const std::string& source,
                                     Diagnostics& diags);

}  // namespace idlc::aidl
