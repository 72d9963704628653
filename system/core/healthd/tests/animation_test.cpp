/*
 * Checks the animation object itself: its defaults, who owns the frame table, and how resource
 * names become paths. Copies and assignments must each get their own table, since one shared by
 * two objects would be freed twice. Names are given without an extension, and set_resource_root
 * turns them into full paths under the root or the backup.
 */
#include "healthd/animation.h"

#include <android-base/file.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using android::animation;

TEST(AnimationTest, DefaultsAndItsOwnCopyOfTheBuiltInTable) {
    animation anim;
    EXPECT_EQ(anim.frames, nullptr);
    EXPECT_EQ(anim.first_frame_repeats, 2);
    EXPECT_EQ(anim.num_cycles, 3);
    EXPECT_EQ(anim.cur_status, 1);
    EXPECT_EQ(anim.text_clock.color_a, 255);

    anim.use_default_frames();
    ASSERT_EQ(anim.num_frames, 6);
    EXPECT_NE(anim.frames, animation::default_frames().data());
    anim.frames[0].disp_time = 1;  // the copy is the animation's own
    EXPECT_EQ(animation::default_frames()[0].disp_time, 750);

    // Copies and moves point at their own table; each is freed once (asan).
    animation copy(anim);
    EXPECT_NE(copy.frames, anim.frames);
    EXPECT_EQ(copy.frames[0].disp_time, 1);
    animation assigned;
    assigned = copy;
    EXPECT_NE(assigned.frames, copy.frames);
    animation moved(std::move(copy));
    EXPECT_EQ(moved.num_frames, 6);
    // Reading the moved-from object is intended: it must have given up its pointer, or both
    // destructors would free the same table.
    EXPECT_EQ(copy.frames, nullptr);
    anim = animation();
    EXPECT_EQ(anim.frames, nullptr);
    EXPECT_EQ(anim.num_frames, 0);
}

TEST(AnimationTest, ResourceRootWithABackupForWhatTheRootLacks) {
    TemporaryDir root;
    TemporaryDir backup;
    // The slash is added because set_resource_root aborts on a root that does not end with one.
    const std::string r = std::string(root.path) + "/";
    const std::string b = std::string(backup.path) + "/";
    // The only image on disk. "scale" becomes "scale.png" and is found in the root; "fail" and
    // "font" are not, so they go to the backup, although no such files exist there either.
    ASSERT_TRUE(android::base::WriteStringToFile("png", r + "scale.png"));

    animation anim;
    anim.animation_file = "scale";
    anim.fail_file = "fail";
    anim.text_percent.font_file = "font";
    anim.set_resource_root(r, b);
    EXPECT_EQ(anim.animation_file, r + "scale.png");
    EXPECT_EQ(anim.fail_file, b + "fail.png");
    EXPECT_EQ(anim.text_percent.font_file, b + "font.png");
    EXPECT_EQ(anim.text_clock.font_file, "");  // empty names stay empty

    animation no_backup;
    no_backup.fail_file = "fail";
    no_backup.set_resource_root(r, "");
    EXPECT_EQ(no_backup.fail_file, r + "fail.png");
}

// EXPECT_DEATH runs its statement in a child process and matches the text against its stderr. In
// the last case the root is well formed, so it is the backup that aborts; an empty backup is
// accepted.
TEST(AnimationDeathTest, RootsMustBeginAndEndWithASlash) {
    animation anim;
    EXPECT_DEATH(anim.set_resource_root("/vendor/etc/res/images", ""), "/vendor/etc/res/images");
    EXPECT_DEATH(anim.set_resource_root("vendor/", ""), "vendor/");
    EXPECT_DEATH(anim.set_resource_root("/root/", "/backup"), "/backup");
}

}  // namespace
