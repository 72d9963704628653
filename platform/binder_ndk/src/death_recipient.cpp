// Death links of remote binders over the transport's death notices.

#include <android/binder_ibinder.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "remote_binder.h"

namespace binder_ndk {

using android::sp;
using android::wp;

namespace {

struct RecipientState;

// One link: told by the transport when the linked object's owner dies.
class Obituary : public transport::DeathRecipient {
  public:
    Obituary(std::shared_ptr<RecipientState> state, const sp<AIBinder>& binder, void* cookie)
        : state_(std::move(state)), binder_(binder), cookie_(cookie) {}
    void objectDied(const wp<transport::Object>& who, void* cookie) override;

    const wp<AIBinder>& binder() const { return binder_; }
    void* cookie() const { return cookie_; }

  private:
    const std::shared_ptr<RecipientState> state_;
    const wp<AIBinder> binder_;
    void* const cookie_;
};

struct RecipientState {
    AIBinder_DeathRecipient_onBinderDied onDied = nullptr;
    std::atomic<AIBinder_DeathRecipient_onBinderUnlinked> onUnlinked{nullptr};
    std::mutex mutex;
    std::vector<sp<Obituary>> links;  // oldest first

    // Takes `link` out of the list; false when it was taken already.
    bool take(const Obituary* link) {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = std::find_if(links.begin(), links.end(),
                               [link](const sp<Obituary>& l) { return l.get() == link; });
        if (it == links.end()) return false;
        links.erase(it);
        return true;
    }
    void unlinked(void* cookie) const {
        AIBinder_DeathRecipient_onBinderUnlinked hook = onUnlinked.load();
        if (hook != nullptr) hook(cookie);
    }
};

void Obituary::objectDied(const wp<transport::Object>&, void*) {
    // A link unlinked meanwhile is not told.
    sp<Obituary> self(this);
    if (!state_->take(this)) return;
    state_->onDied(cookie_);
    state_->unlinked(cookie_);
}

sp<transport::Object> objectOf(const wp<AIBinder>& weak) {
    sp<AIBinder> binder = weak.promote();
    return binder == nullptr || binder->asLocal() != nullptr
               ? nullptr
               : static_cast<ABpBinder*>(binder.get())->object();
}

}  // namespace

}  // namespace binder_ndk

struct AIBinder_DeathRecipient {
    std::shared_ptr<binder_ndk::RecipientState> state =
        std::make_shared<binder_ndk::RecipientState>();
};

using binder_ndk::ABpBinder;
using binder_ndk::Obituary;

AIBinder_DeathRecipient* AIBinder_DeathRecipient_new(AIBinder_DeathRecipient_onBinderDied onDied) {
    if (onDied == nullptr) return nullptr;
    auto* recipient = new AIBinder_DeathRecipient();
    recipient->state->onDied = onDied;
    return recipient;
}

void AIBinder_DeathRecipient_setOnUnlinked(AIBinder_DeathRecipient* recipient,
                                           AIBinder_DeathRecipient_onBinderUnlinked onUnlinked) {
    if (recipient != nullptr) recipient->state->onUnlinked.store(onUnlinked);
}

void AIBinder_DeathRecipient_delete(AIBinder_DeathRecipient* recipient) {
    if (recipient == nullptr) return;
    std::vector<android::sp<Obituary>> links;
    {
        std::lock_guard<std::mutex> lock(recipient->state->mutex);
        links.swap(recipient->state->links);
    }
    for (const auto& link : links) {
        android::sp<transport::Object> object = binder_ndk::objectOf(link->binder());
        if (object != nullptr) object->unlinkToDeath(link);
        recipient->state->unlinked(link->cookie());
    }
    delete recipient;
}

binder_status_t AIBinder_linkToDeath(AIBinder* binder, AIBinder_DeathRecipient* recipient,
                                     void* cookie) {
    if (binder == nullptr || recipient == nullptr) return STATUS_BAD_VALUE;
    if (binder->asLocal() != nullptr) return STATUS_INVALID_OPERATION;
    android::sp<Obituary> link = new Obituary(recipient->state, binder, cookie);
    {
        std::lock_guard<std::mutex> lock(recipient->state->mutex);
        recipient->state->links.push_back(link);
    }
    binder_status_t status = static_cast<ABpBinder*>(binder)->object()->linkToDeath(link, cookie);
    if (status != STATUS_OK) recipient->state->take(link.get());
    return status;
}

binder_status_t AIBinder_unlinkToDeath(AIBinder* binder, AIBinder_DeathRecipient* recipient,
                                       void* cookie) {
    if (binder == nullptr || recipient == nullptr) return STATUS_BAD_VALUE;
    if (binder->asLocal() != nullptr) return STATUS_INVALID_OPERATION;
    if (!binder->isAlive()) return STATUS_DEAD_OBJECT;
    android::sp<Obituary> link;
    {
        std::lock_guard<std::mutex> lock(recipient->state->mutex);
        auto& links = recipient->state->links;
        for (auto it = links.rbegin(); it != links.rend(); ++it) {
            if ((*it)->cookie() == cookie && (*it)->binder().unsafe_get() == binder) {
                link = *it;
                links.erase(std::next(it).base());
                break;
            }
        }
    }
    if (link == nullptr) return STATUS_NAME_NOT_FOUND;
    android::status_t status = static_cast<ABpBinder*>(binder)->object()->unlinkToDeath(link);
    recipient->state->unlinked(cookie);
    return status == android::DEAD_OBJECT ? STATUS_DEAD_OBJECT : STATUS_OK;
}
