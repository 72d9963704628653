/*
 * Ties the lifetime of NDK handles to C++ objects. SpAIBinder is copyable, because a binder counts
 * its strong references and each copy can take one more. The other owners derive from
 * ScopedAResource, which can only be moved, and differ in the release function and the "none"
 * value they pass to it. Constructors and reset() take over a handle the caller owns, get() lends
 * it, and release() gives it back without freeing it.
 */
#pragma once

// Scoped owners of the NDK's objects (namespace ndk): each holds one
// reference or handle and releases it when destroyed or reset.

#include <android/binder_ibinder.h>
#include <android/binder_parcel.h>
#include <android/binder_status.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace ndk {

// One strong reference to a binder (or null).
class SpAIBinder {
  public:
    SpAIBinder() = default;
    // Takes over the caller's reference.
    explicit SpAIBinder(AIBinder* binder) : mBinder(binder) {}
    // Implicit, so nullptr can stand where an SpAIBinder is expected. The raw pointer constructor
    // is explicit because it takes over a reference.
    SpAIBinder(std::nullptr_t) {}
    SpAIBinder(const SpAIBinder& other) : mBinder(other.mBinder) { AIBinder_incStrong(mBinder); }
    SpAIBinder(SpAIBinder&& other) noexcept : mBinder(other.release()) {}
    SpAIBinder& operator=(const SpAIBinder& other) {
        if (this != &other) {
            // set() takes over a reference, so one is added for this owner first; otherwise two
            // owners would later release the same one.
            AIBinder_incStrong(other.mBinder);
            set(other.mBinder);
        }
        return *this;
    }
    SpAIBinder& operator=(SpAIBinder&& other) noexcept {
        if (this != &other) set(other.release());
        return *this;
    }
    ~SpAIBinder() { set(nullptr); }

    // Lends the pointer without adding a reference; it must not be released by the caller.
    AIBinder* get() const { return mBinder; }
    // Replaces the held reference by `binder` (whose reference it takes over).
    void set(AIBinder* binder) {
        // The new pointer is stored before the old reference is dropped. Dropping the last
        // reference to a local binder runs its class's onDestroy, and code reached from there then
        // sees this owner already updated.
        AIBinder* old = mBinder;
        mBinder = binder;
        AIBinder_decStrong(old);
    }
    // The caller now holds the reference and must drop it with AIBinder_decStrong or hand it to
    // another owner.
    AIBinder* release() { return std::exchange(mBinder, nullptr); }
    // For functions that hand out a reference through an AIBinder**.
    AIBinder** getR() { return &mBinder; }

    // Comparisons go by the address of the binder object, not by its class or content.
    bool operator==(const SpAIBinder& rhs) const { return mBinder == rhs.mBinder; }
    bool operator!=(const SpAIBinder& rhs) const { return mBinder != rhs.mBinder; }
    bool operator<(const SpAIBinder& rhs) const { return mBinder < rhs.mBinder; }

  private:
    AIBinder* mBinder = nullptr;
};

namespace impl {

// Owner of one resource of type T, released with Destroy; Default is "none".
template <typename T, void (*Destroy)(T), T Default>
class ScopedAResource {
  public:
    explicit ScopedAResource(T t = Default) : mT(t) {}
    ~ScopedAResource() { reset(); }
    // A copy would make two owners call Destroy on the same resource.
    ScopedAResource(const ScopedAResource&) = delete;
    ScopedAResource& operator=(const ScopedAResource&) = delete;
    ScopedAResource(ScopedAResource&& other) noexcept : mT(other.release()) {}
    ScopedAResource& operator=(ScopedAResource&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    T get() const { return mT; }
    // Writing through this pointer does not destroy the value already held, so the owner should be
    // empty when a function fills it.
    T* getR() { return &mT; }
    void reset(T t = Default) {
        // Default never reaches Destroy, so an empty descriptor owner does not call close(-1).
        if (mT != Default) Destroy(mT);
        mT = t;
    }
    T release() { return std::exchange(mT, Default); }

  private:
    T mT;
};

// Destroy must be a function returning void, while ::close returns int, so it cannot be the
// template argument itself.
inline void closeFd(int fd) { ::close(fd); }

}  // namespace impl

// Passing getR() as the request of AIBinder_transact leaves this owner empty, since that call
// takes the parcel and nulls the pointer.
class ScopedAParcel : public impl::ScopedAResource<AParcel*, AParcel_delete, nullptr> {
  public:
    explicit ScopedAParcel(AParcel* parcel = nullptr) : ScopedAResource(parcel) {}
    ScopedAParcel(ScopedAParcel&&) = default;
    ScopedAParcel& operator=(ScopedAParcel&&) = default;
};

// A status; an empty owner reads as success.
class ScopedAStatus : public impl::ScopedAResource<AStatus*, AStatus_delete, nullptr> {
  public:
    explicit ScopedAStatus(AStatus* status = nullptr) : ScopedAResource(status) {}
    ScopedAStatus(ScopedAStatus&&) = default;
    ScopedAStatus& operator=(ScopedAStatus&&) = default;

    bool isOk() const { return AStatus_isOk(get()); }
    binder_exception_t getExceptionCode() const { return AStatus_getExceptionCode(get()); }
    int32_t getServiceSpecificError() const { return AStatus_getServiceSpecificError(get()); }
    binder_status_t getStatus() const { return AStatus_getStatus(get()); }
    // The text is neither copied nor freed here, unlike in getDescription().
    const char* getMessage() const { return AStatus_getMessage(get()); }
    std::string getDescription() const {
        const char* text = AStatus_getDescription(get());
        // Copied before the next line frees the text, which must go back through
        // AStatus_deleteDescription.
        std::string description(text);
        AStatus_deleteDescription(text);
        return description;
    }

    static ScopedAStatus ok() { return ScopedAStatus(AStatus_newOk()); }
    // AParcel_writeStatusHeader does not write such a status when it is not STATUS_OK; it returns
    // the value, so the whole call fails with it. Exceptions travel in the reply instead.
    static ScopedAStatus fromStatus(binder_status_t status) {
        return ScopedAStatus(AStatus_fromStatus(status));
    }
    static ScopedAStatus fromExceptionCode(binder_exception_t exception) {
        return ScopedAStatus(AStatus_fromExceptionCode(exception));
    }
    static ScopedAStatus fromExceptionCodeWithMessage(binder_exception_t exception,
                                                      const char* message) {
        return ScopedAStatus(AStatus_fromExceptionCodeWithMessage(exception, message));
    }
    static ScopedAStatus fromServiceSpecificError(int32_t serviceSpecific) {
        return ScopedAStatus(AStatus_fromServiceSpecificError(serviceSpecific));
    }
    static ScopedAStatus fromServiceSpecificErrorWithMessage(int32_t serviceSpecific,
                                                             const char* message) {
        return ScopedAStatus(AStatus_fromServiceSpecificErrorWithMessage(serviceSpecific, message));
    }
};

// A weak reference to a binder.
class ScopedAIBinder_Weak
    : public impl::ScopedAResource<AIBinder_Weak*, AIBinder_Weak_delete, nullptr> {
  public:
    // BnCInterface starts with an empty owner and fills it by reset() when asBinder() makes a
    // binder.
    explicit ScopedAIBinder_Weak(AIBinder_Weak* weak = nullptr) : ScopedAResource(weak) {}
    ScopedAIBinder_Weak(ScopedAIBinder_Weak&&) = default;
    ScopedAIBinder_Weak& operator=(ScopedAIBinder_Weak&&) = default;

    // A strong reference, or null once the binder died.
    SpAIBinder promote() const { return SpAIBinder(AIBinder_Weak_promote(get())); }
};

// Destroying or resetting this owner removes every remaining link and runs onUnlinked for each, so
// it must live as long as death notices are wanted.
class ScopedAIBinder_DeathRecipient
    : public impl::ScopedAResource<AIBinder_DeathRecipient*, AIBinder_DeathRecipient_delete,
                                   nullptr> {
  public:
    explicit ScopedAIBinder_DeathRecipient(AIBinder_DeathRecipient* recipient = nullptr)
        : ScopedAResource(recipient) {}
    ScopedAIBinder_DeathRecipient(ScopedAIBinder_DeathRecipient&&) = default;
    ScopedAIBinder_DeathRecipient& operator=(ScopedAIBinder_DeathRecipient&&) = default;
};

// An owned file descriptor (-1: none).
class ScopedFileDescriptor : public impl::ScopedAResource<int, impl::closeFd, -1> {
  public:
    explicit ScopedFileDescriptor(int fd = -1) : ScopedAResource(fd) {}
    ScopedFileDescriptor(ScopedFileDescriptor&&) = default;
    ScopedFileDescriptor& operator=(ScopedFileDescriptor&&) = default;

    // A second owner of a duplicate (close-on-exec), or an empty one.
    ScopedFileDescriptor dup() const {
        // The 0 asks for the lowest free descriptor. When fcntl fails it returns -1, which is also
        // the "none" value, so the result is simply empty.
        return ScopedFileDescriptor(get() < 0 ? -1 : fcntl(get(), F_DUPFD_CLOEXEC, 0));
    }
};

}  // namespace ndk
