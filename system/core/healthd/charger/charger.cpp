// The charger's life on the health loop: start-up, heartbeats, deadlines and
// readings. Input handling and the screen update live beside it.

#include "charger/charger.h"

#include <android-base/properties.h>
#include "charger/charger_log.h"
#include <suspend/autosuspend.h>
#include <sys/reboot.h>

#include <cinttypes>

#include "platform/host/clock.h"
#include "charger/last_kmsg.h"
#include "platform/host/sys_path.h"

namespace android {
namespace {

// How long the device stays on after losing its charger, unless the property read in
// HandlePowerSupplyState gives another time.
constexpr int64_t kUnplugShutdownMs = 10000;

}  // namespace

Charger::Charger(ChargerConfigurationInterface* configuration) : configuration_(configuration) {}

// The frames own the surfaces that LoadImages handed them, so each one is freed here. After a
// failed load num_frames is 0 and the loop frees nothing.
Charger::~Charger() {
    for (int i = 0; i < batt_anim_.num_frames; ++i) {
        res_free_surface(batt_anim_.frames[i].surface);
        batt_anim_.frames[i].surface = nullptr;
    }
    res_free_surface(surf_unknown_);
}

int Charger::CreateDisplaySurface(const std::string& name, GRSurface** surface) {
    return res_create_display_surface(platform::host::SysPath(name).c_str(), surface);
}

int Charger::CreateMultiDisplaySurface(const std::string& name, int* frames, int* fps,
                                       GRSurface*** surfaces) {
    return res_create_multi_display_surface(platform::host::SysPath(name).c_str(), frames, fps,
                                            surfaces);
}

// This and RequestDisableSuspend ask the configuration before touching autosuspend, so callers may
// request either state freely and a device that does not opt in sees no call.
void Charger::RequestEnableSuspend() {
    if (!configuration_->ChargerEnableSuspend()) return;
    autosuspend_enable();
}

void Charger::RequestDisableSuspend() {
    if (!configuration_->ChargerEnableSuspend()) return;
    autosuspend_disable();
}

// With a drawer this is the level latched when the current animation cycle began, so the power key
// is judged by the level the screen was drawn from. Without one UpdateScreenState returns before
// it latches anything, and the latest reading has to serve.
int Charger::DecisionLevel() const {
    return healthd_draw_ ? batt_anim_.cur_level : health_info_.battery_level;
}

// The order matters: InitDrawer hands the drawer a pointer to the animation that InitAnimation has
// filled in, and LoadImages takes its file names and expected frame count from that same
// animation.
void Charger::OnInit(healthd_config* config) {
    DumpLastKmsg();
    LOGW("--------------- STARTING CHARGER MODE ---------------\n");

    InitInput();
    InitAnimation();
    InitDrawer();
    LoadImages();

    // Both are set before the switch states are synced below, because SetSwCallback compares
    // against them. While screen_switch_ is kDefault, the first lid report requests a switch
    // whatever its value.
    drm_ = kInner;
    screen_switch_ = kDefault;

    ev_sync_key_state([this](int code, int value) { return SetKeyCallback(code, value); });
    ev_sync_sw_state([this](int code, int value) { return SetSwCallback(code, value); });

    // -1 stands for no deadline, and OnPrepareToWait skips it. The zero below means that the wait
    // for a believable battery level has not begun.
    next_screen_transition_ = -1;
    next_key_check_ = -1;
    next_pwr_check_ = -1;
    wait_batt_level_timestamp_ = 0;

    configuration_->ChargerInitConfig(config);
    // Read after ChargerInitConfig, which is where the configuration can fill in the minimum.
    boot_min_cap_ = config->bootMinimumCapacity;
}

void Charger::InitDrawer() {
    std::optional<bool> keep_screen_on = configuration_->ChargerShouldKeepScreenOn();
    // Only an explicit false keeps the screen off. No answer, like true, goes on to create the
    // drawer; in the early return healthd_draw_ stays null, which the rest of the class takes as
    // having no screen.
    if (keep_screen_on.has_value() && !*keep_screen_on) {
        LOGV("[%" PRId64 "] leave screen off\n", platform::host::NowMs());
        batt_anim_.run = false;
        next_screen_transition_ = -1;
        if (configuration_->ChargerIsOnline()) RequestEnableSuspend();
        return;
    }
    healthd_draw_ = HealthdDraw::Create(&batt_anim_);
}

void Charger::LoadImages() {
    if (CreateDisplaySurface(batt_anim_.fail_file, &surf_unknown_) != 0) {
        LOGE("Cannot load built in battery_fail image\n");
        surf_unknown_ = nullptr;
    }

    GRSurface** scale_frames = nullptr;
    int scale_count = 0;
    int scale_fps = 0;
    int ret = CreateMultiDisplaySurface(batt_anim_.animation_file, &scale_count, &scale_fps,
                                        &scale_frames);
    if (ret < 0) {
        LOGE("Cannot load battery_scale image\n");
        // With no frames UpdateScreenState shows the unknown-battery screen instead, and a single
        // cycle lets it blank after one 2000 ms showing.
        batt_anim_.num_frames = 0;
        batt_anim_.num_cycles = 1;
        return;
    }
    // Level ranges and display times come from the animation's table while the pictures come from
    // the image, so differing counts cannot be paired. The frames do not own the surfaces yet,
    // hence they are freed here together with their array.
    if (scale_count != batt_anim_.num_frames) {
        LOGE("battery_scale image has unexpected frame count (%d, expected %d)\n",
                   scale_count, batt_anim_.num_frames);
        for (int i = 0; i < scale_count; ++i) res_free_surface(scale_frames[i]);
        delete[] scale_frames;
        batt_anim_.num_frames = 0;
        batt_anim_.num_cycles = 1;
        return;
    }
    // Ownership of each surface passes to its frame; only the array that carried them is deleted.
    for (int i = 0; i < batt_anim_.num_frames; ++i) batt_anim_.frames[i].surface = scale_frames[i];
    delete[] scale_frames;
}

// One clock reading serves all three steps. The screen comes last so that a key, a lid change or a
// plug event handled just before it can be drawn in the same pass.
void Charger::OnHeartbeat() {
    int64_t now = platform::host::NowMs();
    HandleInputState(now);
    HandlePowerSupplyState(now);
    UpdateScreenState(now);
}

// next_pwr_check_ doubles as the plug state: -1 while a charger is online, otherwise the time to
// power off. Losing the charger at 1000000 with the default delay sets 1010000, and later
// heartbeats leave it alone until it is reached or the charger returns.
void Charger::HandlePowerSupplyState(int64_t now) {
    if (!have_battery_state_) return;

    if (!configuration_->ChargerIsOnline()) {
        RequestDisableSuspend();
        if (next_pwr_check_ == -1) {
            int64_t delay = base::GetIntProperty<int64_t>(
                    "ro.product.charger.unplugged_shutdown_time", kUnplugShutdownMs);
            // A time just past makes the restarted animation due, so UpdateScreenState draws it in
            // this same heartbeat instead of waiting out the old frame.
            next_screen_transition_ = now - 1;
            RestartAnimation();
            next_pwr_check_ = now + delay;
            LOGW("[%" PRId64 "] device unplugged: shutting down in %" PRId64
                       " (@ %" PRId64 ")\n",
                       now, delay, next_pwr_check_);
        } else if (now >= next_pwr_check_) {
            LOGW("[%" PRId64 "] shutting down\n", now);
            reboot(RB_POWER_OFF);
        }
        return;
    }
    // A pending power-off means the charger has just come back; the restarted animation shows the
    // change at once, and the deadline is dropped below.
    if (next_pwr_check_ != -1) {
        RequestDisableSuspend();
        next_screen_transition_ = now - 1;
        RestartAnimation();
        LOGW("[%" PRId64 "] device plugged in: shutdown cancelled\n", now);
    }
    next_pwr_check_ = -1;
}

// Gives the milliseconds until the earliest of the three deadlines, or -1 when none is set. At
// 1000400, a screen deadline of 1001000 and a power-off at 1010000 give 600.
int Charger::OnPrepareToWait() {
    LOGV("[%" PRId64 "] next screen: %" PRId64 " next key: %" PRId64
               " next pwr: %" PRId64 "\n",
               platform::host::NowMs(), next_screen_transition_, next_key_check_, next_pwr_check_);
    int64_t next_event = INT64_MAX;
    for (int64_t deadline : {next_screen_transition_, next_key_check_, next_pwr_check_}) {
        if (deadline != -1 && deadline < next_event) next_event = deadline;
    }
    if (next_event == INT64_MAX) return -1;
    int64_t left = next_event - platform::host::NowMs();
    // A deadline that has passed asks for the shortest wait: the loop takes 0
    // as no wish and would wait its full poll interval.
    if (left <= 0) return 1;
    // The unplug delay is a 64-bit property value, so the remainder may not fit an int and is
    // capped.
    return left > INT32_MAX ? INT32_MAX : static_cast<int>(left);
}

void Charger::OnHealthInfoChanged(const ChargerHealthInfo& health_info) {
    // The first reading opens the gate in HandlePowerSupplyState and makes a frame due at once;
    // later readings only replace the stored values and wait for the next cycle to be shown.
    if (!have_battery_state_) {
        have_battery_state_ = true;
        next_screen_transition_ = platform::host::NowMs() - 1;
        RequestDisableSuspend();
        RestartAnimation();
    }
    health_info_ = health_info;

    // This runs on each reading, so a battery charging up from below restarts as soon as it
    // reaches the minimum: with a minimum of 11, a reading of 10 does nothing and 11 acts.
    if (base::GetBoolProperty("ro.charger_mode_autoboot", false) &&
        health_info_.battery_level >= boot_min_cap_) {
        if (base::GetBoolProperty("ro.enable_boot_charger_mode", false)) {
            LOGW("booting from charger mode\n");
            base::SetProperty("sys.boot_from_charger_mode", "1");
        } else {
            LOGW("Battery SOC = %d%%, Automatically rebooting\n",
                       health_info_.battery_level);
            reboot(RB_AUTOBOOT);
        }
    }
}

}  // namespace android
