// The charger's screen: which frame shows for how long, when the animation
// ends and the screen blanks, and the switch between the two displays.

#include "charger/charger_log.h"

#include <cinttypes>

#include "charger/charger.h"
#include "platform/host/clock.h"

namespace android {
namespace {

using aidl::android::hardware::health::BatteryStatus;

// The grace time for a reading of 0 % with unknown status, counted from when it is first seen
// here.
constexpr int64_t kBatteryLevelWaitMs = 5000;
constexpr int64_t kUnknownBatteryRetryMs = 2000;
// The time all unplugged cycles share, not the length of each one.
constexpr int kUnpluggedCycleTimeMs = 3000;

}  // namespace

// Leaves frame and cycle alone, so a key press during a running animation does not set it back.
// After a finished one both are already 0 and it plays from the start.
void Charger::StartAnimation() { batt_anim_.run = true; }

void Charger::RestartAnimation() {
    batt_anim_.cur_frame = 0;
    batt_anim_.cur_cycle = 0;
    batt_anim_.run = true;
}

// Draws at most one frame per call and sets the time for the next. The cycle's end is checked
// before drawing, so the last frame gets its full display time before the screen blanks.
void Charger::UpdateScreenState(int64_t now) {
    animation* batt_anim = &batt_anim_;
    if (!batt_anim->run || now < next_screen_transition_) return;

    // A reading of 0 % with an unknown status may be one taken too early.
    if (health_info_.battery_level == 0 &&
        health_info_.battery_status == BatteryStatus::UNKNOWN) {
        // Zero means the wait has not begun. First seen at 1000000, the reading is held back up to
        // and including 1005000 and drawn from 1005001 on. The time is not cleared here, so a
        // later reading of this kind is not delayed again.
        if (wait_batt_level_timestamp_ == 0) {
            wait_batt_level_timestamp_ = now + kBatteryLevelWaitMs;
            LOGV("[%" PRId64 "] wait for battery capacity ready\n", now);
            return;
        }
        if (now <= wait_batt_level_timestamp_) return;
    }

    // Without a drawer no frame is ever due: an overdue one would wake the
    // loop at once, again and again.
    if (!healthd_draw_) {
        next_screen_transition_ = -1;
        return;
    }

    // A cycle count of zero or less never meets this test, so such an animation repeats without
    // end.
    if (batt_anim->num_cycles > 0 && batt_anim->cur_cycle == batt_anim->num_cycles) {
        batt_anim->cur_frame = 0;
        batt_anim->cur_cycle = 0;
        batt_anim->run = false;
        // Nothing is due while blanked. Once a key sets run again, the current time is past -1 and
        // the first frame is drawn in that heartbeat.
        next_screen_transition_ = -1;
        healthd_draw_->blank_screen(true, drm_);
        // With several connectors the display not in use is drawn once and blanked again;
        // init_screen_ keeps this from happening at later animation ends.
        if (healthd_draw_->has_multiple_connectors() && !init_screen_) {
            int other = drm_ == kInner ? kOuter : kInner;
            healthd_draw_->blank_screen(false, other);
            healthd_draw_->redraw_screen(batt_anim, surf_unknown_);
            healthd_draw_->blank_screen(true, other);
            init_screen_ = true;
        }
        screen_blanked_ = true;
        LOGV("[%" PRId64 "] animation done\n", now);
        // Without a charger the power-off deadline is still running, so suspend is not requested
        // then.
        if (configuration_->ChargerIsOnline()) RequestEnableSuspend();
        return;
    }

    int disp_time = batt_anim->frames[batt_anim->cur_frame].disp_time;

    // Both displays go dark before the rotation changes. Marking the screen blanked makes the
    // block below light only the one drm_ selects, and kDisabled stops the next frame from
    // repeating the switch.
    if (screen_switch_ == kRequested) {
        healthd_draw_->blank_screen(true, kInner);
        healthd_draw_->blank_screen(true, kOuter);
        healthd_draw_->rotate_screen(drm_);
        screen_blanked_ = true;
        screen_switch_ = kDisabled;
    }
    if (screen_blanked_) {
        healthd_draw_->blank_screen(false, drm_);
        screen_blanked_ = false;
    }

    // The level is latched here for the whole cycle, so a reading that arrives midway cannot make
    // the frames jump; it shows from the next cycle.
    if (batt_anim->cur_frame == 0) {
        LOGV("[%" PRId64 "] animation starting\n", now);
        batt_anim->cur_level = health_info_.battery_level;
        batt_anim->cur_status = static_cast<int>(health_info_.battery_status);
        if (health_info_.battery_level >= 0 && batt_anim->num_frames != 0) {
            // The first frame whose level range holds the level.
            for (int i = 0; i < batt_anim->num_frames; ++i) {
                if (batt_anim->cur_level >= batt_anim->frames[i].min_level &&
                    batt_anim->cur_level <= batt_anim->frames[i].max_level) {
                    batt_anim->cur_frame = i;
                    break;
                }
            }
            if (configuration_->ChargerIsOnline()) {
                // Only the first frame is stretched: 750 ms with 2 repeats gives 1500 ms.
                disp_time = batt_anim->frames[batt_anim->cur_frame].disp_time *
                            batt_anim->first_frame_repeats;
            } else {
                // Three cycles share the 3000 ms, so each lasts 1000 ms whatever the frame's own
                // time is.
                disp_time = batt_anim->num_cycles > 0
                                    ? kUnpluggedCycleTimeMs / batt_anim->num_cycles
                                    : 0;
            }
            LOGV("cur_frame=%d disp_time=%d\n", batt_anim->cur_frame,
                       disp_time);
        }
    }

    healthd_draw_->redraw_screen(batt_anim, surf_unknown_);

    // With no frame to step through, the unknown screen stays for the retry time and counts as one
    // cycle, so a limited animation still ends.
    if (batt_anim->num_frames == 0 || batt_anim->cur_level < 0) {
        LOGW("[%" PRId64 "] animation missing or unknown battery status\n",
                   now);
        next_screen_transition_ = now + kUnknownBatteryRetryMs;
        batt_anim->cur_cycle++;
        return;
    }

    // The clock is read again because drawing takes time; the frame's display time starts once it
    // is shown.
    next_screen_transition_ = platform::host::NowMs() + disp_time;

    if (configuration_->ChargerIsOnline()) {
        // The next frame whose level range holds the level, else a new cycle.
        do {
            // With the built-in ranges, level 50 goes from frame 2 to 3 (0-79), skips 4 (80-95),
            // shows 5 (0-100) and then wraps to a new cycle.
            batt_anim->cur_frame++;
        } while (batt_anim->cur_frame < batt_anim->num_frames &&
                 (batt_anim->cur_level < batt_anim->frames[batt_anim->cur_frame].min_level ||
                  batt_anim->cur_level > batt_anim->frames[batt_anim->cur_frame].max_level));
        if (batt_anim->cur_frame >= batt_anim->num_frames) {
            batt_anim->cur_cycle++;
            batt_anim->cur_frame = 0;
        }
    } else {
        // Unplugged, a cycle is a single frame; going back to frame 0 latches the level afresh
        // each time.
        batt_anim->cur_frame = 0;
        batt_anim->cur_cycle++;
    }
}

}  // namespace android
