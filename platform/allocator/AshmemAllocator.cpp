// Hands out shared memory as memfds wrapped in hidl_memory objects. Both entry points build on
// allocateOne and report through the callback, where a false flag with empty memory means failure;
// the returned Void() says only that the call completed. Locals own the descriptors, so a callback
// that needs the memory after it returns must keep its own duplicate.
#define LOG_TAG "AshmemAllocator"

#include "android/hidl/allocator/1.0/AshmemAllocator.h"

#include <fcntl.h>
#include <log/log.h>
#include <sys/mman.h>
#include <transport/Message.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace android {
namespace hidl {
namespace allocator {
namespace V1_0 {
namespace implementation {

using ::android::hardware::hidl_handle;
using ::android::hardware::hidl_memory;
using ::android::hardware::hidl_vec;
using ::android::hardware::Return;
using ::android::hardware::Void;

namespace {

bool allocateOne(uint64_t size, hidl_memory* out) {
    // The cast to the signed off_t below would turn a size above INT64_MAX negative.
    if (size == 0 || size > static_cast<uint64_t>(INT64_MAX)) return false;
    int fd = memfd_create("ashmem", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) {
        ALOGE("memfd_create failed: %s", strerror(errno));
        return false;
    }
    // F_SEAL_SEAL freezes the set of seals, so a receiver cannot add a write seal; growing stays
    // possible.
    if (ftruncate(fd, static_cast<off_t>(size)) != 0 ||
        fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL) != 0) {
        ALOGE("could not size %llu bytes: %s", static_cast<unsigned long long>(size),
              strerror(errno));
        close(fd);
        return false;
    }
    native_handle_t* handle = native_handle_create(1, 0);
    if (handle == nullptr) {
        close(fd);
        return false;
    }
    // From setTo on, the hidl_handle closes fd and frees the native handle; the failure paths
    // above must close fd themselves.
    handle->data[0] = fd;
    hidl_handle owned;
    owned.setTo(handle, true);
    *out = hidl_memory("ashmem", std::move(owned), size);
    return true;
}

}  // namespace

Return<void> AshmemAllocator::allocate(uint64_t size, allocate_cb _hidl_cb) {
    hidl_memory memory;
    bool success = allocateOne(size, &memory);
    _hidl_cb(success, memory);
    return Void();
}

Return<void> AshmemAllocator::batchAllocate(uint64_t size, uint64_t count,
                                            batchAllocate_cb _hidl_cb) {
    // One reply carries the whole batch, so its descriptors bound the count.
    if (count == 0 || count > transport::kMaxFdsPerMessage) {
        _hidl_cb(false, hidl_vec<hidl_memory>());
        return Void();
    }
    hidl_vec<hidl_memory> batch(static_cast<size_t>(count));
    // All or nothing: if the third of four allocations fails, the two finished ones are closed as
    // batch goes out of scope.
    for (auto& memory : batch) {
        if (!allocateOne(size, &memory)) {
            _hidl_cb(false, hidl_vec<hidl_memory>());
            return Void();
        }
    }
    _hidl_cb(true, batch);
    return Void();
}

}  // namespace implementation
}  // namespace V1_0
}  // namespace allocator
}  // namespace hidl
}  // namespace android
