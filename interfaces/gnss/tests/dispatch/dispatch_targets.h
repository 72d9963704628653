#pragma once

// The stubs of all 34 interfaces as dispatch targets: per interface a lenient
// gmock implementation (every method answers success with default results)
// and the codes worth sending to it. An input of the dispatch fuzzer is an
// interface byte, a code byte (an index into that interface's codes) and the
// request body after the token.

#include <vector>

#include "gnss_catalogue.h"
#include "gnss_mocks.h"

namespace gnss_test {

struct DispatchTarget {
    const char* name;
    std::shared_ptr<ndk::ICInterface> stub;
    // 0, every method code, one past them and the two meta codes.
    std::vector<transaction_code_t> codes;
};

inline std::vector<transaction_code_t> dispatchCodes(transaction_code_t methods) {
    std::vector<transaction_code_t> codes;
    for (transaction_code_t code = 0; code <= methods + 1; ++code) codes.push_back(code);
    codes.push_back(0xFFFFFF);
    codes.push_back(0xFFFFFE);
    return codes;
}

#define GNSS_DISPATCH_TARGET(B, descriptor, count)                                   \
    DispatchTarget{#B, ndk::SharedRefBase::make<testing::NiceMock<mock::Mock##B>>(), \
                   dispatchCodes(count)},

// In the catalogue's order; made once, as they answer without remembering.
inline const std::vector<DispatchTarget>& dispatchTargets() {
    static const auto* targets =
        new std::vector<DispatchTarget>{GNSS_INTERFACES(GNSS_DISPATCH_TARGET)};
    return *targets;
}

#undef GNSS_DISPATCH_TARGET

}  // namespace gnss_test
