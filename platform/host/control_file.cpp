// android_get_control_file(): a descriptor that init opened for the program
// and named in ANDROID_FILE_<path>. It is handed out only while it is open and
// still shows the file it was named for.

#include <cutils/android_get_control_file.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

std::string LinkTarget(const std::string& link) {
    char target[PATH_MAX];
    ssize_t n = readlink(link.c_str(), target, sizeof(target) - 1);
    if (n < 0) return {};
    return std::string(target, static_cast<size_t>(n));
}

}  // namespace

extern "C" int android_get_control_file(const char* path) {
    if (!path || !*path) return -1;
    std::string key = ANDROID_FILE_ENV_PREFIX;
    for (const char* p = path; *p; ++p) {
        key.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
    }
    const char* value = std::getenv(key.c_str());
    if (!value || !*value) return -1;

    errno = 0;
    char* end = nullptr;
    long fd = std::strtol(value, &end, 10);
    if (errno != 0 || *end != '\0' || fd < 0 || fd > INT_MAX) return -1;
    if (fcntl(static_cast<int>(fd), F_GETFD) < 0) return -1;

    std::string shown = LinkTarget("/proc/self/fd/" + std::to_string(fd));
    if (shown.empty()) return -1;
    if (shown != path) {
        char* resolved = realpath(path, nullptr);
        bool same = resolved && shown == resolved;
        std::free(resolved);
        if (!same) return -1;
    }
    return static_cast<int>(fd);
}
