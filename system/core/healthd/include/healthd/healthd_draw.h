#pragma once

// Draws the charger's screens through the minimal graphics layer: the battery
// frame for the current level with a clock and a percentage, or the screen of
// an unknown battery.

#include <memory>

#include "healthd/animation.h"
#include "minui/minui.h"

class HealthdDraw {
  public:
    virtual ~HealthdDraw();

    // Starts the graphics layer and loads the animation's clock and percent
    // fonts (set into its text fields, freed with the drawer); none when the
    // graphics layer cannot start. `anim` must outlive the drawer.
    static std::unique_ptr<HealthdDraw> Create(android::animation* anim);

    // Clears the screen, draws the battery or the unknown screen, flips.
    void redraw_screen(const android::animation* batt_anim, GRSurface* surf_unknown);

    virtual void blank_screen(bool blank, int drm);
    // Display 0 is turned to the right (landscape); any other is not turned.
    virtual void rotate_screen(int drm);
    virtual bool has_multiple_connectors();

    virtual void clear_screen();
    // Draws `surface` in the middle of the screen; returns the row below it.
    virtual int draw_surface_centered(GRSurface* surface);
    // Negative x or y centre the text on that axis; returns y + the system
    // font's character height.
    virtual int draw_text(const GRFont* font, int x, int y, const char* str);
    // Places a text of `length` characters of the field's font.
    virtual void determine_xy(const android::animation::text_field& field, const int length, int* x,
                              int* y);
    virtual void draw_battery(const android::animation* anim);
    virtual void draw_clock(const android::animation* anim);
    virtual void draw_percent(const android::animation* anim);
    virtual void draw_unknown(GRSurface* surf_unknown);

  protected:
    explicit HealthdDraw(android::animation* anim);

    int sys_font_char_width_ = 0;
    int sys_font_char_height_ = 0;
    int screen_width_ = 0;
    int screen_height_ = 0;
    const bool split_screen_ = false;
    const int split_offset_ = 0;
    const GRFont* sys_font = nullptr;
    bool graphics_available = false;

  private:
    struct FontDeleter {
        void operator()(GRFont* font) const;
    };

    // Loads the field's font when it names one; `owner` keeps it.
    void LoadFont(android::animation::text_field* field, const char* what,
                  std::unique_ptr<GRFont, FontDeleter>* owner);

    android::animation* anim_;
    std::unique_ptr<GRFont, FontDeleter> clock_font_;
    std::unique_ptr<GRFont, FontDeleter> percent_font_;
};
