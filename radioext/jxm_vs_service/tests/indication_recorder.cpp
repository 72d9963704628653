// radioext_indication_recorder <instance> <file>: serves a radio extension
// indication callback (1.2) under <instance> and appends one line per call
// to <file>, for tests that need the callback in another process.

#include <fcntl.h>
#include <hidl/HidlTransportSupport.h>
#include <unistd.h>
#include <vendor/vantor/radioext/1.2/IRadioExtIndication.h>

#include <string>

namespace {

using ::android::hardware::hidl_vec;
using ::android::hardware::Return;
using namespace ::vendor::vantor::radioext;

class Recorder : public V1_2::IRadioExtIndication {
  public:
    explicit Recorder(const char* path) : fd_(open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600)) {}
    Return<void> pingIndication() override { return Line("ping"); }
    Return<void> modemAvailability(bool available) override {
        return Line(std::string("availability ") + (available ? "1" : "0"));
    }
    Return<void> indication3() override { return Line("indication3"); }
    Return<void> trafficStats(const V1_2::TrafficStats& stats) override {
        return Line("traffic " + std::to_string(stats.seqNum) + " " +
                    std::to_string(stats.packetDump.size()));
    }
    Return<void> lastNetworkValidationQuery(uint8_t seqNum) override {
        return Line("validation " + std::to_string(seqNum));
    }
    Return<void> radioIssue(const V1_2::RadioIssueReport& report) override {
        return Line("issue " + std::to_string(report.reportType) + " " + std::string(report.text));
    }

  private:
    Return<void> Line(std::string line) {
        line += "\n";
        (void)!write(fd_, line.data(), line.size());
        return {};
    }
    int fd_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    ::android::sp<Recorder> recorder = new Recorder(argv[2]);
    ::android::hardware::configureRpcThreadpool(1, true);
    if (recorder->registerAsService(argv[1]) != ::android::OK) return 1;
    ::android::hardware::joinRpcThreadpool();
    return 0;
}
