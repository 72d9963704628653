#pragma once

// Moves parcels in and out of transport messages, and maps HIDL binders to
// transport objects and back. The one place where the two meet.

#include <transport/Message.h>

#include "hwbinder/IBinder.h"
#include "hwbinder/Parcel.h"

namespace android {
namespace hardware {
namespace details {

// Empties `parcel` into `message` (descriptors duplicated).
status_t parcelToMessage(Parcel& parcel, transport::Message* message);
// Empties `message` into `parcel`.
void messageToParcel(transport::Message& message, Parcel* parcel);

// One call on a transport object: `data` goes out as a message; a two-way
// call's answer lands in `reply` (or a local parcel) and is handed to `callback`.
status_t transactParcel(const sp<transport::Object>& object, uint32_t code, const Parcel& data,
                        Parcel* reply, uint32_t flags, const IBinder::TransactCallback& callback);

sp<transport::Object> objectForBinder(const sp<IBinder>& binder);
sp<IBinder> binderForObject(const sp<transport::Object>& object);

}  // namespace details
}  // namespace hardware
}  // namespace android
