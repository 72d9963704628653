#pragma once

// The parts of an interface's source that carry calls: the class's dispatch
// callback, the proxy's methods and the stub's.

#include "ast/ast.h"
#include "common/code_writer.h"

namespace idlc::ndk_cpp {

// `_aidl_onTransact` in an unnamed namespace, before the class is defined.
void WriteDispatch(CodeWriter& w, const ast::Decl& iface);
void WriteProxy(CodeWriter& w, const ast::Decl& iface);
void WriteStub(CodeWriter& w, const ast::Decl& iface);

}  // namespace idlc::ndk_cpp
