// libFuzzer target on the receiving side of the Parcel: the input is taken as
// a received payload (with two descriptors beside it) and read the way a
// stub reads a request carrying nested records, handles, memory, binders and
// a status. Whatever a read accepts is touched in full, so out-of-bounds
// views show up under ASan.

#include <fcntl.h>
#include <hidl/HidlBinderSupport.h>
#include <hwbinder/IBinder.h>
#include <hwbinder/Parcel.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using namespace android;
using namespace android::hardware;

struct Entry {
    hidl_string key;
    hidl_vec<uint8_t> value;
};

struct Record {
    uint32_t id;
    hidl_vec<Entry> entries;
    hidl_string name;
    hidl_handle fd;
    float scale;
    hidl_memory memory;
};
static_assert(sizeof(Record) == 104);

volatile uint64_t gSink;

void touch(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint64_t sum = 0;
    for (size_t i = 0; i < size; ++i) sum += bytes[i];
    gSink = gSink + sum;
}

void touch(const hidl_string& s) { touch(s.c_str(), s.size() + 1); }

void touch(const native_handle_t* h) {
    if (h != nullptr) touch(h->data, sizeof(int) * (h->numFds + h->numInts));
}

status_t readEntry(const Entry& e, const Parcel& p, size_t parent, size_t offset) {
    status_t err = readEmbeddedFromParcel(e.key, p, parent, offset);
    if (err == OK) err = readEmbeddedFromParcel(e.value, p, parent, offset + 16);
    if (err == OK) {
        touch(e.key);
        touch(e.value.data(), e.value.size());
    }
    return err;
}

status_t readRecord(const Parcel& p) {
    size_t handle = 0;
    const Record* r = nullptr;
    status_t err = p.readBuffer(sizeof(Record), &handle, reinterpret_cast<const void**>(&r));
    if (err != OK) return err;
    size_t child = 0;
    err = readEmbeddedFromParcel(r->entries, p, handle, 8, &child);
    for (size_t i = 0; err == OK && i < r->entries.size(); ++i) {
        err = readEntry(r->entries[i], p, child, i * sizeof(Entry));
    }
    if (err == OK) err = readEmbeddedFromParcel(r->name, p, handle, 24);
    if (err == OK) err = readEmbeddedFromParcel(r->fd, p, handle, 40);
    if (err == OK) err = readEmbeddedFromParcel(r->memory, p, handle, 64);
    if (err == OK) {
        touch(r->name);
        touch(r->fd.getNativeHandle());
        touch(r->memory.handle());
        touch(r->memory.name());
    }
    return err;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<base::unique_fd> fds;
    fds.emplace_back(open("/dev/null", O_RDONLY | O_CLOEXEC));
    fds.emplace_back(open("/dev/null", O_RDONLY | O_CLOEXEC));
    Parcel parcel;
    parcel.setPayload(std::vector<uint8_t>(data, data + size), {}, std::move(fds));

    if (!parcel.enforceInterface("vendor.wv.test@1.0::ITestService")) {
        parcel.setDataPosition(0);
    }
    uint32_t value = 0;
    parcel.readUint32(&value);
    for (int i = 0; i < 4 && parcel.dataAvail() > 0; ++i) {
        if (readRecord(parcel) != OK) break;
    }
    const native_handle_t* handle = nullptr;
    if (parcel.readNullableNativeHandleNoDup(&handle) == OK) touch(handle);
    sp<IBinder> binder;
    parcel.readNullableStrongBinder(&binder);
    Status status;
    if (readFromParcel(&status, parcel) == OK) touch(status.exceptionMessage(), 1);
    return 0;
}
