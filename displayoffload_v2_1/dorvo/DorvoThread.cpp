#include "dorvo/DorvoThread.h"

#include <log/log.h>
#include <poll.h>

#include <cerrno>
#include <system_error>

#include "rpc/DorvoPipeRPC.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

DorvoThread::~DorvoThread() { Shutdown(); }

bool DorvoThread::RunThread() {
    if (clientChannel_ == nullptr || mcuChannel_ == nullptr) {
        ALOGE("Cannot start non-initialized DorvoThread");
        return false;
    }
    if (thread_.joinable()) {
        running_ = false;
        thread_.join();
    }
    if (!clientChannel_->IsOpen()) {
        ALOGE("Service side pipe not open");
        return false;
    }
    if (!mcuChannel_->IsOpen()) {
        ALOGE("MCU side pipe not open");
        return false;
    }
    running_ = true;
    try {
        thread_ = std::thread([this] { ThreadInner(); });
    } catch (const std::system_error&) {
        running_ = false;
        return false;
    }
    return true;
}

void DorvoThread::Shutdown() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
}

void DorvoThread::ThreadInner() {
    const int clientFd = clientChannel_->GetFd();
    pollfd fds[2] = {{clientFd, POLLIN, 0}, {mcuChannel_->GetFd(), POLLIN, 0}};
    DorvoPipeRPC rpc(mcuChannel_);
    while (running_) {
        fds[0].revents = fds[1].revents = 0;
        const int rv = poll(fds, 2, pollTimeoutMs_);
        if (!running_) break;
        if (rv == 0) continue;
        if (rv < 0) {
            // An interrupted poll ends the thread as well.
            ALOGE("Error in poll %d", rv);
            break;
        }
        constexpr short kBad = POLLERR | POLLHUP | POLLNVAL;
        if ((fds[0].revents & kBad) || (fds[1].revents & kBad)) {
            ALOGE("Error in file descriptors while polling for data, closing thread");
            break;
        }
        if ((fds[0].revents & POLLIN) && !rpc.ReadApMsgForwardToMcu(clientFd)) {
            ALOGE("Error forwarding AP message to MCU");
            break;
        }
        if ((fds[1].revents & POLLIN) && !rpc.ReadMcuMsgForwardToAp(clientFd)) {
            ALOGE("Error forwarding MCU message to AP");
            break;
        }
    }
    running_ = false;
    clientChannel_->Close();
    mcuChannel_->Close();
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
