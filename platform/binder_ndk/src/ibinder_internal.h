#pragma once

// What AIBinder_Class and AIBinder hold. An AIBinder is reference counted
// through libutils' RefBase (weak references are its weak references); local
// binders are ABBinder, references to other processes' objects ABpBinder.

#include <android/binder_ibinder.h>
#include <transport/Object.h>
#include <utils/RefBase.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

struct AIBinder_Class {
    std::string descriptor;
    AIBinder_Class_onCreate onCreate = nullptr;
    AIBinder_Class_onDestroy onDestroy = nullptr;
    AIBinder_Class_onTransact onTransact = nullptr;
    std::atomic<AIBinder_onDump> onDump{nullptr};
    std::atomic<AIBinder_handleShellCommand> handleShellCommand{nullptr};
};

namespace binder_ndk {

class ABBinder;

// Stability levels carried with binder references.
enum Stability : int32_t {
    kStabilityUndeclared = 0,
    kStabilityVintf = 1,
};

}  // namespace binder_ndk

struct AIBinder : public virtual android::RefBase {
    explicit AIBinder(const AIBinder_Class* clazz) : clazz_(clazz) {}

    virtual binder_ndk::ABBinder* asLocal() { return nullptr; }
    bool isRemote() const { return !const_cast<AIBinder*>(this)->asLocal(); }
    virtual bool isAlive() const { return true; }
    virtual bool associateClass(const AIBinder_Class* clazz) = 0;
    // Runs one transaction; `in` is positioned at its start.
    virtual binder_status_t transact(transaction_code_t code, AParcel* in, AParcel* out,
                                     binder_flags_t flags) = 0;
    virtual binder_status_t dump(int fd, const char** args, uint32_t numArgs) = 0;

    // The descriptor a reference to this binder carries: its class's, else
    // (remote binders) the one its own reference carried; null when none.
    virtual const std::string* wireDescriptor() const {
        const AIBinder_Class* clazz = getClass();
        return clazz != nullptr ? &clazz->descriptor : nullptr;
    }
    // A reference to this binder was read with this stability and descriptor.
    virtual void noteCarried(int32_t /*stability*/,
                             const std::optional<std::string>& /*descriptor*/) {}

    const AIBinder_Class* getClass() const { return clazz_.load(std::memory_order_acquire); }
    int32_t stability() const { return stability_.load(std::memory_order_acquire); }
    void setStability(int32_t level) { stability_.store(level, std::memory_order_release); }

  protected:
    ~AIBinder() override = default;
    std::atomic<const AIBinder_Class*> clazz_;
    std::atomic<int32_t> stability_{binder_ndk::kStabilityUndeclared};
};

namespace binder_ndk {

// A binder served in this process.
class ABBinder : public AIBinder {
  public:
    ABBinder(const AIBinder_Class* clazz, void* userData) : AIBinder(clazz), userData_(userData) {}

    ABBinder* asLocal() override { return this; }
    bool associateClass(const AIBinder_Class* clazz) override { return clazz == getClass(); }
    binder_status_t transact(transaction_code_t code, AParcel* in, AParcel* out,
                             binder_flags_t flags) override;
    binder_status_t dump(int fd, const char** args, uint32_t numArgs) override;

    void* userData() const { return userData_; }
    // The transport object that stands for this binder outside the process
    // (made on demand; it holds this binder while anyone refers to it).
    android::sp<transport::Object> transportObject();
    // The receiving side of every call: token check, then the class's
    // onTransact. `in` is positioned at the token.
    binder_status_t dispatch(transaction_code_t code, const AParcel* in, AParcel* out);

  protected:
    ~ABBinder() override;

  private:
    void* const userData_;
    std::mutex bridgeMutex_;
    android::wp<transport::Object> bridge_;
};

// Flags a caller may pass.
inline constexpr binder_flags_t kAllowedFlags = FLAG_ONEWAY | FLAG_PRIVATE_VENDOR;

}  // namespace binder_ndk
