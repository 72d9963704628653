// Loading the 1.2 library enters its factories into the runtime's two
// constructor maps; unloading removes them. This program does not link the
// library, so that dlclose really unloads it.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <hidl/Static.h>

namespace {

constexpr char kDescriptor[] = "vendor.wlx.hardware.limits@1.2::ILimits";

bool HasStubFactory() {
    return static_cast<bool>(
        ::android::hardware::details::getBnConstructorMap().get(kDescriptor, nullptr));
}
bool HasPassthroughFactory() {
    return static_cast<bool>(
        ::android::hardware::details::getBsConstructorMap().get(kDescriptor, nullptr));
}

TEST(LimitsLoadTest, LoadEntersBothFactoriesAndUnloadRemovesThem) {
    EXPECT_FALSE(HasStubFactory());
    EXPECT_FALSE(HasPassthroughFactory());
    void* library = dlopen(LIMITS_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_TRUE(HasStubFactory());
    EXPECT_TRUE(HasPassthroughFactory());
    ASSERT_EQ(dlclose(library), 0);
    EXPECT_FALSE(HasStubFactory());
    EXPECT_FALSE(HasPassthroughFactory());
}

}  // namespace
