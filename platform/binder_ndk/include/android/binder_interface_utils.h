#pragma once

// The C++ base classes of generated stable interfaces (namespace ndk):
//   SharedRefBase    objects that live only under shared ownership (make<T>)
//   ICInterface      an interface; its local binders carry an ICInterfaceData
//                    holding one strong reference to the implementation
//   BpCInterface<I>  a proxy over a binder
//   BnCInterface<I>  a stub base; asBinder() makes the binder on demand and
//                    keeps it weakly, so one implementation has at most one
//                    live binder at a time

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <stdlib.h>

#include <memory>
#include <mutex>

namespace ndk {

namespace internal {
// Ends the process with `message` on the log and standard error.
[[noreturn]] void abortWithMessage(const char* message);
}  // namespace internal

class SharedRefBase {
  public:
    SharedRefBase() = default;
    SharedRefBase(const SharedRefBase&) = delete;
    SharedRefBase& operator=(const SharedRefBase&) = delete;
    virtual ~SharedRefBase() {
        std::weak_ptr<SharedRefBase> empty;
        const bool neverShared = !mThis.owner_before(empty) && !empty.owner_before(mThis);
        if (neverShared)
            internal::abortWithMessage("SharedRefBase: no ref created during lifetime");
        if (!mThis.expired()) {
            internal::abortWithMessage(
                "SharedRefBase: destructed but still able to lock weak_ptr. Is this object "
                "double-owned?");
        }
    }

    // A shared reference to this object (it must have been made by make<T>).
    std::shared_ptr<SharedRefBase> ref() {
        std::shared_ptr<SharedRefBase> self = mThis.lock();
        if (self == nullptr)
            internal::abortWithMessage("SharedRefBase: no ref created during lifetime");
        return self;
    }
    template <typename Child>
    std::shared_ptr<Child> ref() {
        return std::static_pointer_cast<Child>(ref());
    }

    template <typename T, typename... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        T* object = new T(std::forward<Args>(args)...);
        std::shared_ptr<T> shared(object);
        object->mThis = shared;
        return shared;
    }

  private:
    std::weak_ptr<SharedRefBase> mThis;
};

class ICInterface : public SharedRefBase {
  public:
    ICInterface() = default;
    ~ICInterface() override = default;

    virtual SpAIBinder asBinder() = 0;
    virtual bool isRemote() = 0;
    virtual binder_status_t dump(int /*fd*/, const char** /*args*/, uint32_t /*numArgs*/) {
        return STATUS_OK;
    }
    virtual binder_status_t handleShellCommand(int /*in*/, int /*out*/, int /*err*/,
                                               const char** /*argv*/, uint32_t /*argc*/) {
        return STATUS_OK;
    }

    // Defines the class of an interface with the create and destroy callbacks
    // of ICInterfaceData and the dump and shell-command hooks set.
    static AIBinder_Class* defineClass(const char* interfaceDescriptor,
                                       AIBinder_Class_onTransact onTransact);

    // The user data of a local binder made for an ICInterface.
    class ICInterfaceData {
      public:
        std::shared_ptr<ICInterface> interface;

        // The implementation of a local binder of such a class, or null.
        static std::shared_ptr<ICInterface> getInterface(AIBinder* binder);
        // `args` is the ICInterface* given to AIBinder_new.
        static void* onCreate(void* args);
        static void onDestroy(void* userData);
        // Both answer STATUS_DEAD_OBJECT without an implementation.
        static binder_status_t onDump(AIBinder* binder, int fd, const char** args,
                                      uint32_t numArgs);
        static binder_status_t handleShellCommand(AIBinder* binder, int in, int out, int err,
                                                  const char** argv, uint32_t argc);
    };
};

template <typename Interface>
class BpCInterface : public Interface {
  public:
    explicit BpCInterface(const SpAIBinder& binder) : mBinder(binder) {}
    ~BpCInterface() override = default;

    SpAIBinder asBinder() override { return mBinder; }
    bool isRemote() override { return AIBinder_isRemote(mBinder.get()); }
    binder_status_t dump(int fd, const char** args, uint32_t numArgs) override {
        return AIBinder_dump(mBinder.get(), fd, args, numArgs);
    }

  private:
    SpAIBinder mBinder;
};

template <typename Interface>
class BnCInterface : public Interface {
  public:
    BnCInterface() = default;
    ~BnCInterface() override = default;

    SpAIBinder asBinder() final {
        std::lock_guard<std::mutex> lock(mMutex);
        SpAIBinder binder = mWeakBinder.promote();
        if (binder.get() == nullptr) {
            binder = createBinder();
            mWeakBinder.reset(AIBinder_Weak_new(binder.get()));
        }
        return binder;
    }
    bool isRemote() final { return false; }

  protected:
    // A new binder of the interface's class for this object.
    virtual SpAIBinder createBinder() = 0;

  private:
    std::mutex mMutex;
    ScopedAIBinder_Weak mWeakBinder;
};

}  // namespace ndk
