/*
 * Declares the allocator interface together with the two classes that carry it between processes.
 * A caller holds an IAllocator; when the service lives in another process that object is a
 * BpHwAllocator, which turns each call into a transaction. In the serving process
 * BnHwAllocator::onTransact unpacks the request and calls the implementation it wraps. Results
 * travel through the callback argument, while the returned Return<void> only tells whether the
 * call itself went through.
 */
#pragma once

// android.hidl.allocator@1.0::IAllocator (hand-written here until the
// interface compiler builds the base packages). This system's instance is
// "ashmem": shared memory from memfd.
//
//   1 allocate(uint64_t size) generates (bool success, memory mem)
//   2 batchAllocate(uint64_t size, uint64_t count) generates (bool success, vec<memory> batch)

#include <android/hidl/base/1.0/BnHwBase.h>
#include <android/hidl/base/1.0/IBase.h>
#include <hidl/HidlBinderSupport.h>
#include <hidl/HidlSupport.h>
#include <hidl/Status.h>
#include <hwbinder/IInterface.h>

#include <functional>
#include <mutex>
#include <vector>

namespace android {
namespace hidl {
namespace allocator {
namespace V1_0 {

struct IAllocator : public ::android::hidl::base::V1_0::IBase {
    // Sent as the interface token at the head of each request; the stub answers a request carrying
    // another interface's token with BAD_TYPE. It is also the first half of the name in the
    // service manager, as in descriptor + "/ashmem".
    static const char* descriptor;

    using allocate_cb =
        std::function<void(bool success, const ::android::hardware::hidl_memory& mem)>;
    // A refusal is not a call error: a size of 0 gives an ok Return and success == false. Check
    // both, and copy mem to keep it past the callback.
    virtual ::android::hardware::Return<void> allocate(uint64_t size, allocate_cb _hidl_cb) = 0;
    using batchAllocate_cb = std::function<void(
        bool success,
        const ::android::hardware::hidl_vec<::android::hardware::hidl_memory>& batch)>;
    // A refused batch comes back with success false and an empty vector, not a partial one. A
    // count of 0 is refused as well.
    virtual ::android::hardware::Return<void> batchAllocate(uint64_t size, uint64_t count,
                                                            batchAllocate_cb _hidl_cb) = 0;

    ::android::hardware::Return<void> interfaceChain(interfaceChain_cb _hidl_cb) override;
    ::android::hardware::Return<void> interfaceDescriptor(interfaceDescriptor_cb _hidl_cb) override;

    static ::android::hardware::Return<::android::sp<IAllocator>> castFrom(
        const ::android::sp<::android::hidl::base::V1_0::IBase>& parent, bool emitError = false);
    // The default name does not match the instance that the allocator program registers, so
    // callers here pass "ashmem" explicitly.
    static ::android::sp<IAllocator> getService(const std::string& name = "default",
                                                bool getStub = false);
    static ::android::sp<IAllocator> tryGetService(const std::string& name = "default",
                                                   bool getStub = false);
    ::android::status_t registerAsService(const std::string& name = "default");
};

// Client side of the interface. It overrides ping and the death-link methods as well as the two
// allocation calls, because those too concern the remote object.
struct BpHwAllocator : public ::android::hardware::BpInterface<IAllocator>,
                       public ::android::hardware::details::HidlInstrumentor {
    typedef IAllocator Pure;
    explicit BpHwAllocator(const ::android::sp<::android::hardware::IBinder>& impl);
    bool isRemote() const override { return true; }

    ::android::hardware::Return<void> allocate(uint64_t size, allocate_cb _hidl_cb) override;
    ::android::hardware::Return<void> batchAllocate(uint64_t size, uint64_t count,
                                                    batchAllocate_cb _hidl_cb) override;

    ::android::hardware::Return<void> interfaceChain(interfaceChain_cb _hidl_cb) override;
    ::android::hardware::Return<void> interfaceDescriptor(interfaceDescriptor_cb _hidl_cb) override;
    ::android::hardware::Return<void> ping() override;
    ::android::hardware::Return<bool> linkToDeath(
        const ::android::sp<::android::hardware::hidl_death_recipient>& recipient,
        uint64_t cookie) override;
    ::android::hardware::Return<bool> unlinkToDeath(
        const ::android::sp<::android::hardware::hidl_death_recipient>& recipient) override;

  private:
    // Guards _hidl_mDeathRecipients, since one proxy can be used from several threads. The strong
    // references in that list keep each wrapper alive while it is listed.
    std::mutex _hidl_mMutex;
    std::vector<::android::sp<::android::hardware::hidl_binder_death_recipient>>
        _hidl_mDeathRecipients;
};

// Server side of the interface; its strong reference keeps the implementation alive as long as the
// stub. On a served request onTransact hands the reply to cb exactly once. A request that cannot
// be read gets an error status and no callback: batchAllocate with its count missing returns
// NOT_ENOUGH_DATA.
struct BnHwAllocator : public ::android::hidl::base::V1_0::BnHwBase {
    typedef IAllocator Pure;
    explicit BnHwAllocator(const ::android::sp<IAllocator>& impl);
    ~BnHwAllocator() override;
    ::android::status_t onTransact(uint32_t code, const ::android::hardware::Parcel& data,
                                   ::android::hardware::Parcel* reply, uint32_t flags,
                                   TransactCallback cb) override;

  private:
    ::android::sp<IAllocator> _hidl_mImpl;
};

}  // namespace V1_0
}  // namespace allocator
}  // namespace hidl
}  // namespace android
