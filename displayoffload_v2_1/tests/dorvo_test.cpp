#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "dorvo/DorvoPipe.h"
#include "platform/log/capture.h"
#include "tests/SimChannels.h"

namespace vendor::vantor_quorvel::displayoffload::implementation::testing {
namespace {

using platform::log::LogCapture;
using ::testing::Contains;

constexpr int kFastPollMs = 50;

// The client's side of a side channel: a stream socket pair, one end handed
// over in a native handle.
struct Client {
    int mine = -1;
    int theirs = -1;
    native_handle_t* handle = nullptr;
    Client() {
        int fds[2];
        socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds);
        mine = fds[0];
        theirs = fds[1];
        handle = native_handle_create(1, 0);
        handle->data[0] = theirs;
    }
    ~Client() {
        Release();
        native_handle_delete(handle);
        close(mine);
    }
    // The request's descriptor is gone once the call returned; the service keeps its own.
    void Release() {
        if (theirs >= 0) close(theirs);
        theirs = -1;
    }
    ServiceStatus HandTo(DorvoPipe& pipe) {
        const ServiceStatus status = pipe.CreateDorvoPipe(handle);
        Release();
        return status;
    }
    void Send(uint32_t length, const std::string& payload) {
        std::string frame(reinterpret_cast<const char*>(&length), 4);
        frame += payload;
        ASSERT_EQ(write(mine, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
    }
    // One read within two seconds; "" at end of file, "<timeout>" when nothing came.
    std::string Receive() {
        pollfd p{mine, POLLIN, 0};
        if (poll(&p, 1, 2000) != 1) return "<timeout>";
        char buffer[512];
        const ssize_t n = read(mine, buffer, sizeof(buffer));
        return n <= 0 ? std::string() : std::string(buffer, static_cast<size_t>(n));
    }
};

struct Rig {
    sim::mcu::SimMcu mcu;
    DorvoPipe pipe{"/dev/solvane_dorvo", SimEnvironment(mcu), kFastPollMs};
    Rig() {
        mcu.WithCore([](McuCore& c) { c.SetDorvoVersion(5); });
        pipe.dorvoChannel().Open("/dev/solvane_dorvo", O_RDWR);
    }
    bool WaitStopped() {
        for (int i = 0; i < 200 && pipe.IsForwarding(); ++i) usleep(10000);
        return !pipe.IsForwarding();
    }
};

std::string Frame(uint32_t length, const std::string& payload) {
    return std::string(reinterpret_cast<const char*>(&length), 4) + payload;
}

TEST(DorvoPipe, VersionIsLearntOnceEvenWhenTheHandleIsRefused) {
    Rig rig;
    EXPECT_EQ(rig.pipe.dorvoPipeVersion(), 0u);
    native_handle_t* two = native_handle_create(2, 0);
    two->data[0] = 0;
    two->data[1] = 1;
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(rig.pipe.CreateDorvoPipe(two), ServiceStatus::INVALID_ARGUMENT);
    EXPECT_EQ(rig.pipe.CreateDorvoPipe(nullptr), ServiceStatus::INVALID_ARGUMENT);
    native_handle_delete(two);
    EXPECT_EQ(rig.pipe.dorvoPipeVersion(), 5u);
    EXPECT_EQ(rig.mcu.Requests(Device::kDorvo), (std::vector<Bytes>{{1, 110}}));
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "Unknown format in appside; expected a single fd and no ints",
                               "Unknown format in appside; expected a single fd and no ints"}));
}

TEST(DorvoPipe, FramesTravelBothWays) {
    Rig rig;
    Client client;
    LogCapture log(LogCapture::Echo::kSilent);
    ASSERT_EQ(client.HandTo(rig.pipe), ServiceStatus::SUCCESS);
    client.Send(10, "abcdef");
    // The MCU receives 1, 108, L and the payload, and its echo reaches the client
    // without the two header bytes.
    EXPECT_EQ(client.Receive(), Frame(10, "abcdef"));
    rig.mcu.WaitForRequests(Device::kDorvo, 2, std::chrono::seconds(2));
    EXPECT_EQ(rig.mcu.Requests(Device::kDorvo).back(),
              (Bytes{1, 108, 10, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f'}));
    // A message the MCU starts itself.
    ASSERT_TRUE(rig.mcu.Inject(Device::kDorvo, {7, 7, 10, 0, 0, 0, 'u', 'v', 'w', 'x', 'y', 'z'}));
    EXPECT_EQ(client.Receive(), Frame(10, "uvwxyz"));
    // The largest frame.
    client.Send(253, std::string(249, 'q'));
    EXPECT_EQ(client.Receive(), Frame(253, std::string(249, 'q')));
    EXPECT_TRUE(rig.pipe.IsForwarding());
    EXPECT_TRUE(log.Texts().empty());
}

TEST(DorvoPipe, FramingErrorsEndTheForwarding) {
    struct Case {
        const char* name;
        std::function<void(Rig&, Client&)> act;
        std::string log;
    };
    const Case cases[] = {
        {"client frame too large", [](Rig&, Client& c) { c.Send(254, std::string(250, 'x')); },
         "Payload size too large (254 vs 253)"},
        {"client frame below its own length", [](Rig&, Client& c) { c.Send(3, ""); },
         "Payload size too small (3 vs 4)"},
        {"client frame without payload", [](Rig&, Client& c) { c.Send(4, ""); },
         "EOF received from service side pipe while reading payload"},
        {"MCU length field off by one",
         [](Rig& r, Client&) {
             r.mcu.Inject(Device::kDorvo, {1, 108, 11, 0, 0, 0, 1, 2, 3, 4, 5, 6});
         },
         "Bytes read from MCU side do not match with length field (actual: 12 expected: 11)"},
        {"MCU message too short",
         [](Rig& r, Client&) {
             r.mcu.Inject(Device::kDorvo, {1, 108, 4, 0, 0});
         },
         "Incomplete message received from MCU side pipe"},
        {"MCU hangs up", [](Rig& r, Client&) { r.mcu.HangUp(Device::kDorvo); },
         "Error in file descriptors while polling for data, closing thread"},
        {"client stops writing", [](Rig&, Client& c) { shutdown(c.mine, SHUT_WR); },
         "EOF received from service side pipe while reading payload size"},
        {"client sends a length and stalls", [](Rig&, Client& c) { c.Send(10, ""); },
         "Bytes read from service side is too low (actual: 0 expected: 6)"},
        {"client stops reading",
         [](Rig& r, Client&) {
             // The MCU keeps talking until the client's side is full.
             Bytes message = {1, 108, 253, 0, 0, 0};
             message.resize(255, 'm');
             for (int i = 0; i < 4000 && r.pipe.IsForwarding(); ++i) {
                 r.mcu.Inject(Device::kDorvo, message);
             }
         },
         "Error writing to service side pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        Client client;
        LogCapture log(LogCapture::Echo::kSilent);
        ASSERT_EQ(client.HandTo(rig.pipe), ServiceStatus::SUCCESS);
        c.act(rig, client);
        ASSERT_TRUE(rig.WaitStopped());
        EXPECT_THAT(log.Texts(), Contains(c.log));
        // The client sees its end closed (both channels are closed by the thread),
        // after whatever was already queued for it.
        std::string got;
        while (!(got = client.Receive()).empty() && got != "<timeout>") {
        }
        EXPECT_EQ(got, "");
    }
}

TEST(DorvoPipe, SecondPipeClosesTheFirstAndReopensTheDevice) {
    Rig rig;
    Client first, second;
    LogCapture log(LogCapture::Echo::kSilent);
    ASSERT_EQ(first.HandTo(rig.pipe), ServiceStatus::SUCCESS);
    first.Send(5, "1");
    EXPECT_EQ(first.Receive(), Frame(5, "1"));
    ASSERT_EQ(second.HandTo(rig.pipe), ServiceStatus::SUCCESS);
    EXPECT_EQ(first.Receive(), "");  // the service's duplicate of the old end is closed
    second.Send(5, "2");
    EXPECT_EQ(second.Receive(), Frame(5, "2"));
    EXPECT_EQ(rig.mcu.OpenCount(Device::kDorvo), 3);
    EXPECT_EQ(rig.mcu.Requests(Device::kDorvo).front(), (Bytes{1, 110}));
    EXPECT_TRUE(log.Texts().empty());
}

TEST(DorvoPipe, VersionAndReopenFailures) {
    {
        Rig rig;
        rig.mcu.WithCore(
            [](McuCore& c) { c.SetFault(Device::kDorvo, 110, {FaultKind::kSilence}); });
        Client client;
        LogCapture log(LogCapture::Echo::kSilent);
        EXPECT_EQ(client.HandTo(rig.pipe), ServiceStatus::FAILED);
        EXPECT_THAT(log.Texts(), Contains("Failed to get DORVO pipe version"));
        EXPECT_EQ(rig.pipe.dorvoPipeVersion(), 0u);
    }
    {
        Rig rig;
        rig.mcu.SetMissing(Device::kDorvo, true);
        Client client;
        LogCapture log(LogCapture::Echo::kSilent);
        EXPECT_EQ(client.HandTo(rig.pipe), ServiceStatus::FAILED);
        EXPECT_THAT(log.Texts(), Contains("Failed to open SPI DORVO file: 2"));
    }
}

TEST(DorvoPipe, DestructionDuringForwardingIsClean) {
    for (int poll : {kFastPollMs, kDorvoPollTimeoutMs}) {
        sim::mcu::SimMcu mcu;
        Client client;
        std::atomic<bool> stop{false};
        std::thread traffic;
        {
            DorvoPipe pipe("/dev/solvane_dorvo", SimEnvironment(mcu), poll);
            pipe.dorvoChannel().Open("/dev/solvane_dorvo", O_RDWR);
            LogCapture log(LogCapture::Echo::kSilent);
            ASSERT_EQ(client.HandTo(pipe), ServiceStatus::SUCCESS);
            traffic = std::thread([&] {
                const std::string frame = Frame(8, "ping");
                while (!stop) {
                    if (send(client.mine, frame.data(), frame.size(), MSG_NOSIGNAL) < 0) break;
                    char buffer[64];
                    (void)!recv(client.mine, buffer, sizeof(buffer), MSG_DONTWAIT);
                    usleep(200);
                }
            });
            usleep(50 * 1000);
            EXPECT_TRUE(pipe.IsForwarding());
        }  // destroyed while messages flow
        stop = true;
        traffic.join();
    }
}

}  // namespace
}  // namespace vendor::vantor_quorvel::displayoffload::implementation::testing
