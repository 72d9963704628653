// Feeds random requests (code, bytes, object count) through the receiving
// side of a local binder to the test interface.

#include <android/binder_interface_utils.h>

#include <vector>

#include "binder_ndk/testing/BinderAccess.h"
#include "binder_ndk/testing/ITestNdk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto service = ndk::SharedRefBase::make<aidl::binder_ndk::test::TestNdkService>();
    static ndk::SpAIBinder binder = service->asBinder();
    if (size < 3) return 0;
    // Leave out the methods that wait or call out.
    uint32_t code = data[0] % 24;
    if (code == aidl::binder_ndk::test::ITestNdk::kBlock ||
        code == aidl::binder_ndk::test::ITestNdk::kCallCallback ||
        code == aidl::binder_ndk::test::ITestNdk::kForwardCallback) {
        return 0;
    }
    if (data[0] >= 240) code = 0x5F444D50;  // the dump request
    const size_t objects = data[1] % 4;
    const uint32_t flags = (data[2] & 1) != 0 ? 0x10000001u : 0x10000000u;
    std::vector<uint8_t> bytes(data + 3, data + size);
    binder_ndk::testing::deliverAsRemote(binder.get(), code, bytes, objects, flags);
    return 0;
}
