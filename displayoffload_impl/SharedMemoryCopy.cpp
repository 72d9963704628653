/*
 * Copies a client's shared memory into the caller's vector, checking the handle and then the
 * claimed size before mapping, so a refused memory leaves `bytes` untouched.
 */
#include "SharedMemoryCopy.h"

#include <sys/mman.h>
#include <sys/stat.h>

namespace vendor::wlx::hardware::displayoffload::V2_0::implementation {

CopyResult CopySharedMemory(const ::android::hardware::hidl_memory& memory,
                            std::vector<uint8_t>* bytes) {
    const native_handle_t* handle = memory.handle();
    if (handle == nullptr || handle->numFds < 1) return CopyResult::kBadHandle;
    const int fd = handle->data[0];
    const uint64_t size = memory.size();
    // A size beyond the descriptor's end would fault when the copy reads it.
    struct stat st;
    // Zero is refused here because mmap rejects an empty length; the SIZE_MAX test matters where
    // size_t is narrower than 64 bits.
    if (size == 0 || size > SIZE_MAX || fstat(fd, &st) != 0 || st.st_size < 0 ||
        size > uint64_t(st.st_size)) {
        return CopyResult::kMapFailed;
    }
    void* mapped = mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) return CopyResult::kMapFailed;
    const auto* begin = static_cast<const uint8_t*>(mapped);
    // The vector gets its own copy, so the mapping can go right after.
    bytes->assign(begin, begin + size);
    munmap(mapped, size_t(size));
    return CopyResult::kCopied;
}

}  // namespace vendor::wlx::hardware::displayoffload::V2_0::implementation
