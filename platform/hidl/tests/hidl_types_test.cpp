/*
 * Checks the HIDL value types at two levels: the byte positions of their fields, copied out of raw
 * memory, and the ownership rules seen through copies, moves and views of external data. A change
 * of layout and a change of behaviour therefore fail on different lines. The descriptor test works
 * on a real pipe, because a clone has another number but must still name the same file. The last
 * two tests cover how a failed call is carried in a status and where reading past it ends the
 * process.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <hidl/HidlSupport.h>
#include <hidl/Status.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

namespace android::hardware {
namespace {

// The pinned 32-bit layouts, read through the raw bytes of each type.
template <typename T>
const uint8_t* bytesOf(const T& value) {
    return reinterpret_cast<const uint8_t*>(&value);
}

TEST(HidlTypesTest, StringLayoutAndValue) {
    hidl_string s("12");
    const uint8_t* raw = bytesOf(s);
    const char* slot = nullptr;
    memcpy(&slot, raw, sizeof(slot));
    EXPECT_EQ(slot, s.c_str());
    // The length is expected at byte 8 whatever sizeof(slot) is, so a build with 4-byte pointers
    // has to pad the slot to eight. The terminator is not counted: "12" gives 2.
    uint32_t length = 0;
    memcpy(&length, raw + 8, 4);
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(raw[12], 1) << "owns flag";
    EXPECT_EQ(hidl_string::kOffsetOfBuffer, 0u);

    hidl_string copy = s;
    EXPECT_NE(copy.c_str(), s.c_str());
    EXPECT_EQ(copy, "12");
    hidl_string moved = std::move(copy);
    EXPECT_EQ(moved, std::string("12"));
    // A moved-from string must stay usable: empty, with c_str() pointing at a terminator and not
    // null.
    EXPECT_TRUE(copy.empty());
    EXPECT_STREQ(copy.c_str(), "");

    hidl_string empty;
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_STREQ(empty.c_str(), "");
    // The explicit length 3 is needed because construction from the bare literal would stop at the
    // zero byte.
    hidl_string withZero(std::string("a\0b", 3));
    EXPECT_EQ(withZero.size(), 3u);
    EXPECT_NE(withZero, "a");
    EXPECT_LT(hidl_string("a"), hidl_string("b"));

    const char external[] = "view";
    hidl_string view;
    // The size 4 leaves out the terminator, which the five-byte array still provides for c_str().
    view.setToExternal(external, 4);
    EXPECT_EQ(view.c_str(), external);
    hidl_string movedView = std::move(view);  // a view is copied, never stolen
    EXPECT_NE(movedView.c_str(), external);
    EXPECT_EQ(movedView, "view");
}

TEST(HidlTypesTest, VectorLayoutAndValue) {
    hidl_vec<uint32_t> v{1, 2, 3};
    const uint8_t* raw = bytesOf(v);
    const uint32_t* slot = nullptr;
    memcpy(&slot, raw, sizeof(slot));
    EXPECT_EQ(slot, v.data());
    uint32_t count = 0;
    memcpy(&count, raw + 8, 4);
    EXPECT_EQ(count, 3u);

    hidl_vec<uint32_t> copy = v;
    EXPECT_EQ(copy, v);
    EXPECT_NE(copy.data(), v.data());
    copy.resize(5);
    // Growing from 3 to 5 keeps the old elements and zeroes the two new ones. The extra
    // parentheses stop the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ((std::vector<uint32_t>(copy)), (std::vector<uint32_t>{1, 2, 3, 0, 0}));

    uint32_t external[2] = {7, 8};
    hidl_vec<uint32_t> view;
    view.setToExternal(external, 2);
    EXPECT_EQ(view.data(), external);
    uint32_t* released = view.releaseData();  // a view is copied before release
    // This has to be fatal: external is a stack array, so reaching delete[] with its address would
    // be undefined behaviour.
    ASSERT_NE(released, external);
    EXPECT_EQ(released[1], 8u);
    delete[] released;
    EXPECT_EQ(view.size(), 0u);

    hidl_vec<hidl_string> strings{"a", "bc"};
    hidl_vec<hidl_string> moved = std::move(strings);
    EXPECT_EQ(moved.size(), 2u);
    EXPECT_EQ(strings.size(), 0u);
    EXPECT_EQ(moved[1], "bc");
}

TEST(HidlTypesTest, ArrayIsItsElements) {
    hidl_array<uint8_t, 4> a;
    EXPECT_EQ(a[3], 0);
    const uint8_t source[4] = {1, 2, 3, 4};
    hidl_array<uint8_t, 4> b(source);
    EXPECT_EQ(memcmp(b.data(), source, 4), 0);
    EXPECT_NE(a, b);
    std::array<uint8_t, 4> std = b;
    EXPECT_EQ(std[2], 3);
    hidl_array<uint32_t, 2, 3> grid;
    grid[1][2] = 9;
    // Rows are stored one after another, so [1][2] is flat index 1 * 3 + 2 = 5.
    EXPECT_EQ(grid.data()[5], 9u);
    EXPECT_EQ((hidl_array<uint32_t, 2, 3>::elementCount()), 6u);
}

// Inode numbers repeat across file systems, so the device has to match too. A failed fstat on
// either descriptor gives false.
bool sameFile(int a, int b) {
    struct stat sa {
    }, sb{};
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_ino == sb.st_ino &&
           sa.st_dev == sb.st_dev;
}

TEST(HidlTypesTest, HandleAndMemoryCopiesCloneDescriptors) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    native_handle_t* nh = native_handle_create(1, 1);
    nh->data[0] = fds[0];
    nh->data[1] = 42;

    hidl_handle view(nh);
    EXPECT_EQ(view.getNativeHandle(), nh);
    EXPECT_EQ(bytesOf(view)[8], 0) << "a view does not own";
    {
        hidl_handle copy(view);
        ASSERT_NE(copy.getNativeHandle(), nullptr);
        EXPECT_NE(copy->data[0], fds[0]);
        EXPECT_TRUE(sameFile(copy->data[0], fds[0]));
        EXPECT_EQ(copy->data[1], 42);
        EXPECT_EQ(bytesOf(copy)[8], 1);
    }  // the clone's descriptor is closed here, ours stays open
    // F_GETFD succeeds only on an open descriptor, so this shows that destroying the clone left
    // the original open.
    EXPECT_EQ(fcntl(fds[0], F_GETFD), FD_CLOEXEC);

    hidl_memory memory("ashmem", nh, 4096);
    EXPECT_EQ(memory.size(), 4096u);
    EXPECT_EQ(memory.name(), "ashmem");
    EXPECT_EQ(memory.handle(), nh);
    uint64_t size = 0;
    // The handle fills bytes 0 to 15, the 64-bit size follows at 16 and the name at 24.
    memcpy(&size, bytesOf(memory) + 16, 8);
    EXPECT_EQ(size, 4096u);
    EXPECT_EQ(hidl_memory::kOffsetOfHandle, 0u);
    EXPECT_EQ(hidl_memory::kOffsetOfName, 24u);
    hidl_memory copy = memory;
    EXPECT_NE(copy.handle(), nh);
    EXPECT_TRUE(sameFile(copy.handle()->data[0], fds[0]));

    // This closes fds[0] through the handle, which leaves only fds[1] to close. The object named
    // memory still points at nh and is destroyed later, so it must not own it.
    native_handle_close(nh);
    native_handle_delete(nh);
    close(fds[1]);
}

TEST(HidlStatusTest, StatusAndReturn) {
    Status dead = Status::fromStatusT(DEAD_OBJECT);
    EXPECT_FALSE(dead.isOk());
    EXPECT_EQ(dead.exceptionCode(), Status::EX_TRANSACTION_FAILED);
    EXPECT_EQ(dead.transactionError(), DEAD_OBJECT);
    EXPECT_TRUE(Status::fromStatusT(OK).isOk());

    Status queue =
        Status::fromExceptionCode(-129, "Passthrough oneway function queue exceeds maximum size.");
    EXPECT_EQ(queue.exceptionCode(), -129);
    EXPECT_STREQ(queue.exceptionMessage(),
                 "Passthrough oneway function queue exceeds maximum size.");
    EXPECT_NE(queue.description().find("EX_TRANSACTION_FAILED"), std::string::npos);

    Return<uint32_t> value(7u);
    EXPECT_TRUE(value.isOk());
    EXPECT_EQ(static_cast<uint32_t>(value), 7u);
    Return<uint32_t> failed(dead);
    EXPECT_TRUE(failed.isDeadObject());
    EXPECT_EQ(failed.withDefault(3u), 3u);
    Return<void> v = Void();
    EXPECT_TRUE(v.isOk());
}

// Each statement runs in a child process whose stderr must match the text, so the test itself
// survives both aborts.
TEST(HidlStatusDeathTest, ValueOfFailedCallAndBadUnionAccessEndTheProcess) {
    EXPECT_DEATH(
        {
            Return<uint32_t> failed(Status::fromStatusT(DEAD_OBJECT));
            uint32_t value = failed;
            (void)value;
        },
        "Attempted to retrieve value from failed HIDL call");
    EXPECT_DEATH(details::safeUnionBadAccess("my.package@2.0::types", 3, 0),
                 "Bad safe_union access: safe_union has discriminator 3 but discriminator 0 was "
                 "accessed.");
}

}  // namespace
}  // namespace android::hardware
