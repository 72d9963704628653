/*
 * Sorts a package's top-level declarations into interfaces and all other types, keeping file and
 * declaration order. The returned pointers are borrowed from the files and last only as long as
 * they do.
 */
#include "ast/ast.h"

namespace idlc::ast {

std::vector<const Decl*> Package::Interfaces() const {
    std::vector<const Decl*> out;
    for (const auto& f : files) {
        for (const auto& d : f->decls) {
            if (d->kind == Decl::Kind::kInterface) out.push_back(d.get());
        }
    }
    return out;
}

std::vector<const Decl*> Package::TypeDecls() const {
    std::vector<const Decl*> out;
    for (const auto& f : files) {
        for (const auto& d : f->decls) {
            if (d->kind != Decl::Kind::kInterface) out.push_back(d.get());
        }
    }
    return out;
}

}  // namespace idlc::ast
