#pragma once

// A sysroot holding a power-supply class directory, for tests and benchmarks:
// supplies are folders of files under <root>/sys/class/power_supply. A file
// that must not read is a directory or a dangling link (root reads mode 000).
// The tree is removed with the object; the sysroot override ends with it.

#include <dirent.h>
#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/sys_path.h"

namespace healthd_testing {

class PowerSupplyTree {
  public:
    // `base` is the directory the tree is made in (a tmpfs, say).
    explicit PowerSupplyTree(const std::string& base = "/tmp") {
        std::string pattern = base + "/power_supply_tree.XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()) != nullptr) root_ = buf.data();
        MakeDirs(Class());
        platform::host::SetSysRootForTesting(root_);
    }
    ~PowerSupplyTree() {
        platform::host::SetSysRootForTesting("");
        nftw(
            root_.c_str(),
            [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    PowerSupplyTree(const PowerSupplyTree&) = delete;
    PowerSupplyTree& operator=(const PowerSupplyTree&) = delete;

    const std::string& root() const { return root_; }
    // <root>/sys/class/power_supply
    std::string Class() const { return root_ + "/sys/class/power_supply"; }
    std::string File(const std::string& supply, const std::string& file) const {
        return Class() + "/" + supply + "/" + file;
    }

    // Adds a supply with its files (name, content as written).
    void Add(const std::string& supply,
             const std::vector<std::pair<std::string, std::string>>& files) {
        MakeDirs(Class() + "/" + supply);
        for (const auto& [name, content] : files) Write(supply, name, content);
    }
    void Write(const std::string& supply, const std::string& file, const std::string& content) {
        std::ofstream(File(supply, file), std::ios::trunc) << content;
    }
    // A file that exists by name but does not read: a directory.
    void Unreadable(const std::string& supply, const std::string& file) {
        MakeDirs(File(supply, file));
    }
    // A link to nowhere.
    void Dangling(const std::string& supply, const std::string& file) {
        if (symlink((root_ + "/nowhere").c_str(), File(supply, file).c_str()) != 0) return;
    }

    // Supply names in the order the directory lists them (what a walk meets first).
    std::vector<std::string> ListingOrder() const {
        std::vector<std::string> names;
        if (DIR* d = opendir(Class().c_str())) {
            while (dirent* e = readdir(d)) {
                const std::string n = e->d_name;
                if (n != "." && n != "..") names.push_back(n);
            }
            closedir(d);
        }
        return names;
    }

  private:
    static void MakeDirs(const std::string& path) {
        for (size_t i = 1; i <= path.size(); ++i) {
            if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
        }
    }

    std::string root_;
};

}  // namespace healthd_testing
