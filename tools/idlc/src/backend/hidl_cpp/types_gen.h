#pragma once

// types.h (records, enums, safe unions, with static_asserts of every size,
// alignment and offset the layout pass computed), hwtypes.h and types.cpp
// (embedded-buffer routines and safe-union operations) of one package.

#include <vector>

#include "backend/backend.h"

namespace idlc::hidl_cpp {

bool GenerateTypes(const ast::Package& pkg, sema::Layouts& layouts, Diagnostics& diags,
                   std::vector<OutputFile>* out);

// Includes of the packages `pkg` uses, for `file` ("types.h" or "hwtypes.h").
std::vector<std::string> DependencyIncludes(const ast::Package& pkg, const std::string& file);

}  // namespace idlc::hidl_cpp
