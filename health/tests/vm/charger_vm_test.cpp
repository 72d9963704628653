// health-service --charger inside the test VM (sim/vm/run-vm) on qemu's qxl
// display with a uinput power key: the first frame as qemu shows it, and a
// long press that restarts. Outside the VM the case skips.

#include <android-base/file.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <servicemanager/testing/ServiceManagerFixture.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "run_tool.h"
#include "vm_guest.h"

extern char** environ;

namespace {

using minui::testing::RunTool;
using minui::testing::Uinput;
using minui::testing::Work;

// The path as the program knows it; the test puts root_ in front of it when it writes the images.
constexpr char kImages[] = "/vendor/etc/res/images/default/charger";

// Waits (bounded) for `condition`, which another process makes true.
template <typename F>
bool Within(std::chrono::milliseconds bound, F condition) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A missing file reads as empty text, so the polling below can begin before the child has created
// its output.
std::string ReadFile(const std::string& path) {
    std::string text;
    android::base::ReadFileToString(path, &text);
    return text;
}

// Where two RGB screens differ: the count, and the box of differing pixels.
std::string Differences(const std::string& a, const std::string& b, int width) {
    // Screens of unequal size have no matching pixels, so only their sizes are given. The test of
    // width also keeps zero out of the division below.
    if (a.size() != b.size() || width <= 0) {
        return std::to_string(a.size()) + " bytes against " + std::to_string(b.size());
    }
    size_t count = 0;
    // The minimums start above and the maximums below real coordinates, so the first differing
    // pixel sets all four.
    int min_x = width, min_y = 1 << 30, max_x = -1, max_y = -1;
    std::string sample;
    for (size_t i = 0; i + 2 < a.size(); i += 3) {
        if (a.compare(i, 3, b, i, 3) == 0) continue;
        // Three bytes make a pixel and rows follow one another: at width 640, byte 3870 is pixel
        // 1290, which is x 10, y 2.
        int x = static_cast<int>(i / 3) % width, y = static_cast<int>(i / 3) / width;
        if (count++ == 0) {
            char text[64];
            // The casts to uint8_t matter, since a negative char would be widened and ff printed
            // as ffffffff.
            snprintf(text, sizeof(text), " first (%d,%d) %02x%02x%02x vs %02x%02x%02x", x, y,
                     static_cast<uint8_t>(a[i]), static_cast<uint8_t>(a[i + 1]),
                     static_cast<uint8_t>(a[i + 2]), static_cast<uint8_t>(b[i]),
                     static_cast<uint8_t>(b[i + 1]), static_cast<uint8_t>(b[i + 2]));
            sample = text;
        }
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
    }
    return std::to_string(count) + " pixels in " + std::to_string(min_x) + "," +
           std::to_string(min_y) + "-" + std::to_string(max_x) + "," + std::to_string(max_y) +
           sample;
}

class ChargerVmTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so nothing is spawned or drawn
        // outside the VM.
        if (Work().empty()) GTEST_SKIP() << "runs only inside the test VM (sim/vm/run-vm)";
        root_ = std::string("/tmp/charger-root");
        // A stderr or reboots file left by an earlier run could satisfy the checks below. The
        // links under dev are removed as links; the real device directories they lead to stay
        // untouched.
        std::filesystem::remove_all(root_);
        // Half full and charging on mains; the display and input devices are the VM's own.
        for (const auto& [supply, files] :
             std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>{
                     {"battery",
                      {{"type", "Battery\n"},
                       {"status", "Charging\n"},
                       {"present", "1\n"},
                       {"capacity", "50\n"},
                       {"health", "Good\n"}}},
                     {"ac", {{"type", "Mains\n"}, {"online", "1\n"}}}}) {
            std::string dir = root_ + "/sys/class/power_supply/" + supply;
            std::filesystem::create_directories(dir);
            for (const auto& [name, content] : files) {
                android::base::WriteStringToFile(content, dir + "/" + name);
            }
        }
        // The directory must exist before the links are made in it. Through them the program finds
        // the VM's real devices below its own root.
        std::filesystem::create_directories(root_ + "/dev");
        for (const char* d : {"dri", "input"}) {
            std::filesystem::create_directory_symlink(std::string("/dev/") + d,
                                                      root_ + "/dev/" + d);
        }
        std::filesystem::create_directories(root_ + kImages);
        // 4-byte pixels in the order qxl shows them.
        android::base::WriteStringToFile("ro.minui.pixel_format=BGRA_8888\n", root_ + "/properties");
    }

    // Six solid 40 × 30 frames (a strip holds its frames' rows in turn: row r
    // is frame r % 6), and the unknown-battery image.
    bool MakeImages() {
        const std::string dir = root_ + kImages;
        bool a = false, b = false, c = false, d = false;
        // Stacks six rows of one pixel each, in the order red, green, blue, yellow, cyan, magenta.
        RunTool("convert -size 40x1 xc:'#ff0000' xc:'#00ff00' xc:'#0000ff' xc:'#ffff00' "
                "xc:'#00ffff' xc:'#ff00ff' -append PNG24:/tmp/rows.png 2>&1",
                &a);
        // Repeats the six rows down 180 lines, 30 times in all. Frame 2 then owns rows 2, 8, 14
        // and so on, all of them blue, and is 30 lines high.
        RunTool("convert -size 40x180 tile:/tmp/rows.png PNG24:/tmp/strip.png 2>&1", &b);
        // Adds the text entry "Frames" with the value 6 to the PNG, which states how many frames
        // share the strip.
        RunTool("pngcrush -q -text b Frames 6 /tmp/strip.png " + dir + "/battery_scale.png 2>&1",
                &c);
        RunTool("convert -size 30x20 xc:'#808080' PNG24:" + dir + "/battery_fail.png 2>&1", &d);
        return a && b && c && d;
    }

    pid_t Spawn() {
        // These come before the inherited variables, so they win where a name occurs twice.
        std::vector<std::string> env{"WV_SYSROOT=" + root_, "WV_PROPERTY_FILE=" + root_ + "/properties",
                                     "WV_REBOOT_LOG=" + root_ + "/reboots"};
        for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
        std::vector<char*> envp;
        // Taken once env has its final size, because adding a string could move the others and
        // leave these pointers dangling.
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (root_ + "/stderr").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        char* argv[] = {const_cast<char*>(HEALTH_SERVICE_PATH), const_cast<char*>("--charger"),
                        nullptr};
        pid_t pid = -1;
        if (posix_spawn(&pid, HEALTH_SERVICE_PATH, &actions, nullptr, argv, envp.data()) != 0) {
            // Gives the caller one value to test for failure, as the pid is unspecified when the
            // spawn fails.
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    std::string root_;
};

TEST_F(ChargerVmTest, TheFirstFrameOnQxlAndALongPressRestarts) {
    ASSERT_TRUE(MakeImages());
    transport::testing::ServiceManagerFixture manager;
    ASSERT_TRUE(manager.ok());
    // Created before the program starts, so that the key is already among the input devices when
    // it looks for them.
    Uinput keys("wv power", {EV_KEY}, {KEY_POWER});
    ASSERT_TRUE(keys.ok());

    pid_t pid = Spawn();
    ASSERT_GT(pid, 0);
    // The heading in the error output shows that charger mode was reached, so the looks at the
    // screen start from there and not from the spawn.
    ASSERT_TRUE(Within(std::chrono::seconds(30), [&] {
        return ReadFile(root_ + "/stderr").find("STARTING CHARGER MODE") != std::string::npos;
    })) << ReadFile(root_ + "/stderr");
    // The first frame at 50 % (frame 2, blue) stays 1500 ms once drawn: a few
    // looks, a little apart, see it.
    int width = 0, height = 0;
    std::string shown;
    std::string expected;
    // Six looks 250 ms apart span about the 1500 ms for which the frame stays. The loop ends early
    // at the first match.
    for (int look = 0; look < 6; ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        shown = minui::testing::Screendump(&width, &height);
        ASSERT_FALSE(shown.empty());
        // Built once, after the first look, because the size of the screen is not known before.
        // The blue frame goes in the middle of a black screen: at 1024 x 768 its corner is at
        // (492, 369).
        if (expected.empty()) {
            bool ok = false;
            RunTool("convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                            " xc:black \\( -size 40x30 xc:'#0000ff' \\) -geometry +" +
                            std::to_string((width - 40) / 2) + "+" +
                            std::to_string((height - 30) / 2) +
                            " -composite -depth 8 rgb:/tmp/expected.rgb 2>&1",
                    &ok);
            ASSERT_TRUE(ok);
            expected = ReadFile("/tmp/expected.rgb");
        }
        if (shown == expected) break;
    }
    // Compared as a bool, so that a failure prints the short summary and not two whole screens of
    // bytes. The test goes on after a mismatch, so the long press is still tried.
    EXPECT_TRUE(shown == expected)
            << "the screen is not the expected frame: " << Differences(shown, expected, width);

    // Held 2.5 s: restart.
    keys.Emit(EV_KEY, KEY_POWER, 1);
    // Real time, with the key held down: the program measures the press by itself in another
    // process.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    keys.Emit(EV_KEY, KEY_POWER, 0);
    int status = -1;
    bool ended = Within(std::chrono::seconds(20), [&] { return waitpid(pid, &status, WNOHANG) == pid; });
    // A child that did not end is killed and reaped here, before the assertion below leaves the
    // test.
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    ASSERT_TRUE(ended) << ReadFile(root_ + "/stderr");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The whole file is compared, so exactly one request must have been written. Its value differs
    // from the one that the power-off test expects.
    EXPECT_EQ(ReadFile(root_ + "/reboots"), "0x01234567\n");
}

}  // namespace
