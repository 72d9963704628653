// A status call allocates nothing in the stub (its reply parcel, reused,
// keeps its capacity).

#include <gtest/gtest.h>

#include "allocation_counter.h"
#include "stub_dispatch_support.h"
#include "test_display_offload.h"

namespace {

TEST(StubAllocationTest, StatusCallsAllocateNothing) {
    ::android::sp<wv_test::TestDisplayOffload> impl = new wv_test::TestDisplayOffload(false);
    wv_test::StatusDispatch dispatch(new wv_test::V2_0::BnHwDisplayOffload(impl));
    ASSERT_EQ(dispatch.Call(), ::android::OK);  // warms the reply's capacity
    uint64_t before = wv_test::AllocationCount();
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(dispatch.Call(), ::android::OK);
    EXPECT_EQ(wv_test::AllocationCount() - before, 0u);
    EXPECT_EQ(dispatch.replies(), 1001u);
}

}  // namespace
