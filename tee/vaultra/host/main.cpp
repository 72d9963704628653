// vaultra-host --tee-dir DIR [--reboot] SCRIPT
//
// One load of the variable application's shared library (the one beside
// this program) by the TEE stand-in's loader over the stand-in's directory
// DIR, driven by SCRIPT (see tee/vaultra/README.md). With --reboot the load
// is the first of a new boot; without it, it is another load in the boot
// the directory's fuses record. Exit status 0 when every line ran as
// expected, 1 at the first mismatch, 2 on wrong arguments.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include <filesystem>

#include "HostScript.h"
#include "tvex/ta_loader.h"
#include "tvex/tee_control.h"

namespace {

int Usage() {
    fprintf(stderr, "usage: vaultra-host --tee-dir DIR [--reboot] SCRIPT\n");
    return 2;
}

// The application library installed beside this program.
std::string ApplicationLibrary() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return VAULTRA_LIBRARY_NAME;
    return (self.parent_path() / VAULTRA_LIBRARY_NAME).string();
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir, scriptPath;
    bool reboot = false;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--tee-dir") == 0 && i + 1 < argc) {
            dir = argv[++i];
        } else if (strcmp(argv[i], "--reboot") == 0) {
            reboot = true;
        } else if (argv[i][0] != '-' && scriptPath.empty()) {
            scriptPath = argv[i];
        } else {
            return Usage();
        }
    }
    if (dir.empty() || scriptPath.empty()) return Usage();
    std::ifstream in(scriptPath);
    if (!in) {
        fprintf(stderr, "vaultra-host: cannot read %s\n", scriptPath.c_str());
        return 2;
    }
    const std::string script{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    if (tee_ctl_set_dir(dir.c_str()) != 0) {
        fprintf(stderr, "vaultra-host: cannot use %s\n", dir.c_str());
        return 2;
    }
    if (reboot) tee_ctl_reboot();
    const std::string library = ApplicationLibrary();
    tee_ta* ta = nullptr;
    if (tee_ta_load(library.c_str(), &ta) != 0) {
        fprintf(stderr, "vaultra-host: cannot load %s: %s\n", library.c_str(), tee_ta_last_error());
        return 2;
    }
    int result;
    {
        const vaultra_test::NwClient client(vaultra_test::LoaderTransport(ta));
        result = vaultra_host::RunScript(script, client, stdout, stderr);
    }
    tee_ta_unload(ta);
    return result;
}
