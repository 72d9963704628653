// Any indication id and body through the client's indication callback, with
// the client stand-in's decoder behind it: the first two bytes are the id
// (little-endian), the rest is the body. A live client handle (connected to
// the simulated modem) and a callback that does nothing are set up once; the
// extended log files an input makes are removed after it.

#include <dirent.h>
#include <fcntl.h>
#include <platform/host/sys_path.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "SimModem.h"
#include "jxm_vs_client.h"
#include "jxm_vs_service.h"

namespace {

using namespace ::vendor::vantor::radioext::V1_0::implementation;
using ::android::hardware::Return;
namespace V1_2 = ::vendor::vantor::radioext::V1_2;

class Ignore : public V1_2::IRadioExtIndication {
  public:
    Return<void> pingIndication() override { return {}; }
    Return<void> modemAvailability(bool) override { return {}; }
    Return<void> indication3() override { return {}; }
    Return<void> trafficStats(const V1_2::TrafficStats&) override { return {}; }
    Return<void> lastNetworkValidationQuery(uint8_t) override { return {}; }
    Return<void> radioIssue(const V1_2::RadioIssueReport&) override { return {}; }
};

void Quiet(const __android_logger_data*, const char*) {}

std::string g_log_dir;
std::string g_debug_file;  // exists, so debug reports are written

jxm_client_type ConnectOnce() {
    static ClientRef client = [] {
        char dir[] = "/tmp/radioext-fuzz-XXXXXX";
        std::string path = mkdtemp(dir);
        setenv("WV_JXM_SOCKET_DIR", path.c_str(), 1);
        platform::host::SetSysRootForTesting(path);
        std::string made = path;
        for (const char* part : {"/data", "/vendor", "/radio", "/extended_logs"}) {
            made += part;
            mkdir(made.c_str(), 0755);
        }
        g_log_dir = made;
        mkdir((path + "/data/vendor/modem_stat").c_str(), 0755);
        g_debug_file = path + "/data/vendor/modem_stat/debug.txt";
        close(open(g_debug_file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        static sim::modem::SimModem modem(path);
        if (!modem.Start()) abort();
        __android_log_set_logger(Quiet);
        jxm_vs_initialize_jxm_vendor_service();
        for (int i = 0; i < 5000 && jxm_vs_current_client() == nullptr; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (jxm_vs_current_client() == nullptr) abort();
        static ::android::sp<Ignore> callback = new Ignore();
        jxm_vs_set_indication_callback(callback);
        return jxm_vs_current_client();
    }();
    return client.get();
}

void RemoveLogs() {
    DIR* dir = opendir(g_log_dir.c_str());
    if (dir == nullptr) return;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") unlinkat(dirfd(dir), name.c_str(), 0);
    }
    closedir(dir);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    jxm_client_type client = ConnectOnce();
    unsigned int id = data[0] | (data[1] << 8);
    std::vector<uint8_t> body(data + 2, data + size);  // exactly the bytes, for asan
    jxm_vs_unsol_ind_cb(client, id, body.data(), static_cast<unsigned int>(body.size()), nullptr);
    if (id == JXM_LOGGING_EXTENDED_MSG_IND_V01) RemoveLogs();
    if (id == JXM_DEBUG_REPORT_IND_V01) truncate(g_debug_file.c_str(), 0);
    return 0;
}
