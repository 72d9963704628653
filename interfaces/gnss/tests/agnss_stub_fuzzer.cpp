// libFuzzer target: random requests to both assisted-GNSS stubs. The first
// byte picks the interface, the next one the code (the methods, one past
// them, the two meta codes); the rest is the request body after the token.

#include <cstddef>
#include <cstdint>

#include "agnss_testing.h"

namespace {

using gnss_test::Bytes;

const transaction_code_t kCodes[] = {1, 2, 3, 4, 5, 0xFFFFFF, 0xFFFFFE};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // Fresh implementations per input, so that recorded calls do not pile up.
    auto gnss = ndk::SharedRefBase::make<gnss_test::RecordingAGnss>();
    auto callback = ndk::SharedRefBase::make<gnss_test::RecordingCallback>();
    const bool toCallback = data[0] & 1;
    const transaction_code_t code = kCodes[data[1] % (sizeof(kCodes) / sizeof(kCodes[0]))];
    Bytes body(data + 2, data + size);
    ndk::SpAIBinder binder = toCallback ? callback->asBinder() : gnss->asBinder();
    Bytes reply;
    gnss_test::rawCall(binder, code, body, &reply);
    return 0;
}
