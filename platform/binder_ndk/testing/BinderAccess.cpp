/*
 * Gives tests a look at a binder's stability and a parcel's raw bytes, and lets them push a
 * request or a shell command into a binder in this process without the usual client call.
 */
#include "binder_ndk/testing/BinderAccess.h"

#include "ibinder_internal.h"
#include "parcel_internal.h"
#include "remote_binder.h"

namespace binder_ndk::testing {

bool isVintfStable(const AIBinder* binder) {
    return binder != nullptr && binder->stability() == kStabilityVintf;
}

std::vector<uint8_t> parcelBytes(const AParcel* parcel) { return parcel->data; }

binder_status_t deliverAsRemote(AIBinder* local, transaction_code_t code,
                                const std::vector<uint8_t>& data, size_t nullObjects,
                                binder_flags_t flags) {
    // A proxy has no local object to receive the request, so it is refused just like null.
    if (local == nullptr || local->asLocal() == nullptr) return STATUS_BAD_VALUE;
    android::sp<transport::Object> object = transportObjectOf(local);
    transport::Message request;
    request.data = data;
    request.objects.resize(nullObjects);
    transport::Message reply;
    // A oneway request gets no reply object. Otherwise the reply is dropped here and the caller
    // sees only the status.
    return object->transact(code, request, (flags & FLAG_ONEWAY) ? nullptr : &reply, flags);
}

binder_status_t runShellCommand(AIBinder* binder, int in, int out, int err, const char** argv,
                                uint32_t argc) {
    const AIBinder_Class* clazz = binder == nullptr ? nullptr : binder->getClass();
    AIBinder_handleShellCommand hook =
        clazz == nullptr ? nullptr : clazz->handleShellCommand.load(std::memory_order_acquire);
    if (hook == nullptr) return STATUS_DEAD_OBJECT;
    return hook(binder, in, out, err, argv, argc);
}

}  // namespace binder_ndk::testing
