// Feeds arbitrary requests to the display offload stubs. Input: one byte code
// (taken modulo 40, so the base stub's codes are reached too), one byte of
// flags (bit 0: prefix the interface token of the code; bit 1: the 1.1 stub
// instead of the 2.1 one), then the request's remaining bytes as they would
// arrive from a peer. The 2.1 stub serves the 2.0 handlers for codes 1 to 35,
// the 1.1 stub the 1.0 handlers for codes 1 to 22.

#include <vendor/vantor_quorvel/displayoffload/1.1/BnHwDisplayOffload.h>
#include <vendor/vantor_quorvel/displayoffload/2.1/BnHwDisplayOffload.h>

#include <cstddef>
#include <cstdint>

#include "test_display_offload.h"
#include "test_display_offload_1x.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using ::android::hardware::Parcel;
    using namespace wv_test;
    if (size < 2) return 0;
    static ::android::sp<::android::hidl::base::V1_0::BnHwBase> stub21 =
        new V2_1::BnHwDisplayOffload(new TestDisplayOffload21(/*record=*/true));
    static ::android::sp<::android::hidl::base::V1_0::BnHwBase> stub11 =
        new V1_1::BnHwDisplayOffload(new TestDisplayOffload11(/*record=*/true));

    uint32_t code = data[0] % 40;
    bool old = (data[1] & 2) != 0;
    std::vector<uint8_t> bytes;
    if (data[1] & 1) {
        const char* token = old ? (code <= 22 ? V1_0::IDisplayOffload::descriptor
                                              : V1_1::IDisplayOffload::descriptor)
                                : (code <= 35 ? V2_0::IDisplayOffload::descriptor
                                              : V2_1::IDisplayOffload::descriptor);
        Parcel t;
        t.writeInterfaceToken(token);
        bytes.assign(t.data(), t.data() + t.dataSize());
    }
    bytes.insert(bytes.end(), data + 2, data + size);

    Parcel request, reply;
    request.setPayload(std::move(bytes), {}, {});
    (void)(old ? stub11 : stub21)->onTransact(code, request, &reply, 0, [](Parcel&) {});
    return 0;
}
