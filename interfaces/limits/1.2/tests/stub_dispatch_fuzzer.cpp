// Feeds arbitrary requests to the 1.2 stub. Input: one byte code (taken
// modulo 10, so the base stub's codes are reached too), one byte of flags
// (bit 0: prefix the interface token of the version that declares the code),
// then the request's remaining bytes as they would arrive from a peer.

#include <vendor/wlx/hardware/limits/1.2/BnHwLimits.h>

#include <cstddef>
#include <cstdint>

#include "test_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using ::android::hardware::Parcel;
    using namespace limits_test;
    if (size < 2) return 0;
    static ::android::sp<V1_2::BnHwLimits> stub = new V1_2::BnHwLimits(new TestLimits);

    uint32_t code = data[0] % 10;
    std::vector<uint8_t> bytes;
    if (data[1] & 1) {
        const char* token = code <= 3   ? V1_0::ILimits::descriptor
                            : code <= 5 ? V1_1::ILimits::descriptor
                                        : V1_2::ILimits::descriptor;
        Parcel t;
        t.writeInterfaceToken(token);
        bytes.assign(t.data(), t.data() + t.dataSize());
    }
    bytes.insert(bytes.end(), data + 2, data + size);

    Parcel request, reply;
    request.setPayload(std::move(bytes), {}, {});
    (void)stub->onTransact(code, request, &reply, 0, [](Parcel&) {});
    return 0;
}
