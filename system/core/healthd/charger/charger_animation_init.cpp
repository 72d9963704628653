// The charger's animation: the device's description, else the built-in one.

#include <android-base/file.h>
#include "charger/charger_log.h"

#include "charger/charger.h"
#include "platform/host/sys_path.h"

namespace android {
namespace {

constexpr char kAnimationDescPath[] = "/vendor/etc/res/values/charger/animation.txt";
// Put in front of the file names a device description gives, so those are relative to the images
// directory.
constexpr char kResourceRoot[] = "/vendor/etc/res/images/";
constexpr char kDefaultResourceRoot[] = "/vendor/etc/res/images/default/";

void LogTextField(const char* name, const animation::text_field& field) {
    LOGV("  %s: %d %d %d %d %d %d '%s'\n", name, field.pos_x, field.pos_y,
               field.color_r, field.color_g, field.color_b, field.color_a,
               field.font_file.c_str());
}

}  // namespace

// Fills batt_anim_ from the device's description, or from the built-in table if the file cannot be
// read or parsed. It only settles names, timings and level ranges; LoadImages reads the pictures
// later.
void Charger::InitAnimation() {
    bool parse_success = false;
    std::string content;
    if (base::ReadFileToString(platform::host::SysPath(kAnimationDescPath), &content)) {
        parse_success = parse_animation_desc(content, &batt_anim_);
        // Runs whatever the parse returned, since a failure replaces the whole animation below.
        batt_anim_.set_resource_root(kResourceRoot, "");
    } else {
        LOGW("Could not open animation description at %s\n",
                   kAnimationDescPath);
    }

    if (!parse_success) {
        LOGW("Could not parse animation description. Using default animation "
                   "with resources at %s\n",
                   kDefaultResourceRoot);
        // Starting from a fresh object drops whatever a failed parse had already stored, such as a
        // cycle count read before the bad line.
        batt_anim_ = animation();
        batt_anim_.animation_file = std::string(kDefaultResourceRoot) + "charger/battery_scale.png";
        batt_anim_.use_default_frames();
    }
    // Covers the built-in animation as well as a description that parsed but named no fail image.
    if (batt_anim_.fail_file.empty()) {
        batt_anim_.fail_file = std::string(kDefaultResourceRoot) + "charger/battery_fail.png";
    }

    LOGV("Animation Description:\n");
    LOGV("  animation: %d %d '%s' (%d)\n", batt_anim_.num_cycles,
               batt_anim_.first_frame_repeats, batt_anim_.animation_file.c_str(),
               batt_anim_.num_frames);
    LOGV("  fail_file: '%s'\n", batt_anim_.fail_file.c_str());
    LogTextField("clock", batt_anim_.text_clock);
    LogTextField("percent", batt_anim_.text_percent);
    for (int i = 0; i < batt_anim_.num_frames; ++i) {
        LOGV("  frame %.2d: %d %d %d\n", i, batt_anim_.frames[i].disp_time,
                   batt_anim_.frames[i].min_level, batt_anim_.frames[i].max_level);
    }
}

}  // namespace android
