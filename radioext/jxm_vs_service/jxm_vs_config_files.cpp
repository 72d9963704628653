// The configuration files read when the client connects: logging modules,
// modem statistics reports and the auto-test switch.

#include <fcntl.h>
#include <platform/host/sys_path.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "jxm_vs_client.h"
#include "jxm_vs_log.h"
#include "jxm_vs_service.h"

namespace vendor::vantor::radioext::V1_0::implementation {
namespace {

constexpr char kLoggingConf[] = "/data/vendor/radio/logging.conf";
constexpr char kModemStatConf[] = "/data/vendor/radio/modem_stat.conf";
constexpr char kVendorModemStatConf[] = "/vendor/etc/modem_stat.conf";
constexpr char kAutoTestConf[] = "/data/vendor/radio/auto_test.conf";

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The whole file with a terminating zero (size from stat, one read); false
// when it cannot be read.
bool ReadWhole(const std::string& path, std::vector<char>* contents) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || st.st_size < 0) return false;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    contents->assign(static_cast<size_t>(st.st_size) + 1, '\0');
    ssize_t n = read(fd, contents->data(), static_cast<size_t>(st.st_size));
    close(fd);
    if (n < 0) return false;
    (*contents)[static_cast<size_t>(n)] = '\0';
    return true;
}

void ReadLoggingConf() {
    std::vector<char> text;
    if (!ReadWhole(platform::host::SysPath(kLoggingConf), &text)) return;
    char* save = nullptr;
    for (char* token = strtok_r(text.data(), "\r\n,;: ", &save); token != nullptr;
         token = strtok_r(nullptr, "\r\n,;: ", &save)) {
        RLOGI("Enable logging: %s", token);
        if (jxm_vs_send_logging_enable_req(token) != RADIO_EXT_SUCCESS) break;
    }
}

void ReadModemStatConf() {
    std::string path = platform::host::SysPath(kModemStatConf);
    if (!Exists(path)) path = platform::host::SysPath(kVendorModemStatConf);
    std::vector<char> text;
    if (!Exists(path) || !ReadWhole(path, &text)) return;
    RLOGI("Read config: %s", path.c_str());
    char* save = nullptr;
    for (char* entry = strtok_r(text.data(), "|\r\n", &save); entry != nullptr;
         entry = strtok_r(nullptr, "|\r\n", &save)) {
        char* items = strchr(entry, ':');
        if (items != nullptr) *items++ = '\0';
        if (entry[0] == '\0') {
            RLOGE("Failed to get module name");
            continue;
        }
        int v = -1, t = 0;
        char* item_save = nullptr;
        for (char* item = items ? strtok_r(items, ",", &item_save) : nullptr; item != nullptr;
             item = strtok_r(nullptr, ",", &item_save)) {
            char key = 0;
            int value = 0;
            if (sscanf(item, "%c=%d", &key, &value) != 2) continue;
            if (key == 't') t = value;
            if (key == 'v') v = value;
        }
        RLOGI("Send debug stat config: %s, v=%d, t=%d", entry, v, t);
        jxm_vs_send_enable_debug_stat_req(entry, v, static_cast<uint32_t>(t));
    }
}

void ReadAutoTestConf() {
    std::vector<char> text;
    if (!ReadWhole(platform::host::SysPath(kAutoTestConf), &text) || text.size() < 2) return;
    if (text[0] == '0') {
        RLOGI("Disable auto test feature");
        jxm_vs_send_auto_test_req(false);
    } else {
        RLOGI("Enable auto test feature");
        jxm_vs_send_auto_test_req(true);
    }
}

}  // namespace

void jxm_vs_read_config_files() {
    ReadLoggingConf();
    ReadModemStatConf();
    ReadAutoTestConf();
}

}  // namespace vendor::vantor::radioext::V1_0::implementation
