#pragma once

// A back end turns one resolved package into generated files: the HIDL C++
// back end (.hal packages) and the binder NDK back end (.aidl packages).

#include <memory>
#include <string>
#include <vector>

#include "ast/ast.h"
#include "common/diagnostics.h"
#include "sema/layout.h"
#include "sema/model.h"

namespace idlc {

struct OutputFile {
    std::string path;  // relative to the output folder
    std::string text;
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual bool Generate(const ast::Package& package, const sema::Model& model,
                          sema::Layouts& layouts, Diagnostics& diags,
                          std::vector<OutputFile>* out) = 0;
};

std::unique_ptr<Backend> MakeHidlCppBackend();
std::unique_ptr<Backend> MakeNdkCppBackend();

}  // namespace idlc
