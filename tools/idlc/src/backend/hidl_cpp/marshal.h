#pragma once

// Statements that move values through a Parcel. Every wire rule is the
// runtime's: generated code only names which routine runs for which member,
// in which order, with which parent buffer and offset.

#include <string>

#include "ast/ast.h"
#include "common/code_writer.h"
#include "sema/layout.h"

namespace idlc::hidl_cpp {

enum class Direction { kWrite, kRead };

struct MarshalContext {
    CodeWriter& w;
    sema::Layouts& layouts;
    Direction dir;
    std::string parcel;   // write: a Parcel* expression; read: a const Parcel& expression
    std::string onError;  // statement run when _hidl_err is not OK
    int counter = 0;      // for unique local names
};

// Children of `expr` (of `type`), whose bytes sit at `offset` within buffer
// `parentHandle`. Emits nothing for types without children.
void EmitChildren(MarshalContext& c, const ast::TypeRef& type, const std::string& expr,
                  const std::string& parentHandle, const std::string& offset);

// A whole top-level value: scalars by their parcel call, interface references
// as one binder item, everything else as a top-level buffer followed by its
// children. For reads, `expr` names a `const T*` local that receives the view
// into the parcel (scalars: a T local; interfaces: an sp<I> local).
void EmitTopLevel(MarshalContext& c, const ast::TypeRef& type, const std::string& expr);

}  // namespace idlc::hidl_cpp
