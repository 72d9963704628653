#include "backend/backend.h"

#include "backend/hidl_cpp/interface_gen.h"
#include "backend/hidl_cpp/types_gen.h"

namespace idlc {

namespace {

class HidlCppBackend : public Backend {
  public:
    bool Generate(const ast::Package& package, const sema::Model& model, sema::Layouts& layouts,
                  Diagnostics& diags, std::vector<OutputFile>* out) override {
        if (!hidl_cpp::GenerateTypes(package, layouts, diags, out)) return false;
        for (const ast::Decl* iface : package.Interfaces()) {
            if (!hidl_cpp::GenerateInterface(*iface, model, layouts, diags, out)) return false;
        }
        return !diags.HasErrors();
    }
};

}  // namespace

std::unique_ptr<Backend> MakeHidlCppBackend() { return std::make_unique<HidlCppBackend>(); }

}  // namespace idlc
