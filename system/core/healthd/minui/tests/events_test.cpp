/*
 * Runs the event loop against fake input devices made under the test's root. Init registers one
 * callback that records what ev_get_input returns for a ready descriptor. Pump then joins ev_wait
 * and ev_dispatch, so a test adds devices, calls Init, sends events, pumps, and reads results_ and
 * codes_. The tests cover which devices are taken on, the caps on their number, the state sync
 * calls, short reads, hang-ups, devices that appear later, and inotify records fed through a pipe.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <vector>

#include "events_internal.h"
#include "fake_evdev.h"
#include "minui_fixture.h"

namespace minui::testing {
namespace {

class EventsTest : public MinuiTest {
  protected:
    void SetUp() override {
        MinuiTest::SetUp();
        evdev_ = std::make_unique<FakeEvdev>(root());
    }
    void TearDown() override {
        MinuiTest::TearDown();
        evdev_.reset();
    }
    // Waits up to 1 s and dispatches; false when nothing was ready.
    static bool Pump() {
        // A non-zero return from ev_wait means there is nothing to dispatch, so ev_dispatch runs
        // only after a successful wait.
        if (ev_wait(1000) != 0) return false;
        ev_dispatch();
        return true;
    }
    int Init() {
        return ev_init([this](int fd, uint32_t epevents) {
            input_event ev;
            int r = ev_get_input(fd, epevents, &ev);
            // The return value is stored even on failure, while ev.code is read only after a 0,
            // because ev is not initialised here.
            results_.push_back(r);
            if (r == 0) codes_.push_back(ev.code);
            return 0;
        });
    }
    static std::vector<std::pair<int, int>> SyncKeys() {
        std::vector<std::pair<int, int>> keys;
        // Gathers one (code, value) pair per callback call, in the order reported; returning 0
        // signals success to the caller.
        ev_sync_key_state([&](int code, int value) {
            keys.emplace_back(code, value);
            return 0;
        });
        return keys;
    }

    std::unique_ptr<FakeEvdev> evdev_;
    // Holds one entry per callback call, failures included, so it can be longer than codes_.
    std::vector<int> results_;
    std::vector<int> codes_;
};

TEST_F(EventsTest, AtMostSixteenDevicesAndNoTouchOnly) {
    // Seventeen eligible devices are offered, each with KEY_POWER held. A sync reports one pair
    // per registered device, so a count of 16 shows that one was left out.
    for (int i = 0; i < 17; ++i) {
        evdev_->AddDevice("event" + std::to_string(i), {EV_SYN, EV_KEY}, {KEY_POWER});
    }
    evdev_->AddDevice("event20", {EV_SYN, EV_ABS}, {KEY_POWER});  // a touch screen
    evdev_->AddDevice("mouse0", {EV_SYN, EV_REL}, {KEY_POWER});   // not an event node
    ASSERT_EQ(Init(), 0);
    EXPECT_EQ(SyncKeys().size(), 16u);

    // The touch screen's events do not arrive.
    ASSERT_TRUE(evdev_->Send("event20", EV_KEY, KEY_VOLUMEUP, 1));
    EXPECT_EQ(ev_wait(50), -1);
}

TEST_F(EventsTest, KeysAndTheLidSyncOnceEach) {
    // Besides KEY_POWER (116), the high code 767 must come back too, which checks the far end of
    // the key bitmap. The switch device also lists 17, yet the switch sync reports just SW_LID.
    evdev_->AddDevice("event0", {EV_SYN, EV_KEY}, {KEY_POWER, 767});
    evdev_->AddDevice("event1", {EV_SYN, EV_SW}, {}, {SW_LID, 17});
    ASSERT_EQ(Init(), 0);
    EXPECT_EQ(SyncKeys(), (std::vector<std::pair<int, int>>{{116, 1}, {767, 1}}));
    std::vector<std::pair<int, int>> switches;
    EXPECT_EQ(ev_sync_sw_state([&](int code, int value) {
                  switches.emplace_back(code, value);
                  return 0;
              }),
              0);
    EXPECT_EQ(switches, (std::vector<std::pair<int, int>>{{SW_LID, 1}}));
}

TEST_F(EventsTest, EventsArriveWholeOrNotAtAll) {
    evdev_->AddDevice("event0", {EV_SYN, EV_KEY});
    ASSERT_EQ(Init(), 0);
    ASSERT_TRUE(evdev_->Send("event0", EV_KEY, KEY_POWER, 1));
    ASSERT_TRUE(Pump());
    EXPECT_EQ(codes_, std::vector<int>{KEY_POWER});
    // Ten bytes are fewer than one input_event, so the read yields -1 and no code is recorded. The
    // earlier whole event gave the 0 in front of it.
    char partial[10] = {};
    ASSERT_TRUE(evdev_->Write("event0", partial, sizeof(partial)));
    ASSERT_TRUE(Pump());
    EXPECT_EQ(results_, (std::vector<int>{0, -1}));
}

TEST_F(EventsTest, AHangUpRemovesTheDevice) {
    evdev_->AddDevice("event0", {EV_SYN, EV_KEY});
    ASSERT_EQ(Init(), 0);
    evdev_->Unplug("event0");
    ASSERT_TRUE(Pump());
    // The hang-up still reaches the callback once, where the read fails with -1. The zero timeout
    // afterwards polls without blocking and must find no descriptor ready.
    EXPECT_EQ(results_, std::vector<int>{-1});
    EXPECT_EQ(ev_wait(0), -1);
}

TEST_F(EventsTest, ADeviceMadeAfterStartArrivesThroughInotify) {
    ASSERT_EQ(Init(), 0);
    evdev_->AddDevice("event5", {EV_SYN, EV_KEY});
    evdev_->AddDevice("event6", {EV_SYN, EV_ABS});  // touch only: opened and closed
    // Both creations happen before this single Pump, so one pass has to work through both records.
    // It must come before the Sends, since event5 is not watched until its record has been
    // handled.
    ASSERT_TRUE(Pump());                            // the inotify records
    ASSERT_TRUE(evdev_->Send("event5", EV_KEY, KEY_POWER, 1));
    ASSERT_TRUE(evdev_->Send("event6", EV_KEY, KEY_VOLUMEUP, 1));
    ASSERT_TRUE(Pump());
    EXPECT_EQ(codes_, std::vector<int>{KEY_POWER});
    EXPECT_EQ(ev_wait(50), -1);
}

// Writes inotify records (header and name of `len` bytes) into a pipe.
std::string Record(const std::string& name, uint32_t len) {
    // The header states `len` bytes of name, but at most 64 are appended. Record("event9", 200)
    // therefore gives 16 + 64 = 80 bytes while claiming 216, which makes a name reaching past the
    // data.
    inotify_event header{};
    header.mask = IN_CREATE;
    header.len = len;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
    std::string padded = name;
    padded.resize(std::min<size_t>(len, 64), '\0');
    return bytes + padded;
}

TEST_F(EventsTest, InotifyRecordsReachingPastTheDataAreRefused) {
    ASSERT_EQ(Init(), 0);
    // In the joined cases the first record is complete at 16 + 16 = 32 bytes. The 10 bytes after
    // it in the last case are too few for another 16-byte header, so the call fails although its
    // first record was well formed.
    struct Case {
        std::string bytes;
        int result;
    } cases[] = {
        {Record("event9", 16), 0},  // no such device: stop, 0
        {Record("other", 16) + Record("event9", 16), 0},
        {Record("event9", 200), -1},                       // name past the end
        {Record("other", 16) + std::string(10, 'x'), -1},  // a cut header
    };
    for (const Case& c : cases) {
        int p[2];
        ASSERT_EQ(pipe(p), 0);
        ASSERT_EQ(write(p[1], c.bytes.data(), c.bytes.size()),
                  static_cast<ssize_t>(c.bytes.size()));
        // A pipe stands in for the inotify descriptor, so the test controls exactly which bytes
        // one read returns.
        EXPECT_EQ(ev_handle_inotify(p[0], EPOLLIN), c.result);
        close(p[0]);
        close(p[1]);
    }
}

TEST_F(EventsTest, OtherDescriptorsAreCappedAndRefusedOnesClosed) {
    ASSERT_EQ(Init(), 0);  // the inotify descriptor is the first other one
    std::vector<int> kept;
    for (int i = 0; i < 15; ++i) {
        int p[2];
        ASSERT_EQ(pipe(p), 0);
        // The write ends stay open until the end, because closing one would hang up the read end
        // that is registered.
        kept.push_back(p[1]);
        EXPECT_EQ(ev_add_fd(android::base::unique_fd(p[0]), [](int, uint32_t) { return 0; }), 0);
    }
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    // With inotify and 15 pipes the cap of 16 is reached, so this one is refused. The unique_fd
    // passed in owns p[0], which is why a refusal must leave that number closed.
    EXPECT_EQ(ev_add_fd(android::base::unique_fd(p[0]), [](int, uint32_t) { return 0; }), -1);
    EXPECT_EQ(fcntl(p[0], F_GETFD), -1);  // closed
    close(p[1]);
    for (int fd : kept) close(fd);
}

TEST_F(EventsTest, AnEmptyCallbackIsRefused) {
    ASSERT_EQ(Init(), 0);
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    // Ownership of p[0] has moved into the call even though it fails, so just the write end is
    // closed below.
    EXPECT_EQ(ev_add_fd(android::base::unique_fd(p[0]), nullptr), -1);
    close(p[1]);
}

TEST_F(EventsTest, NoInputDirectoryFails) {
    // Points the root at a directory that does not exist after the fixture has set up its own, so
    // ev_init has no input directory to open.
    platform::host::SetSysRootForTesting(root() + "/nowhere");
    EXPECT_EQ(Init(), -1);
}

}  // namespace
}  // namespace minui::testing
