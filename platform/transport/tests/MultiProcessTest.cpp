// Calls between real processes: this test process, transport_test_peer
// children and a private servicemanager.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <servicemanager/ServiceRegistry.h>
#include <servicemanager/testing/ServiceManagerSuite.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <transport/ProcessState.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "PeerProcess.h"
#include "TestProtocol.h"

namespace transport::test {
namespace {

using android::DEAD_OBJECT;
using android::OK;
using android::status_t;
using android::base::unique_fd;
using namespace std::chrono_literals;
using transport::testing::eventually;

// Runs calls between this process and child peers and checks replies, descriptor counts, object
// lifetimes and death notices. A peer is reached through the proxy that PeerProcess::object()
// returns; codes such as kEcho or kGive tell it what to do, and ask() reads one number back.
// Objects made here, like Counter, travel in messages and are called by the peers. Effects that
// may come after a call has returned are polled with eventually(), and short sleeps before an
// exact check give an unwanted extra effect time to show. DirectPathTest calls a local object
// without a peer.
uint32_t countOwnFds() {
    uint32_t n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d) != nullptr) ++n;
        closedir(d);
    }
    // The listing also holds "." and ".." and the descriptor opendir() itself has open, none of
    // which belong in the count.
    return n - 3;
}

// The descriptor count once connections the pool accepts have come in.
uint32_t settledOwnFds() {
    uint32_t last = countOwnFds();
    // Two equal readings 25 ms apart count as settled. After 40 rounds, about a second, the last
    // reading is returned even if the number still moves.
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(25ms);
        uint32_t now = countOwnFds();
        if (now == last) return now;
        last = now;
    }
    return last;
}

// Sends an empty request and returns the first number of the reply. A failed call gives
// UINT32_MAX, and the reply is then not read.
uint32_t ask(const sp<Object>& object, uint32_t code) {
    Message request, reply;
    if (object->transact(code, request, &reply, 0) != OK) return UINT32_MAX;
    return getU32(reply);
}

// Each call makes a separate file in memory, so its inode number tells it apart from the others.
// Writing leaves the file offset at the end, and a passed descriptor shares that offset, which is
// why the tests read with pread() at offset 0.
unique_fd memfdWith(const std::string& content) {
    unique_fd fd(memfd_create("transport-test", MFD_CLOEXEC));
    EXPECT_EQ(write(fd.get(), content.data(), content.size()),
              static_cast<ssize_t>(content.size()));
    return fd;
}

// Echoes the data but no objects or descriptors, and counts the echo calls that reach it. Any
// other code is refused before it is counted.
class Counter : public LocalObject {
  public:
    // Atomic because a call from a peer may run on another thread than the test that reads the
    // count.
    std::atomic<int> calls{0};

  protected:
    status_t onTransact(uint32_t code, Message& data, Message* reply, uint32_t) override {
        if (code != kEcho) return android::UNKNOWN_TRANSACTION;
        ++calls;
        // A oneway call has no reply to fill in.
        if (reply != nullptr) reply->data = data.data;
        return OK;
    }
};

class MultiProcessTest : public testing::ServiceManagerSuite<2> {};

TEST_F(MultiProcessTest, TwoWayRoundTripsBytesAndDescriptorsWithoutLeaks) {
    PeerProcess b("echo.roundtrip", 2);
    ASSERT_NE(b.object(), nullptr);
    // Warm up so that lanes and control connections (both ways) exist before
    // counting: a reference of ours makes the peer connect back.
    Message warm, warmReply;
    warm.objects.push_back(new Counter());
    ASSERT_EQ(b.object()->transact(kEcho, warm, &warmReply, 0), OK);
    const uint32_t peerFdsBefore = ask(b.object(), kFdCount);
    const uint32_t ownFdsBefore = settledOwnFds();

    // Sizes on both sides of 65536, then several times that plus a remainder, so that messages of
    // one fragment and of many are both covered.
    const size_t sizes[] = {0, 1, 40, 65535, 65536, 65537, 3 * 65536 + 7, (1u << 20) + 3};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        Message request, reply;
        request.data.resize(size);
        // Neighbouring bytes differ (7, 138, 13, ...), so data that is shifted by a few bytes does
        // not compare equal.
        for (size_t i = 0; i < size; ++i) request.data[i] = static_cast<uint8_t>(i * 131 + 7);
        request.fds.push_back(memfdWith("first"));
        request.fds.push_back(memfdWith("second descriptor"));
        ASSERT_EQ(b.object()->transact(kEcho, request, &reply, 0), OK);
        EXPECT_EQ(reply.data, request.data);
        ASSERT_EQ(reply.fds.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            struct stat sent, got;
            ASSERT_EQ(fstat(request.fds[i].get(), &sent), 0);
            ASSERT_EQ(fstat(reply.fds[i].get(), &got), 0);
            EXPECT_EQ(sent.st_ino, got.st_ino);  // the same open file came back
            EXPECT_NE(request.fds[i].get(), reply.fds[i].get());
        }
        char text[32] = {};
        // 17 is the length of "second descriptor". It also shows that the two descriptors kept
        // their order.
        EXPECT_EQ(pread(reply.fds[1].get(), text, sizeof(text), 0), 17);
        EXPECT_STREQ(text, "second descriptor");
    }
    // The messages of each round closed their descriptors when they went out of scope, so both
    // processes must be back at the counts taken after the warm-up.
    EXPECT_EQ(ask(b.object(), kFdCount), peerFdsBefore);
    EXPECT_EQ(settledOwnFds(), ownFdsBefore);
}

TEST_F(MultiProcessTest, MessagesBeyondTheLimitsAreRefusedAndTheLimitsThemselvesPass) {
    PeerProcess b("echo.limits", 1);
    ASSERT_NE(b.object(), nullptr);
    struct Case {
        const char* what;
        size_t bytes, objects, fds;
        status_t expected;
    };
    // The first case reaches all three limits in one message and must pass. The others exceed a
    // single limit by one, so each limit is shown to refuse by itself.
    const Case cases[] = {
        {"largest message", kMaxMessageBytes, kMaxObjectsPerMessage, kMaxFdsPerMessage, OK},
        {"one byte too many", kMaxMessageBytes + 1, 0, 0, android::BAD_VALUE},
        {"one object too many", 0, kMaxObjectsPerMessage + 1, 0, android::BAD_VALUE},
        {"one descriptor too many", 0, 0, kMaxFdsPerMessage + 1, android::BAD_VALUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Message request, reply;
        request.data.assign(c.bytes, 0xa5);
        // Null references take up places in the object table too, so they are enough to reach the
        // object limit.
        request.objects.assign(c.objects, nullptr);
        // Each unique_fd closes what it holds, so each needs a duplicate of its own; stderr itself
        // stays open.
        for (size_t i = 0; i < c.fds; ++i) request.fds.emplace_back(dup(STDERR_FILENO));
        EXPECT_EQ(b.object()->transact(kEcho, request, &reply, 0), c.expected);
        if (c.expected == OK) {
            EXPECT_EQ(reply.data.size(), c.bytes);
            EXPECT_EQ(reply.objects.size(), c.objects);
            EXPECT_EQ(reply.fds.size(), c.fds);
        }
    }
    // The peer still answers.
    Message request, reply;
    EXPECT_EQ(b.object()->transact(kEcho, request, &reply, 0), OK);
}

// Payloads on both sides of the fragment size and up to the limit come back
// byte for byte, with a descriptor and an object reference in the same message.
TEST_F(MultiProcessTest, PayloadsOfEverySizeRoundTripByteForByte) {
    PeerProcess b("echo.sizes", 1);
    ASSERT_NE(b.object(), nullptr);
    // Created once outside the loop, so the same object goes out with each size and must come back
    // as this very pointer.
    sp<Counter> local = new Counter();
    const size_t k64 = 64 * 1024;
    for (size_t bytes :
         {size_t{0}, size_t{1}, k64 - 1, k64, k64 + 1, size_t{1} << 20, kMaxMessageBytes}) {
        SCOPED_TRACE(bytes);
        Message request, reply;
        request.data.resize(bytes);
        for (size_t i = 0; i < bytes; ++i) request.data[i] = static_cast<uint8_t>(i * 251 + 3);
        request.fds.push_back(memfdWith("size " + std::to_string(bytes)));
        request.objects.push_back(local);
        ASSERT_EQ(b.object()->transact(kEcho, request, &reply, 0), OK);
        EXPECT_TRUE(reply.data == request.data);
        ASSERT_EQ(reply.fds.size(), 1u);
        char text[32] = {};
        // One byte less than the buffer, so the zeroed last byte still ends the string.
        EXPECT_GT(pread(reply.fds[0].get(), text, sizeof(text) - 1, 0), 0);
        EXPECT_EQ(std::string(text), "size " + std::to_string(bytes));
        ASSERT_EQ(reply.objects.size(), 1u);
        EXPECT_EQ(reply.objects[0].get(), static_cast<Object*>(local.get()));
    }
}

TEST_F(MultiProcessTest, OnewayCallsToOneObjectArriveInOrder) {
    // With four pool threads in the peer, calls could overtake each other unless the runtime keeps
    // oneway calls to one object in order.
    PeerProcess b("echo.oneway", 4);
    ASSERT_NE(b.object(), nullptr);
    constexpr uint32_t kCalls = 2000;
    for (uint32_t i = 0; i < kCalls; ++i) {
        Message m;
        putU32(&m, i);
        ASSERT_EQ(b.object()->transact(kRecord, m, nullptr, kFlagOneway), OK);
    }
    Message reply;
    // A oneway call returns before it has run, so the record is asked for until all 2000 numbers,
    // 8000 bytes, are there. The reply is cleared for each try and the last one is kept for the
    // check below.
    ASSERT_TRUE(eventually([&] {
        Message request;
        reply.clear();
        return b.object()->transact(kRecorded, request, &reply, 0) == OK &&
               reply.data.size() == kCalls * 4;
    }));
    for (uint32_t i = 0; i < kCalls; ++i) ASSERT_EQ(getU32(reply, i), i);
}

TEST_F(MultiProcessTest, CallbackPassedToAThirdProcessReachesItsOwnerAndDiesWithIt) {
    PeerProcess a("peer.a", 2), b("peer.b", 2), c("peer.c", 2);
    ASSERT_NE(a.object(), nullptr);
    ASSERT_NE(b.object(), nullptr);
    ASSERT_NE(c.object(), nullptr);

    // A hands its object to B, B holds it and passes it on to C.
    Message give, reply;
    // The first object is the one A calls, the second the one its callee passes the reference on
    // to.
    give.objects = {b.object(), c.object()};
    ASSERT_EQ(a.object()->transact(kGive, give, &reply, 0), OK);
    // B drops its own reference: C's must stay valid on its own.
    ASSERT_EQ(ask(b.object(), kDropHeld), 0u);
    // The count is taken right before the call, so the rise by one proves that C reached A's
    // object itself and not a copy elsewhere.
    const uint32_t before = ask(a.object(), kEchoCount);
    Message call, callReply;
    EXPECT_EQ(c.object()->transact(kCallHeld, call, &callReply, 0), OK);
    EXPECT_EQ(ask(a.object(), kEchoCount), before + 1);

    // Keep one reference in B for the death check, then kill A.
    Message hold, holdReply;
    // B dropped its reference above and needs a new one to see A die. C receives a second
    // reference by the same route.
    give.objects = {b.object(), c.object()};
    ASSERT_EQ(a.object()->transact(kGive, give, &reply, 0), OK);
    a.kill();
    EXPECT_TRUE(eventually([&] { return ask(b.object(), kDeaths) >= 1; }));
    EXPECT_TRUE(eventually([&] { return ask(c.object(), kDeaths) >= 1; }));
    // The polls end at the first notice; this wait lets a surplus one arrive before the exact
    // counts are compared.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(ask(b.object(), kDeaths), 1u);
    // C linked two references of the same proxy (one per kHold): two links, one death.
    EXPECT_EQ(ask(c.object(), kDeaths), 2u);
    Message late, lateReply;
    EXPECT_EQ(b.object()->transact(kCallHeld, late, &lateReply, 0), DEAD_OBJECT);
    EXPECT_EQ(c.object()->transact(kCallHeld, late, &lateReply, 0), DEAD_OBJECT);
    EXPECT_FALSE(a.object()->isAlive());
    Message toDead, toDeadReply;
    EXPECT_EQ(a.object()->transact(kEcho, toDead, &toDeadReply, 0), DEAD_OBJECT);
}

// Reports its own destruction through a flag that must outlive it. The flag is atomic because the
// last reference may be dropped on a thread other than the test's.
class Tracked : public LocalObject {
  public:
    explicit Tracked(std::atomic<bool>* destroyed) : destroyed_(destroyed) {}
    ~Tracked() override { *destroyed_ = true; }

  private:
    std::atomic<bool>* destroyed_;
};

TEST_F(MultiProcessTest, RemoteReferencesKeepAnObjectAliveUntilTheLastIsDropped) {
    PeerProcess b("peer.refs.b", 2), c("peer.refs.c", 2);
    ASSERT_NE(b.object(), nullptr);
    ASSERT_NE(c.object(), nullptr);
    std::atomic<bool> destroyed{false};
    {
        // The inner scope ends this process's own references, the pointer and the one in the
        // message. From then on only the peers keep the object alive.
        sp<Tracked> object = new Tracked(&destroyed);
        Message passOn, reply;
        passOn.objects = {c.object(), object};  // B holds it and hands it on to C
        ASSERT_EQ(b.object()->transact(kPassOn, passOn, &reply, 0), OK);
    }
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(destroyed.load());  // held by B and C only
    ASSERT_EQ(ask(b.object(), kDropHeld), 0u);
    // A release arrives on its own after the call, so a premature destruction would need this
    // moment to show.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(destroyed.load());  // C's reference is its own
    ASSERT_EQ(ask(c.object(), kDropHeld), 0u);
    EXPECT_TRUE(eventually([&] { return destroyed.load(); }));
}

class DeathCounter : public DeathRecipient {
  public:
    std::atomic<int> deaths{0};
    // Only counts. The notice may come on another thread than the test's, hence the atomic
    // counter.
    void objectDied(const wp<Object>&, void*) override { ++deaths; }
};

TEST_F(MultiProcessTest, DeathRecipientsOfThisProcessFireOnceAndCanBeUnlinked) {
    PeerProcess b("peer.death", 1);
    ASSERT_NE(b.object(), nullptr);
    sp<DeathCounter> kept = new DeathCounter(), unlinked = new DeathCounter();
    ASSERT_EQ(b.object()->linkToDeath(kept), OK);
    ASSERT_EQ(b.object()->linkToDeath(unlinked), OK);
    // The second attempt finds no link any more and says so, which shows that the first one really
    // removed it.
    EXPECT_EQ(b.object()->unlinkToDeath(unlinked), OK);
    EXPECT_EQ(b.object()->unlinkToDeath(unlinked), android::NAME_NOT_FOUND);
    b.kill();
    EXPECT_TRUE(eventually([&] { return kept->deaths.load() == 1; }));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(kept->deaths.load(), 1);
    EXPECT_EQ(unlinked->deaths.load(), 0);
    // Linking to a peer that is already dead fails at once, so the caller learns of the death from
    // the status and must not wait for a notice.
    EXPECT_EQ(b.object()->linkToDeath(kept), DEAD_OBJECT);
}

TEST_F(MultiProcessTest, NestedCallIntoSingleThreadPoolBlockedInOutgoingCallCompletes) {
    // X's only pool thread calls B, which calls back into X.
    PeerProcess x("peer.single.x", 1), b("peer.single.b", 1);
    ASSERT_NE(x.object(), nullptr);
    ASSERT_NE(b.object(), nullptr);
    const uint32_t before = ask(x.object(), kEchoCount);
    Message relay, reply;
    putU32(&relay, 0xfeedbeef);
    relay.objects.push_back(b.object());
    // X's only thread is waiting for B when B calls back, so that waiting thread has to serve the
    // callback itself. If the callback needed a free pool thread, X and B would wait for each
    // other for good.
    ASSERT_EQ(x.object()->transact(kRelay, relay, &reply, 0), OK);
    EXPECT_EQ(getU32(reply), 0xfeedbeefu);
    EXPECT_EQ(ask(x.object(), kEchoCount), before + 1);

    // The same with this process's own object as the callback, served on the
    // thread that waits for B's reply.
    sp<Counter> counter = new Counter();
    Message callBack, answer;
    putU32(&callBack, 42);
    callBack.objects.push_back(counter);
    ASSERT_EQ(b.object()->transact(kCallBack, callBack, &answer, 0), OK);
    EXPECT_EQ(getU32(answer), 42u);
    EXPECT_EQ(counter->calls.load(), 1);
}

// Kills a process when called.
class Killer : public LocalObject {
  public:
    // Keeps a plain pointer, so the PeerProcess must outlive this object.
    explicit Killer(PeerProcess* victim) : victim_(victim) {}

  protected:
    status_t onTransact(uint32_t, Message&, Message*, uint32_t) override {
        // The victim is waiting for this very call's answer, so it dies with its own caller still
        // unanswered.
        victim_->kill();
        return OK;
    }

  private:
    PeerProcess* victim_;
};

TEST_F(MultiProcessTest, CallerOfAProcessThatDiesMidCallGetsDeadObject) {
    PeerProcess b("peer.midcall", 1);
    ASSERT_NE(b.object(), nullptr);
    sp<Object> proxy = b.object();
    sp<Killer> killer = new Killer(&b);
    Message request, reply;
    request.objects.push_back(killer);
    // B calls back into us; the callback kills B before B could answer.
    EXPECT_EQ(proxy->transact(kCallBack, request, &reply, 0), DEAD_OBJECT);
    // The failed call and the proxy's change to dead need not happen at the same moment, so the
    // state is polled.
    EXPECT_TRUE(eventually([&] { return !proxy->isAlive(); }));
}

TEST_F(MultiProcessTest, LocalObjectComesBackAsItself) {
    PeerProcess b("peer.identity", 1);
    ASSERT_NE(b.object(), nullptr);
    sp<Counter> counter = new Counter();
    Message request, reply;
    // Three kinds of reference in one message: an object of this process, a null and an object of
    // the peer. The null must keep its place between the others.
    request.objects = {counter, nullptr, b.object()};
    ASSERT_EQ(b.object()->transact(kEcho, request, &reply, 0), OK);
    ASSERT_EQ(reply.objects.size(), 3u);
    EXPECT_EQ(reply.objects[0].get(), static_cast<Object*>(counter.get()));
    EXPECT_EQ(reply.objects[1], nullptr);
    // The peer's object comes back as the proxy already in use, not as a second one, so pointers
    // can be compared to tell objects apart.
    EXPECT_EQ(reply.objects[2].get(), b.object().get());
}

TEST_F(MultiProcessTest, ShutdownEndsThePoolAndReleasesTheServedObject) {
    PeerProcess b("peer.shutdown", 2);
    ASSERT_NE(b.object(), nullptr);
    Message request, reply;
    ASSERT_EQ(b.object()->transact(kEcho, request, &reply, 0), OK);
    EXPECT_EQ(b.terminate(), 0);  // 0: the object was destroyed when the pool returned
    // An orderly exit also leaves the proxy dead, though not necessarily by the time terminate()
    // returns.
    EXPECT_TRUE(eventually([&] { return !b.object()->isAlive(); }));
}

// No manager or peer takes part: transact() on a local object calls onTransact directly, so the
// count can be checked without waiting, even after the oneway call.
TEST(DirectPathTest, LocalCallsRunOnTheCallingThreadWithTheSameMessage) {
    sp<Counter> counter = new Counter();
    Message request, reply;
    request.data = {1, 2, 3};
    EXPECT_EQ(counter->transact(kEcho, request, &reply, 0), OK);
    EXPECT_EQ(reply.data, request.data);
    EXPECT_EQ(counter->transact(kEcho, request, nullptr, kFlagOneway), OK);
    // A two-way call without a place for the reply is refused before it reaches onTransact, where
    // it would have been counted.
    EXPECT_EQ(counter->transact(kEcho, request, nullptr, 0), android::BAD_VALUE);
    EXPECT_EQ(counter->transact(99, request, &reply, 0), android::UNKNOWN_TRANSACTION);
    // Only the first two calls count: the third never arrived and the fourth had an unknown code.
    EXPECT_EQ(counter->calls.load(), 2);
    EXPECT_EQ(counter->localObject(), counter.get());
    // An object in this process cannot die apart from its user, so linking to it is refused.
    EXPECT_EQ(counter->linkToDeath(new DeathCounter()), android::INVALID_OPERATION);
}

}  // namespace
}  // namespace transport::test
