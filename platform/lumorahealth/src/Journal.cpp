#include "Journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace hardware::vantor::lumora::health::internal {

void Journal(const std::string& line) {
    const char* path = getenv("WV_LUMORA_JOURNAL");
    if (path == nullptr || *path == '\0') return;
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::string text = line + "\n";
    // One write, so lines of concurrent writers never interleave.
    if (write(fd, text.data(), text.size()) < 0) {
        // A journal that cannot be written is lost; the library goes on.
    }
    close(fd);
}

std::string Quoted(const char* text) { return "\"" + std::string(text ? text : "") + "\""; }

std::string CallWithRecord(const char* call,
                           const ::aidl::android::hardware::health::HealthInfo& info) {
    return std::string(call) + "(" + info.toString() + ")";
}

}  // namespace hardware::vantor::lumora::health::internal
