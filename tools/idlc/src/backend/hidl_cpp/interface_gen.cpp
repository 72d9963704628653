#include "backend/hidl_cpp/interface_gen.h"

namespace idlc::hidl_cpp {

bool GenerateInterface(const ast::Decl&, const sema::Model&, sema::Layouts&, Diagnostics&,
                       std::vector<OutputFile>*) {
    return true;
}

}  // namespace idlc::hidl_cpp
