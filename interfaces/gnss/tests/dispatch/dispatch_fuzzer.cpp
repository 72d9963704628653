// libFuzzer target over the dispatch of all 34 stubs: the first byte picks
// the interface, the second the code (0, the methods, one past them, the two
// meta codes); the rest is the request body after the token. Seeds:
// gnss_dispatch_seeds <dir> writes every method's request with default
// arguments, as a proxy sends it.

#include <cstddef>
#include <cstdint>

#include "agnss_testing.h"
#include "dispatch_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const auto& targets = gnss_test::dispatchTargets();
    const gnss_test::DispatchTarget& target = targets[data[0] % targets.size()];
    const transaction_code_t code = target.codes[data[1] % target.codes.size()];
    gnss_test::Bytes reply;
    gnss_test::rawCall(target.stub->asBinder(), code, gnss_test::Bytes(data + 2, data + size),
                       &reply);
    return 0;
}
