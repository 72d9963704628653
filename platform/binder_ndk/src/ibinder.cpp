// Classes, local binders, transactions and weak references.

#include <android/binder_ibinder.h>
#include <android/binder_stability.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "ibinder_internal.h"
#include "parcel_internal.h"
#include "transaction_observer.h"

using android::sp;
using android::wp;

struct AIBinder_Weak {
    wp<AIBinder> binder;
};

namespace binder_ndk {

namespace {
std::mutex gObserverMutex;
TransactionObserver gObserver = nullptr;
void* gObserverCookie = nullptr;
std::atomic<bool> gObserverSet{false};
}  // namespace

void setTransactionObserver(TransactionObserver observer, void* cookie) {
    std::lock_guard<std::mutex> lock(gObserverMutex);
    gObserver = observer;
    gObserverCookie = cookie;
    gObserverSet.store(observer != nullptr, std::memory_order_release);
}

void observeTransaction(TransactionSide side, const AIBinder* binder, transaction_code_t code,
                        binder_flags_t flags, const AParcel* request) {
    if (!gObserverSet.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> lock(gObserverMutex);
    if (gObserver == nullptr) return;
    const size_t position = request->position;
    request->position = 0;
    gObserver(gObserverCookie, side, binder, code, flags, request);
    request->position = position;
}

ABBinder::~ABBinder() {
    const AIBinder_Class* clazz = getClass();
    if (clazz->onDestroy != nullptr) clazz->onDestroy(userData_);
}

binder_status_t ABBinder::dispatch(transaction_code_t code, const AParcel* in, AParcel* out) {
    const AIBinder_Class* clazz = getClass();
    binder_status_t status = checkInterfaceToken(in, clazz->descriptor);
    if (status != STATUS_OK) return status;
    return clazz->onTransact(this, code, in, out);
}

binder_status_t ABBinder::transact(transaction_code_t code, AParcel* in, AParcel* out,
                                   binder_flags_t flags) {
    observeTransaction(TransactionSide::kCallee, this, code, flags, in);
    in->position = 0;
    return dispatch(code, in, out);
}

binder_status_t ABBinder::dump(int fd, const char** args, uint32_t numArgs) {
    AIBinder_onDump onDump = getClass()->onDump.load(std::memory_order_acquire);
    if (onDump == nullptr) return STATUS_DEAD_OBJECT;
    return onDump(this, fd, args, numArgs);
}

}  // namespace binder_ndk

using binder_ndk::ABBinder;

AIBinder_Class* AIBinder_Class_define(const char* interfaceDescriptor,
                                      AIBinder_Class_onCreate onCreate,
                                      AIBinder_Class_onDestroy onDestroy,
                                      AIBinder_Class_onTransact onTransact) {
    if (interfaceDescriptor == nullptr || onCreate == nullptr || onDestroy == nullptr ||
        onTransact == nullptr) {
        return nullptr;
    }
    auto* clazz = new AIBinder_Class();  // lives until the process ends
    clazz->descriptor = interfaceDescriptor;
    clazz->onCreate = onCreate;
    clazz->onDestroy = onDestroy;
    clazz->onTransact = onTransact;
    return clazz;
}

void AIBinder_Class_setOnDump(AIBinder_Class* clazz, AIBinder_onDump onDump) {
    if (clazz != nullptr) clazz->onDump.store(onDump, std::memory_order_release);
}

void AIBinder_Class_setHandleShellCommand(AIBinder_Class* clazz,
                                          AIBinder_handleShellCommand handleShellCommand) {
    if (clazz != nullptr) {
        clazz->handleShellCommand.store(handleShellCommand, std::memory_order_release);
    }
}

const char* AIBinder_Class_getDescriptor(const AIBinder_Class* clazz) {
    return clazz == nullptr ? nullptr : clazz->descriptor.c_str();
}

AIBinder* AIBinder_new(const AIBinder_Class* clazz, void* args) {
    if (clazz == nullptr) return nullptr;
    void* userData = clazz->onCreate(args);
    AIBinder* binder = new ABBinder(clazz, userData);
    binder->incStrong(nullptr);
    return binder;
}

bool AIBinder_isRemote(const AIBinder* binder) { return binder != nullptr && binder->isRemote(); }

bool AIBinder_isAlive(const AIBinder* binder) { return binder != nullptr && binder->isAlive(); }

void AIBinder_incStrong(AIBinder* binder) {
    if (binder != nullptr) binder->incStrong(nullptr);
}

void AIBinder_decStrong(AIBinder* binder) {
    if (binder != nullptr) binder->decStrong(nullptr);
}

int32_t AIBinder_debugGetRefCount(AIBinder* binder) {
    return binder == nullptr ? -1 : binder->getStrongCount();
}

bool AIBinder_associateClass(AIBinder* binder, const AIBinder_Class* clazz) {
    return binder != nullptr && clazz != nullptr && binder->associateClass(clazz);
}

const AIBinder_Class* AIBinder_getClass(AIBinder* binder) {
    return binder == nullptr ? nullptr : binder->getClass();
}

void* AIBinder_getUserData(AIBinder* binder) {
    ABBinder* local = binder == nullptr ? nullptr : binder->asLocal();
    return local == nullptr ? nullptr : local->userData();
}

binder_status_t AIBinder_prepareTransaction(AIBinder* binder, AParcel** in) {
    if (binder == nullptr || in == nullptr) return STATUS_BAD_VALUE;
    *in = nullptr;
    const AIBinder_Class* clazz = binder->getClass();
    if (clazz == nullptr) return STATUS_INVALID_OPERATION;
    auto* parcel = new AParcel();
    parcel->preparedFor = binder;
    binder_status_t status = binder_ndk::writeInterfaceToken(parcel, clazz->descriptor);
    if (status != STATUS_OK) {
        delete parcel;
        return status;
    }
    *in = parcel;
    return STATUS_OK;
}

binder_status_t AIBinder_transact(AIBinder* binder, transaction_code_t code, AParcel** in,
                                  AParcel** out, binder_flags_t flags) {
    if (in == nullptr) return STATUS_BAD_VALUE;
    std::unique_ptr<AParcel> request(*in);
    *in = nullptr;
    if (out != nullptr) *out = nullptr;
    if (binder == nullptr || request == nullptr || out == nullptr ||
        request->preparedFor != binder) {
        return STATUS_BAD_VALUE;
    }
    if ((flags & ~binder_ndk::kAllowedFlags) != 0) return STATUS_BAD_VALUE;
    binder_ndk::observeTransaction(binder_ndk::TransactionSide::kCaller, binder, code, flags,
                                   request.get());
    auto reply = std::make_unique<AParcel>();
    request->position = 0;
    binder_status_t status = binder->transact(code, request.get(), reply.get(), flags);
    if (status != STATUS_OK) return status;
    reply->position = 0;
    *out = reply.release();
    return STATUS_OK;
}

binder_status_t AIBinder_dump(AIBinder* binder, int fd, const char** args, uint32_t numArgs) {
    if (binder == nullptr) return STATUS_BAD_VALUE;
    return binder->dump(fd, args, numArgs);
}

AIBinder_Weak* AIBinder_Weak_new(AIBinder* binder) {
    if (binder == nullptr) return nullptr;
    return new AIBinder_Weak{wp<AIBinder>(binder)};
}

void AIBinder_Weak_delete(AIBinder_Weak* weakBinder) { delete weakBinder; }

AIBinder* AIBinder_Weak_promote(AIBinder_Weak* weakBinder) {
    if (weakBinder == nullptr) return nullptr;
    sp<AIBinder> binder = weakBinder->binder.promote();
    if (binder == nullptr) return nullptr;
    binder->incStrong(nullptr);
    return binder.get();
}

void AIBinder_markVintfStability(AIBinder* binder) {
    if (binder != nullptr && binder->asLocal() != nullptr) {
        binder->setStability(binder_ndk::kStabilityVintf);
    }
}
