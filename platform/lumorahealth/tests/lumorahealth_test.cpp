// The stand-in's journal: what constructors, calls and the destructor write,
// that records are left as they are, and that nothing is written without the
// variable.

#include <android-base/file.h>
#include <gtest/gtest.h>
#include <lumorahealth/ChargerDetect.h>
#include <lumorahealth/Chargevane.h>
#include <lumorahealth/DeviceHealth.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace hardware::vantor::lumora::health {
namespace {

using ::aidl::android::hardware::health::HealthInfo;

// Runs the library against a fresh temporary journal and compares the whole file, so a missing,
// extra or reordered line fails.
TEST(LumoraHealthTest, JournalsConstructionCallsAndTheDestructor) {
    char path[] = "/tmp/lumora_test.XXXXXX";
    // mkstemp replaces the X characters in place, so path must be a writable array; the descriptor
    // is closed at once because only the name is needed.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    setenv("WV_LUMORA_JOURNAL", path, 1);
    HealthInfo info;
    info.batteryLevel = 42;
    // Taken before any call: it is both the record text expected in the journal and the proof that
    // update changed nothing.
    const std::string before = info.toString();
    {
        // The inner block ends this object's lifetime while the variable is still set, so its
        // destructor line reaches the file, after the others.
        Chargevane chargevane("wlc", "/start", "/stop", 7, 8, true);
        chargevane.update(&info);
        std::string name = "given";
        ChargerDetect::populateTcpmPsyName(&name);
        EXPECT_EQ(name, "given");
        DeviceHealth().update(&info);
    }
    unsetenv("WV_LUMORA_JOURNAL");
    EXPECT_EQ(info.toString(), before);

    std::string text;
    ASSERT_TRUE(android::base::ReadFileToString(path, &text));
    EXPECT_EQ(text,
              "Chargevane(\"wlc\", \"/start\", \"/stop\", 7, 8, true)\n"
              "Chargevane::update(" +
                  before +
                  ")\n"
                  "ChargerDetect::populateTcpmPsyName(\"given\")\n"
                  "DeviceHealth()\n"
                  "DeviceHealth::update(" +
                  before +
                  ")\n"
                  "~Chargevane()\n");

    // Without the variable nothing is written.
    DeviceHealth().update(&info);
    std::string after;
    ASSERT_TRUE(android::base::ReadFileToString(path, &after));
    EXPECT_EQ(after, text);
    unlink(path);
}

}  // namespace
}  // namespace hardware::vantor::lumora::health
