#pragma once

// Loads packages from their roots, binds every type name and numbers the
// methods. A package root maps a name prefix to a folder, as in
//   vendor.vantor_quorvel.displayoffload -> interfaces/displayoffload
// where package vendor.vantor_quorvel.displayoffload@2.0 is the folder 2.0/.
// Roots are tried in order and a package is read from the first that holds
// its folder, so several roots may share a prefix. A root may hold
// current.txt with the frozen hashes of its interfaces ("<64 hex digits>
// <package>::<Interface>" per line); a package's hashes come from its root.
//
// .aidl packages are named without a version ("vendor.x.y") and read from
// the root's folder for that name (*.aidl, one type per file named after
// it); their version and hash are given with SetAidlVersion. Types of the
// same package need no import; others are imported or written qualified.

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ast/ast.h"
#include "common/diagnostics.h"

namespace idlc::sema {

struct PackageRoot {
    std::string prefix;
    std::string dir;
};

using Hash = std::array<uint8_t, 32>;

// The platform's base interface every interface derives from; the runtime
// holds its hash.
struct BaseInterface {
    static constexpr const char* kDescriptor = "android.hidl.base@1.0::IBase";
};

class Model {
  public:
    Model(std::vector<PackageRoot> roots, Diagnostics& diags);
    ~Model();

    // Loads `fqName` ("a.b@1.0", or "a.b" for .aidl) with everything it
    // imports; null on error.
    const ast::Package* Load(const std::string& fqName);

    // The frozen version and hash of an .aidl package, set before it loads.
    // `privateVendor` false: a platform package, whose calls carry no vendor flag.
    void SetAidlVersion(const std::string& name, int32_t version, const std::string& hash,
                        bool privateVendor = true);
    // The .aidl package's records and enums get their text form; set before it loads.
    void SetAidlTextForm(const std::string& name);

    // Adds a package from source text directly (tests); files are (name,
    // text), parsed as .aidl when the name ends so.
    const ast::Package* LoadFromSources(
        const std::string& fqName, const std::vector<std::pair<std::string, std::string>>& files);

    // Descriptor of an interface: "<package>@<version>::<Name>".
    static std::string Descriptor(const ast::Decl& iface);
    // Own entry first, then each ancestor, the base last.
    std::vector<std::string> InterfaceChain(const ast::Decl& iface) const;
    // Matching hashes up to the base (whose hash is the runtime's): zero for
    // the own entry, then each ancestor's frozen hash.
    std::vector<Hash> HashChain(const ast::Decl& iface) const;
    // Methods of the interface and all its ancestors, by code.
    static std::vector<std::pair<const ast::Decl*, const ast::Method*>> AllMethods(
        const ast::Decl& iface);

  private:
    bool SplitFqName(const std::string& fq, std::string* name, std::string* version,
                     std::string* dir, size_t* root) const;
    // The frozen hash of an interface in the current.txt of its package's root.
    const Hash* FrozenHash(const ast::Decl& iface) const;
    const ast::Package* Finish(std::unique_ptr<ast::Package> pkg);
    bool ResolvePackage(ast::Package& pkg);
    bool ResolveDecl(ast::Package& pkg, const ast::File& file, ast::Decl& decl);
    bool ResolveType(ast::Package& pkg, const ast::File& file, const ast::Decl* scope,
                     ast::TypeRef& type);
    // Interface references only as whole arguments and results.
    bool CheckInterfaceUse(const ast::File& file, const ast::TypeRef& type, bool topLevel);
    const ast::Decl* Lookup(const ast::Package& pkg, const std::string& dotted) const;
    // An .aidl name qualified by its package ("a.b.Type"), or null.
    const ast::Decl* LookupQualified(ast::Package& pkg, const std::string& dotted,
                                     const ast::Package** from);
    bool CheckAidlFile(const ast::File& file);
    void LoadHashes(const PackageRoot& root, std::map<std::string, Hash>* hashes);

    std::vector<PackageRoot> roots_;
    Diagnostics& diags_;
    std::map<std::string, std::unique_ptr<ast::Package>> packages_;
    std::map<std::string, bool> loading_;
    std::vector<std::map<std::string, Hash>> hashes_;  // per root: descriptor -> frozen hash
    std::map<std::string, size_t> packageRoots_;       // package -> index of the root read
    struct AidlFrozen {
        int32_t version;
        std::string hash;
        bool privateVendor;
    };
    std::map<std::string, AidlFrozen> aidlVersions_;
    std::set<std::string> aidlTextForms_;
};

}  // namespace idlc::sema
