// libFuzzer target: random requests to the seven stubs. The first byte picks
// the interface, the next one the code (1 to 7, covering one past every
// interface's methods, and the two meta codes), the third whether the call is
// oneway; the rest is the request body after the token.

#include <cstddef>
#include <cstdint>

#include "bt_testing.h"

namespace {

const char* const kDescriptors[] = {
    bt_test::IBluetoothCcc::descriptor,       bt_test::IBluetoothCccCallback::descriptor,
    bt_test::IBTChannelAvoidance::descriptor, bt_test::IBluetoothEwp::descriptor,
    bt_test::IBluetoothExt::descriptor,       bt_test::IBluetoothFinder::descriptor,
    bt_test::IBluetoothSar::descriptor,
};
const transaction_code_t kCodes[] = {1, 2, 3, 4, 5, 6, 7, 0xFFFFFF, 0xFFFFFE};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // Fresh implementations per input, so that recorded calls do not pile up.
    bt_test::Services services;
    const char* descriptor =
        kDescriptors[data[0] % (sizeof(kDescriptors) / sizeof(kDescriptors[0]))];
    const transaction_code_t code = kCodes[data[1] % (sizeof(kCodes) / sizeof(kCodes[0]))];
    const binder_flags_t flags = (data[2] & 1) ? bt_test::kOneway : bt_test::kTwoWay;
    bt_test::Bytes body(data + 3, data + size);
    bt_test::Bytes reply;
    bt_test::rawCall(services.binderOf(descriptor), code, body, flags, &reply);
    return 0;
}
