// The last kernel log's dump at the charger's start (this host's dmesg,
// padded past 40000 bytes, in pstore; the dump's 32768 bytes go to the klog
// sink, standard error on /dev/null here) beside write(2) of the same pieces
// to the same sink.

#include <android-base/file.h>
#include <benchmark/benchmark.h>
#include <cutils/klog.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "charger/last_kmsg.h"
#include "platform/host/sys_path.h"

namespace {

std::string PaddedHostLog() {
    std::string dmesg;
    if (FILE* pipe = popen("dmesg 2>/dev/null", "r")) {
        char chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof(chunk), pipe)) > 0) dmesg.append(chunk, n);
        pclose(pipe);
    }
    if (dmesg.empty()) dmesg = "[    0.000000] Linux version (dmesg gave nothing)\n";
    std::string log;
    for (int i = 0; log.size() <= 40000; ++i) log += "pass " + std::to_string(i) + "\n" + dmesg;
    return log;
}

// The pieces the dump writes: the last 32768 bytes cut into at most 256
// bytes after their last line end, each behind "<4>".
std::vector<std::string> Pieces(const std::string& log) {
    std::string tail = log.substr(log.size() - 32768);
    std::vector<std::string> pieces;
    for (size_t pos = 0; pos < tail.size();) {
        size_t len = std::min<size_t>(256, tail.size() - pos);
        size_t end = tail.rfind('\n', pos + len - 1);
        if (end != std::string::npos && end >= pos) len = end - pos + 1;
        pieces.push_back("<4>" + tail.substr(pos, len));
        pos += len;
    }
    return pieces;
}

// Standard error on /dev/null while the object lives.
class QuietStderr {
  public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        dup2(null, STDERR_FILENO);
        close(null);
    }
    ~QuietStderr() {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }

  private:
    int saved_;
};

class Pstore {
  public:
    Pstore() {
        platform::host::SetSysRootForTesting(dir_.path);
        std::filesystem::create_directories(platform::host::SysPath("/sys/fs/pstore"));
        log_ = PaddedHostLog();
        android::base::WriteStringToFile(
                log_, platform::host::SysPath("/sys/fs/pstore/console-ramoops-0"));
        klog_set_level(6);
    }
    ~Pstore() { platform::host::SetSysRootForTesting(""); }
    const std::string& log() const { return log_; }

  private:
    TemporaryDir dir_;
    std::string log_;
};

void BM_DumpLastKmsg(benchmark::State& state) {
    Pstore pstore;
    QuietStderr quiet;
    for (auto _ : state) android::DumpLastKmsg();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 32768);
}
BENCHMARK(BM_DumpLastKmsg);

void BM_WriteSamePieces(benchmark::State& state) {
    Pstore pstore;
    const std::vector<std::string> pieces = Pieces(pstore.log());
    QuietStderr quiet;
    for (auto _ : state) {
        for (const std::string& piece : pieces) {
            benchmark::DoNotOptimize(write(STDERR_FILENO, piece.data(), piece.size()));
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 32768);
}
BENCHMARK(BM_WriteSamePieces);

}  // namespace
