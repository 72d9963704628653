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

// Initialize with a version 0x10002 block of seven entries {3, zero GUID, i}.
uint32_t Initialize(tee_ta* ta) {
    constexpr uint32_t kBlockSize = 180;
    Bytes buffer(16 + kBlockSize + 12, 0xA5);
    uint8_t* request = buffer.data();
    PutU32(request, 0x8006);
    PutU32(request + 4, 16 + kBlockSize);
    PutU32(request + 8, 16);
    PutU32(request + 12, kBlockSize);
    uint8_t* block = request + 16;
    memset(block, 0, kBlockSize);
    PutU32(block, 0x10002);
    PutU32(block + 4, 7);
    for (uint32_t i = 0; i < 7; ++i) {
        PutU32(block + 8 + 24 * i, 3);
        PutU32(block + 8 + 24 * i + 20, i);
    }
    uint8_t* response = request + 16 + kBlockSize;
    tee_ta_request(ta, request, 16 + kBlockSize, response, 12);
    return U32(response + 8);
}

// GetVariable of "VaultraLoadAddr" in the application's own namespace.
uint32_t GetLoadAddressVariable(tee_ta* ta, uint64_t* value) {
    const char name[] = "VaultraLoadAddr";
    const uint8_t guid[16] = {0x2B, 0x8C, 0x2F, 0x88, 0x46, 0x96, 0x5F, 0x43,
                              0x8D, 0xE5, 0xF2, 0x08, 0xFF, 0x80, 0xC1, 0xBD};
    const uint32_t nameSize = 2 * sizeof name;
    const uint32_t requestSize = 28 + nameSize + 16;
    Bytes buffer(requestSize + 24 + 8, 0xA5);
    uint8_t* request = buffer.data();
    PutU32(request, 0x8000);
    PutU32(request + 4, requestSize);
    PutU32(request + 8, 28);
    PutU32(request + 12, nameSize);
    PutU32(request + 16, 28 + nameSize);
    PutU32(request + 20, 16);
    PutU32(request + 24, 8);
    for (size_t i = 0; i < sizeof name; ++i) {
        request[28 + 2 * i] = static_cast<uint8_t>(name[i]);
        request[28 + 2 * i + 1] = 0;
    }
    memcpy(request + 28 + nameSize, guid, 16);
    uint8_t* response = request + requestSize;
    tee_ta_request(ta, request, requestSize, response, 24 + 8);
    if (U32(response + 20) == 8) memcpy(value, response + 24, 8);
    return U32(response + 8);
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
    // The library is gone, and its heap with it.
    EXPECT_EQ(dlopen(VAULTRA_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_EQ(tee_ctl_heap_live(), 0u);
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

// The store publishes where the loader put the library.
TEST_F(AppLoadTest, LoadAddressVariableIsTheLibrarysAddress) {
    tee_ta* ta = nullptr;
    ASSERT_EQ(tee_ta_load(VAULTRA_LIBRARY, &ta), 0) << tee_ta_last_error();
    ASSERT_EQ(Initialize(ta), 0u);
    uint64_t value = 0;
    ASSERT_EQ(GetLoadAddressVariable(ta, &value), 0u);
    EXPECT_EQ(value, tee_ta_load_address(ta));
    EXPECT_GT(tee_ctl_heap_live(), 0u);
    EXPECT_EQ(tee_ta_unload(ta), 0);
    EXPECT_EQ(tee_ctl_object_refs_total(), 0);
    EXPECT_EQ(tee_ctl_heap_live(), 0u);
}

// Each boot is a process: the first load of a boot serves; a second load
// in the same boot (a later process that finds the fuse blown) answers
// every command EFI_UNSUPPORTED; after a reboot a load serves again.
TEST_F(AppLoadTest, OnlyTheFirstLoadOfABootServes) {
    auto load = [](void*) {
        tee_ta* ta = nullptr;
        if (tee_ta_load(VAULTRA_LIBRARY, &ta) != 0) _exit(100);
        int32_t result = -1;
        Bytes response = DumpLog(ta, &result);
        if (result != 0 || tee_ta_unload(ta) != 0) _exit(101);
        if (tee_ctl_object_refs_total() != 0) _exit(102);
        _exit(U32(response.data() + 8) == 0 ? 0 : U32(response.data() + 8) & 0xFF);
    };
    EXPECT_EQ(tee_test::RunInChild(load, nullptr), 0);
    EXPECT_EQ(tee_test::RunInChild(load, nullptr), 0x03);  // EFI_UNSUPPORTED
    tee_ctl_reboot();
    EXPECT_EQ(tee_test::RunInChild(load, nullptr), 0);
}

}  // namespace
