/*
 * Runs SimMcu through real descriptors: a test opens a device, writes request bytes and polls for
 * the reply, which covers routing, delays, hang-ups and short writes.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include "sim/mcu/SimMcu.h"

namespace sim::mcu {
namespace {

// Gives -2 when nothing arrives in time or poll fails, which keeps a timeout apart from read's own
// -1 and its 0 at end of stream. The buffer must hold 255 bytes.
ssize_t ReadReply(int fd, uint8_t* buffer, int timeoutMs = 2000) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) != 1) return -2;
    return read(fd, buffer, 255);
}

TEST(SimMcu, AnswersOverSocketpairsAndRoutesTheAck) {
    SimMcu mcu;
    const int display = mcu.OpenPath("/dev/solvane_display", 0);
    const int render = mcu.OpenPath("/dev/solvane_render", 0);
    ASSERT_GE(display, 0);
    ASSERT_GE(render, 0);
    uint8_t buffer[255];
    ASSERT_EQ(write(display, "\x01\x04", 2), 2);
    EXPECT_EQ(ReadReply(display, buffer), 2);
    // The length is passed explicitly because the message contains a zero byte. Its reply comes
    // out of the render descriptor.
    ASSERT_EQ(write(display, "\x01\x00", 2), 2);
    EXPECT_EQ(ReadReply(render, buffer), 4);
    EXPECT_EQ(mcu.Requests(Device::kDisplay).size(), 2u);
    close(display);
    close(render);
}

TEST(SimMcu, MissingDeviceAndHangUp) {
    SimMcu mcu;
    mcu.SetMissing(Device::kDorvo, true);
    EXPECT_EQ(mcu.Open(Device::kDorvo), -1);
    EXPECT_EQ(errno, ENOENT);
    const int render = mcu.Open(Device::kRender);
    mcu.HangUp(Device::kRender);
    pollfd p{render, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 2000), 1);
    // poll reports POLLHUP even though just POLLIN was asked for.
    EXPECT_TRUE(p.revents & POLLHUP);
    close(render);
}

TEST(SimMcu, LateReplyArrivesAfterItsDelay) {
    SimMcu mcu;
    mcu.WithCore([](McuCore& c) { c.SetFault(Device::kDisplay, 4, {FaultKind::kLate, {}, 300}); });
    const int display = mcu.Open(Device::kDisplay);
    uint8_t buffer[255];
    ASSERT_EQ(write(display, "\x01\x04", 2), 2);
    // The 300 ms delay outlasts this 100 ms wait, so the first read must time out and the second
    // must succeed.
    EXPECT_EQ(ReadReply(display, buffer, 100), -2);
    EXPECT_EQ(ReadReply(display, buffer, 5000), 2);
    close(display);
}

TEST(SimMcu, ShortWriteDescriptorTakesOnlyPartOfAMessage) {
    SimMcu mcu;
    if (!mcu.SetShortWrite(Device::kBrightness, 1)) {
        GTEST_SKIP() << "temporary directory does not cut writes at its size limit";
    }
    const int fd = mcu.Open(Device::kBrightness);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(write(fd, "\x02\x02", 2), 1);
    close(fd);
}

}  // namespace
}  // namespace sim::mcu
