#define ATRACE_TAG ATRACE_TAG_HAL

#include "base_marshal.h"

#include <cutils/trace.h>

#include <string>

#include "android/hidl/base/1.0/IBase.h"

namespace android {
namespace hidl {
namespace base {
namespace V1_0 {
namespace detail {

using ::android::hardware::hidl_string;
using ::android::hardware::hidl_vec;
using ::android::hardware::IBinder;
using ::android::hardware::Status;

Return<void> callBase(::android::hardware::IInterface* self, uint32_t code, const char* method,
                      bool oneway, const Writer& write, const Reader& read) {
    const bool tracing = (atrace_get_enabled_tags() & ATRACE_TAG_HAL) != 0;
    if (tracing)
        atrace_begin(ATRACE_TAG_HAL, (std::string("HIDL::IBase::") + method + "::client").c_str());
    Parcel data;
    Parcel reply;
    Status status;
    status_t readErr = OK;
    status_t err = data.writeInterfaceToken(IBase::descriptor);
    if (err == OK && write) err = write(data);
    if (err == OK) {
        sp<IBinder> binder = ::android::hardware::IInterface::asBinder(self);
        if (binder == nullptr) {
            err = DEAD_OBJECT;
        } else if (oneway) {
            err = binder->transact(code, data, &reply, IBinder::FLAG_ONEWAY);
        } else {
            err = binder->transact(code, data, &reply, 0, [&](Parcel& answer) {
                readErr = ::android::hardware::readFromParcel(&status, answer);
                if (readErr == OK && status.isOk() && read) readErr = read(answer);
            });
        }
    }
    if (tracing) atrace_end(ATRACE_TAG_HAL);
    if (err != OK) return Status::fromStatusT(err);
    if (readErr != OK) return Status::fromStatusT(readErr);
    if (!status.isOk()) return status;
    return ::android::hardware::Void();
}

status_t writeStringVector(const hidl_vec<hidl_string>& v, Parcel* parcel) {
    size_t handle = 0;
    size_t child = 0;
    status_t err = parcel->writeBuffer(&v, sizeof(v), &handle);
    if (err == OK) err = ::android::hardware::writeEmbeddedToParcel(v, parcel, handle, 0, &child);
    for (size_t i = 0; err == OK && i < v.size(); ++i) {
        err = ::android::hardware::writeEmbeddedToParcel(v[i], parcel, child,
                                                         i * sizeof(hidl_string));
    }
    return err;
}

status_t readStringVector(const Parcel& parcel, const hidl_vec<hidl_string>** v) {
    size_t handle = 0;
    size_t child = 0;
    const void* raw = nullptr;
    status_t err = parcel.readBuffer(sizeof(hidl_vec<hidl_string>), &handle, &raw);
    if (err != OK) return err;
    const auto* vec = static_cast<const hidl_vec<hidl_string>*>(raw);
    err = ::android::hardware::readEmbeddedFromParcel(*vec, parcel, handle, 0, &child);
    for (size_t i = 0; err == OK && i < vec->size(); ++i) {
        err = ::android::hardware::readEmbeddedFromParcel((*vec)[i], parcel, child,
                                                          i * sizeof(hidl_string));
    }
    if (err == OK) *v = vec;
    return err;
}

}  // namespace detail
}  // namespace V1_0
}  // namespace base
}  // namespace hidl
}  // namespace android
