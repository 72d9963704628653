#pragma once

// Every status method called on `target` with the samples: each answer must
// be the digest of the request `local` computes for the same call, that is,
// the implementation behind `target` received byte-equal records.

#include <gtest/gtest.h>

#include <functional>

#include "test_display_offload.h"

namespace wv_test {

inline void ExpectByteEqualDelivery(V2_0::IDisplayOffload& target, TestDisplayOffload& local,
                                    const std::function<void(const StatusCase&)>& after = {}) {
    for (const StatusCase& c : StatusCases()) {
        SCOPED_TRACE(c.name);
        auto sent = static_cast<V2_0::Status>(c.call(local, local.samples()));
        auto got = c.call(target, local.samples());
        ASSERT_TRUE(got.isOk()) << got.description();
        EXPECT_EQ(static_cast<uint32_t>(static_cast<V2_0::Status>(got)),
                  static_cast<uint32_t>(sent));
        if (after) after(c);
    }
}

}  // namespace wv_test
