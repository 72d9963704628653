#pragma once

// What the generators need to know about one method: its result shape and
// the C++ spellings of its signature.

#include <string>

#include "ast/ast.h"

namespace idlc::hidl_cpp {

enum class Shape {
    kValue,     // exactly one scalar result, returned in the Return
    kVoid,      // no results
    kCallback,  // results handed to _hidl_cb
};

Shape ShapeOf(const ast::Method& m);

// "::android::hardware::Return<Status>" or "...Return<void>".
std::string ReturnType(const ast::Method& m);
// Arguments as declared, each "Type name", joined by ", " (callback last).
std::string Params(const ast::Method& m, bool withCallback = true);
// Argument names joined by ", " (callback last when present).
std::string ArgNames(const ast::Method& m, bool withCallback = true);
// "std::function<void(Status status, const hidl_vec<T>& values)>"
std::string CallbackType(const ast::Method& m);
// Result parameters of the callback: "Status status, const ...& values".
std::string ResultParams(const ast::Method& m);
std::string ResultNames(const ast::Method& m);

}  // namespace idlc::hidl_cpp
