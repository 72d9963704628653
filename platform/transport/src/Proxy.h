#pragma once

// A reference to an object of another process.

#include <stdint.h>
#include <transport/Object.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace transport::detail {

class Runtime;
struct Peer;

class Proxy : public Object {
  public:
    Proxy(Runtime* runtime, std::shared_ptr<Peer> peer, uint64_t id);

    status_t transact(uint32_t code, Message& data, Message* reply, uint32_t flags = 0) override;
    status_t linkToDeath(const sp<DeathRecipient>& recipient, void* cookie = nullptr) override;
    status_t unlinkToDeath(const sp<DeathRecipient>& recipient) override;
    bool isAlive() const override;

    const std::shared_ptr<Peer>& peer() const { return peer_; }
    uint64_t id() const { return id_; }
    Runtime* runtime() const { return runtime_; }
    // One more reference received from the wire (released when this proxy goes).
    void addReceipt() { receipts_.fetch_add(1, std::memory_order_relaxed); }
    int64_t receipts() const { return receipts_.load(std::memory_order_relaxed); }
    // Tells the recipients once; later calls do nothing.
    void notifyDeath();
    // Forgets the recipients without telling them (process shutdown).
    void dropRecipients();

  protected:
    ~Proxy() override;

  private:
    struct Link {
        sp<DeathRecipient> recipient;
        void* cookie;
    };
    Runtime* const runtime_;
    const std::shared_ptr<Peer> peer_;
    const uint64_t id_;
    std::atomic<int64_t> receipts_{0};
    std::mutex mutex_;
    std::vector<Link> links_;
    bool notified_ = false;
};

}  // namespace transport::detail
