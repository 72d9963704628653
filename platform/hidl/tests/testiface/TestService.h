/*
 * Implements the interface with small, observable effects: arithmetic, writes to a passed
 * descriptor, filled shared memory and a list of received values. The list is the only state kept
 * between calls, and mLock guards it because calls may come in on several threads.
 */
#pragma once

// The implementation of the test interface, served by the test server program
// and, in-process, by the tests themselves.

#include <hidlmemory/mapping.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "testiface/ITestService.h"

namespace vendor::wv::test::V1_0::implementation {

using ::android::hardware::hidl_handle;
using ::android::hardware::hidl_string;
using ::android::hardware::hidl_vec;
using ::android::hardware::Return;
using ::android::hardware::Void;

// Needs at least one descriptor in the handle and uses the first. A single write must take the
// whole text: if 3 of 5 bytes are written, or write returns -1, the result is false.
inline bool writeAll(const hidl_handle& h, const hidl_string& text) {
    const native_handle_t* nh = h.getNativeHandle();
    if (nh == nullptr || nh->numFds < 1) return false;
    return write(nh->data[0], text.c_str(), text.size()) == static_cast<ssize_t>(text.size());
}

class TestService : public ITestService {
  public:
    // Unsigned addition wraps, so 0xFFFFFFFF + 2 gives 1.
    Return<uint32_t> sum(uint32_t a, uint32_t b) override { return a + b; }

    Return<void> echo(const Record& r, echo_cb _hidl_cb) override {
        // The write result is ignored, so a record without a descriptor is still echoed.
        writeAll(r.fd, r.name);
        _hidl_cb(r);  // the received view goes back unchanged
        return Void();
    }

    Return<void> notify(uint32_t value) override {
        std::lock_guard<std::mutex> lock(mLock);
        mValues.push_back(value);
        return Void();
    }

    Return<void> notified(notified_cb _hidl_cb) override {
        std::vector<uint32_t> copy;
        {
            // Copy under the lock and release it before the callback, which may take long or call
            // notify on this object; with mLock still held, that would deadlock.
            std::lock_guard<std::mutex> lock(mLock);
            copy = mValues;
        }
        _hidl_cb(copy);
        return Void();
    }

    Return<bool> writeHandle(const hidl_handle& h, const hidl_string& text) override {
        return writeAll(h, text);
    }

    Return<bool> fill(const ::android::hardware::hidl_memory& mem, uint8_t value) override {
        ::android::sp<::android::hidl::memory::V1_0::IMemory> memory =
            ::android::hardware::mapMemory(mem);
        if (memory == nullptr) return false;
        // update() must come before access to the mapping and commit() after it, as IMemory
        // requires for memory that is not directly coherent.
        memory->update();
        memset(static_cast<void*>(memory->getPointer()), value, memory->getSize());
        memory->commit();
        return true;
    }

    Return<uint32_t> relay(const ::android::sp<ITestService>& target, uint32_t a,
                           uint32_t b) override {
        if (target == nullptr) return 0u;
        Return<uint32_t> total = target->sum(a, b);
        // Check isOk() first, since converting a failed Return to its value aborts the process. A
        // result of 0 can mean a null target, a failed call or a real sum of 0.
        return total.isOk() ? static_cast<uint32_t>(total) : 0u;
    }

    Return<bool> same(const ::android::sp<ITestService>& x,
                      const ::android::sp<ITestService>& y) override {
        // Two remote proxies are compared by their underlying binder, so separate proxies for one
        // object count as equal.
        return ::android::hardware::interfacesEqual(x, y);
    }

  private:
    std::mutex mLock;
    std::vector<uint32_t> mValues;
};

}  // namespace vendor::wv::test::V1_0::implementation
