// The animation description: one keyword line after another, blank lines and
// "#" comments ignored.

#include <android-base/strings.h>
#include <cutils/klog.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "healthd/animation.h"

// `x...` is the GNU form of a variadic macro; x carries the format string and its arguments.
#define LOGE(x...) KLOG_ERROR("charger", x)

namespace android {
namespace {

// True when `line` is "keyword:" (after blanks) followed by at least one
// character; `rest` is what follows the blanks after the colon.
bool can_parse(const std::string& line, const char* keyword, const char** rest) {
    // %n records the offset just after the colon and does not count as a conversion, so only the
    // %c adds to sscanf's result. The keyword becomes part of the format and must hold no '%'.
    const std::string pattern = std::string(" ") + keyword + ":%n%c";
    int start = 0;
    char c;
    if (sscanf(line.c_str(), pattern.c_str(), &start, &c) != 1) return false;
    const char* p = line.c_str() + start;
    while (*p != '\0' && isspace(static_cast<unsigned char>(*p))) ++p;
    *rest = p;
    return true;
}

// The first character that isn't blank decides, so "  # note" is skipped but "fail: a # b" is not.
bool ignored(const std::string& line) {
    for (char c : line) {
        if (isspace(static_cast<unsigned char>(c))) continue;
        return c == '#';
    }
    return true;
}

}  // namespace

// Accepts "x y r g b a font", where x, y or both may be the letter c for centred. For example, "c
// 40 255 255 255 255 font" fails the first pattern at 40, matches the second with five numbers,
// and gives pos_x CENTER_VAL and pos_y 40.
bool parse_text_field(const char* text, animation::text_field* field) {
    constexpr int kCenter = animation::text_field::CENTER_VAL;
    int x = 0, y = 0, r = 0, g = 0, b = 0, a = 0;
    // The font word lies between the two %n; it must be there.
    int start = 0, end = 0;
    // A missing font word doesn't lower sscanf's count; it shows only in end staying 0. Both
    // offsets are reset after a failed try so that the next pattern doesn't see stale ones.
    auto matches = [&](int count, int expected) {
        bool ok = count == expected && end > start;
        if (!ok) start = end = 0;
        return ok;
    };
    if (matches(sscanf(text, "c c %d %d %d %d %n%*s%n", &r, &g, &b, &a, &start, &end), 4)) {
        x = kCenter;
        y = kCenter;
    } else if (matches(sscanf(text, "c %d %d %d %d %d %n%*s%n", &y, &r, &g, &b, &a, &start, &end),
                       5)) {
        x = kCenter;
    } else if (matches(sscanf(text, "%d c %d %d %d %d %n%*s%n", &x, &r, &g, &b, &a, &start, &end),
                       5)) {
        y = kCenter;
    } else if (!matches(
                   sscanf(text, "%d %d %d %d %d %d %n%*s%n", &x, &y, &r, &g, &b, &a, &start, &end),
                   6)) {
        return false;
    }
    // The field is written only from here on, so a rejected text leaves it unchanged.
    field->pos_x = x;
    field->pos_y = y;
    field->color_r = r;
    field->color_g = g;
    field->color_b = b;
    field->color_a = a;
    field->font_file.assign(text + start, end - start);
    return true;
}

// Lines may come in any order, and frames keep the order of their lines. Values are stored in anim
// as each line is read, so a false return can leave some of them changed; the frame table is
// replaced only on success.
bool parse_animation_desc(const std::string& content, animation* anim) {
    std::vector<animation::frame> frames;
    for (const std::string& line : base::Split(content, "\n")) {
        if (ignored(line)) continue;
        const char* rest = nullptr;
        if (can_parse(line, "animation", &rest)) {
            int start = 0;
            int end = 0;
            // "animation: 3 2 bat" gives num_cycles 3, first_frame_repeats 2 and the file name
            // "bat". The end check catches a line with no name.
            if (sscanf(rest, "%d %d %n%*s%n", &anim->num_cycles, &anim->first_frame_repeats, &start,
                       &end) != 2 ||
                end <= start) {
                LOGE("Bad animation format: %s\n", line.c_str());
                return false;
            }
            anim->animation_file.assign(rest + start, end - start);
        } else if (can_parse(line, "fail", &rest)) {
            // With only blanks after the colon this stores an empty name, which set_resource_root
            // skips.
            anim->fail_file.assign(rest);
        } else if (can_parse(line, "clock_display", &rest)) {
            if (!parse_text_field(rest, &anim->text_clock)) {
                LOGE("Bad clock_display format: %s\n", line.c_str());
                return false;
            }
        } else if (can_parse(line, "percent_display", &rest)) {
            if (!parse_text_field(rest, &anim->text_percent)) {
                LOGE("Bad percent_display format: %s\n", line.c_str());
                return false;
            }
        } else {
            // Whatever matched no keyword above must be a frame line, so unknown keywords are
            // rejected here too. The braces zero the members that sscanf doesn't fill, the surface
            // pointer among them.
            animation::frame frame{};
            if (sscanf(line.c_str(), " frame: %d %d %d", &frame.disp_time, &frame.min_level,
                       &frame.max_level) != 3) {
                LOGE("Malformed animation description line: %s\n", line.c_str());
                return false;
            }
            frames.push_back(frame);
        }
    }

    if (anim->animation_file.empty() || frames.empty()) {
        LOGE(
            "Bad animation description. Provide the 'animation: ' line and at least one "
            "'frame: ' line.\n");
        return false;
    }
    anim->set_frames(std::move(frames));
    return true;
}

}  // namespace android
