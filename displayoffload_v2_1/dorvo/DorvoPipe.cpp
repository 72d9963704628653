#include "dorvo/DorvoPipe.h"

#include <fcntl.h>
#include <log/log.h>
#include <unistd.h>

#include <cerrno>

#include "rpc/DorvoPipeRPC.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

DorvoPipe::DorvoPipe(std::string devicePath, const ChannelEnvironment& env, int pollTimeoutMs)
    : devicePath_(std::move(devicePath)),
      env_(env),
      pollTimeoutMs_(pollTimeoutMs),
      dorvoThread_(std::make_unique<DorvoThread>()),
      dorvoChannel_(std::make_unique<SolvaneChannel>(env_)) {}

DorvoPipe::~DorvoPipe() {
    // The forwarding thread reads both channels: join it before they go.
    dorvoThread_.reset();
    appPipeChannel_.reset();
    dorvoChannel_.reset();
}

ServiceStatus DorvoPipe::CreateDorvoPipe(const native_handle_t* handle) {
    dorvoThread_->Shutdown();
    if (dorvoPipeVersion_ == 0) {
        dorvoPipeVersion_ = DorvoPipeRPC(dorvoChannel_.get()).GetDorvoPipeVersion();
        if (dorvoPipeVersion_ == 0) {
            ALOGE("Failed to get DORVO pipe version");
            return ServiceStatus::FAILED;
        }
    }
    if (handle == nullptr || handle->numFds != 1 || handle->numInts != 0) {
        ALOGE("Unknown format in appside; expected a single fd and no ints");
        return ServiceStatus::INVALID_ARGUMENT;
    }
    // The handle's descriptor belongs to the request; keep a duplicate.
    const int fd = fcntl(handle->data[0], F_DUPFD_CLOEXEC, 0);
    appPipeChannel_ = std::make_unique<SolvaneChannel>(fd, env_);
    if (!dorvoChannel_->Open(devicePath_, O_RDWR)) {
        ALOGE("Failed to open SPI DORVO file: %d", errno);
        return ServiceStatus::FAILED;
    }
    dorvoThread_ =
        std::make_unique<DorvoThread>(appPipeChannel_.get(), dorvoChannel_.get(), pollTimeoutMs_);
    if (!dorvoThread_->RunThread()) {
        ALOGE("DORVO pipe thread failed to run");
        return ServiceStatus::FAILED;
    }
    return ServiceStatus::SUCCESS;
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
