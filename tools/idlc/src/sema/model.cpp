/*
 * Loads packages from their root folders, binds the type names in them and answers questions about
 * interfaces: descriptors, hashes and methods. Load() finds the folder and reads the sources,
 * LoadFromSources() parses them, and Finish() loads the imports before it resolves names, so
 * loading recurses through the import graph. Finished packages stay in packages_, which owns the
 * declarations that other packages point to. Version and text form settings for .aidl packages
 * must be made before the package is loaded, as they are copied into it then. Problems go to the
 * shared diagnostics and show up as null or false.
 */
#include "sema/model.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "aidl/parser.h"
#include "hidl/parser.h"

namespace idlc::sema {

namespace {

// False only when the file cannot be opened; an empty file succeeds with empty text.
bool ReadFile(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *out = s.str();
    return true;
}

// The strict comparison leaves out a file whose whole name is the extension, such as ".hal".
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The source files of a package folder: *.hal or *.aidl, sorted.
std::vector<std::string> SourceFiles(const std::string& dir, const std::string& extension) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    // A folder that cannot be opened gives an empty list, which Load() reports as a package
    // without files.
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (EndsWith(n, extension)) names.push_back(n);
    }
    closedir(d);
    // readdir() promises no order; sorting keeps the order of files, and so of declarations, the
    // same on every machine.
    std::sort(names.begin(), names.end());
    // types.hal first, so that a package's shared types come before its interfaces.
    std::stable_partition(names.begin(), names.end(),
                          [](const std::string& n) { return n == "types.hal"; });
    return names;
}

// Value of one hex digit in either case, or -1 for another character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// hashes_ runs parallel to roots_, so the index of a root also finds its hashes. A malformed hash
// line is reported already here, and hidl::ParseFile then returns null for the files loaded
// afterwards.
Model::Model(std::vector<PackageRoot> roots, Diagnostics& diags)
    : roots_(std::move(roots)), diags_(diags) {
    hashes_.resize(roots_.size());
    for (size_t i = 0; i < roots_.size(); ++i) LoadHashes(roots_[i], &hashes_[i]);
}

Model::~Model() = default;

// Reads lines of "<hex> <name>" into `hashes`. A root without current.txt is no error and just has
// no hashes; a bad line is reported and skipped, and a name given twice keeps its last hash.
void Model::LoadHashes(const PackageRoot& root, std::map<std::string, Hash>* hashes) {
    std::string path = root.dir + "/current.txt";
    std::string text;
    if (!ReadFile(path, &text)) return;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream fields(line);
        std::string hex, name;
        // Nothing left after cutting the '#' part means a blank or comment line.
        if (!(fields >> hex)) continue;
        Hash h{};
        bool ok = (fields >> name) && hex.size() == 64;
        // Two digits make one byte: "1f" is 1 * 16 + 15 = 31. The loop ends at the first bad
        // digit, and the partial hash is then dropped.
        for (size_t i = 0; ok && i < 32; ++i) {
            int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
            ok = hi >= 0 && lo >= 0;
            h[i] = static_cast<uint8_t>(hi * 16 + lo);
        }
        if (!ok) {
            diags_.Error(path, n, "expected '<64 hex digits> <package>::<Interface>'");
            continue;
        }
        (*hashes)[name] = h;
    }
}

void Model::SetAidlVersion(const std::string& name, int32_t version, const std::string& hash,
                           bool privateVendor) {
    // Keyed by the bare package name; a second call for the same name replaces the first.
    aidlVersions_[name] = {version, hash, privateVendor};
}

void Model::SetAidlTextForm(const std::string& name) { aidlTextForms_.insert(name); }

bool Model::SplitFqName(const std::string& fq, std::string* name, std::string* version,
                        std::string* dir, size_t* root) const {
    size_t at = fq.find('@');
    if (at == std::string::npos) {
        // .aidl: no version folder.
        if (fq.empty() || fq.front() == '.' || fq.back() == '.') return false;
        *name = fq;
        version->clear();
    } else {
        if (at == 0 || at + 1 >= fq.size()) return false;
        *name = fq.substr(0, at);
        *version = fq.substr(at + 1);
    }
    // Roots are tried in order; the first that holds the package's folder
    // wins, so roots may share a prefix (versions kept in different trees).
    dir->clear();
    for (size_t i = 0; i < roots_.size(); ++i) {
        const PackageRoot& r = roots_[i];
        std::string candidate;
        if (*name == r.prefix) {
            // The prefix is compared together with a dot, so that root "a.b" does not claim
            // package "a.bc".
            candidate = r.dir;
        } else if (name->compare(0, r.prefix.size() + 1, r.prefix + ".") == 0) {
            std::string rest = name->substr(r.prefix.size() + 1);
            std::replace(rest.begin(), rest.end(), '.', '/');
            candidate = r.dir + "/" + rest;
        } else {
            continue;
        }
        if (!version->empty()) candidate += "/" + *version;
        struct stat st;
        bool exists = stat(candidate.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        if (dir->empty() || exists) {
            *dir = candidate;  // without any holding root, errors name the first
            *root = i;
        }
        // Only a folder that exists ends the search; otherwise later roots still get their chance.
        if (exists) break;
    }
    return true;
}

// Returns the same object for repeated calls; the model keeps ownership. A package whose imports
// are still being loaded is not in packages_ yet, so asking for it again runs on into the cycle
// check of LoadFromSources().
const ast::Package* Model::Load(const std::string& fq) {
    auto it = packages_.find(fq);
    if (it != packages_.end()) return it->second.get();
    std::string name, version, dir;
    size_t root = 0;
    if (!SplitFqName(fq, &name, &version, &dir, &root)) {
        diags_.Error(fq, 0, "not a package name (expected a.b@1.0 or a.b)");
        return nullptr;
    }
    const std::string extension = version.empty() ? ".aidl" : ".hal";
    if (dir.empty()) {
        diags_.Error(fq, 0, "no package root given for " + name);
        return nullptr;
    }
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& n : SourceFiles(dir, extension)) {
        std::string text;
        if (!ReadFile(dir + "/" + n, &text)) {
            diags_.Error(dir + "/" + n, 0, "cannot read file");
            return nullptr;
        }
        files.emplace_back(dir + "/" + n, text);
    }
    if (files.empty()) {
        diags_.Error(dir, 0, "no " + extension + " files for package " + fq);
        return nullptr;
    }
    // FrozenHash() later uses this to consult only the hashes of the root the package came from.
    packageRoots_[fq] = root;
    return LoadFromSources(fq, files);
}

const ast::Package* Model::LoadFromSources(
    const std::string& fq, const std::vector<std::pair<std::string, std::string>>& files) {
    // Still set means that an import led back here while the package's own imports were being
    // loaded.
    if (loading_[fq]) {
        diags_.Error(fq, 0, "packages import each other in a cycle");
        return nullptr;
    }
    auto pkg = std::make_unique<ast::Package>();
    size_t at = fq.find('@');
    // With no '@', `at` is npos and the whole string is the name.
    pkg->name = fq.substr(0, at);
    pkg->version = at == std::string::npos ? "" : fq.substr(at + 1);
    if (at == std::string::npos) {
        pkg->language = ast::Language::kAidl;
        auto frozen = aidlVersions_.find(pkg->name);
        // An .aidl package without a configured version, such as an imported one, keeps the
        // defaults of ast::Package.
        if (frozen != aidlVersions_.end()) {
            pkg->aidlVersion = frozen->second.version;
            pkg->aidlHash = frozen->second.hash;
            pkg->aidlPrivateVendor = frozen->second.privateVendor;
        }
        pkg->aidlTextForm = aidlTextForms_.count(pkg->name) != 0;
    }
    for (const auto& [path, text] : files) {
        const bool aidl = EndsWith(path, ".aidl");
        // The package name decides the language, and each file's extension has to agree with it.
        if (aidl != (pkg->language == ast::Language::kAidl)) {
            diags_.Error(path, 1, "package " + fq + " mixes .hal and .aidl files");
            return nullptr;
        }
        auto file = aidl ? aidl::ParseFile(path, text, diags_) : hidl::ParseFile(path, text, diags_);
        if (!file) return nullptr;
        if (file->package != fq) {
            diags_.Error(path, 1, "file declares package " + file->package + ", expected " + fq);
            return nullptr;
        }
        if (aidl && !CheckAidlFile(*file)) return nullptr;
        pkg->files.push_back(std::move(file));
    }
    // Set around Finish() because that is where other packages get loaded, and cleared on failure
    // as well as success.
    loading_[fq] = true;
    const ast::Package* done = Finish(std::move(pkg));
    loading_[fq] = false;
    return done;
}

// Takes the parsed package through its last steps: mark and check declarations, load imports,
// store, resolve. The order matters, since binding a name needs the imported packages in
// packages_.
const ast::Package* Model::Finish(std::unique_ptr<ast::Package> pkg) {
    // Every declaration knows its package before any name is bound.
    std::vector<ast::Decl*> stack;
    for (auto& f : pkg->files) {
        for (auto& d : f->decls) stack.push_back(d.get());
    }
    std::set<std::string> seen;
    // Indexed rather than iterated, because the nested declarations appended in the loop may
    // reallocate the vector.
    for (size_t i = 0; i < stack.size(); ++i) {
        ast::Decl* d = stack[i];
        d->package = pkg.get();
        // The set spans all files of the package, so equal names in two files clash too. All
        // duplicates are reported before the function gives up.
        if (!seen.insert(d->LocalName()).second) {
            diags_.Error(d->file, d->line, "'" + d->LocalName() + "' is declared twice");
        }
        for (auto& n : d->nested) stack.push_back(n.get());
    }
    if (diags_.HasErrors()) return nullptr;
    ast::Package* raw = pkg.get();
    // Imported packages load first, so that their declarations can be bound.
    std::set<const ast::Package*> deps;
    for (auto& f : raw->files) {
        for (const ast::Import& imp : f->imports) {
            // A package may import itself. Calling Load() for it would be taken for a cycle, so
            // only the imported name is checked.
            if (imp.package == raw->FqName()) {
                if (!imp.name.empty() && !Lookup(*raw, imp.name)) {
                    diags_.Error(f->path, imp.line, "package " + imp.package + " has no type " + imp.name);
                    return nullptr;
                }
                continue;
            }
            const ast::Package* dep = Load(imp.package);
            if (!dep) {
                diags_.Error(f->path, imp.line, "cannot import " + imp.package);
                return nullptr;
            }
            if (!imp.name.empty() && !Lookup(*dep, imp.name)) {
                diags_.Error(f->path, imp.line,
                             "package " + imp.package + " has no type " + imp.name);
                return nullptr;
            }
        }
    }
    // Stored before its names are bound, so that lookups through packages_ can find it; a failed
    // binding takes it out again and destroys it.
    packages_[raw->FqName()] = std::move(pkg);
    if (!ResolvePackage(*raw)) {
        packages_.erase(raw->FqName());
        return nullptr;
    }
    return raw;
}

bool Model::CheckAidlFile(const ast::File& file) {
    // One type per file; types are found by their declared names across the
    // package's files, so the file's own name is free.
    if (file.decls.size() != 1) {
        diags_.Error(file.path, file.decls.empty() ? 1 : file.decls.back()->line,
                     "an .aidl file declares exactly one type");
        return false;
    }
    return true;
}

// Splits at the last dot: "a.b.Foo" is type "Foo" in package "a.b", which is loaded if needed. On
// return *from is the package searched, or null if it could not be loaded; it is untouched when
// the name has no dot.
const ast::Decl* Model::LookupQualified(ast::Package& pkg, const std::string& dotted,
                                        const ast::Package** from) {
    size_t dot = dotted.rfind('.');
    if (dot == std::string::npos) return nullptr;
    std::string name = dotted.substr(0, dot);
    if (name == pkg.name) {
        *from = &pkg;
    } else {
        auto it = packages_.find(name);
        *from = it != packages_.end() ? it->second.get() : Load(name);
    }
    return *from ? Lookup(**from, dotted.substr(dot + 1)) : nullptr;
}

// Finds the first part among the top-level declarations of all files, then goes down one nesting
// level per part: "A.B.C" looks for A, then B in A, then C in B. Gives null as soon as a part is
// missing, and reports nothing itself.
const ast::Decl* Model::Lookup(const ast::Package& pkg, const std::string& dotted) const {
    size_t dot = dotted.find('.');
    std::string first = dotted.substr(0, dot);
    const ast::Decl* found = nullptr;
    for (const auto& f : pkg.files) {
        for (const auto& d : f->decls) {
            if (d->name == first) found = d.get();
        }
    }
    while (found && dot != std::string::npos) {
        size_t next = dotted.find('.', dot + 1);
        // npos as the length takes the rest of the string, which is the last part.
        std::string part =
            dotted.substr(dot + 1, next == std::string::npos ? next : next - dot - 1);
        const ast::Decl* inner = nullptr;
        for (const auto& n : found->nested) {
            if (n->name == part) inner = n.get();
        }
        found = inner;
        dot = next;
    }
    return found;
}

bool Model::ResolvePackage(ast::Package& pkg) {
    bool ok = true;
    for (auto& f : pkg.files) {
        // The call stands before "&& ok" so that it still runs after a failure, and one run
        // reports errors from every declaration.
        for (auto& d : f->decls) ok = ResolveDecl(pkg, *f, *d) && ok;
    }
    // Numbering needs the parent links, which the first pass sets and which may lead to an
    // interface in a later file.
    if (!ok) return false;
    // Codes follow the parent's: an extending interface continues the count.
    for (auto& f : pkg.files) {
        for (auto& d : f->decls) {
            if (d->kind != ast::Decl::Kind::kInterface) continue;
            // Codes start at 1. If the parent has 3 methods and no parent of its own, the first
            // method here gets 4.
            uint32_t first = 1;
            for (const ast::Decl* p = d->parent; p; p = p->parent) {
                first += static_cast<uint32_t>(p->methods.size());
            }
            std::set<std::string> names;
            for (auto& m : d->methods) {
                m.code = first++;
                if (!names.insert(m.name).second) {
                    diags_.Error(f->path, m.line, "method '" + m.name + "' is declared twice");
                    ok = false;
                }
            }
        }
    }
    return ok;
}

bool Model::ResolveDecl(ast::Package& pkg, const ast::File& file, ast::Decl& decl) {
    bool ok = true;
    for (auto& n : decl.nested) ok = ResolveDecl(pkg, file, *n) && ok;
    for (auto& field : decl.fields) {
        // The interface check runs only once the type is bound, as it looks at the declaration
        // behind the name.
        ok = ResolveType(pkg, file, &decl, field.type) &&
             CheckInterfaceUse(file, field.type, false) && ok;
    }
    switch (decl.kind) {
        case ast::Decl::Kind::kEnum: {
            // The comparison relies on the order of ast::Builtin: the types allowed here must be
            // declared before kFloat, and types that are not allowed from there on.
            if (decl.underlying.kind != ast::TypeRef::Kind::kBuiltin ||
                decl.underlying.builtin >= ast::Builtin::kFloat) {
                diags_.Error(file.path, decl.line,
                             "enum '" + decl.name + "' needs an integer underlying type");
                return false;
            }
            break;
        }
        case ast::Decl::Kind::kSafeUnion:
            // The discriminator is one byte, which can tell 256 members apart.
            if (decl.fields.empty() || decl.fields.size() > 256) {
                diags_.Error(file.path, decl.line,
                             "safe_union '" + decl.name + "' needs 1 to 256 members");
                ok = false;
            }
            break;
        case ast::Decl::Kind::kInterface: {
            // With no parent written, or the base interface named outright, decl.parent is not
            // set; InterfaceChain() adds the base interface itself.
            if (!decl.extends.spelled.empty() &&
                decl.extends.spelled != BaseInterface::kDescriptor) {
                if (!ResolveType(pkg, file, &decl, decl.extends)) return false;
                if (decl.extends.decl->kind != ast::Decl::Kind::kInterface) {
                    diags_.Error(file.path, decl.extends.line,
                                 "'" + decl.extends.spelled + "' is not an interface");
                    return false;
                }
                decl.parent = decl.extends.decl;
            }
            for (auto& m : decl.methods) {
                for (auto* list : {&m.args, &m.results}) {
                    for (auto& f : *list) {
                        // Passing true allows an interface reference as the argument or result
                        // itself.
                        ok = ResolveType(pkg, file, &decl, f.type) &&
                             CheckInterfaceUse(file, f.type, true) && ok;
                    }
                }
            }
            break;
        }
        case ast::Decl::Kind::kStruct:
            break;
    }
    return ok;
}

// Binds type.decl to the declaration that the spelling means, as seen from `scope` in `file`.
// Containers are followed down to their element type and builtins need no binding. A package found
// on the way is added to the dependencies of `pkg`.
bool Model::ResolveType(ast::Package& pkg, const ast::File& file, const ast::Decl* scope,
                        ast::TypeRef& type) {
    if (type.kind == ast::TypeRef::Kind::kVec || type.kind == ast::TypeRef::Kind::kArray) {
        return ResolveType(pkg, file, scope, *type.element);
    }
    if (type.kind != ast::TypeRef::Kind::kNamed) return true;
    const std::string& s = type.spelled;
    const ast::Decl* found = nullptr;
    const ast::Package* from = nullptr;
    size_t sep = s.find("::");
    if (sep != std::string::npos) {
        std::string p = s.substr(0, sep);
        if (p[0] == '@') p = pkg.name + p;
        if (p == pkg.FqName()) {
            from = &pkg;
        } else {
            bool imported = false;
            for (const ast::Import& imp : file.imports) imported |= imp.package == p;
            // Imported packages were loaded by Finish() and are only looked up; a package that is
            // named in full without an import is loaded now.
            from = imported ? packages_.count(p) ? packages_.at(p).get() : nullptr : Load(p);
            if (from && !imported) pkg.dependencies.push_back(from);
        }
        if (!from) {
            diags_.Error(file.path, type.line, "unknown package in '" + s + "'");
            return false;
        }
        found = Lookup(*from, s.substr(sep + 2));
    } else {
        // Innermost scope first, then the package, then what the file imports.
        for (const ast::Decl* sc = scope; sc && !found; sc = sc->outer) {
            for (const auto& n : sc->nested) {
                // Only the first part has to match a nested type here. The full spelling is then
                // looked up below that scope, so "Inner.Deep" works too.
                if (n->name == s.substr(0, s.find('.'))) {
                    found = Lookup(pkg, sc->LocalName() + "." + s);
                }
            }
        }
        if (!found) found = Lookup(pkg, s);
        // In .aidl a dotted name may also start with a package, but types of this package go
        // first.
        if (!found && file.language == ast::Language::kAidl && s.find('.') != std::string::npos) {
            found = LookupQualified(pkg, s, &from);
        }
        for (const ast::Import& imp : file.imports) {
            if (found) break;
            auto it = packages_.find(imp.package);
            if (it == packages_.end()) continue;
            std::string head = s.substr(0, s.find('.'));
            // An import that names a type opens only that type and what is nested in it: importing
            // Foo finds "Foo.Bar" but not "Baz". The first import that matches wins.
            if (imp.name.empty() || imp.name == head) found = Lookup(*it->second, s);
            if (found) from = it->second.get();
        }
    }
    if (!found) {
        diags_.Error(file.path, type.line, "unknown type '" + s + "'");
        return false;
    }
    // `from` is still null for types found in this package's own scopes, so those add no
    // dependency.
    if (from && from != &pkg &&
        std::find(pkg.dependencies.begin(), pkg.dependencies.end(), from) ==
            pkg.dependencies.end()) {
        pkg.dependencies.push_back(from);
    }
    type.decl = found;
    return true;
}

// `topLevel` is true only for the argument or result type itself. The recursion passes false, so
// IFoo is accepted as an argument while vec<IFoo> is not.
bool Model::CheckInterfaceUse(const ast::File& file, const ast::TypeRef& type, bool topLevel) {
    // A reference is a binder object beside the bytes: a method may take or
    // return one, but records and containers have no place for it.
    if (type.kind == ast::TypeRef::Kind::kVec || type.kind == ast::TypeRef::Kind::kArray) {
        return CheckInterfaceUse(file, *type.element, false);
    }
    if (topLevel || type.decl == nullptr || type.decl->kind != ast::Decl::Kind::kInterface) {
        return true;
    }
    diags_.Error(file.path, type.line,
                 "interface reference '" + type.spelled +
                     "' is only allowed as a method argument or result");
    return false;
}

std::string Model::Descriptor(const ast::Decl& iface) {
    return iface.package->FqName() + "::" + iface.LocalName();
}

// Ordered from the interface itself through its parents, with the base interface last.
std::vector<std::string> Model::InterfaceChain(const ast::Decl& iface) const {
    std::vector<std::string> chain;
    for (const ast::Decl* d = &iface; d; d = d->parent) chain.push_back(Descriptor(*d));
    chain.push_back(BaseInterface::kDescriptor);
    return chain;
}

// Follows the order of InterfaceChain() but without an entry for the base interface: for IC
// extending IB extending IA there are 4 descriptors and 3 hashes. The first entry, for the
// interface itself, is left zeroed and not looked up.
std::vector<Hash> Model::HashChain(const ast::Decl& iface) const {
    std::vector<Hash> chain;
    chain.push_back(Hash{});
    for (const ast::Decl* d = iface.parent; d; d = d->parent) {
        const Hash* frozen = FrozenHash(*d);
        if (frozen == nullptr) {
            diags_.Error(d->file, d->line,
                         "no frozen hash for " + Descriptor(*d) + " in its root's current.txt");
            // The filler keeps later hashes at the right index, and the reported error marks the
            // run as failed.
            chain.push_back(Hash{});
        } else {
            chain.push_back(*frozen);
        }
    }
    return chain;
}

// Null when no hash is listed. The pointer leads into hashes_, so it must not outlive the model.
const Hash* Model::FrozenHash(const ast::Decl& iface) const {
    std::string descriptor = Descriptor(iface);
    auto root = packageRoots_.find(iface.package->FqName());
    if (root != packageRoots_.end()) {
        // Only the root that holds the package freezes it.
        const auto& hashes = hashes_[root->second];
        auto it = hashes.find(descriptor);
        return it == hashes.end() ? nullptr : &it->second;
    }
    for (const auto& hashes : hashes_) {  // a package given as sources (tests)
        auto it = hashes.find(descriptor);
        if (it != hashes.end()) return &it->second;
    }
    return nullptr;
}

// Lists the inherited methods along with the interface's own, each paired with the declaration
// that introduces it.
std::vector<std::pair<const ast::Decl*, const ast::Method*>> Model::AllMethods(
    const ast::Decl& iface) {
    std::vector<const ast::Decl*> line;
    // Inserting at the front puts the oldest ancestor first, which matches the numbering in
    // ResolvePackage(): the parent's codes come before those of the extending interface.
    for (const ast::Decl* d = &iface; d; d = d->parent) line.insert(line.begin(), d);
    std::vector<std::pair<const ast::Decl*, const ast::Method*>> out;
    for (const ast::Decl* d : line) {
        for (const auto& m : d->methods) out.emplace_back(d, &m);
    }
    return out;
}

}  // namespace idlc::sema
