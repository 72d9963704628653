/*
 * Finds the previous boot's log in the first source that has content and copies its tail into the
 * current kernel log. DumpLastKmsg drives the work: it tries the paths in order, reads each
 * through an init-provided descriptor or by name, cuts the text to the newest bytes and writes it
 * piece by piece. An unreadable source counts as an empty one, so failures just move on to the
 * next path.
 */
#include "charger/last_kmsg.h"

#include <android-base/file.h>
#include <cutils/android_get_control_file.h>
#include "charger/charger_log.h"
#include <unistd.h>

#include <algorithm>

#include "platform/host/sys_path.h"

namespace android {
namespace {

constexpr size_t kMaxDumpBytes = 32768;
constexpr size_t kMaxPieceBytes = 256;
constexpr int kPieceLevel = 6;

// A descriptor init opened is read from its start and left open.
std::string ReadControlFile(int fd) {
    std::string content;
    char buf[4096];
    off_t offset = 0;
    for (;;) {
        // Reading by offset leaves the shared descriptor's file position where it was, so a later
        // reader can start over. An error ends the loop like the end of the file and keeps what
        // was read.
        ssize_t n = TEMP_FAILURE_RETRY(pread(fd, buf, sizeof(buf), offset));
        if (n <= 0) break;
        content.append(buf, static_cast<size_t>(n));
        offset += n;
    }
    return content;
}

std::string ReadLastKmsg(const std::string& path) {
    std::string resolved = platform::host::SysPath(path);
    // The lookup needs the resolved path; a negative result means no descriptor was published for
    // it, and the file is opened by name.
    int fd = android_get_control_file(resolved.c_str());
    if (fd >= 0) return ReadControlFile(fd);
    std::string content;
    if (!base::ReadFileToString(resolved, &content)) content.clear();
    return content;
}

// Pieces of at most 256 bytes, each cut after its last line end when it has one.
std::vector<std::string> SplitLastKmsg(const std::string& log) {
    std::vector<std::string> pieces;
    size_t pos = 0;
    while (pos < log.size()) {
        size_t len = std::min(kMaxPieceBytes, log.size() - pos);
        // The search runs backwards from the piece's last byte and may land before pos, in text
        // already sent, hence the second check. For 300 bytes with line ends at 99 and 299, the
        // pieces are 100 and 200 bytes long.
        size_t line_end = log.rfind('\n', pos + len - 1);
        if (line_end != std::string::npos && line_end >= pos) len = line_end - pos + 1;
        pieces.push_back(log.substr(pos, len));
        pos += len;
    }
    return pieces;
}

}  // namespace

const std::vector<std::string>& LastKmsgPaths() {
    static const std::vector<std::string> kPaths{
        "/sys/fs/pstore/console-ramoops-0",
        "/sys/fs/pstore/console-ramoops",
        "/proc/last_kmsg",
    };
    return kPaths;
}

void DumpLastKmsg() {
    LOGW("*************** LAST KMSG ***************\n");
    std::string log;
    for (const std::string& path : LastKmsgPaths()) {
        log = ReadLastKmsg(path);
        if (!log.empty()) break;
    }
    if (log.empty()) {
        LOGW("last_kmsg not found. Cold reset?\n");
    } else {
        // The front is erased because the end of the log holds the last events before the restart.
        // The cut may fall inside a line.
        if (log.size() > kMaxDumpBytes) log.erase(0, log.size() - kMaxDumpBytes);
        for (const std::string& piece : SplitLastKmsg(log)) {
            // The piece is passed as an argument, not as the format, so a percent sign in the old
            // log is printed as it stands.
            klog_write(kPieceLevel, "<4>%s", piece.c_str());
        }
    }
    LOGW("************* END LAST KMSG *************\n");
}

}  // namespace android
