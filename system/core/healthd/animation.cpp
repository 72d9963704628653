// The animation record: its own copy of a frame table, and resource paths.

#include "healthd/animation.h"

#include <android-base/logging.h>
#include <unistd.h>

#include <utility>

namespace android {
namespace {

// The first four rows all start at level 0 and differ only in their upper bound, while levels 96
// to 100 lie within the last row alone. The surfaces start out null.
constexpr std::array<animation::frame, 6> kDefaultFrames = {{
    {750, 0, 19, nullptr},
    {750, 0, 39, nullptr},
    {750, 0, 59, nullptr},
    {750, 0, 79, nullptr},
    {750, 80, 95, nullptr},
    {750, 0, 100, nullptr},
}};

// A lone "/" passes, since its one character is both front and back.
bool BeginsAndEndsWithSlash(const std::string& path) {
    return !path.empty() && path.front() == '/' && path.back() == '/';
}

}  // namespace

const std::array<animation::frame, 6>& animation::default_frames() { return kDefaultFrames; }

animation::animation(const animation& other)
    : animation_file(other.animation_file),
      fail_file(other.fail_file),
      text_clock(other.text_clock),
      text_percent(other.text_percent),
      run(other.run),
      frames(other.frames),
      cur_frame(other.cur_frame),
      num_frames(other.num_frames),
      first_frame_repeats(other.first_frame_repeats),
      cur_cycle(other.cur_cycle),
      num_cycles(other.num_cycles),
      cur_level(other.cur_level),
      cur_status(other.cur_status),
      frame_table_(other.frame_table_) {
    // The initialisers copied the raw frames pointer, which may still point into other's table.
    // This runs in the body because it needs the finished copy in frame_table_.
    AdoptFramesOf(other);
}

animation& animation::operator=(const animation& other) {
    if (this != &other) {
        // Whatever can throw happens while the copy is built, so a failed allocation leaves this
        // object as it was.
        animation copy(other);
        *this = std::move(copy);
    }
    return *this;
}

animation::animation(animation&& other) noexcept { *this = std::move(other); }

animation& animation::operator=(animation&& other) noexcept {
    // Without this return a self-move would go on to clear its own table and null its own pointer.
    if (this == &other) return *this;
    animation_file = std::move(other.animation_file);
    fail_file = std::move(other.fail_file);
    text_clock = std::move(other.text_clock);
    text_percent = std::move(other.text_percent);
    run = other.run;
    cur_frame = other.cur_frame;
    num_frames = other.num_frames;
    first_frame_repeats = other.first_frame_repeats;
    cur_cycle = other.cur_cycle;
    num_cycles = other.num_cycles;
    cur_level = other.cur_level;
    cur_status = other.cur_status;
    // A moved vector keeps its buffer, so a pointer into it stays valid.
    frames = other.frames;
    frame_table_ = std::move(other.frame_table_);
    other.frame_table_.clear();
    other.frames = nullptr;
    other.num_frames = 0;
    return *this;
}

// Repoints frames only when other uses its own table. A pointer to a table held elsewhere stays
// shared between the two copies.
void animation::AdoptFramesOf(const animation& other) {
    if (other.frames != nullptr && other.frames == other.frame_table_.data()) {
        frames = frame_table_.data();
    }
}

void animation::set_frames(std::vector<frame> table) {
    frame_table_ = std::move(table);
    // data() of an empty vector need not be null, so the empty case is set explicitly.
    frames = frame_table_.empty() ? nullptr : frame_table_.data();
    num_frames = static_cast<int>(frame_table_.size());
}

void animation::use_default_frames() {
    set_frames(std::vector<frame>(kDefaultFrames.begin(), kDefaultFrames.end()));
}

// Turns bare names into full paths in place: with root "/res/", "images/bat" becomes
// "/res/images/bat.png". A second call would wrap the finished paths again.
void animation::set_resource_root(const std::string& root, const std::string& backup_root) {
    CHECK(BeginsAndEndsWithSlash(root)) << "Resource root must begin and end with '/': " << root;
    CHECK(backup_root.empty() || BeginsAndEndsWithSlash(backup_root))
        << "Backup resource root must begin and end with '/': " << backup_root;
    for (std::string* name :
         {&animation_file, &fail_file, &text_clock.font_file, &text_percent.font_file}) {
        if (name->empty()) continue;
        std::string path = root + *name + ".png";
        // The backup path is taken without a check that its file exists.
        if (!backup_root.empty() && access(path.c_str(), F_OK) != 0) {
            path = backup_root + *name + ".png";
        }
        *name = std::move(path);
    }
}

}  // namespace android
