#pragma once

// The charger's battery animation: the images and fonts it uses, the text
// fields of the clock and the percentage, its frame table, and where a
// running animation stands.

#include <array>
#include <climits>
#include <string>
#include <vector>

class GRSurface;
struct GRFont;

namespace android {

struct animation {
    struct frame {
        int disp_time;       // ms
        int min_level;       // percent, inclusive
        int max_level;       // percent, inclusive
        GRSurface* surface;  // not owned: the loader of the frame strip frees it
    };

    struct text_field {
        static constexpr int CENTER_VAL = INT_MAX;

        std::string font_file;
        int pos_x = 0;  // CENTER_VAL: centred; negative: from the right edge
        int pos_y = 0;  // CENTER_VAL: centred; negative: from the bottom edge
        int color_r = 255;
        int color_g = 255;
        int color_b = 255;
        int color_a = 255;
        GRFont* font = nullptr;  // not owned: the drawer that loads it frees it
    };

    // The frame table used when no description can be used.
    static const std::array<frame, 6>& default_frames();

    animation() = default;
    animation(const animation& other);
    animation& operator=(const animation& other);
    animation(animation&& other) noexcept;
    animation& operator=(animation&& other) noexcept;
    ~animation() = default;

    // Turns the names of the animation, fail and font files into paths:
    // root + name + ".png", else backup + name + ".png" when a backup is given
    // and the first does not exist. Both roots must begin and end with "/"
    // (a fatal check).
    void set_resource_root(const std::string& root, const std::string& backup_root);

    // Takes a copy of `table` as the frame table (frames, num_frames); the
    // table held before is freed.
    void set_frames(std::vector<frame> table);
    // The built-in table, as a copy of its own.
    void use_default_frames();

    std::string animation_file;
    std::string fail_file;

    text_field text_clock;
    text_field text_percent;

    bool run = false;

    frame* frames = nullptr;  // the table held by this animation, or none
    int cur_frame = 0;
    int num_frames = 0;
    int first_frame_repeats = 2;

    int cur_cycle = 0;
    int num_cycles = 3;

    int cur_level = 0;   // percent being shown
    int cur_status = 1;  // battery status being shown (1 unknown, 5 full)

  private:
    // Points `frames` at this animation's own table when `other` pointed at its own.
    void AdoptFramesOf(const animation& other);

    std::vector<frame> frame_table_;
};

// Parses an animation description into `anim`; false (and a logged line)
// when it cannot be used.
bool parse_animation_desc(const std::string& content, animation* anim);

// Parses a text field ("c c r g b a font", "c y r g b a font",
// "x c r g b a font", "x y r g b a font"); false when it matches none.
bool parse_text_field(const char* text, animation::text_field* field);

}  // namespace android
