#include "display/DisplayControl.h"

#include <log/log.h>

#include "display/PanelFiles.h"
#include "rpc/DisplayServiceRPC.h"
#include "rpc/RenderServiceRPC.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

ServiceStatus DisplayControl::BeginDisplayControl() {
    ALOGI("begin display\n");
    clock_.SleepUs(kDisplayControlDelayUs);
    return mux_.SetToZero() ? ServiceStatus::SUCCESS : ServiceStatus::FAILED;
}

void DisplayControl::EndDisplayControl() {
    ALOGI(":end display\n");
    mux_.ResetToOne();
}

bool DisplayControl::SyncTime() {
    const time_t now = clock_.CalendarTime();
    const timespec realtime = clock_.RealtimeClock();
    uint32_t msSinceMidnight = 0;
    tm local{};
    if (clock_.LocalTime(realtime.tv_sec, &local)) {
        msSinceMidnight = static_cast<uint32_t>(local.tm_hour) * 3600000u +
                          static_cast<uint32_t>(local.tm_min) * 60000u +
                          static_cast<uint32_t>(local.tm_sec) * 1000u +
                          static_cast<uint32_t>(realtime.tv_nsec / 1000000);
    } else {
        ALOGE("timeinfo is NULL, sending ms_since_midnight=0");
    }
    tm localNow{};
    const int64_t gmtOffset = clock_.LocalTime(now, &localNow) ? localNow.tm_gmtoff : 0;
    const int64_t unixTimeAtBootMs = clock_.SystemTimeMs() - clock_.ElapsedRealtimeMs();
    ALOGD("Syncing time: ms_since_midnight=%u, unix_time_at_boot_ms=%lld", msSinceMidnight,
          static_cast<long long>(unixTimeAtBootMs));
    RenderServiceRPC rpc(&render_);
    if (!rpc.SyncTime(msSinceMidnight, unixTimeAtBootMs, gmtOffset)) {
        ALOGE("Failed to send RenderSyncTime command\n");
        return false;
    }
    return true;
}

ServiceStatus DisplayControl::FailRendering() {
    ALOGW("Resetting display mux select to 1 due to MCU error");
    mux_.ResetToOne();
    return ServiceStatus::FAILED;
}

ServiceStatus DisplayControl::BeginRendering(bool& brightnessFetched,
                                             const std::string& backlightPath,
                                             const std::string& panelStatePath) {
    ALOGI("begin rendering\n");
    if (!SyncTime()) return FailRendering();
    uint8_t brightness = 0;
    const bool fetched = brightnessFetched;
    brightnessFetched = false;
    if (fetched) brightness = ReadBacklightBrightness(backlightPath);
    const PanelState panel = ReadPanelState(panelStatePath);
    DisplayServiceRPC rpc(&display_);
    if (!rpc.Reset()) {
        ALOGE("failed to send Reset command");
        return FailRendering();
    }
    if (!rpc.TakeControl({panel.mode, panel.refreshRate, brightness})) {
        ALOGE("failed to send DisplayTakeControl command\n");
        return FailRendering();
    }
    return ServiceStatus::SUCCESS;
}

void DisplayControl::EndRendering() {
    ALOGI(":end rendering\n");
    RenderServiceRPC render(&render_);
    RenderStats stats{};
    stats.version = 255;
    if (!render.ReadRenderStats(&stats)) {
        ALOGW("Failed to read render stats");
    } else if (stats.framesRendered == 0) {
        ALOGI("MCU render stats (version %u): No frames rendered", stats.version);
    } else {
        ALOGI(
            "MCU render stats (version %u): %u frames rendered, frame time min=%u ms, max=%u "
            "ms, mean=%.3f ms",
            stats.version, stats.framesRendered, stats.minFrameTimeMs, stats.maxFrameTimeMs,
            static_cast<double>(stats.meanFrameTimeMs));
    }
    DisplayServiceRPC display(&display_);
    if (!display.GiveControl()) ALOGE("failed to send DisplayGiveControl command");
    render.WaitEndRenderingAck();
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
