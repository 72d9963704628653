// The modem's debug report file and its extended log files.

#include "jxm_vs_debug_files.h"

#include <fcntl.h>
#include <platform/host/sys_path.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "jxm_vs_log.h"

namespace vendor::vantor::radioext::V1_0::implementation {
namespace {

constexpr char kDebugFile[] = "/data/vendor/modem_stat/debug.txt";
constexpr char kExtendedLogPrefix[] = "/data/vendor/radio/extended_logs/extended_log_";
constexpr off_t kRotateAbove = 1048576;
constexpr size_t kMaxLogName = 16;

std::atomic<WallClock> g_wall_clock{nullptr};

timespec Now() {
    WallClock clock = g_wall_clock.load();
    if (clock != nullptr) return clock();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

void WriteAll(int fd, const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n <= 0) return;
        p += n;
        size -= static_cast<size_t>(n);
    }
}

}  // namespace

void SetWallClockForTesting(WallClock clock) { g_wall_clock.store(clock); }

void jxm_vs_write_debug_report(const jxm_debug_report_ind_msg_v01& ind) {
    if (!ind.report_valid) return;
    size_t length = strnlen(ind.report, sizeof ind.report);
    std::string path = platform::host::SysPath(kDebugFile);
    int flags = O_RDWR | O_CLOEXEC | (ind.file_position_valid ? 0 : O_TRUNC);
    int fd = open(path.c_str(), flags);  // never created here
    if (fd < 0) return;
    fchmod(fd, 0664);
    if (ind.file_position_valid && lseek(fd, static_cast<off_t>(ind.file_position), SEEK_SET) != 0) {
        lseek(fd, 0, SEEK_END);  // 0 overwrites from the start, anything else appends
    }
    WriteAll(fd, ind.report, length);
    close(fd);
}

void jxm_vs_write_extended_log(const jxm_logging_extended_msg_ind_msg_v01& ind) {
    // The name is the modem's: at most 16 bytes up to a zero, and never a path.
    std::string name(ind.log_name, strnlen(ind.log_name, kMaxLogName));
    if (name.find('/') != std::string::npos) {
        RLOGE("Extended log name not valid: %s", name.c_str());
        return;
    }
    char file[512];
    snprintf(file, sizeof file, "%s%s.txt", platform::host::SysPath(kExtendedLogPrefix).c_str(),
             name.c_str());
    struct stat st;
    if (stat(file, &st) == 0 && st.st_size > kRotateAbove) {
        char old[512 + 4];
        snprintf(old, sizeof old, "%s.old", file);
        remove(old);
        rename(file, old);
    }
    int fd = open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0664);
    if (fd < 0) return;
    WriteAll(fd, ind.data, std::min<size_t>(ind.data_len, sizeof ind.data));
    timespec now = Now();
    struct tm local;
    localtime_r(&now.tv_sec, &local);
    char stamp[64];
    size_t n = strftime(stamp, sizeof stamp, "%m-%d %H:%M:%S", &local);
    char line[96];
    int m = snprintf(line, sizeof line, "%s.%03ld\n", std::string(stamp, n).c_str(),
                     now.tv_nsec / 1000000);
    if (m > 0) WriteAll(fd, line, std::min<size_t>(static_cast<size_t>(m), sizeof line - 1));
    close(fd);
    chmod(file, 0664);
}

}  // namespace vendor::vantor::radioext::V1_0::implementation
