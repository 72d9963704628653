#pragma once

// android.hidl.memory@1.0::IMemory: a hidl_memory mapped into this process.
// Local only (getPointer is an address here), so it has no proxy or stub.
// Writers bracket their writes with update() and commit(), readers their
// reads with read() and commit().

#include <hidl/HidlSupport.h>
#include <hidl/Status.h>

#include "android/hidl/base/1.0/IBase.h"

namespace android {
namespace hidl {
namespace memory {
namespace V1_0 {

struct IMemory : public ::android::hidl::base::V1_0::IBase {
    static const char* descriptor;

    virtual ::android::hardware::Return<void> update() = 0;
    virtual ::android::hardware::Return<void> updateRange(uint64_t start, uint64_t length) = 0;
    virtual ::android::hardware::Return<void> read() = 0;
    virtual ::android::hardware::Return<void> readRange(uint64_t start, uint64_t length) = 0;
    virtual ::android::hardware::Return<void> commit() = 0;
    virtual ::android::hardware::Return<void*> getPointer() = 0;
    virtual ::android::hardware::Return<uint64_t> getSize() = 0;

    ::android::hardware::Return<void> interfaceChain(interfaceChain_cb _hidl_cb) override;
    ::android::hardware::Return<void> interfaceDescriptor(interfaceDescriptor_cb _hidl_cb) override;
};

}  // namespace V1_0
}  // namespace memory
}  // namespace hidl
}  // namespace android
