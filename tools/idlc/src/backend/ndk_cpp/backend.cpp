#include "backend/backend.h"

#include "backend/ndk_cpp/interface_gen.h"
#include "backend/ndk_cpp/types_gen.h"

namespace idlc {

namespace {

class NdkCppBackend : public Backend {
  public:
    bool Generate(const ast::Package& package, const sema::Model&, sema::Layouts&,
                  Diagnostics& diags, std::vector<OutputFile>* out) override {
        if (package.language != ast::Language::kAidl) {
            diags.Error(package.FqName(), 0, "the ndk-cpp back end takes .aidl packages only");
            return false;
        }
        bool ok = true;
        for (const ast::Decl* d : package.TypeDecls()) {
            if (d->kind == ast::Decl::Kind::kEnum) {
                ok = ndk_cpp::GenerateEnum(*d, diags, out) && ok;
            } else {
                ok = ndk_cpp::GenerateRecord(*d, diags, out) && ok;
            }
        }
        for (const ast::Decl* iface : package.Interfaces()) {
            ok = ndk_cpp::GenerateInterface(*iface, diags, out) && ok;
        }
        return ok && !diags.HasErrors();
    }
};

}  // namespace

std::unique_ptr<Backend> MakeNdkCppBackend() { return std::make_unique<NdkCppBackend>(); }

}  // namespace idlc
