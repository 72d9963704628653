#pragma once

// The off-mode charger: shows the battery animation, watches the power key
// and the lid, powers off a while after the charger is unplugged and restarts
// into the system on a long press or, when so configured, by itself. Runs on
// the health loop's thread.

#include <linux/input.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "charger/charger_configuration_interface.h"
#include "charger/charger_health_info.h"
#include "healthd/animation.h"
#include "healthd/healthd.h"
#include "healthd/healthd_draw.h"
#include "minui/minui.h"

namespace android {

class Charger {
  public:
    explicit Charger(ChargerConfigurationInterface* configuration);
    virtual ~Charger();
    Charger(const Charger&) = delete;
    Charger& operator=(const Charger&) = delete;

    // Called by the loop callback.
    void OnInit(healthd_config* config);
    void OnHeartbeat();
    // Milliseconds until the earliest deadline; -1 when none is set.
    int OnPrepareToWait();
    void OnHealthInfoChanged(const ChargerHealthInfo& health_info);

    // Loads the animation description, or the built-in animation.
    void InitAnimation();
    const animation& battery_animation() const { return batt_anim_; }

  protected:
    virtual int CreateDisplaySurface(const std::string& name, GRSurface** surface);
    virtual int CreateMultiDisplaySurface(const std::string& name, int* frames, int* fps,
                                          GRSurface*** surfaces);

  private:
    static constexpr int kKeyCodes = 768;

    struct KeyState {
        bool pending = false;
        bool down = false;
        int64_t timestamp = 0;  // ms, when pressed
    };

    enum Display : int { kInner = 0, kOuter = 1 };
    enum ScreenSwitch : int { kDefault = 0, kDisabled = 1, kRequested = 2 };

    void InitInput();
    void InitDrawer();
    void LoadImages();
    int InputCallback(int fd, unsigned int epevents);
    int SetKeyCallback(int code, int value);
    int SetSwCallback(int code, int value);
    void UpdateInputState(input_event* ev);
    void ProcessKey(int code, int64_t now);
    void HandleInputState(int64_t now);
    void HandlePowerSupplyState(int64_t now);
    void UpdateScreenState(int64_t now);
    // Starting sets the run flag; restarting also goes back to the first
    // frame of the first cycle.
    void StartAnimation();
    void RestartAnimation();
    void RequestEnableSuspend();
    void RequestDisableSuspend();
    // The level the power decisions go by: the one shown, or the latest
    // reading when nothing is drawn.
    int DecisionLevel() const;

    bool have_battery_state_ = false;
    bool screen_blanked_ = false;
    bool init_screen_ = false;
    int64_t next_screen_transition_ = 0;
    int64_t next_key_check_ = -1;
    int64_t next_pwr_check_ = -1;
    int64_t wait_batt_level_timestamp_ = 0;
    int drm_ = kInner;
    int screen_switch_ = kDefault;
    KeyState keys_[kKeyCodes];
    animation batt_anim_;
    GRSurface* surf_unknown_ = nullptr;
    int boot_min_cap_ = 0;
    ChargerHealthInfo health_info_ = {};
    std::unique_ptr<HealthdDraw> healthd_draw_;
    ChargerConfigurationInterface* configuration_;
};

}  // namespace android
