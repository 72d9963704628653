#pragma once

// One interface: I<Name>.h (interface and I<Name>Default), Bp<Name>.h,
// Bn<Name>.h and I<Name>.cpp (class, proxy, stub dispatch, default).

#include <vector>

#include "ast/ast.h"
#include "backend/backend.h"
#include "common/diagnostics.h"

namespace idlc::ndk_cpp {

bool GenerateInterface(const ast::Decl& iface, Diagnostics& diags, std::vector<OutputFile>* out);

}  // namespace idlc::ndk_cpp
