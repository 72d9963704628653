// A peer process under hostile, slow and dying clients that speak raw frames:
// it keeps answering others in their normal time, and its descriptors and
// memory come back to where they were.

#include <gtest/gtest.h>
#include <servicemanager/testing/ServiceManagerSuite.h>
#include <sys/resource.h>
#include <transport/ProcessState.h>
#include <transport/testing/RawPeer.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "PeerProcess.h"
#include "TestProtocol.h"

namespace transport::test {
namespace {

using android::OK;
using namespace std::chrono_literals;
using namespace transport::testing;

// What a well-behaved client sees: a call (new lane each time it runs on a
// new thread) takes far less than this even while another client misbehaves.
constexpr auto kPrompt = 1s;
// Memory a server may gain over thousands of bad messages (allocator noise).
constexpr size_t kRssSlackKiB = 2048;

std::vector<uint8_t> u32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

// The slowest of `calls` echo calls made from a thread of its own.
std::chrono::steady_clock::duration slowestEcho(const sp<Object>& object, int calls) {
    std::chrono::steady_clock::duration slowest{0};
    std::thread([&] {
        for (int i = 0; i < calls; ++i) {
            const auto start = std::chrono::steady_clock::now();
            Message request, reply;
            request.data = {1, 2, 3};
            status_t st = object->transact(kEcho, request, &reply, 0);
            auto took = std::chrono::steady_clock::now() - start;
            if (st != OK) took = std::chrono::hours(1);
            slowest = std::max(slowest, took);
        }
    }).join();
    return slowest;
}

class HostilePeerTest : public ServiceManagerSuite<2> {
  protected:
    // A peer serving with `threads` pool threads, reached over raw frames
    // at `path_` / `target_`.
    void start(const std::string& name, int threads) {
        peer_ = std::make_unique<PeerProcess>(name, threads);
        ASSERT_NE(peer_->object(), nullptr);
        RawObject found = rawLookup(manager()->directory(), name);
        ASSERT_NE(found.id, 0u);
        path_ = manager()->directory() + "/" + found.key;
        target_ = found.id;
        // Settle: the manager's and this process's connections (and this
        // thread's lane) are in.
        ASSERT_LT(slowestEcho(peer_->object(), 1), kPrompt);
        Message request, reply;
        ASSERT_EQ(peer_->object()->transact(kEcho, request, &reply, 0), OK);
        baselineFds_ = quietDescriptors(peer_->pid());
        baselineRss_ = residentKiB(peer_->pid());
    }
    void expectDescriptorsBack() {
        EXPECT_LE(descriptorsSettleTo(peer_->pid(), baselineFds_), baselineFds_);
    }
    void expectMemoryBack() {
        if (kResidentMemoryIsMeaningful) {
            EXPECT_LT(residentKiB(peer_->pid()), baselineRss_ + kRssSlackKiB);
        }
    }
    // A greeted raw lane to the peer.
    std::unique_ptr<RawConnection> lane() {
        auto c = std::make_unique<RawConnection>(path_);
        EXPECT_TRUE(c->ok() && c->greet());
        return c;
    }

    std::unique_ptr<PeerProcess> peer_;
    std::string path_;
    uint64_t target_ = 0;
    size_t baselineFds_ = 0;
    size_t baselineRss_ = 0;
};

TEST_F(HostilePeerTest, TenThousandMalformedFramesLeaveThePeerServingAndUnchanged) {
    ASSERT_NO_FATAL_FAILURE(start("hostile.malformed", 1));
    // Warm-up: buffers the runtime keeps for good are allocated once.
    ASSERT_EQ(sendMalformedFrames(path_, target_, kEcho, 20), std::vector<std::string>{});
    baselineFds_ = quietDescriptors(peer_->pid());
    baselineRss_ = residentKiB(peer_->pid());
    EXPECT_EQ(sendMalformedFrames(path_, target_, kEcho, 530), std::vector<std::string>{});
    EXPECT_LT(slowestEcho(peer_->object(), 3), kPrompt);
    expectDescriptorsBack();
    expectMemoryBack();
}

TEST_F(HostilePeerTest, ClientsSendingOnlyTheFirstFragmentHoldUpNobody) {
    ASSERT_NO_FATAL_FAILURE(start("hostile.firstfragment", 1));
    RawHeader h;
    h.target = target_;
    h.code = kEcho;
    const auto fragments = rawMessage(h, std::vector<uint8_t>(70000, 7));
    ASSERT_EQ(fragments.size(), 2u);
    std::atomic<bool> stop{false};
    std::atomic<size_t> sent{0};
    std::vector<std::unique_ptr<RawConnection>> stalled;  // the hostile thread's until joined
    std::thread hostile([&] {
        while (!stop.load() && stalled.size() < 200) {
            auto c = lane();
            c->sendFragment(fragments[0]);
            stalled.push_back(std::move(c));
            ++sent;
        }
    });
    // Measured while half-sent messages keep coming.
    for (int i = 0; i < 2000 && sent.load() < 20; ++i) std::this_thread::sleep_for(1ms);
    auto slowest = slowestEcho(peer_->object(), 100);
    stop = true;
    hostile.join();
    EXPECT_LT(slowest, kPrompt);
    ASSERT_GE(stalled.size(), 20u);
    // One that stays silent is dropped once its message is overdue.
    ASSERT_FALSE(stalled.empty());
    EXPECT_TRUE(stalled.back()->closedByPeer(8000));
    stalled.clear();
    expectDescriptorsBack();
}

TEST_F(HostilePeerTest, AClientThatNeverReadsItsRepliesHoldsUpNobody) {
    ASSERT_NO_FATAL_FAILURE(start("hostile.noreader", 1));
    auto greedy = lane();
    RawHeader h;
    h.target = target_;
    h.code = kEcho;
    const auto call = rawMessage(h, std::vector<uint8_t>(200000, 3));
    // Calls with large replies until its socket is full both ways: the peer
    // then holds replies it cannot send.
    std::atomic<bool> stop{false};
    std::atomic<int> refused{0};
    std::thread hostile([&] {
        while (!stop.load()) {
            for (const auto& f : call) {
                // A fragment that does not fit is sent again, never skipped.
                while (!stop.load() && !greedy->sendFragment(f)) {
                    ++refused;
                    std::this_thread::sleep_for(1ms);
                }
            }
        }
    });
    for (int i = 0; i < 2000 && refused.load() < 20; ++i) std::this_thread::sleep_for(1ms);
    EXPECT_GE(refused.load(), 20) << "the greedy client never filled its socket";
    auto slowest = slowestEcho(peer_->object(), 20);
    stop = true;
    hostile.join();
    EXPECT_LT(slowest, kPrompt);
    greedy->close();
    expectDescriptorsBack();
}

TEST_F(HostilePeerTest, CallsOfCallersThatHungUpWhileQueuedNeverRun) {
    ASSERT_NO_FATAL_FAILURE(start("hostile.hangup", 1));
    std::thread busy([&] {
        Message request, reply;
        request.data = u32(1000);
        EXPECT_EQ(peer_->object()->transact(kSleep, request, &reply, 0), OK);
    });
    std::this_thread::sleep_for(100ms);  // the peer's only thread is in the call
    {
        RawHeader h;
        h.target = target_;
        h.code = kSleep;
        std::vector<std::unique_ptr<RawConnection>> callers;
        for (int i = 0; i < 20; ++i) {
            callers.push_back(lane());
            EXPECT_TRUE(callers.back()->sendAll(rawMessage(h, u32(1000))));
        }
    }  // all twenty hang up
    const auto start = std::chrono::steady_clock::now();
    EXPECT_LT(slowestEcho(peer_->object(), 1), 3s);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    busy.join();
    Message request, reply;
    ASSERT_EQ(peer_->object()->transact(kSleepCount, request, &reply, 0), OK);
    EXPECT_EQ(getU32(reply), 1u);
    expectDescriptorsBack();
}

TEST_F(HostilePeerTest, APeerOutOfDescriptorsIdlesAndAcceptsAgainAfterRelease) {
    ASSERT_NO_FATAL_FAILURE(start("hostile.nofile", 4));
    const pid_t pid = peer_->pid();
    const rlim_t limit = openDescriptors(pid) + 8;
    rlimit tight{limit, limit};
    ASSERT_EQ(prlimit(pid, RLIMIT_NOFILE, &tight, nullptr), 0);
    std::vector<std::unique_ptr<RawConnection>> hogs;
    for (int i = 0; i < 80; ++i) hogs.push_back(std::make_unique<RawConnection>(path_));
    std::this_thread::sleep_for(200ms);  // the peer has run into its limit
    const uint64_t before = cpuTicks(pid);
    std::this_thread::sleep_for(1s);
    const uint64_t ticks = cpuTicks(pid) - before;
    EXPECT_LE(ticks, 5u) << "clock ticks of CPU in one second at the descriptor limit";
    // Lanes it holds already are served meanwhile.
    Message request, reply;
    EXPECT_EQ(peer_->object()->transact(kEcho, request, &reply, 0), OK);
    hogs.clear();
    // A new lane (a new thread) connects once descriptors are free again.
    EXPECT_LT(slowestEcho(peer_->object(), 1), 3s);
    rlimit loose{4096, 4096};
    prlimit(pid, RLIMIT_NOFILE, &loose, nullptr);
}

TEST_F(HostilePeerTest, OneProcessHoldsABoundedNumberOfConnections) {
    start("hostile.connections", 1);
    const std::string key = rawOwnKey();
    constexpr size_t kLimit = 256;  // accepted connections per peer process
    std::vector<std::unique_ptr<RawConnection>> held;
    for (size_t i = 0; i < kLimit; ++i) {
        held.push_back(std::make_unique<RawConnection>(path_));
        ASSERT_TRUE(held.back()->ok() && held.back()->greet(kRawRoleLane, key));
    }
    // Every greeting is in: each connection has had a call answered.
    RawMessage reply;
    for (auto& c : held) ASSERT_TRUE(c->call(target_, kEcho, {}, &reply));
    RawConnection oneTooMany(path_);
    ASSERT_TRUE(oneTooMany.ok() && oneTooMany.greet(kRawRoleLane, key));
    EXPECT_TRUE(oneTooMany.closedByPeer());
    EXPECT_TRUE(held.front()->call(target_, kEcho, {}, &reply));
    held.clear();
    expectDescriptorsBack();
}

TEST_F(HostilePeerTest, MadeUpObjectKeysAreBoundedAndNotKept) {
    ASSERT_NO_FATAL_FAILURE(start("hostile.keys", 1));
    RawHeader h;
    h.target = target_;
    h.code = kEcho;
    auto keys = [](size_t n) {
        std::vector<RawObject> objects;
        for (size_t i = 0; i < n; ++i) objects.push_back(RawObject{i + 2, rawMadeUpKey()});
        return objects;
    };
    auto c = lane();
    for (int i = 0; i < 200; ++i) {
        // A few unknown processes per message are looked at (and forgotten).
        RawMessage reply;
        ASSERT_TRUE(c->call(target_, kEcho, {}, &reply, keys(8)));
        EXPECT_EQ(reply.header.status, 0);
    }
    for (int i = 0; i < 200; ++i) {
        // A thousand are refused.
        auto flood = lane();
        ASSERT_TRUE(flood->sendAll(rawMessage(h, {}, keys(1000))));
        EXPECT_TRUE(flood->closedByPeer());
    }
    c->close();
    EXPECT_LT(slowestEcho(peer_->object(), 1), kPrompt);
    expectDescriptorsBack();
    expectMemoryBack();
}

}  // namespace
}  // namespace transport::test
