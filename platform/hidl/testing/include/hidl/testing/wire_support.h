#pragma once

// Test helpers around one parcel: a binder that records the request it is
// sent and answers with a prepared reply, a reader of the parcel's framing
// (the layout documented in <hwbinder/Parcel.h>) that lists each object, and
// turning a written parcel into a received one.

#include <hidl/HidlBinderSupport.h>
#include <hwbinder/IBinder.h>
#include <hwbinder/Parcel.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace wv_test {

using ::android::sp;
using ::android::status_t;
using ::android::hardware::Parcel;

// Moves what `written` holds into `received`, as the transport delivers it.
inline void Deliver(Parcel& written, Parcel* received) {
    std::vector<uint8_t> data;
    std::vector<sp<::android::hardware::IBinder>> binders;
    std::vector<::android::base::unique_fd> fds;
    written.takePayload(&data, &binders, &fds);
    received->setPayload(std::move(data), std::move(binders), std::move(fds));
}

// A binder of this process without a transport: no deaths to report.
class FakeBinder : public ::android::hardware::IBinder {
  public:
    status_t linkToDeath(const sp<DeathRecipient>&, void*, uint32_t) override {
        return ::android::INVALID_OPERATION;
    }
    status_t unlinkToDeath(const ::android::wp<DeathRecipient>&, void*, uint32_t,
                           ::android::wp<DeathRecipient>*) override {
        return ::android::INVALID_OPERATION;
    }
    bool isBinderAlive() const override { return true; }
};

class RecordingBinder : public FakeBinder {
  public:
    // Writes the reply; default: ok transport status and a uint32 0.
    std::function<void(Parcel*)> writeReply = [](Parcel* p) {
        ::android::hardware::writeToParcel(::android::hardware::Status::ok(), p);
        p->writeUint32(0);
    };
    status_t transactResult = ::android::OK;

    uint32_t code = 0;
    uint32_t flags = 0;
    int calls = 0;
    std::vector<uint8_t> request;
    std::vector<sp<IBinder>> requestBinders;

    status_t transact(uint32_t c, const Parcel& data, Parcel* reply, uint32_t f,
                      TransactCallback callback) override {
        ++calls;
        code = c;
        flags = f;
        request.assign(data.data(), data.data() + data.dataSize());
        requestBinders = data.binders();
        if (transactResult != ::android::OK) return transactResult;
        Parcel written;
        writeReply(&written);
        std::vector<uint8_t> bytes;
        std::vector<sp<IBinder>> binders;
        std::vector<::android::base::unique_fd> fds;
        written.takePayload(&bytes, &binders, &fds);
        reply->setPayload(std::move(bytes), std::move(binders), std::move(fds));
        if (callback) callback(*reply);
        return ::android::OK;
    }
};

// A request of only `token`, handed to a stub; the stub's status.
template <typename Stub>
status_t DispatchTokenOnly(Stub& stub, uint32_t code, const char* token) {
    Parcel written, received, reply;
    written.writeInterfaceToken(token);
    Deliver(written, &received);
    return stub.onTransact(code, received, &reply, 0, [](Parcel&) {});
}

// Delivers each request to a local binder's onTransact as the transport
// would (payload moved across, reply handed back), without a transport.
template <typename Stub>
class LoopbackBinder : public FakeBinder {
  public:
    explicit LoopbackBinder(sp<Stub> stub) : stub_(std::move(stub)) {}

    status_t lastStatus = ::android::OK;

    status_t transact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags,
                      TransactCallback callback) override {
        Parcel request, written;
        Deliver(const_cast<Parcel&>(data), &request);
        bool replied = false;
        lastStatus = stub_->onTransact(code, request, &written, flags, [&](Parcel& r) {
            replied = true;
            Deliver(r, reply);
            if (callback) callback(*reply);
        });
        if (lastStatus != ::android::OK) return lastStatus;
        if (!replied) {
            Deliver(written, reply);
            if (callback) callback(*reply);
        }
        return ::android::OK;
    }

  private:
    sp<Stub> stub_;
};

// One object of a parcel's byte stream.
struct WireBuffer {
    bool hasParent = false;
    uint32_t parent = 0;
    uint32_t offset = 0;
    std::vector<uint8_t> bytes;
};

class WireReader {
  public:
    explicit WireReader(std::vector<uint8_t> bytes) : b_(std::move(bytes)) {}

    bool AtEnd() const { return pos_ == b_.size(); }
    bool ok() const { return ok_; }

    std::string Token() {
        uint32_t n = U32();
        if (!Have(n + 1)) return {};
        std::string s(reinterpret_cast<const char*>(&b_[pos_]), n);
        pos_ = Align(pos_ + n + 1, 4);
        return s;
    }
    uint32_t U32() {
        if (!Have(4)) return 0;
        uint32_t v;
        std::memcpy(&v, &b_[pos_], 4);
        pos_ += 4;
        return v;
    }
    uint64_t U64() {
        uint64_t low = U32();
        return low | (uint64_t{U32()} << 32);
    }
    double Double() {
        uint64_t bits = U64();
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    // A strong binder item: its index into the parcel's binders (~0u for null).
    uint32_t Binder() {
        if (U32() != Parcel::kBinderTag) ok_ = false;
        return U32();
    }
    WireBuffer Buffer() {
        WireBuffer out;
        pos_ = Align(pos_, 8);
        if (U32() != Parcel::kBufferTag) ok_ = false;
        uint32_t flags = U32();
        out.hasParent = (flags & Parcel::kFlagHasParent) != 0;
        out.parent = U32();
        out.offset = U32();
        uint64_t length = uint64_t{U32()} | (uint64_t{U32()} << 32);
        pos_ = Align(pos_, 8);
        if (!Have(length)) return out;
        out.bytes.assign(b_.begin() + pos_, b_.begin() + pos_ + length);
        pos_ = Align(pos_ + length, 8);
        return out;
    }

  private:
    static size_t Align(size_t v, size_t a) { return (v + a - 1) / a * a; }
    bool Have(uint64_t n) {
        if (pos_ + n > b_.size()) ok_ = false;
        return ok_;
    }
    std::vector<uint8_t> b_;
    size_t pos_ = 0;
    bool ok_ = true;
};

template <typename T>
std::vector<uint8_t> LittleEndian(std::initializer_list<T> values) {
    std::vector<uint8_t> out;
    for (T v : values) {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        out.insert(out.end(), raw, raw + sizeof(T));
    }
    return out;
}

}  // namespace wv_test
