// idlc: the interface compiler.
//
//   idlc -o <out dir> -r <prefix>:<dir> [-r ...] [-L hidl-cpp] <package@version>
//   idlc -o <out dir> -r <prefix>:<dir> [-r ...] -L ndk-cpp --version <n> --hash <hash>
//        [--no-vendor-flag] [--text] <package>
//
// Reads the package's .hal (or .aidl) files and what they import from the
// roots and writes generated C++ below <out dir>: for .hal,
// include/<package path>/<version>/... and src/<package path>/<version>/...;
// for .aidl, include/aidl/<package path>/... and src/<package path>/...
// --text: the .aidl package's records and enums also get their text form.

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backend/backend.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: idlc -o <out dir> -r <prefix>:<dir> [-r ...] [-L hidl-cpp] "
                 "<package@version>\n"
                 "       idlc -o <out dir> -r <prefix>:<dir> [-r ...] -L ndk-cpp --version <n> "
                 "--hash <hash> [--no-vendor-flag] [--text] <package>\n");
    return 2;
}

bool MakeDirs(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

// Writes only when the text changed, so that dependents are not rebuilt.
bool WriteIfChanged(const std::string& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::ostringstream old;
        old << in.rdbuf();
        if (old.str() == text) return true;
    }
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && !MakeDirs(path.substr(0, slash))) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// A frozen hash goes into generated string literals: letters and digits only.
bool ValidHash(const std::string& hash) {
    if (hash.empty()) return false;
    for (char c : hash) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, language = "hidl-cpp", package, version, hash;
    bool privateVendor = true;
    bool textForm = false;
    std::vector<idlc::sema::PackageRoot> roots;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "-o" || a == "-r" || a == "-L" || a == "--version" || a == "--hash") &&
            i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "-o") {
                outDir = v;
            } else if (a == "-L") {
                language = v;
            } else if (a == "--version") {
                version = v;
            } else if (a == "--hash") {
                hash = v;
            } else {
                size_t colon = v.find(':');
                if (colon == std::string::npos) return Usage();
                roots.push_back({v.substr(0, colon), v.substr(colon + 1)});
            }
        } else if (a == "--no-vendor-flag") {
            privateVendor = false;
        } else if (a == "--text") {
            textForm = true;
        } else if (!a.empty() && a[0] != '-' && package.empty()) {
            package = a;
        } else {
            return Usage();
        }
    }
    if (outDir.empty() || package.empty()) return Usage();
    std::unique_ptr<idlc::Backend> backend;
    if (language == "hidl-cpp") backend = idlc::MakeHidlCppBackend();
    if (language == "ndk-cpp") backend = idlc::MakeNdkCppBackend();
    if (!backend) {
        std::fprintf(stderr, "idlc: unknown output language '%s'\n", language.c_str());
        return 2;
    }
    const bool aidl = package.find('@') == std::string::npos;
    char* end = nullptr;
    const long number = std::strtol(version.c_str(), &end, 10);
    if (aidl && (version.empty() || *end != '\0' || number < 1 || number > INT32_MAX ||
                 !ValidHash(hash))) {
        std::fprintf(stderr, "idlc: an .aidl package needs --version <n >= 1> and --hash <hex>\n");
        return 2;
    }

    idlc::Diagnostics diags;
    idlc::sema::Model model(roots, diags);
    if (aidl) model.SetAidlVersion(package, static_cast<int32_t>(number), hash, privateVendor);
    if (aidl && textForm) model.SetAidlTextForm(package);
    const idlc::ast::Package* pkg = model.Load(package);
    idlc::sema::Layouts layouts;
    std::vector<idlc::OutputFile> files;
    if (pkg && !diags.HasErrors()) backend->Generate(*pkg, model, layouts, diags, &files);
    if (!pkg || diags.HasErrors()) {
        std::fputs(diags.Text().c_str(), stderr);
        return 1;
    }
    for (const idlc::OutputFile& f : files) {
        if (!WriteIfChanged(outDir + "/" + f.path, f.text)) {
            std::fprintf(stderr, "idlc: cannot write %s/%s: %s\n", outDir.c_str(), f.path.c_str(),
                         std::strerror(errno));
            return 1;
        }
    }
    return 0;
}
