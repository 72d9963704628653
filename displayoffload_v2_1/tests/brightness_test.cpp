#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "brightness/BrightnessControl.h"
#include "platform/log/capture.h"
#include "rpc/McuProtocol.h"
#include "tests/SimChannels.h"

namespace vendor::vantor_quorvel::displayoffload::implementation::testing {
namespace {

using platform::log::LogCapture;
using ::testing::Contains;

struct Rig {
    SimChannels sim;
    DisplayConfig& config = DisplayConfig::getInstance();
    BrightnessControl control{sim.brightness, config};
    Rig() { config.initialize(); }

    // Brightness messages the MCU received, decoded.
    std::vector<Bytes> Sent(size_t count) {
        sim.mcu.WaitForRequests(Device::kBrightness, count, std::chrono::seconds(2));
        return sim.mcu.Requests(Device::kBrightness);
    }
    static BrightnessConfiguration Curve(const Bytes& message) {
        BrightnessConfiguration c;
        EXPECT_EQ(message.size(), 252u);
        EXPECT_EQ(Bytes(message.begin(), message.begin() + 4), (Bytes{2, 1, 0, 0}));
        memcpy(&c, message.data() + 4, sizeof(c));
        return c;
    }
    static HBMConfiguration Hbm(const Bytes& message) {
        HBMConfiguration h;
        EXPECT_EQ(message.size(), 24u);
        EXPECT_EQ(Bytes(message.begin(), message.begin() + 4), (Bytes{2, 4, 0, 0}));
        memcpy(&h, message.data() + 4, sizeof(h));
        return h;
    }
};

TEST(Brightness, IntegerCurveGetsAnImplicitZeroLux) {
    Rig rig;
    const std::vector<uint16_t> lux = {100, 1000}, aod = {5, 10, 20}, nbm = {50, 100, 200};
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(rig.control.SetBrightnessConfiguration(true, false, 77, lux, aod, nbm),
              ServiceStatus::SUCCESS);
    const BrightnessConfiguration c = Rig::Curve(rig.Sent(1).at(0));
    const float expectLux[20] = {0, 100, 1000}, expectDoze[20] = {5, 10, 20},
                expectNormal[20] = {50, 100, 200};
    EXPECT_EQ(memcmp(c.lux, expectLux, sizeof(expectLux)), 0);
    EXPECT_EQ(memcmp(c.dozeBrightness, expectDoze, sizeof(expectDoze)), 0);
    EXPECT_EQ(memcmp(c.normalBrightness, expectNormal, sizeof(expectNormal)), 0);
    EXPECT_EQ(c.ttbValue, 77u);
    EXPECT_EQ(c.curveLength, 3);
    EXPECT_EQ(c.auxFlag, 0);
    EXPECT_EQ(c.ttbEnable, 1);
    EXPECT_EQ(c.reserved, 0);
    EXPECT_THAT(log.Texts(),
                Contains("setBrightnessConfiguration: TTB_en=1, curve_len=3, nbm_dbv[0]=50, "
                         "aod_dbv[0]=5"));
}

TEST(Brightness, CurveSizeRules) {
    struct Case {
        size_t lux, aod, nbm;
        ServiceStatus status;
    };
    const Case cases[] = {
        {0, 1, 1, ServiceStatus::SUCCESS},
        {19, 20, 20, ServiceStatus::SUCCESS},
        {20, 21, 21, ServiceStatus::INVALID_ARGUMENT},
        {0, 0, 0, ServiceStatus::INVALID_ARGUMENT},
        {1, 2, 3, ServiceStatus::INVALID_ARGUMENT},
        {2, 2, 2, ServiceStatus::INVALID_ARGUMENT},
    };
    for (const Case& c : cases) {
        Rig rig;
        LogCapture log(LogCapture::Echo::kSilent);
        const std::vector<uint16_t> lux(c.lux, 1), aod(c.aod, 2), nbm(c.nbm, 3);
        EXPECT_EQ(rig.control.SetBrightnessConfiguration(false, true, 0, lux, aod, nbm), c.status);
        if (c.status != ServiceStatus::SUCCESS) {
            EXPECT_EQ(log.Texts(), std::vector<std::string>{
                                       "setBrightnessConfiguration: incorrect parameters given"});
            EXPECT_TRUE(rig.sim.mcu.Requests(Device::kBrightness).empty());
        } else {
            EXPECT_EQ(Rig::Curve(rig.Sent(1).at(0)).curveLength, c.aod);
        }
    }
}

TEST(Brightness, FloatCurveConvertsThroughTheDisplayConfigAndSendsHbm) {
    for (size_t points : {1, 2}) {
        Rig rig;
        const std::vector<float> aodLux = {3.0f, 30.0f}, nbmLux = {4.0f, 40.0f},
                                 aodBr = {0.25f, 1.0f}, nbmBr = {0.3f, 1.0f};
        LogCapture log(LogCapture::Echo::kSilent);
        EXPECT_EQ(rig.control.SetBrightnessConfigurationFloat(
                      true, true, 5, Span<float>(aodLux.data(), points),
                      Span<float>(nbmLux.data(), points), Span<float>(aodBr.data(), points),
                      Span<float>(nbmBr.data(), points)),
                  ServiceStatus::SUCCESS);
        const auto sent = rig.Sent(2);
        ASSERT_EQ(sent.size(), 2u);
        const BrightnessConfiguration c = Rig::Curve(sent[0]);
        EXPECT_EQ(c.lux[0], 3.0f);  // the client's aod lux axis, no implicit 0
        EXPECT_EQ(c.normalBrightness[0], static_cast<float>(rig.config.getNormalDbv(0.3f)));
        EXPECT_EQ(c.dozeBrightness[0], static_cast<float>(rig.config.getDozeDbv(0.25f)));
        EXPECT_EQ(c.curveLength, points);
        const HBMConfiguration h = Rig::Hbm(sent[1]);
        EXPECT_EQ(h.entryLux, 25000u);
        EXPECT_EQ(h.exitLux, 0u);
        EXPECT_EQ(h.timeout, 0u);
        EXPECT_EQ(h.dutyCycle, 0.0f);
        EXPECT_EQ(h.enable, points > 1 ? 1 : 0);
        EXPECT_THAT(log.Texts(), Contains("setHBMConfiguration: enable=" +
                                          std::to_string(points > 1) + ", entry_lux=25000"));
        EXPECT_THAT(log.Texts(),
                    Contains("setBrightnessConfigurationFloat: TTB_en=1, curve_len=" +
                             std::to_string(points) + ", nbm_br[0]=0.30000(dbv=610), " +
                             "aod_br[0]=0.25000(dbv=102)"));
    }
}

TEST(Brightness, FloatCurveRefusals) {
    Rig rig;
    const std::vector<float> three = {0.1f, 0.2f, 0.3f}, two = {0.1f, 0.2f};
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(rig.control.SetBrightnessConfigurationFloat(false, false, 0, three, two, three, two),
              ServiceStatus::INVALID_ARGUMENT);
    EXPECT_THAT(log.Texts(),
                Contains("setBrightnessConfigurationFloat: incorrect parameters given"));
    DisplayConfig::setInitializeFailsForTesting(true);
    rig.config.initialize();
    EXPECT_EQ(rig.control.SetBrightnessConfigurationFloat(false, false, 0, two, two, two, two),
              ServiceStatus::INVALID_ARGUMENT);
    EXPECT_THAT(log.Texts(), Contains("setBrightnessConfigurationFloat: invalid display config"));
    bool fetched = false;
    EXPECT_TRUE(std::isnan(rig.control.FetchDisplayBrightnessValueFloat(fetched)));
    EXPECT_FALSE(fetched);
    EXPECT_THAT(log.Texts(), Contains("fetchDisplayBrightnessValueFloat: invalid BrightnessInfo"));
    DisplayConfig::setInitializeFailsForTesting(false);
    rig.config.initialize();
    EXPECT_TRUE(rig.sim.mcu.Requests(Device::kBrightness).empty());
}

TEST(Brightness, FetchSetsTheFlagAndFloatFetchConverts) {
    Rig rig;
    rig.sim.Core([](McuCore& c) { c.SetBrightnessDbv(610); });
    LogCapture log(LogCapture::Echo::kSilent);
    bool fetched = false;
    EXPECT_EQ(rig.control.FetchDisplayBrightnessValue(fetched), 610);
    EXPECT_TRUE(fetched);
    fetched = false;
    EXPECT_FLOAT_EQ(rig.control.FetchDisplayBrightnessValueFloat(fetched), 0.3f);
    EXPECT_TRUE(fetched);
    EXPECT_THAT(log.Texts(), Contains(":fetchDisplayBrightnessValue, brightness=610"));
    EXPECT_THAT(log.Texts(),
                Contains("fetchDisplayBrightnessValueFloat: dbv=610, brightness=0.300000"));

    // A failed fetch: -1 with the flag set, NaN without.
    rig.sim.SetFault(Device::kBrightness, 2, {FaultKind::kWrongCommand});
    fetched = false;
    EXPECT_EQ(rig.control.FetchDisplayBrightnessValue(fetched), -1);
    EXPECT_TRUE(fetched);
    fetched = false;
    const float nan = rig.control.FetchDisplayBrightnessValueFloat(fetched);
    uint32_t bits;
    memcpy(&bits, &nan, 4);
    EXPECT_EQ(bits, 0x7FC00000u);
    EXPECT_FALSE(fetched);
}

TEST(Brightness, HbmSettingsPassThrough) {
    Rig rig;
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(rig.control.SetHBMConfiguration({true, 1000, 500, 30, 0.5f}), ServiceStatus::SUCCESS);
    const HBMConfiguration h = Rig::Hbm(rig.Sent(1).at(0));
    EXPECT_EQ(h.entryLux, 1000u);
    EXPECT_EQ(h.exitLux, 500u);
    EXPECT_EQ(h.timeout, 30u);
    EXPECT_EQ(h.dutyCycle, 0.5f);
    EXPECT_EQ(h.enable, 1);
    EXPECT_THAT(log.Texts(),
                Contains("setHBMConfiguration: enable=1, entry_lux=1000, exit_lux=500, "
                         "timeout=30, dutycycle=0.500000"));
    rig.sim.brightness.Close();
    log.Clear();
    EXPECT_EQ(rig.control.SetHBMConfiguration({false, 0, 0, 0, 0}), ServiceStatus::FAILED);
    EXPECT_THAT(log.Texts(), Contains("Failed to SetHBMConfiguration: command write failed"));
}

}  // namespace
}  // namespace vendor::vantor_quorvel::displayoffload::implementation::testing
