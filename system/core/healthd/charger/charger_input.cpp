// The charger's power key and lid: input events, held-key deadlines and the
// restart decision.

#include <android-base/properties.h>
#include "charger/charger_log.h"
#include <sys/reboot.h>

#include <cinttypes>

#include "charger/charger.h"
#include "platform/host/clock.h"

namespace android {
namespace {

constexpr int kPowerKey = KEY_POWER;
// A hold of this length counts as a request to start the system; anything shorter only wakes the
// screen.
constexpr int64_t kPowerKeyHoldMs = 2000;
constexpr int kLidSwitch = SW_LID;
constexpr int kMaxSwitchCode = 16;
// The lid's changes are marked in the key table's first slot.
constexpr int kLidSlot = 0;

}  // namespace

// Hands the input library's epoll descriptor to the health loop, so a key or lid event wakes the
// loop. If ev_init fails nothing is registered and the charger runs on without input.
void Charger::InitInput() {
    int ret = ev_init(
            [this](int fd, uint32_t epevents) { return InputCallback(fd, epevents); });
    if (ret != 0) return;
    configuration_->ChargerRegisterEvent(
            ev_get_epollfd(),
            [](hardware::health::HealthLoop*, uint32_t) {
                // Events are pending: do not block the loop's only thread.
                if (ev_wait(0) == 0) ev_dispatch();
            },
            hardware::health::HealthLoop::EVENT_WAKEUP_FD);
}

int Charger::InputCallback(int fd, unsigned int epevents) {
    input_event ev;
    int ret = ev_get_input(fd, epevents, &ev);
    if (ret != 0) return -1;
    UpdateInputState(&ev);
    return 0;
}

// Only the lid switch and keys pass; other event types, such as the sync events between them, are
// dropped.
void Charger::UpdateInputState(input_event* ev) {
    if (ev->type == EV_SW && ev->code == kLidSwitch) {
        SetSwCallback(ev->code, ev->value);
        return;
    }
    if (ev->type != EV_KEY) return;
    SetKeyCallback(ev->code, ev->value);
}

// Records the change and leaves acting on it to ProcessKey in the next heartbeat. The time is
// stored on the press alone, so the length of a hold can be measured both while it lasts and at
// the release.
int Charger::SetKeyCallback(int code, int value) {
    // The code indexes keys_ directly, so anything outside the table is refused first.
    if (code < 0 || code >= kKeyCodes) return -1;
    bool down = value != 0;
    // Ignore the repeats of a held key.
    if (keys_[code].down == down) return 0;

    int64_t now = platform::host::NowMs();
    keys_[code].down = down;
    keys_[code].pending = true;
    if (down) {
        keys_[code].timestamp = now;
        LOGV("[%" PRId64 "] key[%d] down\n", now, code);
    } else {
        int64_t duration = now - keys_[code].timestamp;
        int64_t secs = duration / 1000;
        int64_t msecs = duration - secs * 1000;
        LOGV("[%" PRId64 "] key[%d] up (was down for %" PRId64 ".%" PRId64
                   "sec)\n",
                   now, code, secs, msecs);
    }
    return 0;
}

// A closed lid (1) selects the outer display and an open one (0) the inner. After the first
// report, one that matches the display already chosen changes nothing, so repeated events do not
// restart the animation.
int Charger::SetSwCallback(int code, int value) {
    if (code < 0 || code > kMaxSwitchCode) return -1;
    if (code != kLidSwitch) return 0;
    if (screen_switch_ == kDefault || (value != 0 && drm_ == kInner) ||
        (value == 0 && drm_ == kOuter)) {
        screen_switch_ = kRequested;
        drm_ = value != 0 ? kOuter : kInner;
        // HandleInputState sees this mark and restarts the animation; the displays themselves are
        // switched by UpdateScreenState when the next frame is due.
        keys_[kLidSlot].pending = true;
    }
    return 0;
}

// Only the power key has an action; for other codes just the pending mark is cleared. A key still
// down is judged again on each heartbeat, so the hold takes effect without waiting for the
// release.
void Charger::ProcessKey(int code, int64_t now) {
    KeyState* key = &keys_[code];
    if (code == kPowerKey) {
        if (key->down) {
            int64_t reboot_timeout = key->timestamp + kPowerKeyHoldMs;
            if (now >= reboot_timeout) {
                // This branch comes before the level check, so with the property on a long press
                // boots at any battery level, and by setting a property rather than restarting.
                if (base::GetBoolProperty("ro.enable_boot_charger_mode", false)) {
                    LOGW("[%" PRId64 "] booting from charger mode\n", now);
                    base::SetProperty("sys.boot_from_charger_mode", "1");
                } else if (DecisionLevel() < boot_min_cap_) {
                    LOGV("[%" PRId64
                               "] ignore power-button press, battery level less than minimum\n",
                               now);
                } else {
                    LOGW("[%" PRId64 "] rebooting\n", now);
                    reboot(RB_AUTOBOOT);
                }
            } else {
                // Wake up when the key has been held long enough.
                if (next_key_check_ == -1 || reboot_timeout < next_key_check_) {
                    next_key_check_ = reboot_timeout;
                }
                StartAnimation();
                RequestDisableSuspend();
            }
        } else if (key->pending) {
            StartAnimation();
            RequestDisableSuspend();
        }
    }
    key->pending = false;
}

void Charger::HandleInputState(int64_t now) {
    ProcessKey(kPowerKey, now);
    // Dropped only after ProcessKey has looked at the key. A passed deadline left in place would
    // make OnPrepareToWait ask for the shortest wait over and over.
    if (next_key_check_ != -1 && now >= next_key_check_) next_key_check_ = -1;

    if (keys_[kLidSlot].pending) {
        RestartAnimation();
        RequestDisableSuspend();
        keys_[kLidSlot].pending = false;
    }
}

}  // namespace android
