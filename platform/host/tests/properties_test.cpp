/*
 * Exercises the property store through both of its interfaces, the android::base functions and the
 * cutils property_* calls, which have to agree on parsing, length limits and refusals. The fixture
 * resets the store around each test, and a test that wants a backing file names one through
 * WV_PROPERTY_FILE before it touches a property. With a file in place, values are seeded from it
 * and each successful set rewrites it, which is also how the parent and child processes share
 * values.
 */
#include "platform/host/properties.h"

#include <android-base/file.h>
#include <android-base/properties.h>
#include <cutils/properties.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "child_process.h"

namespace {

using android::base::GetBoolProperty;
using android::base::GetIntProperty;
using android::base::GetProperty;
using android::base::GetUintProperty;
using android::base::SetProperty;
using platform::host::testing::InChild;
using platform::host::testing::Reported;
using platform::host::testing::RunChildTest;

class PropertiesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The variable goes first, so that nothing loaded after the reset can come from a file
        // named earlier.
        unsetenv("WV_PROPERTY_FILE");
        platform::host::ResetPropertiesForTesting();
    }
    void TearDown() override {
        unsetenv("WV_PROPERTY_FILE");
        platform::host::ResetPropertiesForTesting();
    }
    void UseFile(const std::string& contents) {
        // The contents are in place before the variable names the file, so the first load can't
        // find it missing. If the write fails, ASSERT_TRUE returns from this helper only; the
        // calling test goes on, with the variable still unset.
        ASSERT_TRUE(android::base::WriteStringToFile(contents, file_));
        setenv("WV_PROPERTY_FILE", file_.c_str(), 1);
    }

    TemporaryDir dir_;
    // Built from dir_, which therefore has to stay declared above it: members are initialized in
    // declaration order.
    std::string file_ = std::string(dir_.path) + "/props";
};

TEST_F(PropertiesTest, BoolsParseTheTenWordsOnly) {
    struct Case {
        const char* value;
        int expected;  // -1: the default
    } cases[] = {{"1", 1}, {"y", 1},     {"yes", 1},  {"on", 1},  {"true", 1},
                 {"0", 0}, {"n", 0},     {"no", 0},   {"off", 0}, {"false", 0},
                 {"", -1}, {"TRUE", -1}, {" on", -1}, {"2", -1},  {"yess", -1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(SetProperty("test.bool", c.value)) << c.value;
        for (bool def : {false, true}) {
            // Trying both defaults tells a parsed false from a fallback: "0" must give false with
            // either, while "2" must give back whichever default was passed.
            bool want = c.expected < 0 ? def : c.expected == 1;
            EXPECT_EQ(GetBoolProperty("test.bool", def), want) << "'" << c.value << "'";
            EXPECT_EQ(property_get_bool("test.bool", def), want) << "'" << c.value << "'";
        }
    }
    EXPECT_TRUE(GetBoolProperty("test.unset", true));
    EXPECT_EQ(property_get_bool("test.unset", 0), 0);
}

TEST_F(PropertiesTest, IntegersAreWholeDecimalOrHexAndInRange) {
    struct Case {
        const char* value;
        long long expected;  // 77: the default
    } cases[] = {
        {"42", 42},
        {"-42", -42},
        {"+7", 7},
        {"0x1F", 31},
        {"0X10", 16},
        {"010", 10},  // decimal, not octal
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648LL},
        {"2147483648", 77},  // past int32
        {"-2147483649", 77},
        {"12abc", 77},
        {" 12", 77},
        {"12 ", 77},
        {"", 77},
        {"0x", 77},
        {"-", 77},
        {"1.5", 77},
        {"99999999999999999999", 77},
    };
    // No row has 77 as its parsed value, so a result of 77 can only mean that the default was
    // returned.
    for (const Case& c : cases) {
        ASSERT_TRUE(SetProperty("test.int", c.value)) << c.value;
        EXPECT_EQ(GetIntProperty<int32_t>("test.int", 77), c.expected) << "'" << c.value << "'";
        EXPECT_EQ(property_get_int32("test.int", 77), c.expected) << "'" << c.value << "'";
    }
    // One past the int32 maximum: it fell back to the default in the table, but must be read in
    // full as an int64.
    ASSERT_TRUE(SetProperty("test.int", "2147483648"));
    EXPECT_EQ(GetIntProperty<int64_t>("test.int", 0), 2147483648LL);
    EXPECT_EQ(property_get_int64("test.int", 0), 2147483648LL);
    ASSERT_TRUE(SetProperty("test.int", "-9223372036854775808"));
    EXPECT_EQ(property_get_int64("test.int", 0), INT64_MIN);

    ASSERT_TRUE(SetProperty("test.int", "50"));
    EXPECT_EQ(GetIntProperty<int>("test.int", 1, 0, 100), 50);
    // A value outside the bounds gives the default and is not clamped: with a maximum of 49, the
    // stored 50 reads as 1 and not as 49.
    EXPECT_EQ(GetIntProperty<int>("test.int", 1, 0, 49), 1);
    EXPECT_EQ(GetIntProperty<int>("test.int", 1, 51, 100), 1);
    EXPECT_EQ(GetIntProperty<int8_t>("test.int", 1), 50);
    // The upper bound is inclusive, so 50 passes with a maximum of 50.
    EXPECT_EQ(GetUintProperty<uint32_t>("test.int", 1u, 50u), 50u);
    EXPECT_EQ(GetUintProperty<uint32_t>("test.int", 1u, 49u), 1u);
    // Without explicit bounds the type's own range applies: 300 is past both 127 and 255, and must
    // not be cut down to its low byte, 44.
    ASSERT_TRUE(SetProperty("test.int", "300"));
    EXPECT_EQ(GetIntProperty<int8_t>("test.int", 1), 1);
    EXPECT_EQ(GetUintProperty<uint8_t>("test.int", 1), 1);
    // A negative number must give the default instead of wrapping round to a huge unsigned value.
    ASSERT_TRUE(SetProperty("test.int", "-1"));
    EXPECT_EQ(GetUintProperty<uint64_t>("test.int", 9u), 9u);
}

TEST_F(PropertiesTest, ValuesHoldAtMost91Bytes) {
    // 91 bytes and the terminating NUL are what a PROPERTY_VALUE_MAX buffer can hold.
    std::string longest(91, 'v');
    EXPECT_TRUE(SetProperty("test.len", longest));
    EXPECT_EQ(GetProperty("test.len", ""), longest);
    char out[PROPERTY_VALUE_MAX];
    EXPECT_EQ(property_get("test.len", out, nullptr), 91);
    EXPECT_EQ(std::string(out), longest);

    // A value one byte too long is refused rather than shortened, and the earlier value stays
    // readable.
    EXPECT_FALSE(SetProperty("test.len", longest + "v"));
    EXPECT_EQ(property_set("test.len", (longest + "v").c_str()), -1);
    EXPECT_EQ(GetProperty("test.len", ""), longest);

    // A long default is cut to what the buffer holds.
    std::string long_default(200, 'd');
    EXPECT_EQ(property_get("test.unset", out, long_default.c_str()), 91);
    EXPECT_EQ(std::string(out), std::string(91, 'd'));
    // With no value and a null default the buffer must become an empty string; otherwise the 'd's
    // of the previous call would still be in it.
    EXPECT_EQ(property_get("test.unset", out, nullptr), 0);
    EXPECT_STREQ(out, "");
}

TEST_F(PropertiesTest, NamesAndValuesThatWouldBreakTheFileAreRefused) {
    // The file keeps one name=value pair on each line. An "=" in a name or a newline in either
    // part would read back as something else: "one\ntwo=2" would return as a second property
    // called two.
    EXPECT_FALSE(SetProperty("", "x"));
    EXPECT_FALSE(SetProperty("a=b", "x"));
    EXPECT_FALSE(SetProperty("a\nb", "x"));
    EXPECT_FALSE(SetProperty("test.nl", "one\ntwo=2"));
    EXPECT_EQ(GetProperty("test.nl", "unset"), "unset");
}

TEST_F(PropertiesTest, ReadOnlyPropertiesAreSetOnce) {
    EXPECT_TRUE(SetProperty("ro.test.once", "first"));
    EXPECT_FALSE(SetProperty("ro.test.once", "second"));
    EXPECT_EQ(property_set("ro.test.once", "third"), -1);
    EXPECT_EQ(GetProperty("ro.test.once", ""), "first");
    // The dot belongs to the read-only prefix: "rotest.any" begins with "ro" but not "ro.", so it
    // can be set again.
    EXPECT_TRUE(SetProperty("rotest.any", "1"));
    EXPECT_TRUE(SetProperty("rotest.any", "2"));
    EXPECT_EQ(property_set("sys.test.again", "1"), 0);
    EXPECT_EQ(property_set("sys.test.again", "2"), 0);
}

TEST_F(PropertiesTest, EmptyValuesReadAsTheDefault) {
    // Setting an empty value succeeds, yet readers can't tell it from a property that was never
    // set.
    ASSERT_TRUE(SetProperty("test.empty", ""));
    EXPECT_EQ(GetProperty("test.empty", "def"), "def");
    char out[PROPERTY_VALUE_MAX];
    // The length returned is that of the default copied out, 3 for "def".
    EXPECT_EQ(property_get("test.empty", out, "def"), 3);
    EXPECT_STREQ(out, "def");
}

TEST_F(PropertiesTest, SeededFromTheFile) {
    UseFile(
        "# comment\n"
        "\n"
        "ro.boot.fake_battery=1\n"
        "ro.minui.pixel_format=BGRA_8888\n"
        "no equals sign\n"
        "with.equals=a=b\n"
        "too.long=" +
        std::string(92, 'x') + "\n");
    // A line that can't be used is skipped and loading goes on: "with.equals" comes after the line
    // without "=" and is still found. The name ends at the first "=", which leaves "a=b" as the
    // value, and the 92-byte value is dropped whole.
    EXPECT_EQ(GetIntProperty("ro.boot.fake_battery", 0), 1);
    EXPECT_EQ(GetProperty("ro.minui.pixel_format", ""), "BGRA_8888");
    EXPECT_EQ(GetProperty("with.equals", ""), "a=b");
    EXPECT_EQ(GetProperty("too.long", "unset"), "unset");
    EXPECT_EQ(GetProperty("no equals sign", "unset"), "unset");
    // Seeded read-only values count as set.
    EXPECT_FALSE(SetProperty("ro.boot.fake_battery", "0"));
}

TEST_F(PropertiesTest, EachSetRewritesTheFile) {
    UseFile("a.one=1\n");
    ASSERT_TRUE(SetProperty("b.two", "2"));
    std::string contents;
    ASSERT_TRUE(android::base::ReadFileToString(file_, &contents));
    // Comparing the whole file shows that the seeded line survives the first set, and that the
    // second replaces the value of a.one instead of appending another line for it.
    EXPECT_EQ(contents, "a.one=1\nb.two=2\n");
    ASSERT_EQ(property_set("a.one", "11"), 0);
    ASSERT_TRUE(android::base::ReadFileToString(file_, &contents));
    EXPECT_EQ(contents, "a.one=11\nb.two=2\n");
}

TEST_F(PropertiesTest, RefusedSetLeavesTheFile) {
    UseFile("ro.x=1\n");
    EXPECT_FALSE(SetProperty("ro.x", "2"));
    std::string contents;
    ASSERT_TRUE(android::base::ReadFileToString(file_, &contents));
    EXPECT_EQ(contents, "ro.x=1\n");
}

// Child side of the cross-process tests; skipped unless started by them.
TEST(PropertiesChild, DISABLED_ReportsAndSets) {
    // The DISABLED_ prefix already keeps this out of an ordinary run; the check covers a run with
    // disabled tests turned on.
    if (!InChild()) GTEST_SKIP() << "runs only as a child of the cross-process tests";
    // The markers set the value apart from the test runner's own output, which goes to the same
    // stream.
    printf("<<%s>>\n", GetProperty("shared.key", "unset").c_str());
    SetProperty("child.key", "from child");
}

TEST_F(PropertiesTest, AnotherProcessReadsTheRewrittenFileAndWritesBack) {
    UseFile("");
    ASSERT_TRUE(SetProperty("shared.key", "from parent"));
    // Read once, so the parent holds the file's state before the child writes.
    EXPECT_EQ(GetProperty("child.key", "unset"), "unset");
    std::string out =
        RunChildTest("PropertiesChild.DISABLED_ReportsAndSets", "WV_PROPERTY_FILE=" + file_);
    EXPECT_EQ(Reported(out), "from parent");
    // The parent has already read this key as "unset", so it must notice that the file has changed
    // since and not answer from what it held.
    EXPECT_EQ(GetProperty("child.key", "unset"), "from child");
    // The child's set rewrote the file as well, and had to carry over the key it did not touch.
    EXPECT_EQ(GetProperty("shared.key", "unset"), "from parent");
}

TEST_F(PropertiesTest, ListNamesEveryProperty) {
    ASSERT_TRUE(SetProperty("l.a", "1"));
    ASSERT_TRUE(SetProperty("l.b", "2"));
    std::string seen;
    // A lambda without captures is needed to convert to the C callback pointer, so the string
    // travels through the cookie.
    property_list(
        [](const char* key, const char* value, void* cookie) {
            *static_cast<std::string*>(cookie) += std::string(key) + "=" + value + ";";
        },
        &seen);
    // The exact match also shows that the names come in order and that no property of an earlier
    // test is left.
    EXPECT_EQ(seen, "l.a=1;l.b=2;");
}

}  // namespace
