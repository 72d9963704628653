/*
 * Forwards calls to the runtime and keeps the death recipients of one remote object. mutex_ guards
 * the links and notified_, which once set refuses further links.
 */
#include "Proxy.h"

#include "Runtime.h"

namespace transport::detail {

Proxy::Proxy(Runtime* runtime, std::shared_ptr<Peer> peer, uint64_t id)
    : runtime_(runtime), peer_(std::move(peer)), id_(id) {}

Proxy::~Proxy() { runtime_->proxyDestroyed(this); }

status_t Proxy::transact(uint32_t code, Message& data, Message* reply, uint32_t flags) {
    return runtime_->transact(*this, code, data, reply, flags);
}

bool Proxy::isAlive() const { return !peer_->dead.load(std::memory_order_acquire); }

status_t Proxy::linkToDeath(const sp<DeathRecipient>& recipient, void* cookie) {
    if (recipient == nullptr) return android::BAD_VALUE;
    std::lock_guard<std::mutex> lock(mutex_);
    if (notified_ || !isAlive()) return android::DEAD_OBJECT;
    links_.push_back(Link{recipient, cookie});
    return android::OK;
}

status_t Proxy::unlinkToDeath(const sp<DeathRecipient>& recipient) {
    // Declared before the lock, so it is destroyed after the unlock.
    std::vector<Link> removed;  // released outside the lock
    std::lock_guard<std::mutex> lock(mutex_);
    if (notified_) return android::DEAD_OBJECT;
    // The newest link of a recipient goes first when it was linked twice.
    for (auto it = links_.rbegin(); it != links_.rend(); ++it) {
        if (it->recipient == recipient) {
            removed.push_back(std::move(*it));
            // base() points one past the element, so the iterator is advanced first to erase this
            // one.
            links_.erase(std::next(it).base());
            return android::OK;
        }
    }
    return android::NAME_NOT_FOUND;
}

void Proxy::notifyDeath() {
    std::vector<Link> links;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (notified_) return;
        notified_ = true;
        links.swap(links_);
    }
    wp<Object> who(this);
    // Recipients run without the lock and may therefore call linkToDeath() or unlinkToDeath(),
    // which answer DEAD_OBJECT by now.
    for (auto& link : links) link.recipient->objectDied(who, link.cookie);
}

void Proxy::dropRecipients() {
    std::vector<Link> links;
    std::lock_guard<std::mutex> lock(mutex_);
    notified_ = true;
    links.swap(links_);
}

}  // namespace transport::detail
