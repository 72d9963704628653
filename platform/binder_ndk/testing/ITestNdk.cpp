#include "binder_ndk/testing/ITestNdk.h"

#include <android/binder_stability.h>

namespace aidl::binder_ndk::test {

using ::ndk::AParcel_readData;
using ::ndk::AParcel_writeData;
using ::ndk::ScopedAParcel;
using ::ndk::ScopedAStatus;
using ::ndk::SpAIBinder;

// ------------------------------------------------------------------ records

binder_status_t Inner::writeToParcel(AParcel* parcel) const {
    ::ndk::FramedRecordWriter record;
    binder_status_t status = record.begin(parcel);
    if (status == STATUS_OK) status = AParcel_writeData(parcel, a);
    if (status == STATUS_OK) status = AParcel_writeData(parcel, b);
    return status == STATUS_OK ? record.end(parcel) : status;
}

binder_status_t Inner::readFromParcel(const AParcel* parcel) {
    ::ndk::FramedRecordReader record;
    binder_status_t status = record.begin(parcel);
    if (status != STATUS_OK) return status;
    if (record.atEnd(parcel)) return STATUS_OK;
    if ((status = AParcel_readData(parcel, &a)) != STATUS_OK) return status;
    if (record.atEnd(parcel)) return STATUS_OK;
    if ((status = AParcel_readData(parcel, &b)) != STATUS_OK) return status;
    return record.finish(parcel);
}

binder_status_t Sample::writeToParcel(AParcel* parcel) const {
    ::ndk::FramedRecordWriter record;
    binder_status_t status = record.begin(parcel);
    if (status == STATUS_OK) status = AParcel_writeData(parcel, id);
    if (status == STATUS_OK) status = AParcel_writeData(parcel, name);
    if (status == STATUS_OK) status = AParcel_writeData(parcel, values);
    if (status == STATUS_OK) status = AParcel_writeData(parcel, inner);
    return status == STATUS_OK ? record.end(parcel) : status;
}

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

binder_status_t onTransact(AIBinder* binder, transaction_code_t code, const AParcel* in,
                           AParcel* out) {
    std::shared_ptr<ITestNdk> impl = std::static_pointer_cast<ITestNdk>(
        ::ndk::ICInterface::ICInterfaceData::getInterface(binder));
    if (impl == nullptr) return STATUS_DEAD_OBJECT;
    binder_status_t status = STATUS_OK;
    // Reads the arguments, calls, writes the status and (on success) the result.
    auto serve = [&](auto&& call, auto&& writeResult) -> binder_status_t {
        ScopedAStatus result = call();
        binder_status_t st = AParcel_writeStatusHeader(out, result.get());
        if (st != STATUS_OK || !result.isOk()) return st;
        return writeResult();
    };
    switch (code) {
        case ITestNdk::kEchoInt: {
            int32_t value;
            if ((status = AParcel_readData(in, &value)) != STATUS_OK) return status;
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
            if ((status = AParcel_readData(in, &form)) != STATUS_OK) return status;
            if ((status = AParcel_readData(in, &value)) != STATUS_OK) return status;
            return serve([&] { return impl->failWith(form, value); }, [] { return STATUS_OK; });
        }
        case ITestNdk::kEchoInterface: {
            std::shared_ptr<ITestNdk> value;
            if ((status = AParcel_readData(in, &value)) != STATUS_OK) return status;
            std::shared_ptr<ITestNdk> result;
            return serve([&] { return impl->echoInterface(value, &result); },
                         [&] { return AParcel_writeData(out, result); });
        }
        default:
            return STATUS_UNKNOWN_TRANSACTION;
    }
}

// One proxy call: request, transact, status header, result.
template <typename WriteArgs, typename ReadResult>
ScopedAStatus call(const SpAIBinder& binder, transaction_code_t code, WriteArgs&& writeArgs,
                   ReadResult&& readResult) {
    ScopedAParcel request;
    binder_status_t status = AIBinder_prepareTransaction(binder.get(), request.getR());
    if (status == STATUS_OK) status = writeArgs(request.get());
    if (status != STATUS_OK) return ScopedAStatus::fromStatus(status);
    ScopedAParcel reply;
    status =
        AIBinder_transact(binder.get(), code, request.getR(), reply.getR(), FLAG_PRIVATE_VENDOR);
    if (status != STATUS_OK) return ScopedAStatus::fromStatus(status);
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
    static AIBinder_Class* defined = ::ndk::ICInterface::defineClass(descriptor, onTransact);
    return defined;
}

std::shared_ptr<ITestNdk> ITestNdk::fromBinder(const SpAIBinder& binder) {
    if (binder.get() == nullptr) return nullptr;
    if (!AIBinder_associateClass(binder.get(), clazz())) {
        const AIBinder_Class* current = AIBinder_getClass(binder.get());
        if (current == nullptr ||
            std::string(AIBinder_Class_getDescriptor(current)) != descriptor) {
            return nullptr;
        }
        return ::ndk::SharedRefBase::make<BpTestNdk>(binder);
    }
    std::shared_ptr<::ndk::ICInterface> local =
        ::ndk::ICInterface::ICInterfaceData::getInterface(binder.get());
    if (local != nullptr) return std::static_pointer_cast<ITestNdk>(local);
    return ::ndk::SharedRefBase::make<BpTestNdk>(binder);
}

SpAIBinder BnTestNdk::createBinder() {
    AIBinder* binder = AIBinder_new(clazz(), static_cast<void*>(this));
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

// ------------------------------------------------------------------ service

ScopedAStatus TestNdkService::echoInt(int32_t value, int32_t* result) {
    *result = value;
    return ScopedAStatus::ok();
}

ScopedAStatus TestNdkService::echoSample(const Sample& sample, Sample* result) {
    *result = sample;
    return ScopedAStatus::ok();
}

ScopedAStatus TestNdkService::echoString(const std::string& text, std::string* result) {
    *result = text;
    return ScopedAStatus::ok();
}

ScopedAStatus TestNdkService::failWith(int32_t form, int32_t value) {
    switch (form) {
        case 1:
            return ScopedAStatus::fromExceptionCodeWithMessage(EX_ILLEGAL_ARGUMENT, "bad argument");
        case 2:
            return ScopedAStatus::fromServiceSpecificErrorWithMessage(value, "service error");
        case 3:
            return ScopedAStatus::fromStatus(value);
        default:
            return ScopedAStatus::ok();
    }
}

ScopedAStatus TestNdkService::echoInterface(const std::shared_ptr<ITestNdk>& other,
                                            std::shared_ptr<ITestNdk>* result) {
    *result = other;
    return ScopedAStatus::ok();
}

}  // namespace aidl::binder_ndk::test
