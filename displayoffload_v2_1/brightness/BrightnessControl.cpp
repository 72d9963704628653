/*
 * Turns brightness calls into RPCs on the shared channel, building a short-lived RPC object for
 * each call. The setters that take curves check the span lengths before anything is sent, copy the
 * points into a fixed-size configuration and report FAILED if the RPC returns false. The integer
 * variants pass panel values (dbv) through unchanged, while the float variants convert through
 * config_ and therefore refuse to work until it is valid. Setting a float curve also sends a
 * high-brightness configuration as a second request.
 */
#include "brightness/BrightnessControl.h"

#include <log/log.h>

#include <cmath>

#include "rpc/BrightnessServiceRPC.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {
namespace {

// High-brightness settings that go with a curve in the client's scale.
constexpr uint32_t kFloatCurveHbmEntryLux = 25000;

}  // namespace

// The RPC result is returned as it came, and the flag is set whatever the value, negative ones
// included.
int32_t BrightnessControl::FetchDisplayBrightnessValue(bool& brightnessFetched) {
    BrightnessServiceRPC rpc(&channel_);
    const int32_t dbv = rpc.FetchDisplayBrightness();
    ALOGI(":fetchDisplayBrightnessValue, brightness=%d", dbv);
    brightnessFetched = true;
    return dbv;
}

// Returns NaN when the display config is invalid or the RPC gives a negative value, and in both
// cases leaves the flag as the caller had it. NaN compares unequal even to itself, so callers need
// isnan to detect it. The config is checked first, so no request goes out when the answer could
// not be converted.
float BrightnessControl::FetchDisplayBrightnessValueFloat(bool& brightnessFetched) {
    if (!config_.isValid) {
        ALOGE("fetchDisplayBrightnessValueFloat: invalid BrightnessInfo");
        return std::nanf("");
    }
    BrightnessServiceRPC rpc(&channel_);
    const int32_t dbv = rpc.FetchDisplayBrightness();
    // Negative values must be stopped before the unsigned cast below, which would turn -1 into
    // 4294967295.
    if (dbv < 0) return std::nanf("");
    const float brightness =
        static_cast<float>(config_.getNormalBrightness(static_cast<unsigned int>(dbv)));
    ALOGI("fetchDisplayBrightnessValueFloat: dbv=%d, brightness=%.6f", dbv,
          static_cast<double>(brightness));
    brightnessFetched = true;
    return brightness;
}

ServiceStatus BrightnessControl::SetBrightnessConfiguration(bool ttbEnable, bool auxFlag,
                                                            uint32_t ttbValue,
                                                            Span<uint16_t> luxLevels,
                                                            Span<uint16_t> aodCurve,
                                                            Span<uint16_t> nbmCurve) {
    // n counts curve points, one more than the client's lux levels because of the implicit first
    // point. Levels {10, 100} with three values in each curve give n = 3 and lux {0, 10, 100}. An
    // empty level list with one-value curves is accepted as a single point at 0 lux.
    const size_t n = aodCurve.size;
    // These checks are what keep the loops below within the spans and within the configuration's
    // arrays, which are indexed up to n - 1.
    if (aodCurve.empty() || nbmCurve.empty() || n != luxLevels.size + 1 ||
        nbmCurve.size != luxLevels.size + 1 || n > kCurvePointsMax) {
        ALOGE("setBrightnessConfiguration: incorrect parameters given");
        return ServiceStatus::INVALID_ARGUMENT;
    }
    BrightnessConfiguration config{};
    config.lux[0] = 0;  // an implicit 0 lux ahead of the client's levels
    for (size_t k = 1; k < n; ++k) config.lux[k] = luxLevels[k - 1];
    for (size_t k = 0; k < n; ++k) {
        config.dozeBrightness[k] = aodCurve[k];
        config.normalBrightness[k] = nbmCurve[k];
    }
    config.ttbValue = ttbValue;
    config.curveLength = static_cast<uint8_t>(n);
    config.auxFlag = auxFlag;
    config.ttbEnable = ttbEnable;
    BrightnessServiceRPC rpc(&channel_);
    if (!rpc.SetBrightnessConfiguration(config)) return ServiceStatus::FAILED;
    ALOGI("setBrightnessConfiguration: TTB_en=%d, curve_len=%d, nbm_dbv[0]=%d, aod_dbv[0]=%d",
          ttbEnable, static_cast<int>(n), static_cast<int>(config.normalBrightness[0]),
          static_cast<int>(config.dozeBrightness[0]));
    return ServiceStatus::SUCCESS;
}

// The doze curve sets the number of points, n, and its lux levels are the ones sent. The normal
// curve may be longer, but not shorter: with 3 doze and 5 normal points, the first 3 of each go
// out. The caller supplies every lux level here, with no implicit 0 added.
ServiceStatus BrightnessControl::SetBrightnessConfigurationFloat(
    bool ttbEnable, bool auxFlag, uint32_t ttbValue, Span<float> aodLux, Span<float> nbmLux,
    Span<float> aodBrightness, Span<float> nbmBrightness) {
    const size_t n = aodBrightness.size;
    if (aodBrightness.empty() || nbmBrightness.empty() || aodLux.size != n ||
        nbmLux.size != nbmBrightness.size || nbmBrightness.size < n || n > kCurvePointsMax) {
        ALOGE("setBrightnessConfigurationFloat: incorrect parameters given");
        return ServiceStatus::INVALID_ARGUMENT;
    }
    if (!config_.isValid) {
        ALOGE("setBrightnessConfigurationFloat: invalid display config");
        return ServiceStatus::INVALID_ARGUMENT;
    }
    BrightnessConfiguration config{};
    for (size_t i = 0; i < n; ++i) {
        config.lux[i] = aodLux[i];
        // Both curves arrive in the client's scale and leave as dbv, each through its own
        // conversion, since normal and doze mode map brightness separately.
        config.normalBrightness[i] = static_cast<float>(config_.getNormalDbv(nbmBrightness[i]));
        config.dozeBrightness[i] = static_cast<float>(config_.getDozeDbv(aodBrightness[i]));
    }
    config.ttbValue = ttbValue;
    config.curveLength = static_cast<uint8_t>(n);
    config.auxFlag = auxFlag;
    config.ttbEnable = ttbEnable;
    BrightnessServiceRPC rpc(&channel_);
    if (!rpc.SetBrightnessConfiguration(config)) return ServiceStatus::FAILED;
    ALOGI(
        "setBrightnessConfigurationFloat: TTB_en=%d, curve_len=%d, nbm_br[0]=%.5f(dbv=%d), "
        "aod_br[0]=%.5f(dbv=%d)",
        ttbEnable, static_cast<int>(n), static_cast<double>(nbmBrightness[0]),
        static_cast<int>(config.normalBrightness[0]), static_cast<double>(aodBrightness[0]),
        static_cast<int>(config.dozeBrightness[0]));
    // This goes out only after the curve was accepted. If it fails, the caller gets FAILED
    // although the curve has already been sent.
    HBMConfiguration hbm{};
    hbm.entryLux = kFloatCurveHbmEntryLux;
    // A curve of one point switches high brightness off; two or more points switch it on. The
    // fields not assigned here keep their initial values.
    hbm.enable = n > 1;
    if (!rpc.SetHBMConfiguration(hbm)) return ServiceStatus::FAILED;
    ALOGI("setHBMConfiguration: enable=%d, entry_lux=%u", hbm.enable, kFloatCurveHbmEntryLux);
    return ServiceStatus::SUCCESS;
}

// The settings are copied field by field with no range check, so any limits are up to the caller
// or the receiver.
ServiceStatus BrightnessControl::SetHBMConfiguration(const HighBrightnessSettings& settings) {
    HBMConfiguration hbm{};
    hbm.entryLux = settings.entryLux;
    hbm.exitLux = settings.exitLux;
    hbm.timeout = settings.timeout;
    hbm.dutyCycle = settings.dutyCycle;
    hbm.enable = settings.enable;
    BrightnessServiceRPC rpc(&channel_);
    if (!rpc.SetHBMConfiguration(hbm)) return ServiceStatus::FAILED;
    ALOGI("setHBMConfiguration: enable=%d, entry_lux=%u, exit_lux=%u, timeout=%u, dutycycle=%f",
          settings.enable, settings.entryLux, settings.exitLux, settings.timeout,
          static_cast<double>(settings.dutyCycle));
    return ServiceStatus::SUCCESS;
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
