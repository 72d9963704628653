// Feeds arbitrary requests to the 2.0 stub. Input: one byte code (taken
// modulo 40, so the base stub's codes are reached too), one byte of flags
// (bit 0: prefix the 2.0 interface token), then the request's remaining bytes
// as they would arrive from a peer.

#include <vendor/vantor_quorvel/displayoffload/2.0/BnHwDisplayOffload.h>

#include <cstddef>
#include <cstdint>

#include "test_display_offload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using ::android::hardware::Parcel;
    if (size < 2) return 0;
    static ::android::sp<wv_test::TestDisplayOffload> impl =
        new wv_test::TestDisplayOffload(/*record=*/true);
    static ::android::sp<wv_test::V2_0::BnHwDisplayOffload> stub =
        new wv_test::V2_0::BnHwDisplayOffload(impl);

    uint32_t code = data[0] % 40;
    std::vector<uint8_t> bytes;
    if (data[1] & 1) {
        Parcel token;
        token.writeInterfaceToken(wv_test::V2_0::IDisplayOffload::descriptor);
        bytes.assign(token.data(), token.data() + token.dataSize());
    }
    bytes.insert(bytes.end(), data + 2, data + size);

    Parcel request, reply;
    request.setPayload(std::move(bytes), {}, {});
    (void)stub->onTransact(code, request, &reply, 0, [](Parcel&) {});
    return 0;
}
