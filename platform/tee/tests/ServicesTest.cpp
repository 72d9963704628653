// Heap, log, fuses, secure state and wide search of the TEE stand-in.
#include <gtest/gtest.h>

#include "TeeTestSupport.h"
#include "tvex/tee_control.h"
#include "tvex/tvex.h"

namespace {

class TeeServicesTest : public ::testing::Test {
  protected:
    tee_test::TeeSandbox sandbox_;
};

TEST_F(TeeServicesTest, HeapFailsTheNthCallOnceAndCountsLiveBlocks) {
    uint64_t calls = tee_ctl_heap_calls();
    tee_ctl_heap_fail_nth(3);
    void* a = tvex_malloc(10);
    void* b = tvex_malloc(10);
    void* c = tvex_malloc(10);
    void* d = tvex_malloc(10);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(c, nullptr);
    EXPECT_NE(d, nullptr);
    EXPECT_EQ(tee_ctl_heap_calls(), calls + 4);
    EXPECT_EQ(tee_ctl_heap_live(), 3u);
    tvex_free(a);
    tvex_free(b);
    tvex_free(d);
    tvex_free(nullptr);
    EXPECT_EQ(tee_ctl_heap_live(), 0u);
}

TEST_F(TeeServicesTest, LogKeepsLinesTheMaskLetsThrough) {
    tvex_log(2, "before %d", 1);
    tvex_log_set_mask(25);
    EXPECT_EQ(tee_ctl_log_mask(), 25u);
    tvex_log(8, "start-up %s", "failed");
    tvex_log(16, "framework");
    tvex_log(2, "dropped");
    ASSERT_EQ(tee_ctl_log_count(), 3u);
    uint32_t level = 0;
    EXPECT_STREQ(tee_ctl_log_line(0, &level), "before 1");
    EXPECT_STREQ(tee_ctl_log_line(1, &level), "start-up failed");
    EXPECT_EQ(level, 8u);
    EXPECT_STREQ(tee_ctl_log_line(2, &level), "framework");
    EXPECT_EQ(tee_ctl_log_line(3, &level), nullptr);
}

TEST_F(TeeServicesTest, FuseStaysBlownUntilReboot) {
    uint8_t blown = 7;
    ASSERT_EQ(tvex_is_sw_fuse_blown(2, &blown, 1), 0);
    EXPECT_EQ(blown, 0);
    ASSERT_EQ(tvex_blow_sw_fuse(2), 0);
    // A second load in the same boot is another process that sees the file.
    int status = tee_test::RunInChild(
        [](void*) {
            uint8_t b = 0;
            tvex_is_sw_fuse_blown(2, &b, 1);
            _exit(b == 1 ? 0 : 1);
        },
        nullptr);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(tvex_is_sw_fuse_blown(3, &blown, 1), 0);
    EXPECT_EQ(blown, 0);
    tee_ctl_reboot();
    ASSERT_EQ(tvex_is_sw_fuse_blown(2, &blown, 1), 0);
    EXPECT_EQ(blown, 0);
}

TEST_F(TeeServicesTest, SecureStateAndItsFailure) {
    uint64_t flags = 1;
    ASSERT_EQ(tvex_get_secure_state(&flags), 0);
    EXPECT_EQ(flags, 0u);
    tee_ctl_set_secure_state(0x40, 0);
    ASSERT_EQ(tvex_get_secure_state(&flags), 0);
    EXPECT_EQ(flags, 0x40u);
    tee_ctl_set_secure_state(0x40, 1);
    EXPECT_NE(tvex_get_secure_state(&flags), 0);
}

TEST_F(TeeServicesTest, WideSearch) {
    const uint16_t name[] = {'B', 'o', 'o', 't', '#', 0};
    EXPECT_NE(tvex_wstrchr(name, '#'), 0);
    EXPECT_EQ(tvex_wstrchr(name, '*'), 0);
    EXPECT_EQ(tvex_wstrchr(name, 0), 0);
    EXPECT_EQ(tvex_wstrchr(nullptr, '#'), 0);
}

TEST_F(TeeServicesTest, FatalStopAborts) { EXPECT_DEATH(tvex_err_fatal(), "fatal stop"); }

}  // namespace
