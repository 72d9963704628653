/*
 * Lets a caller use one abstract interface, ITestService, whether the object behind it lives in
 * the same process or across hwbinder. BpHwTestService implements the interface on the calling
 * side around a binder object, while BnHwTestService holds an implementation and receives incoming
 * transactions in onTransact. Entry and Record cross as raw memory, with their nested buffers
 * handled by the embedded read and write functions, so the field layout is part of the wire format
 * and both ends must agree on it.
 */
#pragma once

// A test interface written by hand in the style of generated code:
// vendor.wv.test@1.0::ITestService.
//
//   struct Entry  { string key; vec<uint8_t> value; }                  32 bytes
//   struct Record { uint32_t id; vec<Entry> entries; string name;
//                   handle fd; float scale; }                           64 bytes
//   1 sum(uint32_t a, uint32_t b) generates (uint32_t total)
//   2 echo(Record r) generates (Record r)          the server writes r.name into r.fd
//   3 oneway notify(uint32_t value)
//   4 notified() generates (vec<uint32_t> values)  the oneway values, in arrival order
//   5 writeHandle(handle h, string text) generates (bool ok)
//   6 fill(memory mem, uint8_t value) generates (bool ok)   maps mem and fills it
//   7 relay(ITestService target, uint32_t a, uint32_t b) generates (uint32_t total)
//                                                   calls target->sum(a, b)
//   8 same(ITestService x, ITestService y) generates (bool equal)

#include <android/hidl/base/1.0/BnHwBase.h>
#include <android/hidl/base/1.0/IBase.h>
#include <hidl/HidlBinderSupport.h>
#include <hidl/HidlSupport.h>
#include <hidl/HidlTransportSupport.h>
#include <hidl/Status.h>
#include <hwbinder/IInterface.h>

#include <functional>
#include <mutex>
#include <vector>

namespace vendor::wv::test::V1_0 {

using ::android::sp;
using ::android::status_t;
using ::android::hardware::hidl_handle;
using ::android::hardware::hidl_string;
using ::android::hardware::hidl_vec;
using ::android::hardware::Parcel;
using ::android::hardware::Return;

struct Entry {
    hidl_string key;
    hidl_vec<uint8_t> value;
};
// hidl_string and hidl_vec each take 16 bytes, in 32-bit and 64-bit processes alike, so 16 + 16 =
// 32. The assertion stops the build if a field change would alter the layout sent between
// processes.
static_assert(sizeof(Entry) == 32);

struct Record {
    uint32_t id;
    hidl_vec<Entry> entries;
    hidl_string name;
    hidl_handle fd;
    float scale;
};
// Offsets: id at 0, 4 bytes of padding, entries at 8, name at 24, fd at 40, scale at 56, then 4
// bytes of tail padding up to 64. Reordering fields can keep the size and still break the format,
// which this check would not notice.
static_assert(sizeof(Record) == 64);

// parentHandle identifies the parcel buffer that already contains obj, and parentOffset is the
// byte position of obj within it. In an array of entries, the third one sits at 2 * 32 = 64.
status_t writeEmbeddedToParcel(const Entry& obj, Parcel* parcel, size_t parentHandle,
                               size_t parentOffset);
// obj is const because it already lies in the received buffer; reading deals with the nested
// buffers it points to instead of filling a new struct.
status_t readEmbeddedFromParcel(const Entry& obj, const Parcel& parcel, size_t parentHandle,
                                size_t parentOffset);
// Only entries, name and fd need embedded objects; id and scale travel with the bytes of the
// Record itself. Parcel objects are read in sequence, so reader and writer must visit the nested
// fields in the same order.
status_t writeEmbeddedToParcel(const Record& obj, Parcel* parcel, size_t parentHandle,
                               size_t parentOffset);
status_t readEmbeddedFromParcel(const Record& obj, const Parcel& parcel, size_t parentHandle,
                                size_t parentOffset);

struct ITestService : public ::android::hidl::base::V1_0::IBase {
    static const char* descriptor;

    virtual Return<uint32_t> sum(uint32_t a, uint32_t b) = 0;
    using echo_cb = std::function<void(const Record& r)>;
    // The result comes through the callback, and the Record reference is only good while the
    // callback runs; copy whatever must outlive it.
    virtual Return<void> echo(const Record& r, echo_cb _hidl_cb) = 0;
    // Being oneway, a proxy call returns without waiting for the server to handle the value, so an
    // OK status does not prove that it has arrived.
    virtual Return<void> notify(uint32_t value) = 0;
    using notified_cb = std::function<void(const hidl_vec<uint32_t>& values)>;
    virtual Return<void> notified(notified_cb _hidl_cb) = 0;
    virtual Return<bool> writeHandle(const hidl_handle& h, const hidl_string& text) = 0;
    virtual Return<bool> fill(const ::android::hardware::hidl_memory& mem, uint8_t value) = 0;
    virtual Return<uint32_t> relay(const sp<ITestService>& target, uint32_t a, uint32_t b) = 0;
    virtual Return<bool> same(const sp<ITestService>& x, const sp<ITestService>& y) = 0;

    Return<void> interfaceChain(interfaceChain_cb _hidl_cb) override;
    Return<void> interfaceDescriptor(interfaceDescriptor_cb _hidl_cb) override;

    // The Return wrapper lets a transport error be told apart from a null interface pointer.
    static Return<sp<ITestService>> castFrom(const sp<::android::hidl::base::V1_0::IBase>& parent,
                                             bool emitError = false);
    static sp<ITestService> getService(const std::string& name = "default");
    static sp<ITestService> tryGetService(const std::string& name = "default");
    status_t registerAsService(const std::string& name = "default");
};

struct BpHwTestService : public ::android::hardware::BpInterface<ITestService>,
                         public ::android::hardware::details::HidlInstrumentor {
    typedef ITestService Pure;
    explicit BpHwTestService(const sp<::android::hardware::IBinder>& impl);
    // Overrides the false that IBase gives for local objects, which is how library code tells a
    // proxy from an in-process implementation.
    bool isRemote() const override { return true; }

    Return<uint32_t> sum(uint32_t a, uint32_t b) override;
    Return<void> echo(const Record& r, echo_cb _hidl_cb) override;
    Return<void> notify(uint32_t value) override;
    Return<void> notified(notified_cb _hidl_cb) override;
    Return<bool> writeHandle(const hidl_handle& h, const hidl_string& text) override;
    Return<bool> fill(const ::android::hardware::hidl_memory& mem, uint8_t value) override;
    Return<uint32_t> relay(const sp<ITestService>& target, uint32_t a, uint32_t b) override;
    Return<bool> same(const sp<ITestService>& x, const sp<ITestService>& y) override;

    Return<void> interfaceChain(interfaceChain_cb _hidl_cb) override;
    Return<void> interfaceDescriptor(interfaceDescriptor_cb _hidl_cb) override;
    Return<void> ping() override;
    Return<void> getDebugInfo(getDebugInfo_cb _hidl_cb) override;
    Return<void> getHashChain(getHashChain_cb _hidl_cb) override;
    Return<void> debug(const hidl_handle& fd, const hidl_vec<hidl_string>& options) override;
    Return<void> setHALInstrumentation() override;
    Return<void> notifySyspropsChanged() override;
    Return<bool> linkToDeath(const sp<::android::hardware::hidl_death_recipient>& recipient,
                             uint64_t cookie) override;
    Return<bool> unlinkToDeath(
        const sp<::android::hardware::hidl_death_recipient>& recipient) override;

  private:
    std::mutex _hidl_mMutex;
    // Binder keeps only weak references to death recipients, so the strong ones here keep the
    // wrappers alive while they are linked.
    std::vector<sp<::android::hardware::hidl_binder_death_recipient>> _hidl_mDeathRecipients;
};

// The stub is not itself an ITestService; it wraps one, so an implementation class needs no binder
// code of its own.
struct BnHwTestService : public ::android::hidl::base::V1_0::BnHwBase {
    typedef ITestService Pure;
    explicit BnHwTestService(const sp<ITestService>& impl);
    ~BnHwTestService() override;
    // The callback lets a reply be sent while the objects it refers to are still alive, before the
    // implementation's result callback returns.
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags,
                        TransactCallback cb) override;

  private:
    sp<ITestService> _hidl_mImpl;
};

}  // namespace vendor::wv::test::V1_0
