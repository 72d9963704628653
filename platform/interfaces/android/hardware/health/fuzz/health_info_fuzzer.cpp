// HealthInfo read from any parcel bytes; what reads whole is written again
// and must read back to the same bytes.

#include <aidl/android/hardware/health/HealthInfo.h>
#include <android/binder_auto_utils.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Marshal(const AParcel* parcel) {
    std::vector<uint8_t> bytes(AParcel_getDataSize(parcel));
    // An empty parcel skips the call, since data() of an empty vector may be null.
    if (!bytes.empty() && AParcel_marshal(parcel, bytes.data(), 0, bytes.size()) != STATUS_OK) {
        abort();
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using aidl::android::hardware::health::HealthInfo;
    ndk::ScopedAParcel in(AParcel_create());
    // Input that can't be read is normal here and ends the run quietly. After the first successful
    // read, a failure concerns bytes this code wrote itself, so it aborts.
    if (AParcel_unmarshal(in.get(), data, size) != STATUS_OK) return 0;
    AParcel_setDataPosition(in.get(), 0);
    HealthInfo info;
    if (info.readFromParcel(in.get()) != STATUS_OK) return 0;

    ndk::ScopedAParcel out(AParcel_create());
    if (info.writeToParcel(out.get()) != STATUS_OK) abort();
    // The reference is the first written form and not `data`, which may have bytes after the
    // record that were never read.
    const std::vector<uint8_t> first = Marshal(out.get());
    // Writing leaves the position at the end, so without this the read would find nothing.
    AParcel_setDataPosition(out.get(), 0);
    HealthInfo again;
    if (again.readFromParcel(out.get()) != STATUS_OK) abort();
    ndk::ScopedAParcel out2(AParcel_create());
    if (again.writeToParcel(out2.get()) != STATUS_OK) abort();
    if (Marshal(out2.get()) != first) abort();
    return 0;
}
