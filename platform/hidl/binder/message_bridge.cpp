#include "message_bridge.h"

#include "hwbinder/Binder.h"
#include "hwbinder/BpHwBinder.h"
#include "local_binder_object.h"

namespace android {
namespace hardware {
namespace details {

sp<transport::Object> objectForBinder(const sp<IBinder>& binder) {
    if (binder == nullptr) return nullptr;
    if (BHwBinder* local = binder->localBinder()) return local->transportObject();
    if (BpHwBinder* remote = binder->remoteBinder()) return remote->object();
    return nullptr;
}

sp<IBinder> binderForObject(const sp<transport::Object>& object) {
    if (object == nullptr) return nullptr;
    if (sp<BHwBinder> local = localBinderOf(object)) return local;
    // Remote objects, and local objects of other runtimes, are called through a proxy.
    return BpHwBinder::forObject(object);
}

status_t parcelToMessage(Parcel& parcel, transport::Message* message) {
    std::vector<sp<IBinder>> binders;
    status_t err = parcel.takePayload(&message->data, &binders, &message->fds);
    if (err != OK) return err;
    message->objects.clear();
    message->objects.reserve(binders.size());
    for (const sp<IBinder>& binder : binders) {
        sp<transport::Object> object = objectForBinder(binder);
        if (object == nullptr) return BAD_TYPE;  // a binder of no known kind
        message->objects.push_back(object);
    }
    return OK;
}

void messageToParcel(transport::Message& message, Parcel* parcel) {
    std::vector<sp<IBinder>> binders;
    binders.reserve(message.objects.size());
    for (const sp<transport::Object>& object : message.objects) {
        binders.push_back(binderForObject(object));
    }
    parcel->setPayload(std::move(message.data), std::move(binders), std::move(message.fds));
    message.clear();
}

status_t transactParcel(const sp<transport::Object>& object, uint32_t code, const Parcel& data,
                        Parcel* reply, uint32_t flags, const IBinder::TransactCallback& callback) {
    transport::Message request;
    status_t err = parcelToMessage(const_cast<Parcel&>(data), &request);
    if (err != OK) return err;
    const bool oneway = (flags & IBinder::FLAG_ONEWAY) != 0;
    transport::Message answer;
    err = object->transact(code, request, oneway ? nullptr : &answer, flags);
    if (err != OK || oneway) return err;
    Parcel local;
    Parcel* out = reply != nullptr ? reply : &local;
    messageToParcel(answer, out);
    if (callback) callback(*out);
    return OK;
}

}  // namespace details
}  // namespace hardware
}  // namespace android
