/*
 * Calls on an object of this process run directly on the calling thread and end in onTransact(),
 * whose default refuses every code; links to death are refused too.
 */
#include <transport/Message.h>
#include <transport/Object.h>
#include <transport/ProcessState.h>

#include "Exports.h"
#include "Runtime.h"

namespace transport {

LocalObject::~LocalObject() {
    if (exportId_.load(std::memory_order_acquire) != 0) {
        ProcessState::self()->runtime().exports().forget(this);
    }
}

status_t LocalObject::transact(uint32_t code, Message& data, Message* reply, uint32_t flags) {
    if ((flags & kFlagOneway) == 0 && reply == nullptr) return android::BAD_VALUE;
    // A one-way call hides the reply even when one was passed, so an onTransact() must accept null
    // there.
    return onTransact(code, data, (flags & kFlagOneway) ? nullptr : reply, flags);
}

status_t LocalObject::linkToDeath(const sp<DeathRecipient>&, void*) {
    return android::INVALID_OPERATION;
}

status_t LocalObject::unlinkToDeath(const sp<DeathRecipient>&) {
    return android::INVALID_OPERATION;
}

status_t LocalObject::onTransact(uint32_t, Message&, Message*, uint32_t) {
    return android::UNKNOWN_TRANSACTION;
}

}  // namespace transport
