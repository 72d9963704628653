// The charger's screens on the minimal graphics layer.

#include "healthd/healthd_draw.h"

#include <cutils/klog.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/host/clock.h"

#define LOGE(x...) KLOG_ERROR("charger", x)
#define LOGW(x...) KLOG_WARNING("charger", x)
#define LOGV(x...) KLOG_DEBUG("charger", x)

namespace {

constexpr int kBatteryStatusUnknown = 1;
constexpr int kBatteryStatusFull = 5;

bool UsableFont(const GRFont* font) {
    return font != nullptr && font->char_width != 0 && font->char_height != 0;
}

}  // namespace

void HealthdDraw::FontDeleter::operator()(GRFont* font) const {
    res_free_surface(font->texture);
    delete font;
}

std::unique_ptr<HealthdDraw> HealthdDraw::Create(android::animation* anim) {
    if (gr_init() < 0) {
        LOGE("gr_init failed\n");
        return nullptr;
    }
    return std::unique_ptr<HealthdDraw>(new HealthdDraw(anim));
}

HealthdDraw::HealthdDraw(android::animation* anim) : anim_(anim) {
    graphics_available = true;
    sys_font = gr_sys_font();
    if (sys_font == nullptr) {
        LOGW("No system font, screen fallback text not available\n");
    } else {
        gr_font_size(sys_font, &sys_font_char_width_, &sys_font_char_height_);
    }
    screen_width_ = gr_fb_width() / (split_screen_ ? 2 : 1);
    screen_height_ = gr_fb_height();

    LoadFont(&anim->text_clock, "time", &clock_font_);
    LoadFont(&anim->text_percent, "percent", &percent_font_);
}

void HealthdDraw::LoadFont(android::animation::text_field* field, const char* what,
                           std::unique_ptr<GRFont, FontDeleter>* owner) {
    if (field->font_file.empty()) return;
    int result = gr_init_font(field->font_file.c_str(), &field->font);
    if (result < 0) {
        LOGE("Could not load %s font (%d)\n", what, result);
        return;
    }
    owner->reset(field->font);
}

HealthdDraw::~HealthdDraw() {
    // The fonts go with the drawer; the animation must not keep pointing at them.
    if (anim_->text_clock.font == clock_font_.get()) anim_->text_clock.font = nullptr;
    if (anim_->text_percent.font == percent_font_.get()) anim_->text_percent.font = nullptr;
}

void HealthdDraw::redraw_screen(const android::animation* batt_anim, GRSurface* surf_unknown) {
    if (!graphics_available) return;
    clear_screen();
    if (batt_anim->cur_status == kBatteryStatusUnknown || batt_anim->cur_level < 0 ||
        batt_anim->num_frames == 0) {
        draw_unknown(surf_unknown);
    } else {
        draw_battery(batt_anim);
    }
    gr_flip();
}

void HealthdDraw::blank_screen(bool blank, int drm) {
    if (!graphics_available) return;
    gr_fb_blank(blank, drm);
}

void HealthdDraw::rotate_screen(int drm) {
    if (!graphics_available) return;
    gr_rotate(drm == 0 ? GRRotation::RIGHT : GRRotation::NONE);
    // A turned picture swaps the screen's sides; centring uses the new ones.
    screen_width_ = gr_fb_width() / (split_screen_ ? 2 : 1);
    screen_height_ = gr_fb_height();
}

bool HealthdDraw::has_multiple_connectors() {
    return graphics_available && gr_has_multiple_connectors();
}

void HealthdDraw::clear_screen() {
    if (!graphics_available) return;
    gr_color(0, 0, 0, 255);
    gr_clear();
}

int HealthdDraw::draw_surface_centered(GRSurface* surface) {
    if (!graphics_available) return 0;
    int w = static_cast<int>(gr_get_width(surface));
    int h = static_cast<int>(gr_get_height(surface));
    int x = (screen_width_ - w) / 2 + split_offset_;
    int y = (screen_height_ - h) / 2;
    LOGV("drawing surface %dx%d+%d+%d\n", w, h, x, y);
    gr_blit(surface, 0, 0, w, h, x, y);
    return y + h;
}

int HealthdDraw::draw_text(const GRFont* font, int x, int y, const char* str) {
    if (!graphics_available) return y;
    int str_len_px = gr_measure(font, str);
    if (x < 0) x = (screen_width_ - str_len_px) / 2;
    if (y < 0) y = (screen_height_ - sys_font_char_height_) / 2;
    gr_text(font, x + split_offset_, y, str, false);
    return y + sys_font_char_height_;
}

void HealthdDraw::determine_xy(const android::animation::text_field& field, const int length,
                               int* x, int* y) {
    screen_width_ = gr_fb_width() / (split_screen_ ? 2 : 1);
    screen_height_ = gr_fb_height();
    const int char_width = field.font ? field.font->char_width : 0;
    const int char_height = field.font ? field.font->char_height : 0;
    const int str_len_px = length * char_width;

    if (field.pos_x == android::animation::text_field::CENTER_VAL) {
        *x = (screen_width_ - str_len_px) / 2;
    } else if (field.pos_x >= 0) {
        *x = field.pos_x;
    } else {
        *x = screen_width_ + field.pos_x - str_len_px;
    }

    if (field.pos_y == android::animation::text_field::CENTER_VAL) {
        *y = (screen_height_ - char_height) / 2;
    } else if (field.pos_y >= 0) {
        *y = field.pos_y;
    } else {
        *y = screen_height_ + field.pos_y - char_height;
    }
}

void HealthdDraw::draw_battery(const android::animation* anim) {
    if (!graphics_available) return;
    if (anim->num_frames != 0) {
        const android::animation::frame& frame = anim->frames[anim->cur_frame];
        draw_surface_centered(frame.surface);
        LOGV("drawing frame #%d min_cap=%d time=%d\n", anim->cur_frame, frame.min_level,
             frame.disp_time);
    }
    draw_clock(anim);
    draw_percent(anim);
}

void HealthdDraw::draw_clock(const android::animation* anim) {
    const android::animation::text_field& field = anim->text_clock;
    if (!graphics_available || !UsableFont(field.font)) return;

    time_t now = platform::host::WallTime();
    tm local{};
    localtime_r(&now, &local);
    char clock_str[6];
    size_t length = strftime(clock_str, sizeof(clock_str), "%H:%M", &local);
    if (length != 5) {
        LOGE("Could not format time\n");
        return;
    }

    int x, y;
    determine_xy(field, static_cast<int>(length), &x, &y);
    LOGV("drawing clock %s %d %d\n", clock_str, x, y);
    gr_color(field.color_r, field.color_g, field.color_b, field.color_a);
    draw_text(field.font, x, y, clock_str);
}

void HealthdDraw::draw_percent(const android::animation* anim) {
    const int cur_level = anim->cur_status == kBatteryStatusFull ? 100 : anim->cur_level;
    const android::animation::text_field& field = anim->text_percent;
    if (!graphics_available || cur_level < 0 || !UsableFont(field.font)) return;

    char str[16];
    snprintf(str, sizeof(str), "%d%%", cur_level);

    int x, y;
    determine_xy(field, static_cast<int>(strlen(str)), &x, &y);
    LOGV("drawing percent %s %d %d\n", str, x, y);
    gr_color(field.color_r, field.color_g, field.color_b, field.color_a);
    draw_text(field.font, x, y, str);
}

void HealthdDraw::draw_unknown(GRSurface* surf_unknown) {
    if (!graphics_available) return;
    if (surf_unknown) {
        draw_surface_centered(surf_unknown);
    } else if (sys_font) {
        gr_color(0xa4, 0xc6, 0x39, 255);
        int y = draw_text(sys_font, -1, -1, "Charging!");
        draw_text(sys_font, -1, y + 25, "?\?/100");
    } else {
        LOGW("Charging, level unknown\n");
    }
}
