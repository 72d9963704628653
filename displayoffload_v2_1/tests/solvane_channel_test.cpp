#include <android/log.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "channel/SolvaneChannel.h"
#include "platform/log/capture.h"
#include "tests/SimChannels.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {
namespace {

using platform::log::LogCapture;

// Virtual time: poll never waits, it records the timeout asked for and moves
// the clock by a scripted amount, optionally failing with EINTR.
struct VirtualPoll {
    struct Step {
        int64_t advanceMs;
        int result;  // -1: EINTR
    };
    int64_t nowNs = 1000000000;
    std::vector<Step> script;
    std::vector<int> timeouts;

    ChannelEnvironment Environment() {
        ChannelEnvironment env = ChannelEnvironment::System();
        env.monotonicNowNs = [this] { return nowNs; };
        env.poll = [this](pollfd* fds, nfds_t, int timeoutMs) {
            timeouts.push_back(timeoutMs);
            const size_t i = timeouts.size() - 1;
            const Step step = i < script.size() ? script[i] : Step{timeoutMs, 0};
            nowNs += step.advanceMs * 1000000;
            if (step.result < 0) {
                errno = EINTR;
                return -1;
            }
            fds[0].revents = step.result > 0 ? fds[0].events : 0;
            return step.result;
        };
        return env;
    }
};

struct SocketPair {
    int service = -1;
    int peer = -1;
    SocketPair() {
        int fds[2];
        socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds);
        service = fds[0];
        peer = fds[1];
    }
    ~SocketPair() { close(peer); }
};

TEST(SolvaneChannel, ReadBoundsAreCheckedBeforeWaiting) {
    struct Case {
        int offset;
        int count;
        bool passes;
        const char* log;
    };
    const Case cases[] = {
        {255, -1, true, nullptr},
        {256, -1, false, "Offset out of bounds (256 > 255)"},
        {10, 246, false, "Read out of bounds (10 + 246 > 255)"},
        {10, 245, true, nullptr},
        {0, -1, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offset << " + " << c.count);
        SocketPair pair;
        SolvaneChannel channel(pair.service);
        ASSERT_EQ(write(pair.peer, "abc", 3), 3);
        LogCapture log(LogCapture::Echo::kSilent);
        uint8_t buffer[kSolvaneMessageMax + 1] = {};
        const ssize_t rv = channel.Read(buffer, c.offset, c.count, 200, true);
        if (c.passes) {
            EXPECT_GE(rv, 0);
        } else {
            EXPECT_EQ(rv, -1);
            EXPECT_EQ(log.Texts(), std::vector<std::string>{c.log});
        }
    }
    SolvaneChannel closed;
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(closed.Read(nullptr, 0, -1, 0, false), -1);
    EXPECT_TRUE(log.ContainsText("Solvane channel read failed: null destination"));
}

TEST(SolvaneChannel, SilentPeerCostsOneBoundedWait) {
    VirtualPoll clock;
    SocketPair pair;
    SolvaneChannel channel(pair.service, clock.Environment());
    LogCapture log(LogCapture::Echo::kSilent);
    uint8_t buffer[kSolvaneMessageMax] = {};
    EXPECT_EQ(channel.Read(buffer, 0, -1, kSolvaneWaitMs, true), -1);
    EXPECT_EQ(clock.timeouts, std::vector<int>{200});
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"poll() failed with timeout"});

    // Measured for real as well, with a generous upper bound.
    SolvaneChannel real(dup(pair.service));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(real.Read(buffer, 0, -1, kSolvaneWaitMs, false), -1);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(190));
    EXPECT_LT(waited, std::chrono::milliseconds(2000));
}

TEST(SolvaneChannel, InterruptedWaitWaitsOnlyTheRemainder) {
    VirtualPoll clock;
    clock.script = {{150, -1}, {30, -1}, {20, 0}};
    SocketPair pair;
    SolvaneChannel channel(pair.service, clock.Environment());
    LogCapture log(LogCapture::Echo::kSilent);
    uint8_t buffer[kSolvaneMessageMax];
    EXPECT_EQ(channel.Read(buffer, 0, -1, 200, true), -1);
    EXPECT_EQ(clock.timeouts, (std::vector<int>{200, 50, 20}));
    EXPECT_EQ(clock.nowNs, 1000000000 + 200 * 1000000);
}

TEST(SolvaneChannel, EmptyReadBufferDropsOneStaleMessageQuietly) {
    SocketPair pair;
    SolvaneChannel channel(pair.service);
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(channel.EmptyReadBuffer(), -1);
    ASSERT_EQ(write(pair.peer, "stale", 5), 5);
    ASSERT_EQ(write(pair.peer, "next", 4), 4);
    EXPECT_EQ(channel.EmptyReadBuffer(), 5);
    EXPECT_EQ(channel.EmptyReadBuffer(), 4);
    EXPECT_TRUE(log.Texts().empty());

    SolvaneChannel closed;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(closed.EmptyReadBuffer(), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}

TEST(SolvaneChannel, ClosedChannelWriteTimesOut) {
    VirtualPoll clock;
    SolvaneChannel channel(clock.Environment());
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_FALSE(channel.Write("\x01\x02", 2));
    EXPECT_EQ(clock.timeouts, std::vector<int>{200});
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"poll() failed with timeout"});
}

TEST(SolvaneChannel, ShortWriteFails) {
    sim::mcu::SimMcu mcu;
    if (!mcu.SetShortWrite(sim::mcu::Device::kBrightness, 1)) GTEST_SKIP();
    SolvaneChannel channel(testing::SimEnvironment(mcu));
    ASSERT_TRUE(channel.Open("/dev/solvane_brightness", O_RDWR));
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_FALSE(channel.Write("\x02\x02", 2));
    ASSERT_EQ(log.Texts().size(), 1u);
    EXPECT_EQ(log.Texts()[0].rfind("failed to write solvane message [rv=1, count=2]: ", 0), 0u);
}

TEST(SolvaneChannel, HangUpIsReportedWithItsEvents) {
    // A pipe whose writer is gone reports only POLLHUP to its reader.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[1]);
    SolvaneChannel channel(fds[0]);
    LogCapture log(LogCapture::Echo::kSilent);
    uint8_t buffer[kSolvaneMessageMax];
    EXPECT_EQ(channel.Read(buffer, 0, -1, 200, true), -1);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"poll() failed for event 1, got revents 16"});

    // A hung-up socket peer reads as end of file, which the caller judges.
    SocketPair pair;
    SolvaneChannel socket(pair.service);
    shutdown(pair.peer, SHUT_RDWR);
    EXPECT_EQ(socket.Read(buffer, 0, -1, 200, true), 0);
}

TEST(SolvaneChannel, OpenFailureLeavesItClosedAndReopenReplacesTheDescriptor) {
    LogCapture log(LogCapture::Echo::kSilent);
    SolvaneChannel channel;
    EXPECT_FALSE(channel.Open("/nonexistent/solvane", O_RDWR));
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{
                  "open() failed for '/nonexistent/solvane': No such file or directory"});
    ASSERT_TRUE(channel.Open("/dev/null", O_RDWR));
    ASSERT_TRUE(channel.Open("/dev/null", O_RDWR));
    EXPECT_TRUE(channel.IsOpen());
    channel.Close();
    EXPECT_EQ(channel.GetFd(), -1);
    channel.Close();
}

}  // namespace
}  // namespace vendor::vantor_quorvel::displayoffload::implementation
