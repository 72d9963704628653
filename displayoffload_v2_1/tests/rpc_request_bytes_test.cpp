// Every MCU operation writes exactly the firmware's request bytes, once.

#include <gtest/gtest.h>

#include <functional>

#include "platform/log/capture.h"
#include "rpc/BrightnessServiceRPC.h"
#include "rpc/DisplayServiceRPC.h"
#include "rpc/DorvoPipeRPC.h"
#include "rpc/RenderServiceRPC.h"
#include "tests/SimChannels.h"

namespace vendor::vantor_quorvel::displayoffload::implementation::testing {
namespace {

using platform::log::LogCapture;

// Calls each RPC operation on a simulated MCU and compares the requests recorded for one device
// with byte lists written out by hand. The helpers assemble those lists byte by byte,
// independently of the structs the RPC code sends, so a change in field order, width or padding
// shows up as a mismatch. A second test silences the MCU and checks that an operation gives up
// after a single request.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Lowest byte first, by shifting, so the result does not depend on the host's byte order:
// Le(25000, 4) is 0x61A8 and gives A8 61 00 00. The size must not exceed 8, as a shift of 64 bits
// is undefined.
Bytes Le(uint64_t v, int size) {
    Bytes b;
    for (int i = 0; i < size; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return b;
}

// Takes the float's bit pattern, not its converted value: 100.0f is 0x42C80000 and gives 00 00 C8
// 42.
Bytes FloatLe(float f) {
    uint32_t bits;
    memcpy(&bits, &f, 4);
    return Le(bits, 4);
}

// The expected list covers requests on this device only, in sending order, one entry per message.
struct RequestCase {
    const char* name;
    Device device;
    std::function<void(SimChannels&)> call;
    std::vector<Bytes> expected;
};

// The arrays hold different values, and lux uses index 1 rather than 0, so swapped or shifted
// arrays are noticed. The four distinct bytes of ttbValue reveal its byte order.
BrightnessConfiguration SampleCurve() {
    BrightnessConfiguration c{};
    c.lux[1] = 100.0f;
    c.dozeBrightness[0] = 5.0f;
    c.normalBrightness[0] = 50.0f;
    c.ttbValue = 0x01020304;
    c.curveLength = 2;
    c.auxFlag = 1;
    c.ttbEnable = 1;
    return c;
}

// Mirrors SampleCurve by hand, so the two must change together. The message is 4 header bytes,
// three arrays of 20 floats (240 bytes) and 8 closing bytes, 252 in all.
Bytes SampleCurveBytes() {
    Bytes b = {2, 1, 0, 0};
    for (int i = 0; i < 20; ++i) {
        const Bytes v = FloatLe(i == 1 ? 100.0f : 0.0f);
        b.insert(b.end(), v.begin(), v.end());
    }
    for (int i = 0; i < 20; ++i) {
        const Bytes v = FloatLe(i == 0 ? 5.0f : 0.0f);
        b.insert(b.end(), v.begin(), v.end());
    }
    for (int i = 0; i < 20; ++i) {
        const Bytes v = FloatLe(i == 0 ? 50.0f : 0.0f);
        b.insert(b.end(), v.begin(), v.end());
    }
    // ttbValue with its lowest byte first, then the curve length 2, the two flags and one zero
    // byte.
    return Concat({b, {4, 3, 2, 1, 2, 1, 1, 0}});
}

TEST(McuRequests, EveryOperationSendsTheFirmwareBytesOnce) {
    // Requests open with a version byte, 2 on the brightness device and 1 on the others, followed
    // by the command number.
    const RequestCase cases[] = {
        {"GiveControl",
         Device::kDisplay,
         [](SimChannels& s) { DisplayServiceRPC(&s.display).GiveControl(); },
         {{1, 0}}},
        {"TakeControl",
         Device::kDisplay,
         [](SimChannels& s) {
             DisplayServiceRPC(&s.display).TakeControl({DisplayMode::Idle, 30, 128});
         },
         {{1, 1, 1, 30, 128}}},
        {"DisplayReset",
         Device::kDisplay,
         [](SimChannels& s) { DisplayServiceRPC(&s.display).Reset(); },
         {{1, 2}}},
        {"GetFramebufferInfo",
         Device::kDisplay,
         [](SimChannels& s) { DisplayServiceRPC(&s.display).GetFramebufferInfo(); },
         {{1, 3}}},
        {"RequestFrameRender",
         Device::kDisplay,
         [](SimChannels& s) { DisplayServiceRPC(&s.display).RequestFrameRender(); },
         {{1, 4}}},
        {"SyncTime",
         Device::kRender,
         [](SimChannels& s) {
             // One call sends two messages. The 64-bit second argument goes ahead of the 32-bit
             // first one, and the offset follows under command 8 in two's complement: -3600 is
             // 0xFFFFF1F0, sent as F0 F1 FF FF.
             RenderServiceRPC(&s.render).SyncTime(3723456, 0x0102030405060708, -3600);
         },
         {Concat({{1, 1}, Le(0x0102030405060708, 8), Le(3723456, 4)}),
          Concat({{1, 8}, Le(static_cast<uint32_t>(-3600), 4)})}},
        {"SendRenderPacket",
         Device::kRender,
         [](SimChannels& s) {
             const uint8_t packet[] = {9, 8, 7};
             RenderServiceRPC(&s.render).SendRenderPacket(packet, 3);
         },
         {{1, 2, 9, 8, 7}}},
        {"RenderReset",
         Device::kRender,
         [](SimChannels& s) { RenderServiceRPC(&s.render).Reset(); },
         {{1, 3}}},
        {"ReadSnapshot",
         Device::kRender,
         [](SimChannels& s) {
             // The request's third byte is the packet number, so a full snapshot asks for 0, 1 and
             // 2.
             PackedDataBindingSnapshot snapshot;
             RenderServiceRPC(&s.render).ReadSnapshot(&snapshot);
         },
         {{1, 4, 0}, {1, 4, 1}, {1, 4, 2}}},
        {"ReadRenderStats",
         Device::kRender,
         [](SimChannels& s) {
             RenderStats stats;
             RenderServiceRPC(&s.render).ReadRenderStats(&stats);
         },
         {{1, 6}}},
        {"RenderSync",
         Device::kRender,
         [](SimChannels& s) { RenderServiceRPC(&s.render).RenderSync(); },
         {{1, 7}}},
        {"GetHwCapabilities",
         Device::kRender,
         [](SimChannels& s) {
             HardwareCapabilites caps;
             RenderServiceRPC(&s.render).GetHwCapabilities(&caps);
         },
         {{1, 9}}},
        {"Pause",
         Device::kRender,
         [](SimChannels& s) { RenderServiceRPC(&s.render).Pause(); },
         {{1, 10}}},
        {"Resume",
         Device::kRender,
         [](SimChannels& s) { RenderServiceRPC(&s.render).Resume(); },
         {{1, 11}}},
        {"SetBrightnessConfiguration",
         Device::kBrightness,
         [](SimChannels& s) {
             BrightnessServiceRPC(&s.brightness).SetBrightnessConfiguration(SampleCurve());
         },
         {SampleCurveBytes()}},
        {"FetchDisplayBrightness",
         Device::kBrightness,
         [](SimChannels& s) { BrightnessServiceRPC(&s.brightness).FetchDisplayBrightness(); },
         {{2, 2}}},
        {"SetHBMConfiguration",
         Device::kBrightness,
         [](SimChannels& s) {
             // Different values in each field expose a swap. The message is 4 + 4 * 4 + 4 = 24
             // bytes, with zeros after the command and after the enable byte.
             HBMConfiguration hbm{};
             hbm.entryLux = 25000;
             hbm.exitLux = 7;
             hbm.timeout = 9;
             hbm.dutyCycle = 1.0f;
             hbm.enable = 1;
             BrightnessServiceRPC(&s.brightness).SetHBMConfiguration(hbm);
         },
         {Concat({{2, 4, 0, 0}, Le(25000, 4), Le(7, 4), Le(9, 4), FloatLe(1.0f), {1, 0, 0, 0}})}},
        {"GetDorvoPipeVersion",
         Device::kDorvo,
         [](SimChannels& s) { DorvoPipeRPC(&s.dorvo).GetDorvoPipeVersion(); },
         {{1, 110}}},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimChannels s;
        // An empty report is enough for the capability request to be answered.
        s.Core([](McuCore& core) { core.SetCapabilityReport(Bytes{}); });
        LogCapture log(LogCapture::Echo::kSilent);
        c.call(s);
        // Recording happens on the MCU's side, so wait for the expected number first. Comparing
        // the whole list then also catches a surplus request already recorded.
        s.mcu.WaitForRequests(c.device, c.expected.size(), std::chrono::seconds(2));
        EXPECT_EQ(s.mcu.Requests(c.device), c.expected);
    }
}

TEST(McuRequests, SilentMcuIsWaitedForOnceAndNeverAskedAgain) {
    using Call = std::function<bool(SimChannels&)>;
    const std::pair<Device, Call> calls[] = {
        {Device::kDisplay,
         [](SimChannels& s) { return DisplayServiceRPC(&s.display).RequestFrameRender(); }},
        {Device::kDisplay,
         [](SimChannels& s) {
             return DisplayServiceRPC(&s.display).GetFramebufferInfo().has_value();
         }},
        {Device::kBrightness,
         [](SimChannels& s) {
             return BrightnessServiceRPC(&s.brightness).FetchDisplayBrightness() >= 0;
         }},
        {Device::kRender,
         [](SimChannels& s) {
             HardwareCapabilites caps;
             return RenderServiceRPC(&s.render).GetHwCapabilities(&caps);
         }},
        {Device::kDorvo,
         [](SimChannels& s) { return DorvoPipeRPC(&s.dorvo).GetDorvoPipeVersion() != 0; }},
    };
    for (const auto& [device, call] : calls) {
        SimChannels s;  // the capability report is absent: the firmware stays silent
        s.Core([](McuCore& core) {
            // Silences the commands of all the listed calls on three devices at once, so the same
            // setup serves each entry. The render call needs no fault because its report is
            // absent.
            for (uint8_t cmd : {4, 3, 2, 110}) {
                core.SetFault(Device::kDisplay, cmd, {FaultKind::kSilence});
                core.SetFault(Device::kBrightness, cmd, {FaultKind::kSilence});
                core.SetFault(Device::kDorvo, cmd, {FaultKind::kSilence});
            }
        });
        LogCapture log(LogCapture::Echo::kSilent);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(call(s));
        // The limit leaves room for one poll timeout. Together with the single recorded request
        // below, it rules out a retry that waits again.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
        EXPECT_EQ(s.mcu.Requests(device).size(), 1u);
        EXPECT_TRUE(log.ContainsText("poll() failed with timeout"));
    }
}

}  // namespace
}  // namespace vendor::vantor_quorvel::displayoffload::implementation::testing
