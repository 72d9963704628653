// libFuzzer target: random requests to the health service's stub. The first
// byte picks the code (every method, one past them, and the two meta codes),
// the second whether the call is oneway; the rest is the request body after
// the interface token. The service runs over a small power-supply tree.

#include <android/binder_parcel.h>
#include <cutils/klog.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "health-impl/Health.h"
#include "health-impl/testing/BatteryFixture.h"

namespace {

using aidl::android::hardware::health::Health;
using aidl::android::hardware::health::IHealth;

const transaction_code_t kCodes[] = {1,  2,  3,  4,  5,  6,  7,  8,        9,
                                     10, 11, 12, 13, 14, 15, 16, 0xFFFFFF, 0xFFFFFE};

Health* Service() {
    static Health* health = [] {
        klog_set_level(0);  // the update summary line would flood the output
        static auto* tree = new healthd_testing::PowerSupplyTree();
        health_testing::AddBattery(tree);
        auto config = std::make_unique<healthd_config>();
        InitHealthdConfig(config.get());
        static auto service = ndk::SharedRefBase::make<Health>("default", std::move(config));
        return service.get();
    }();
    return health;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    ndk::SpAIBinder binder = Service()->asBinder();
    const transaction_code_t code = kCodes[data[0] % (sizeof(kCodes) / sizeof(kCodes[0]))];
    const binder_flags_t flags = (data[1] & 1) ? FLAG_ONEWAY : 0;
    ndk::ScopedAParcel in;
    if (AIBinder_prepareTransaction(binder.get(), in.getR()) != STATUS_OK) return 0;
    if (size > 2 && AParcel_unmarshal(in.get(), data + 2, size - 2) != STATUS_OK) return 0;
    ndk::ScopedAParcel out;
    (void)AIBinder_transact(binder.get(), code, in.getR(), out.getR(), flags);
    return 0;
}
