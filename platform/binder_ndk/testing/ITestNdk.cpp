/*
 * Carries typed calls across binder for two interfaces and implements the larger one. A proxy
 * method gives call() one function to write arguments and one to read the result; onTransact or
 * onCallbackTransact reads those arguments in the same order, runs the implementation, and writes
 * a status header followed by the result if that status is ok. fromBinder decides whether the user
 * gets the local object or a proxy. The service's calls share one State, whose mutex covers the
 * callback, notified values, unblock flag, call count and watched binders. Argument order and
 * types must change on both sides together.
 */
#include "binder_ndk/testing/ITestNdk.h"

#include <android/binder_stability.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "binder_ndk/testing/TransactionRecorder.h"

namespace aidl::binder_ndk::test {

using ::ndk::AParcel_readData;
using ::ndk::AParcel_writeData;
using ::ndk::ScopedAParcel;
using ::ndk::ScopedAStatus;
using ::ndk::SpAIBinder;

// ------------------------------------------------------------------ records

binder_status_t Inner::writeToParcel(AParcel* parcel) const {
    ::ndk::FramedRecordWriter record;
    // Each step runs only while status is still ok, so the first failure is what the caller gets,
    // and end() is reached only after both fields were written.
    binder_status_t status = record.begin(parcel);
    if (status == STATUS_OK) status = AParcel_writeData(parcel, a);
    if (status == STATUS_OK) status = AParcel_writeData(parcel, b);
    return status == STATUS_OK ? record.end(parcel) : status;
}

// Fields must be read in the order writeToParcel wrote them. The atEnd() check before each one
// accepts a record that stops early: if it holds only a = 7, a becomes 7, b keeps the value it had
// (0 in a fresh Inner) and the result is still STATUS_OK.
binder_status_t Inner::readFromParcel(const AParcel* parcel) {
    ::ndk::FramedRecordReader record;
    binder_status_t status = record.begin(parcel);
    if (status != STATUS_OK) return status;
    if (record.atEnd(parcel)) return STATUS_OK;
    if ((status = AParcel_readData(parcel, &a)) != STATUS_OK) return status;
    if (record.atEnd(parcel)) return STATUS_OK;
    if ((status = AParcel_readData(parcel, &b)) != STATUS_OK) return status;
    // Reached only when both known fields were read; the early returns above leave without
    // finish().
    return record.finish(parcel);
}

binder_status_t Sample::writeToParcel(AParcel* parcel) const {
    ::ndk::FramedRecordWriter record;
    binder_status_t status = record.begin(parcel);
    if (status == STATUS_OK) status = AParcel_writeData(parcel, id);
    if (status == STATUS_OK) status = AParcel_writeData(parcel, name);
    if (status == STATUS_OK) status = AParcel_writeData(parcel, values);
    // inner is optional and is itself a framed record, so when present its frame sits inside this
    // one.
    if (status == STATUS_OK) status = AParcel_writeData(parcel, inner);
    return status == STATUS_OK ? record.end(parcel) : status;
}

// Works like Inner::readFromParcel: a record may end before any field, and the fields not reached
// keep their earlier values. A new field belongs at the end, here and in writeToParcel, with its
// own atEnd() check, because inserting one in the middle would shift what the other side reads.
binder_status_t Sample::readFromParcel(const AParcel* parcel) {
    ::ndk::FramedRecordReader record;
    binder_status_t status = record.begin(parcel);
    if (status != STATUS_OK) return status;
    if (record.atEnd(parcel)) return STATUS_OK;
    if ((status = AParcel_readData(parcel, &id)) != STATUS_OK) return status;
    if (record.atEnd(parcel)) return STATUS_OK;
    if ((status = AParcel_readData(parcel, &name)) != STATUS_OK) return status;
    if (record.atEnd(parcel)) return STATUS_OK;
    if ((status = AParcel_readData(parcel, &values)) != STATUS_OK) return status;
    if (record.atEnd(parcel)) return STATUS_OK;
    if ((status = AParcel_readData(parcel, &inner)) != STATUS_OK) return status;
    return record.finish(parcel);
}

// ------------------------------------------------------------------ interface

const char* ITestNdk::descriptor = "binder_ndk.test.ITestNdk";

namespace {

// Server side of ITestNdk. Arguments are read before serve runs, so a request that cannot be read
// returns a transport status and never reaches the implementation. An error chosen by the
// implementation travels in the status header instead, while this function itself returns
// STATUS_OK.
binder_status_t onTransact(AIBinder* binder, transaction_code_t code, const AParcel* in,
                           AParcel* out) {
    std::shared_ptr<ITestNdk> impl = std::static_pointer_cast<ITestNdk>(
        ::ndk::ICInterface::ICInterfaceData::getInterface(binder));
    // A binder can outlive its implementation; with no object left to call, the caller is told it
    // is dead.
    if (impl == nullptr) return STATUS_DEAD_OBJECT;
    binder_status_t status = STATUS_OK;
    // Reads the arguments, calls, writes the status and (on success) the result.
    auto serve = [&](auto&& call, auto&& writeResult) -> binder_status_t {
        ScopedAStatus result = call();
        // The header goes first because call() reads it before the result. With a failed status
        // nothing follows it: failWith(2, 7) replies with service error 7 and no value, and the
        // client stops after the header.
        binder_status_t st = AParcel_writeStatusHeader(out, result.get());
        if (st != STATUS_OK || !result.isOk()) return st;
        return writeResult();
    };
    switch (code) {
        case ITestNdk::kEchoInt: {
            int32_t value;
            if ((status = AParcel_readData(in, &value)) != STATUS_OK) return status;
            // Declared outside the two lambdas because the first fills it and the second writes
            // it; both capture it by reference and run before this case returns.
            int32_t result = 0;
            return serve([&] { return impl->echoInt(value, &result); },
                         [&] { return AParcel_writeData(out, result); });
        }
        case ITestNdk::kEchoSample: {
            Sample value;
            if ((status = AParcel_readData(in, &value)) != STATUS_OK) return status;
            Sample result;
            return serve([&] { return impl->echoSample(value, &result); },
                         [&] { return AParcel_writeData(out, result); });
        }
        case ITestNdk::kEchoString: {
            std::string value;
            if ((status = AParcel_readData(in, &value)) != STATUS_OK) return status;
            std::string result;
            return serve([&] { return impl->echoString(value, &result); },
                         [&] { return AParcel_writeData(out, result); });
        }
        case ITestNdk::kFailWith: {
            int32_t form, value;
            // form comes before value, matching the order in BpTestNdk::failWith. Both are
            // int32_t, so swapping them would go unnoticed by the compiler and by the parcel
            // reads.
            if ((status = AParcel_readData(in, &form)) != STATUS_OK) return status;
            if ((status = AParcel_readData(in, &value)) != STATUS_OK) return status;
            return serve([&] { return impl->failWith(form, value); }, [] { return STATUS_OK; });
        }
        case ITestNdk::kEchoInterface: {
            std::shared_ptr<ITestNdk> value;
            // Reading an interface turns the received binder into an ITestNdk, which may be the
            // local object itself if the binder belongs to this process.
            if ((status = AParcel_readData(in, &value)) != STATUS_OK) return status;
            std::shared_ptr<ITestNdk> result;
            return serve([&] { return impl->echoInterface(value, &result); },
                         [&] { return AParcel_writeData(out, result); });
        }
        case ITestNdk::kRegisterCallback: {
            std::shared_ptr<ITestCallback> cb;
            if ((status = AParcel_readData(in, &cb)) != STATUS_OK) return status;
            return serve([&] { return impl->registerCallback(cb); }, [] { return STATUS_OK; });
        }
        case ITestNdk::kCallCallback: {
            int32_t value;
            if ((status = AParcel_readData(in, &value)) != STATUS_OK) return status;
            int32_t result = 0;
            return serve([&] { return impl->callCallback(value, &result); },
                         [&] { return AParcel_writeData(out, result); });
        }
        case ITestNdk::kNotify: {
            int32_t value;
            if ((status = AParcel_readData(in, &value)) != STATUS_OK) return status;
            // A oneway call goes through the same path and writes a status header too, but its
            // client has already returned without reading a reply.
            return serve([&] { return impl->notify(value); }, [] { return STATUS_OK; });
        }
        case ITestNdk::kNotified: {
            std::vector<int32_t> result;
            return serve([&] { return impl->notified(&result); },
                         [&] { return AParcel_writeData(out, result); });
        }
        case ITestNdk::kBlock: {
            int32_t ms;
            if ((status = AParcel_readData(in, &ms)) != STATUS_OK) return status;
            bool result = false;
            return serve([&] { return impl->block(ms, &result); },
                         [&] { return AParcel_writeData(out, result); });
        }
        case ITestNdk::kUnblock:
            return serve([&] { return impl->unblock(); }, [] { return STATUS_OK; });
        case ITestNdk::kForwardCallback: {
            std::shared_ptr<ITestNdk> target;
            std::shared_ptr<ITestCallback> cb;
            // target is written first by the proxy, so it has to be read first.
            if ((status = AParcel_readData(in, &target)) != STATUS_OK) return status;
            if ((status = AParcel_readData(in, &cb)) != STATUS_OK) return status;
            return serve([&] { return impl->forwardCallback(target, cb); },
                         [] { return STATUS_OK; });
        }
        case ITestNdk::kFlagsSeen: {
            std::vector<int32_t> result;
            return serve([&] { return impl->flagsSeen(&result); },
                         [&] { return AParcel_writeData(out, result); });
        }
        case ITestNdk::kCallCount:
        case ITestNdk::kServingThread:
        case ITestNdk::kDeathThread: {
            // These three take no arguments and return one int32_t, so they share the buffer and
            // the writing step, and code picks the method.
            int32_t result = 0;
            return serve(
                [&] {
                    return code == ITestNdk::kCallCount       ? impl->callCount(&result)
                           : code == ITestNdk::kServingThread ? impl->servingThread(&result)
                                                              : impl->deathThread(&result);
                },
                [&] { return AParcel_writeData(out, result); });
        }
        case ITestNdk::kWatch: {
            std::shared_ptr<ITestNdk> other;
            if ((status = AParcel_readData(in, &other)) != STATUS_OK) return status;
            return serve([&] { return impl->watch(other); }, [] { return STATUS_OK; });
        }
        case ITestNdk::kEchoInts: {
            std::vector<int32_t> values;
            if ((status = AParcel_readData(in, &values)) != STATUS_OK) return status;
            std::vector<int32_t> result;
            return serve([&] { return impl->echoInts(values, &result); },
                         [&] { return AParcel_writeData(out, result); });
        }
        case ITestNdk::kPing:
            return serve([&] { return impl->ping(); }, [] { return STATUS_OK; });
        case ITestNdk::kSink: {
            int64_t value;
            if ((status = AParcel_readData(in, &value)) != STATUS_OK) return status;
            return serve([&] { return impl->sink(value); }, [] { return STATUS_OK; });
        }
        case ITestNdk::kSunk: {
            int64_t result = 0;
            return serve([&] { return impl->sunk(&result); },
                         [&] { return AParcel_writeData(out, result); });
        }
        default:
            // Codes outside the enum get this status without touching the implementation, so a
            // client can tell an unsupported method from a failed one.
            return STATUS_UNKNOWN_TRANSACTION;
    }
}

// Server side of ITestCallback, with the same reply layout as onTransact: status header, then the
// result only if the status is ok. It has a single method, so the code is checked up front instead
// of in a switch.
binder_status_t onCallbackTransact(AIBinder* binder, transaction_code_t code, const AParcel* in,
                                   AParcel* out) {
    std::shared_ptr<ITestCallback> impl = std::static_pointer_cast<ITestCallback>(
        ::ndk::ICInterface::ICInterfaceData::getInterface(binder));
    if (impl == nullptr) return STATUS_DEAD_OBJECT;
    if (code != ITestCallback::kOnValue) return STATUS_UNKNOWN_TRANSACTION;
    int32_t value;
    binder_status_t status = AParcel_readData(in, &value);
    if (status != STATUS_OK) return status;
    int32_t result = 0;
    ScopedAStatus answer = impl->onValue(value, &result);
    status = AParcel_writeStatusHeader(out, answer.get());
    if (status != STATUS_OK || !answer.isOk()) return status;
    return AParcel_writeData(out, result);
}

// fromBinder of both interfaces (steps of the generated code).
template <typename I, typename Bp>
std::shared_ptr<I> interfaceFromBinder(const SpAIBinder& binder) {
    // A null binder is a valid null interface reference, so it maps to a null pointer and not to
    // an error.
    if (binder.get() == nullptr) return nullptr;
    // Association fails when the binder already carries another class. That can be a second
    // AIBinder_Class with the same descriptor, defined by another library in the process, so the
    // descriptors are compared as text before giving up.
    if (!AIBinder_associateClass(binder.get(), I::clazz())) {
        const AIBinder_Class* current = AIBinder_getClass(binder.get());
        if (current == nullptr ||
            std::string(AIBinder_Class_getDescriptor(current)) != I::descriptor) {
            return nullptr;
        }
        // The descriptor matches but the class object is not ours, so the implementation behind it
        // must not be cast to I. A proxy talks to it through parcels alone.
        return ::ndk::SharedRefBase::make<Bp>(binder);
    }
    std::shared_ptr<::ndk::ICInterface> local =
        ::ndk::ICInterface::ICInterfaceData::getInterface(binder.get());
    // An implementation in this process is returned directly, so calls on it skip parcels and run
    // on the caller's thread. The static cast relies on the successful association above, which
    // ties the binder to I's class.
    if (local != nullptr) return std::static_pointer_cast<I>(local);
    return ::ndk::SharedRefBase::make<Bp>(binder);
}

// One proxy call: request, transact, status header, result.
template <typename WriteArgs, typename ReadResult>
ScopedAStatus call(const SpAIBinder& binder, transaction_code_t code, WriteArgs&& writeArgs,
                   ReadResult&& readResult, binder_flags_t flags = FLAG_PRIVATE_VENDOR) {
    // Client side of each proxy method. Failures to build, send or read become a status made by
    // fromStatus, while an error from the implementation is returned as it arrived. writeArgs must
    // write in the order the server reads, and readResult runs only after an ok header.
    ScopedAParcel request;
    // The binder must already be associated with a class, which interfaceFromBinder takes care of,
    // because preparing the transaction writes that class's descriptor ahead of the arguments.
    binder_status_t status = AIBinder_prepareTransaction(binder.get(), request.getR());
    if (status == STATUS_OK) status = writeArgs(request.get());
    if (status != STATUS_OK) return ScopedAStatus::fromStatus(status);
    ScopedAParcel reply;
    // getR() passes the address of the owned parcel because transact takes the request over and
    // clears the pointer; request must not be used after this.
    status = AIBinder_transact(binder.get(), code, request.getR(), reply.getR(), flags);
    if (status != STATUS_OK) return ScopedAStatus::fromStatus(status);
    // A oneway call has no reply to parse, so ok here means only that the request was sent. An
    // error from the implementation never comes back.
    if ((flags & FLAG_ONEWAY) != 0) return ScopedAStatus::ok();
    ScopedAStatus result;
    status = AParcel_readStatusHeader(reply.get(), result.getR());
    if (status != STATUS_OK) return ScopedAStatus::fromStatus(status);
    if (!result.isOk()) return result;
    status = readResult(reply.get());
    if (status != STATUS_OK) return ScopedAStatus::fromStatus(status);
    return result;
}

}  // namespace

AIBinder_Class* ITestNdk::clazz() {
    // The static local makes one class per process, even if several threads arrive first together.
    // Association compares class pointers, so defining a new one on each call would make later
    // associations fail.
    static AIBinder_Class* defined = ::ndk::ICInterface::defineClass(descriptor, onTransact);
    return defined;
}

std::shared_ptr<ITestNdk> ITestNdk::fromBinder(const SpAIBinder& binder) {
    return interfaceFromBinder<ITestNdk, BpTestNdk>(binder);
}

const char* ITestCallback::descriptor = "binder_ndk.test.ITestCallback";

AIBinder_Class* ITestCallback::clazz() {
    static AIBinder_Class* defined =
        ::ndk::ICInterface::defineClass(descriptor, onCallbackTransact);
    return defined;
}

std::shared_ptr<ITestCallback> ITestCallback::fromBinder(const SpAIBinder& binder) {
    return interfaceFromBinder<ITestCallback, BpTestCallback>(binder);
}

SpAIBinder BnTestCallback::createBinder() {
    // AIBinder_new returns a reference that the SpAIBinder takes over. The class's create hook
    // receives this as its argument.
    return SpAIBinder(AIBinder_new(clazz(), static_cast<void*>(this)));
}

ScopedAStatus BpTestCallback::onValue(int32_t value, int32_t* result) {
    return call(
        asBinder(), kOnValue, [&](AParcel* p) { return AParcel_writeData(p, value); },
        [&](const AParcel* p) { return AParcel_readData(p, result); });
}

SpAIBinder BnTestNdk::createBinder() {
    AIBinder* binder = AIBinder_new(clazz(), static_cast<void*>(this));
    // Stability is set here, before the binder is handed to anyone. BnTestCallback::createBinder
    // makes no such call, so callback binders keep the default level.
    AIBinder_markVintfStability(binder);
    return SpAIBinder(binder);
}

ScopedAStatus BpTestNdk::echoInt(int32_t value, int32_t* result) {
    return call(
        asBinder(), kEchoInt, [&](AParcel* p) { return AParcel_writeData(p, value); },
        [&](const AParcel* p) { return AParcel_readData(p, result); });
}

ScopedAStatus BpTestNdk::echoSample(const Sample& sample, Sample* result) {
    return call(
        asBinder(), kEchoSample, [&](AParcel* p) { return AParcel_writeData(p, sample); },
        [&](const AParcel* p) { return AParcel_readData(p, result); });
}

ScopedAStatus BpTestNdk::echoString(const std::string& text, std::string* result) {
    return call(
        asBinder(), kEchoString, [&](AParcel* p) { return AParcel_writeData(p, text); },
        [&](const AParcel* p) { return AParcel_readData(p, result); });
}

ScopedAStatus BpTestNdk::failWith(int32_t form, int32_t value) {
    return call(
        asBinder(), kFailWith,
        [&](AParcel* p) {
            // The second write is skipped if the first fails, and the first error is the one
            // reported.
            binder_status_t st = AParcel_writeData(p, form);
            return st == STATUS_OK ? AParcel_writeData(p, value) : st;
        },
        [](const AParcel*) { return STATUS_OK; });
}

ScopedAStatus BpTestNdk::echoInterface(const std::shared_ptr<ITestNdk>& other,
                                       std::shared_ptr<ITestNdk>* result) {
    return call(
        asBinder(), kEchoInterface, [&](AParcel* p) { return AParcel_writeData(p, other); },
        [&](const AParcel* p) { return AParcel_readData(p, result); });
}

namespace {
// Stand for an empty argument list and a void result, so call() needs no special case for them.
binder_status_t noArgs(AParcel*) { return STATUS_OK; }
binder_status_t noResult(const AParcel*) { return STATUS_OK; }
}  // namespace

ScopedAStatus BpTestNdk::registerCallback(const std::shared_ptr<ITestCallback>& cb) {
    return call(
        asBinder(), kRegisterCallback, [&](AParcel* p) { return AParcel_writeData(p, cb); },
        noResult);
}

ScopedAStatus BpTestNdk::callCallback(int32_t value, int32_t* result) {
    return call(
        asBinder(), kCallCallback, [&](AParcel* p) { return AParcel_writeData(p, value); },
        [&](const AParcel* p) { return AParcel_readData(p, result); });
}

ScopedAStatus BpTestNdk::notify(int32_t value) {
    // Passing flags replaces call()'s default, so FLAG_PRIVATE_VENDOR has to be repeated beside
    // FLAG_ONEWAY.
    return call(
        asBinder(), kNotify, [&](AParcel* p) { return AParcel_writeData(p, value); }, noResult,
        FLAG_ONEWAY | FLAG_PRIVATE_VENDOR);
}

ScopedAStatus BpTestNdk::notified(std::vector<int32_t>* result) {
    return call(asBinder(), kNotified, noArgs,
                [&](const AParcel* p) { return AParcel_readData(p, result); });
}

ScopedAStatus BpTestNdk::block(int32_t ms, bool* result) {
    // The calling thread stays in the transaction until the service answers, up to about ms
    // milliseconds.
    return call(
        asBinder(), kBlock, [&](AParcel* p) { return AParcel_writeData(p, ms); },
        [&](const AParcel* p) { return AParcel_readData(p, result); });
}

ScopedAStatus BpTestNdk::unblock() {
    return call(asBinder(), kUnblock, noArgs, noResult, FLAG_ONEWAY | FLAG_PRIVATE_VENDOR);
}

ScopedAStatus BpTestNdk::forwardCallback(const std::shared_ptr<ITestNdk>& target,
                                         const std::shared_ptr<ITestCallback>& cb) {
    return call(
        asBinder(), kForwardCallback,
        [&](AParcel* p) {
            // The order is target, then cb, as the kForwardCallback case reads them.
            binder_status_t st = AParcel_writeData(p, target);
            return st == STATUS_OK ? AParcel_writeData(p, cb) : st;
        },
        noResult);
}

ScopedAStatus BpTestNdk::flagsSeen(std::vector<int32_t>* result) {
    return call(asBinder(), kFlagsSeen, noArgs,
                [&](const AParcel* p) { return AParcel_readData(p, result); });
}

ScopedAStatus BpTestNdk::callCount(int32_t* result) {
    return call(asBinder(), kCallCount, noArgs,
                [&](const AParcel* p) { return AParcel_readData(p, result); });
}

ScopedAStatus BpTestNdk::servingThread(int32_t* result) {
    return call(asBinder(), kServingThread, noArgs,
                [&](const AParcel* p) { return AParcel_readData(p, result); });
}

ScopedAStatus BpTestNdk::watch(const std::shared_ptr<ITestNdk>& other) {
    return call(
        asBinder(), kWatch, [&](AParcel* p) { return AParcel_writeData(p, other); }, noResult);
}

ScopedAStatus BpTestNdk::deathThread(int32_t* result) {
    return call(asBinder(), kDeathThread, noArgs,
                [&](const AParcel* p) { return AParcel_readData(p, result); });
}

ScopedAStatus BpTestNdk::echoInts(const std::vector<int32_t>& values,
                                  std::vector<int32_t>* result) {
    return call(
        asBinder(), kEchoInts, [&](AParcel* p) { return AParcel_writeData(p, values); },
        [&](const AParcel* p) { return AParcel_readData(p, result); });
}

ScopedAStatus BpTestNdk::ping() { return call(asBinder(), kPing, noArgs, noResult); }

ScopedAStatus BpTestNdk::sink(int64_t value) {
    return call(
        asBinder(), kSink, [&](AParcel* p) { return AParcel_writeData(p, value); }, noResult,
        FLAG_ONEWAY | FLAG_PRIVATE_VENDOR);
}

ScopedAStatus BpTestNdk::sunk(int64_t* result) {
    return call(asBinder(), kSunk, noArgs,
                [&](const AParcel* p) { return AParcel_readData(p, result); });
}

// ------------------------------------------------------------------ service

struct TestNdkService::State {
    // Guards callback, notified, unblocked, calls and watched. It is not recursive, so a method
    // that already holds it must raise calls itself instead of using count().
    std::mutex mutex;
    std::condition_variable changed;
    std::shared_ptr<ITestCallback> callback;
    std::vector<int32_t> notified;
    // Remembers an unblock() until one block() uses it up.
    bool unblocked = false;
    int32_t calls = 0;
    // Atomic because the death notice writes it from a binder thread without taking the mutex.
    std::atomic<int32_t> deathThread{0};
    std::atomic<int64_t> sunk{0};
    // Holds a strong reference to each watched binder; a death link is lost if its binder object
    // goes away first. Entries stay until the service is destroyed.
    std::vector<::ndk::SpAIBinder> watched;
    ::ndk::ScopedAIBinder_DeathRecipient recipient;
    // Borrowed, not owned, and null until useRecorder() is called.
    const ::binder_ndk::testing::TransactionRecorder* recorder = nullptr;
    void count() {
        std::lock_guard<std::mutex> lock(mutex);
        ++calls;
    }
};

TestNdkService::TestNdkService() : state_(std::make_unique<State>()) {
    // The lambda captures nothing so that it can serve as a plain C callback; the cookie given in
    // watch() tells it where to store the id of the thread it runs on.
    state_->recipient.reset(AIBinder_DeathRecipient_new([](void* cookie) {
        static_cast<std::atomic<int32_t>*>(cookie)->store(static_cast<int32_t>(gettid()));
    }));
}

// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares that type.
TestNdkService::~TestNdkService() = default;

binder_status_t TestNdkService::dump(int fd, const char** args, uint32_t numArgs) {
    std::string text = "TestNdkService";
    for (uint32_t i = 0; i < numArgs; ++i) text += std::string(" ") + args[i];
    // The text goes out in one write with no newline, so arguments "-a" and "x" give
    // "TestNdkService -a x". A short write counts as a failure and is not continued.
    return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size())
               ? STATUS_OK
               : STATUS_UNKNOWN_ERROR;
}

void TestNdkService::useRecorder(const ::binder_ndk::testing::TransactionRecorder* recorder) {
    // Set without the mutex, so call this before the service starts taking calls. The recorder
    // must stay alive while flagsSeen() can be called.
    state_->recorder = recorder;
}

ScopedAStatus TestNdkService::echoInt(int32_t value, int32_t* result) {
    state_->count();
    *result = value;
    return ScopedAStatus::ok();
}

ScopedAStatus TestNdkService::echoSample(const Sample& sample, Sample* result) {
    state_->count();
    *result = sample;
    return ScopedAStatus::ok();
}

ScopedAStatus TestNdkService::echoString(const std::string& text, std::string* result) {
    state_->count();
    *result = text;
    return ScopedAStatus::ok();
}

ScopedAStatus TestNdkService::failWith(int32_t form, int32_t value) {
    state_->count();
    switch (form) {
        case 1:
            return ScopedAStatus::fromExceptionCodeWithMessage(EX_ILLEGAL_ARGUMENT, "bad argument");
        case 2:
            return ScopedAStatus::fromServiceSpecificErrorWithMessage(value, "service error");
        case 3:
            // value is taken as a binder status code, so 0 gives an ok status even in this form.
            return ScopedAStatus::fromStatus(value);
        default:
            return ScopedAStatus::ok();
    }
}

ScopedAStatus TestNdkService::echoInterface(const std::shared_ptr<ITestNdk>& other,
                                            std::shared_ptr<ITestNdk>* result) {
    state_->count();
    *result = other;
    return ScopedAStatus::ok();
}

ScopedAStatus TestNdkService::registerCallback(const std::shared_ptr<ITestCallback>& cb) {
    state_->count();
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Replaces any earlier callback; null is accepted and makes callCallback answer
    // EX_NULL_POINTER.
    state_->callback = cb;
    return ScopedAStatus::ok();
}

ScopedAStatus TestNdkService::callCallback(int32_t value, int32_t* result) {
    state_->count();
    std::shared_ptr<ITestCallback> cb;
    {
        // Only the pointer is copied under the lock. onValue may be a slow remote call or may call
        // back into this service, and holding the mutex across it would then deadlock. The copy
        // also keeps the callback alive if another thread replaces it meanwhile.
        std::lock_guard<std::mutex> lock(state_->mutex);
        cb = state_->callback;
    }
    if (cb == nullptr) return ScopedAStatus::fromExceptionCode(EX_NULL_POINTER);
    return cb->onValue(value, result);
}

ScopedAStatus TestNdkService::notify(int32_t value) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Counts directly because the lock is already held; count() would try to lock the same mutex
    // again.
    ++state_->calls;
    state_->notified.push_back(value);
    return ScopedAStatus::ok();
}

ScopedAStatus TestNdkService::notified(std::vector<int32_t>* result) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    ++state_->calls;
    *result = state_->notified;
    return ScopedAStatus::ok();
}

ScopedAStatus TestNdkService::block(int32_t ms, bool* result) {
    // The wait releases this lock while sleeping, so unblock() and other calls can get in. The
    // result is the flag's value when the wait ends: true if unblocked, false if the time ran out.
    std::unique_lock<std::mutex> lock(state_->mutex);
    ++state_->calls;
    *result = state_->changed.wait_for(lock, std::chrono::milliseconds(ms),
                                       [this] { return state_->unblocked; });
    // Uses up the signal under the same lock, so one unblock() gives at most one true. After an
    // early unblock(), block(1000) returns true at once, and a following block(50) waits 50 ms and
    // returns false.
    state_->unblocked = false;
    return ScopedAStatus::ok();
}

ScopedAStatus TestNdkService::unblock() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    ++state_->calls;
    state_->unblocked = true;
    // Wakes all waiters, but the first to take the lock clears the flag and the others go on
    // waiting for their remaining time.
    state_->changed.notify_all();
    return ScopedAStatus::ok();
}

ScopedAStatus TestNdkService::forwardCallback(const std::shared_ptr<ITestNdk>& target,
                                              const std::shared_ptr<ITestCallback>& cb) {
    state_->count();
    if (target == nullptr) return ScopedAStatus::fromExceptionCode(EX_NULL_POINTER);
    // The target's own status is passed on unchanged, including a transport failure if target is a
    // proxy.
    return target->registerCallback(cb);
}

ScopedAStatus TestNdkService::flagsSeen(std::vector<int32_t>* result) {
    state_->count();
    result->clear();
    // The list was cleared first, so no old values are left in it when there is no recorder. An
    // empty list with an ok status means the recorder has seen nothing.
    if (state_->recorder == nullptr) return ScopedAStatus::fromExceptionCode(EX_ILLEGAL_STATE);
    for (const auto& t : state_->recorder->transactions()) {
        result->push_back(static_cast<int32_t>(t.flags));
    }
    return ScopedAStatus::ok();
}

ScopedAStatus TestNdkService::callCount(int32_t* result) {
    // Reads calls without raising it, so asking twice in a row gives the same number if nothing
    // else runs.
    std::lock_guard<std::mutex> lock(state_->mutex);
    *result = state_->calls;
    return ScopedAStatus::ok();
}

// Answers with the kernel thread id, the same kind deathThread() reports, so the two can be
// compared.
ScopedAStatus TestNdkService::servingThread(int32_t* result) {
    state_->count();
    *result = static_cast<int32_t>(gettid());
    return ScopedAStatus::ok();
}

ScopedAStatus TestNdkService::watch(const std::shared_ptr<ITestNdk>& other) {
    state_->count();
    if (other == nullptr) return ScopedAStatus::fromExceptionCode(EX_NULL_POINTER);
    ::ndk::SpAIBinder binder = other->asBinder();
    // The cookie points into the heap-allocated State, so its address stays fixed for the
    // service's life. One recipient serves each link, and a later death overwrites the stored
    // thread id.
    binder_status_t status =
        AIBinder_linkToDeath(binder.get(), state_->recipient.get(), &state_->deathThread);
    // If linking is refused, the binder is not kept.
    if (status != STATUS_OK) return ScopedAStatus::fromStatus(status);
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->watched.push_back(binder);
    return ScopedAStatus::ok();
}

ScopedAStatus TestNdkService::deathThread(int32_t* result) {
    state_->count();
    *result = state_->deathThread.load();
    return ScopedAStatus::ok();
}

ScopedAStatus TestNdkService::echoInts(const std::vector<int32_t>& values,
                                       std::vector<int32_t>* result) {
    *result = values;
    return ScopedAStatus::ok();
}

// Takes no lock and leaves calls untouched, as do echoInts, sink and sunk.
ScopedAStatus TestNdkService::ping() { return ScopedAStatus::ok(); }

ScopedAStatus TestNdkService::sink(int64_t) {
    // The argument is ignored and only arrivals are counted: sinking 5, 5 and 9 makes sunk()
    // answer 3. Since sink is oneway, a remote client may read a lower number while some calls are
    // still on their way.
    state_->sunk.fetch_add(1);
    return ScopedAStatus::ok();
}

ScopedAStatus TestNdkService::sunk(int64_t* result) {
    *result = state_->sunk.load();
    return ScopedAStatus::ok();
}

}  // namespace aidl::binder_ndk::test
