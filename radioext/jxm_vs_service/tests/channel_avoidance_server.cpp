// radioext_channel_avoidance_server <file>: serves the Bluetooth
// channel-avoidance interface as "default" and appends each channel map it
// gets to <file> as one line of hex bytes.

#include <fcntl.h>
#include <hardware/vantor/bluetooth/bt_channel_avoidance/1.0/IBTChannelAvoidance.h>
#include <hidl/HidlTransportSupport.h>
#include <stdio.h>
#include <unistd.h>

#include <string>

namespace {

using ::hardware::vantor::bluetooth::bt_channel_avoidance::V1_0::IBTChannelAvoidance;

class Recorder : public IBTChannelAvoidance {
  public:
    explicit Recorder(const char* path)
        : fd_(open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600)) {}
    ::android::hardware::Return<void> setBluetoothChannelMap(
        const ::android::hardware::hidl_array<uint8_t, 10>& map) override {
        std::string line;
        char byte[4];
        for (size_t i = 0; i < 10; ++i) {
            snprintf(byte, sizeof byte, "%02x", map[i]);
            line += byte;
        }
        line += "\n";
        (void)!write(fd_, line.data(), line.size());
        return {};
    }

  private:
    int fd_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    ::android::sp<Recorder> recorder = new Recorder(argv[1]);
    ::android::hardware::configureRpcThreadpool(1, true);
    if (recorder->registerAsService("default") != ::android::OK) return 1;
    ::android::hardware::joinRpcThreadpool();
    return 0;
}
