#pragma once

// Objects that can be called across processes. A LocalObject lives in this
// process and is called directly; a remote object is a reference to a
// LocalObject of another process, and calls on it become transactions.

#include <stdint.h>
#include <utils/Errors.h>
#include <utils/RefBase.h>
#include <utils/StrongPointer.h>

#include <atomic>

namespace transport {

using android::sp;
using android::status_t;
using android::wp;

struct Message;
class Object;
class LocalObject;

namespace detail {
class Exports;
}  // namespace detail

// Told once when the process that owns a remote object exits or is killed.
class DeathRecipient : public virtual android::RefBase {
  public:
    virtual void objectDied(const wp<Object>& who, void* cookie) = 0;
};

class Object : public virtual android::RefBase {
  public:
    // Sends `data` to the object. Two-way calls wait for the answer in
    // `reply` (which must be non-null); with kFlagOneway the call returns once
    // the message is on its way and `reply` is ignored. `data` keeps its
    // descriptors (the receiver gets its own copies); on the direct path the
    // callee sees `data` itself.
    // Returns OK, or DEAD_OBJECT, BAD_VALUE, BAD_TYPE, UNKNOWN_TRANSACTION,
    // FAILED_TRANSACTION, TIMED_OUT, NO_MEMORY.
    virtual status_t transact(uint32_t code, Message& data, Message* reply, uint32_t flags = 0) = 0;

    // Remote objects: the recipient is held until it fired or was unlinked.
    // DEAD_OBJECT when the owner is already gone. Local objects answer
    // INVALID_OPERATION (they have no death to report).
    virtual status_t linkToDeath(const sp<DeathRecipient>& recipient, void* cookie = nullptr) = 0;
    // Removes the newest link of `recipient`; NAME_NOT_FOUND when there is none.
    virtual status_t unlinkToDeath(const sp<DeathRecipient>& recipient) = 0;

    // Non-null when the object lives in this process.
    virtual LocalObject* localObject() { return nullptr; }
    virtual bool isAlive() const = 0;

  protected:
    ~Object() override = default;
};

class LocalObject : public Object {
  public:
    LocalObject() = default;

    // Direct path: calls onTransact on the calling thread. Incoming remote
    // transactions are delivered through this same entry point.
    status_t transact(uint32_t code, Message& data, Message* reply, uint32_t flags = 0) final;
    status_t linkToDeath(const sp<DeathRecipient>& recipient, void* cookie = nullptr) final;
    status_t unlinkToDeath(const sp<DeathRecipient>& recipient) final;
    LocalObject* localObject() final { return this; }
    bool isAlive() const final { return true; }

  protected:
    ~LocalObject() override;

    // `reply` is null for oneway calls. The default answers UNKNOWN_TRANSACTION.
    virtual status_t onTransact(uint32_t code, Message& data, Message* reply, uint32_t flags);

  private:
    friend class detail::Exports;
    // Identity of the object on the wire, given the first time it leaves the
    // process; 0 until then.
    std::atomic<uint64_t> exportId_{0};
};

}  // namespace transport
