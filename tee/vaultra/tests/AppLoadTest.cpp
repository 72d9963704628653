// The application's shared library brought up by the TEE stand-in's loader:
// entry, requests through the application object, shutdown, reloads.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TeeTestSupport.h"
#include "tvex/ta_loader.h"
#include "tvex/tee_control.h"
#include "tvex/tvex.h"

namespace {

using tee_test::Bytes;

uint32_t U32(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}
void PutU32(uint8_t* p, uint32_t v) { memcpy(p, &v, 4); }

// DumpLog in one buffer [request | response]; answers the response.
Bytes DumpLog(tee_ta* ta, int32_t* result) {
    Bytes buffer(12 + 20 + 4096, 0xA5);
    PutU32(buffer.data(), 0x800C);
    PutU32(buffer.data() + 4, 12);
    PutU32(buffer.data() + 8, 4096);
    *result = tee_ta_request(ta, buffer.data(), 12, buffer.data() + 12, buffer.size() - 12);
    return Bytes(buffer.begin() + 12, buffer.end());
}

class AppLoadTest : public ::testing::Test {
  protected:
    tee_test::TeeSandbox sandbox_;
};

TEST_F(AppLoadTest, LoadsServesAndUnloadsTheSharedLibrary) {
    tee_ta* ta = nullptr;
    ASSERT_EQ(tee_ta_load(VAULTRA_LIBRARY, &ta), 0) << tee_ta_last_error();
    ASSERT_NE(ta, nullptr);

    // The load address is the start of the library's own image.
    void* handle = dlopen(VAULTRA_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    void* entry = dlsym(handle, "CElfFile_invoke");
    Dl_info image{};
    ASSERT_NE(dladdr(entry, &image), 0);
    EXPECT_EQ(tee_ta_load_address(ta), reinterpret_cast<uintptr_t>(image.dli_fbase));
    EXPECT_EQ(tee_ta_load_address(ta) % 4096, 0u);
    EXPECT_NE(tee_ta_load_address(ta), reinterpret_cast<uintptr_t>(dlopen(nullptr, RTLD_NOW)));
    // Nothing but the named entry points is reachable.
    EXPECT_EQ(dlsym(handle, "HandleVarServiceRequest"), nullptr);
    EXPECT_EQ(dlsym(handle, "ObjectList_append"), nullptr);
    dlclose(handle);

    ASSERT_NE(tee_ctl_properties(), nullptr);
    EXPECT_STREQ(tee_ctl_properties()->name, "pelk.tz.vaultra");
    EXPECT_EQ(tee_ctl_object_refs(tee_ctl_environment()), 1);
    EXPECT_EQ(tee_ctl_object_refs(tee_ctl_memory_space()), 1);

    // The request reaches the variable service; the 4116-byte answer is
    // larger than the accepted buffer size and still comes back whole.
    int32_t result = -1;
    Bytes response = DumpLog(ta, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(U32(response.data()), 0x800Cu);
    EXPECT_EQ(U32(response.data() + 4), 4116u);
    EXPECT_EQ(U32(response.data() + 8), 0u);
    EXPECT_EQ(U32(response.data() + 16), 4096u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(response.data() + 20), 8), "VERSION:");

    tee_ctl_framework_events_clear();
    EXPECT_EQ(tee_ta_unload(ta), 0);
    EXPECT_EQ(tee_ctl_object_refs_total(), 0);
    EXPECT_EQ(tee_ctl_properties(), nullptr);
    ASSERT_GE(tee_ctl_framework_event_count(), 1u);
    EXPECT_STREQ(tee_ctl_framework_event(0), "GPAppLib_appShutdown");
}

TEST_F(AppLoadTest, FailuresOfTheLoad) {
    tee_ta* ta = reinterpret_cast<tee_ta*>(1);
    EXPECT_EQ(tee_ta_load("/nonexistent/libvaultra.so", &ta), TVEX_E_NOT_FOUND);
    EXPECT_EQ(ta, nullptr);
    EXPECT_NE(std::string(tee_ta_last_error()), "");

    // A library without the entry symbol.
    EXPECT_EQ(tee_ta_load(TABASE_LIBRARY, &ta), TVEX_E_NOT_FOUND);
    EXPECT_STREQ(tee_ta_last_error(), "no CElfFile_invoke");

    // A failing start-up answers 1 and leaves nothing held.
    tee_ctl_framework_fail(TEE_FW_GPAPPLIB_APPINIT, 5);
    EXPECT_EQ(tee_ta_load(VAULTRA_LIBRARY, &ta), 1);
    EXPECT_EQ(ta, nullptr);
    EXPECT_EQ(tee_ctl_object_refs_total(), 0);
    uint32_t level = 0;
    ASSERT_GE(tee_ctl_log_count(), 1u);
    EXPECT_STREQ(tee_ctl_log_line(tee_ctl_log_count() - 1, &level),
                 "Failure in GPAppLib_appInit():  5");
    EXPECT_EQ(level, 8u);
    tee_ctl_framework_fail(TEE_FW_GPAPPLIB_APPINIT, 0);
}

// Each boot is a process; a second load in the same boot is a later one.
TEST_F(AppLoadTest, EachLoadInAChildStartsFresh) {
    auto load = [](void*) {
        tee_ta* ta = nullptr;
        if (tee_ta_load(VAULTRA_LIBRARY, &ta) != 0) _exit(2);
        int32_t result = -1;
        Bytes response = DumpLog(ta, &result);
        if (result != 0 || tee_ta_unload(ta) != 0) _exit(3);
        if (tee_ctl_object_refs_total() != 0) _exit(4);
        _exit(0);
    };
    EXPECT_EQ(tee_test::RunInChild(load, nullptr), 0);
    uint8_t blown = 0;
    tvex_is_sw_fuse_blown(2, &blown, 1);
    EXPECT_EQ(blown, 1);
    EXPECT_EQ(tee_test::RunInChild(load, nullptr), 0);
}

}  // namespace
