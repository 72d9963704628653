// The "ashmem" allocator service: serves IAllocator until SIGTERM.

#define LOG_TAG "hidl_allocator"

#include <android/hidl/allocator/1.0/AshmemAllocator.h>
#include <hidl/HidlTransportSupport.h>
#include <log/log.h>

#include <csignal>

namespace {
void onTerm(int) { ::android::hardware::shutdownRpcThreadpool(); }
}  // namespace

// The pool has one thread, and passing true promises that the caller will join it, so this thread
// does the serving from joinRpcThreadpool on.
int main() {
    using ::android::hidl::allocator::V1_0::implementation::AshmemAllocator;
    // Installed before registration, so a SIGTERM that arrives once clients can find the service
    // does not kill it by default action.
    signal(SIGTERM, onTerm);
    ::android::hardware::configureRpcThreadpool(1, true);
    ::android::sp<AshmemAllocator> allocator = new AshmemAllocator();
    if (allocator->registerAsService("ashmem") != ::android::OK) {
        ALOGE("Could not register the ashmem allocator");
        return 1;
    }
    ::android::hardware::joinRpcThreadpool();
    return 0;
}
