#pragma once

// Everything generated for one interface: I<Name>.h (interface class and
// statics), BpHw<Name>.h (proxy), BnHw<Name>.h (stub), Bs<Name>.h
// (passthrough) and <Name>All.cpp (their code and the load-time factories).

#include <vector>

#include "backend/backend.h"

namespace idlc::hidl_cpp {

bool GenerateInterface(const ast::Decl& iface, const sema::Model& model, sema::Layouts& layouts,
                       Diagnostics& diags, std::vector<OutputFile>* out);

}  // namespace idlc::hidl_cpp
