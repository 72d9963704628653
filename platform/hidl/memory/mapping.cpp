// Turns a shared memory record into an object that owns a read-write mapping of it. mapMemory
// checks kind, descriptor and size in that order, each failure logging and returning null before
// anything is mapped, so no error path has to undo a mapping. On success the address passes to an
// AshmemMemory, whose destructor unmaps it.
#define LOG_TAG "HidlMemory"

#include "hidlmemory/mapping.h"

#include <log/log.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace android {
namespace hidl {
namespace memory {
namespace V1_0 {

const char* IMemory::descriptor = "android.hidl.memory@1.0::IMemory";

::android::hardware::Return<void> IMemory::interfaceChain(interfaceChain_cb _hidl_cb) {
    // Most derived descriptor first, base last.
    _hidl_cb({descriptor, ::android::hidl::base::V1_0::IBase::descriptor});
    return ::android::hardware::Void();
}

::android::hardware::Return<void> IMemory::interfaceDescriptor(interfaceDescriptor_cb _hidl_cb) {
    _hidl_cb(descriptor);
    return ::android::hardware::Void();
}

}  // namespace V1_0
}  // namespace memory
}  // namespace hidl

namespace hardware {

using ::android::hidl::memory::V1_0::IMemory;

namespace {

// A shared mapping: writes are seen by every mapper at once, so update,
// read and commit have nothing to do.
class AshmemMemory : public IMemory {
  public:
    // Takes ownership of an existing mapping; size must be the length given to mmap, because the
    // destructor unmaps exactly that many bytes.
    AshmemMemory(void* data, uint64_t size) : mData(data), mSize(size) {}
    ~AshmemMemory() override { munmap(mData, static_cast<size_t>(mSize)); }

    Return<void> update() override { return Void(); }
    Return<void> updateRange(uint64_t, uint64_t) override { return Void(); }
    Return<void> read() override { return Void(); }
    Return<void> readRange(uint64_t, uint64_t) override { return Void(); }
    Return<void> commit() override { return Void(); }
    // The address is valid only while this object lives, so callers must keep a strong reference
    // while using it.
    Return<void*> getPointer() override { return mData; }
    Return<uint64_t> getSize() override { return mSize; }

  private:
    void* const mData;
    const uint64_t mSize;
};

}  // namespace

sp<IMemory> mapMemory(const hidl_memory& memory) {
    if (memory.name() != "ashmem") {
        ALOGE("mapMemory: unknown memory kind \"%s\"", memory.name().c_str());
        return nullptr;
    }
    const native_handle_t* handle = memory.handle();
    if (handle == nullptr || handle->numFds < 1) {
        ALOGE("mapMemory: ashmem memory without a descriptor");
        return nullptr;
    }
    uint64_t size = memory.size();
    // mmap rejects a zero length. The upper bound matters where size_t has 32 bits: 0x100001000
    // would be cut to 0x1000 by the casts below.
    if (size == 0 || size > std::numeric_limits<size_t>::max()) {
        ALOGE("mapMemory: cannot map %llu bytes", static_cast<unsigned long long>(size));
        return nullptr;
    }
    // Borrowed from the record and not closed here; the mapping stays valid after the descriptor
    // is closed.
    int fd = handle->data[0];
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        ALOGE("mapMemory: fstat failed: %s", strerror(errno));
        return nullptr;
    }
    // Mapping beyond the end of the file would fault on first touch.
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) < size) {
        ALOGE("mapMemory: memory claims %llu bytes but its descriptor holds %lld",
              static_cast<unsigned long long>(size), static_cast<long long>(st.st_size));
        return nullptr;
    }
    void* data =
        mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        ALOGE("mapMemory: mmap failed: %s", strerror(errno));
        return nullptr;
    }
    return new AshmemMemory(data, size);
}

}  // namespace hardware
}  // namespace android
