// A server of the hand-written test interface, run by the tests as its own
// process: test_server <instance>. SIGTERM makes the thread pool return.

#include <hidl/HidlTransportSupport.h>
#include <hidlmemory/mapping.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <cstdio>
#include <mutex>
#include <vector>

#include "testiface/ITestService.h"

namespace {

using namespace vendor::wv::test::V1_0;
using ::android::hardware::hidl_handle;
using ::android::hardware::hidl_string;
using ::android::hardware::hidl_vec;
using ::android::hardware::Return;
using ::android::hardware::Void;

bool writeAll(const hidl_handle& h, const hidl_string& text) {
    const native_handle_t* nh = h.getNativeHandle();
    if (nh == nullptr || nh->numFds < 1) return false;
    return write(nh->data[0], text.c_str(), text.size()) == static_cast<ssize_t>(text.size());
}

class TestService : public ITestService {
  public:
    Return<uint32_t> sum(uint32_t a, uint32_t b) override { return a + b; }

    Return<void> echo(const Record& r, echo_cb _hidl_cb) override {
        writeAll(r.fd, r.name);
        _hidl_cb(r);  // the received view goes back unchanged
        return Void();
    }

    Return<void> notify(uint32_t value) override {
        std::lock_guard<std::mutex> lock(mLock);
        mValues.push_back(value);
        return Void();
    }

    Return<void> notified(notified_cb _hidl_cb) override {
        std::vector<uint32_t> copy;
        {
            std::lock_guard<std::mutex> lock(mLock);
            copy = mValues;
        }
        _hidl_cb(copy);
        return Void();
    }

    Return<bool> writeHandle(const hidl_handle& h, const hidl_string& text) override {
        return writeAll(h, text);
    }

    Return<bool> fill(const ::android::hardware::hidl_memory& mem, uint8_t value) override {
        ::android::sp<::android::hidl::memory::V1_0::IMemory> memory =
            ::android::hardware::mapMemory(mem);
        if (memory == nullptr) return false;
        memory->update();
        memset(static_cast<void*>(memory->getPointer()), value, memory->getSize());
        memory->commit();
        return true;
    }

  private:
    std::mutex mLock;
    std::vector<uint32_t> mValues;
};

void onTerm(int) { ::android::hardware::shutdownRpcThreadpool(); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <instance>\n", argv[0]);
        return 2;
    }
    signal(SIGTERM, onTerm);
    ::android::hardware::configureRpcThreadpool(2, true);
    ::android::sp<TestService> service = new TestService();
    if (service->registerAsService(argv[1]) != ::android::OK) {
        fprintf(stderr, "could not register %s\n", argv[1]);
        return 1;
    }
    ::android::hardware::joinRpcThreadpool();
    return 0;
}
