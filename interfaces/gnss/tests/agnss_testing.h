/*
 * Puts test doubles on either side of the generated proxies and stubs, so that a test can check
 * both the arguments that arrive and the replies that come back. The recording classes sit behind
 * the real stubs: a transaction is unpacked by the stub, turned into text by note and read back
 * through calls. FakePeer goes around the stubs and hands the raw parcels to a scripted answer,
 * which lets a proxy meet broken or unusual replies. Calls can arrive on binder threads while the
 * test thread reads, so logs and counters are guarded by mutexes. Tests compare the text forms
 * literally, so a change of format breaks their expectations.
 */
#pragma once

// Helpers of the assisted-GNSS tests: implementations that record what they
// were given, a fake peer (a binder of a foreign class with an interface's
// descriptor, answering from a script) and raw calls.

#include <aidl/vendor/wlx/gnss/BnWlxAGnss.h>
#include <aidl/vendor/wlx/gnss/BnWlxAGnssCallback.h>
#include <aidl/vendor/wlx/gnss/BpWlxAGnss.h>
#include <aidl/vendor/wlx/gnss/BpWlxAGnssCallback.h>
#include <android/binder_parcel_utils.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "binder_ndk/testing/BinderAccess.h"
#include "raw_call.h"
#include "wire_bytes.h"

namespace gnss_test {

using aidl::vendor::wlx::gnss::BnWlxAGnss;
using aidl::vendor::wlx::gnss::BnWlxAGnssCallback;
using aidl::vendor::wlx::gnss::BpWlxAGnss;
using aidl::vendor::wlx::gnss::BpWlxAGnssCallback;
using aidl::vendor::wlx::gnss::IWlxAGnss;
using aidl::vendor::wlx::gnss::IWlxAGnssCallback;
using aidl::vendor::wlx::gnss::IWlxAGnssCallbackDefault;
using aidl::vendor::wlx::gnss::IWlxAGnssDefault;
using aidl::vendor::wlx::gnss::WlxAGnssStatusIpV4;
using aidl::vendor::wlx::gnss::WlxAGnssStatusIpV6;
using aidl::vendor::wlx::gnss::WlxAGnssType;
using aidl::vendor::wlx::gnss::WlxApnType;
using binder_ndk_test::Bytes;
using binder_ndk_test::cat;
using binder_ndk_test::le32;
using binder_ndk_test::wireString;
using ndk::ScopedAParcel;
using ndk::ScopedAStatus;
using ndk::SharedRefBase;
using ndk::SpAIBinder;

// The byte fields go through to_string as integers, so they print as numbers and not as
// characters. The address prints as one signed decimal: 0x0a000001 gives 167772161.
inline std::string text(const WlxAGnssStatusIpV4& s) {
    return "V4{" + std::to_string(s.byteField1) + "," + std::to_string(s.int32Field2) + "," +
           std::to_string(s.byteField3) + "," + std::to_string(s.ipV4Addr) + "," +
           std::to_string(s.byteField5) + "}";
}

inline std::string text(const WlxAGnssStatusIpV6& s) {
    std::string addr;
    // The unsigned element type makes 0xfe print as 254 rather than -2. The dot goes in front of
    // every byte but the first, so {0xfe, 0x80} gives 254.128 and an empty address gives nothing
    // between the brackets.
    for (uint8_t b : s.ipV6Addr) addr += (addr.empty() ? "" : ".") + std::to_string(b);
    return "V6{" + std::to_string(s.byteField1) + "," + std::to_string(s.int32Field2) + "," +
           std::to_string(s.byteField3) + ",[" + addr + "]," + std::to_string(s.byteField5) + "}";
}

// The calls an implementation was given, as text.
class CallLog {
  public:
    // Returns a copy made under the lock, so the caller can compare it while further calls are
    // being logged.
    std::vector<std::string> calls() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }

  protected:
    void note(std::string call) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(std::move(call));
    }
    // Mutable so that const readers can lock it, and protected because RecordingAGnss guards its
    // stored callback with the same mutex.
    mutable std::mutex mutex_;

  private:
    std::vector<std::string> calls_;
};

// Records each call; a boolean method answers whether the type is SUPL.
class RecordingAGnss : public BnWlxAGnss, public CallLog {
  public:
    ScopedAStatus dataConnClosedExt(WlxAGnssType type, bool* result) override {
        note("dataConnClosedExt(" + std::to_string(int(type)) + ")");
        *result = type == WlxAGnssType::SUPL;
        return ScopedAStatus::ok();
    }
    ScopedAStatus dataConnFailedExt(WlxAGnssType type, bool* result) override {
        note("dataConnFailedExt(" + std::to_string(int(type)) + ")");
        *result = type == WlxAGnssType::SUPL;
        return ScopedAStatus::ok();
    }
    ScopedAStatus dataConnOpenExt(const std::string& apn, WlxApnType apnType, WlxAGnssType type,
                                  bool* result) override {
        note("dataConnOpenExt(" + apn + "," + std::to_string(int(apnType)) + "," +
             std::to_string(int(type)) + ")");
        *result = type == WlxAGnssType::SUPL;
        return ScopedAStatus::ok();
    }
    ScopedAStatus setCallbackExt(const std::shared_ptr<IWlxAGnssCallback>& callback) override {
        note(std::string("setCallbackExt(") + (callback ? "callback" : "null") + ")");
        // Must come after note, which locks this same mutex: std::mutex is not recursive, so
        // holding it across that call would deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        // Keeps the callback alive after the call returns; a null argument releases the one held
        // before.
        callback_ = callback;
        return ScopedAStatus::ok();
    }

    std::shared_ptr<IWlxAGnssCallback> callback() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return callback_;
    }

  private:
    std::shared_ptr<IWlxAGnssCallback> callback_;
};

class RecordingCallback : public BnWlxAGnssCallback, public CallLog {
  public:
    ScopedAStatus locAidlAgnssStatusIpV4Cb(const WlxAGnssStatusIpV4& status) override {
        note("locAidlAgnssStatusIpV4Cb(" + text(status) + ")");
        return ScopedAStatus::ok();
    }
    ScopedAStatus locAidlAgnssStatusIpV6Cb(const WlxAGnssStatusIpV6& status) override {
        note("locAidlAgnssStatusIpV6Cb(" + text(status) + ")");
        return ScopedAStatus::ok();
    }
};

// A peer of a foreign class with `descriptor`: fromBinder makes proxies over
// it. Each call is counted by code; `answer` (set before calls start) writes
// the reply and returns the transport result.
class FakePeer {
  public:
    using Answer = std::function<binder_status_t(transaction_code_t, const AParcel*, AParcel*)>;

    // Passes this to the class's create hook, which returns it as the binder's user data. The
    // binder does not own the peer, so the peer must outlive any call made through its binder.
    explicit FakePeer(const std::string& descriptor, Answer answer)
        : answer_(std::move(answer)), binder_(AIBinder_new(classFor(descriptor), this)) {}
    // The binder's user data points at this very object, so a copy would share the binder while
    // calls still went to the original.
    FakePeer(const FakePeer&) = delete;
    FakePeer& operator=(const FakePeer&) = delete;

    const SpAIBinder& binder() const { return binder_; }
    int calls(transaction_code_t code) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = calls_.find(code);
        // A code that was not called has no entry and counts as 0.
        return it == calls_.end() ? 0 : it->second;
    }

    // Answers an OK status header followed by `body`.
    static Answer okWith(Bytes body) {
        // The lambda keeps its own copy of the body, so the answer can outlive the argument. With
        // le32(-1) as the body, the reply is the header word 0 followed by the word -1.
        return [body](transaction_code_t, const AParcel*, AParcel* out) {
            binder_status_t status = AParcel_writeInt32(out, 0);
            if (status != STATUS_OK || body.empty()) return status;
            return AParcel_unmarshal(out, body.data(), body.size());
        };
    }

  private:
    static AIBinder_Class* classFor(const std::string& descriptor) {
        static std::mutex mutex;
        // Classes live until the process ends, and so does their table.
        static auto* classes = new std::map<std::string, AIBinder_Class*>;
        std::lock_guard<std::mutex> lock(mutex);
        // A reference into the table, so the assignment below fills the entry. The lock is held
        // throughout, which keeps two threads from defining a class for the same descriptor twice.
        AIBinder_Class*& clazz = (*classes)[descriptor];
        if (clazz == nullptr) {
            // The create hook hands back the peer pointer as user data, and the destroy hook does
            // nothing because the peer belongs to the test.
            clazz = AIBinder_Class_define(
                descriptor.c_str(), [](void* args) { return args; }, [](void*) {}, onTransact);
        }
        return clazz;
    }
    static binder_status_t onTransact(AIBinder* binder, transaction_code_t code, const AParcel* in,
                                      AParcel* out) {
        auto* self = static_cast<FakePeer*>(AIBinder_getUserData(binder));
        {
            // Counts before answering, so failed calls are included. The lock is released before
            // the answer runs, which leaves the script free to call calls itself.
            std::lock_guard<std::mutex> lock(self->mutex_);
            ++self->calls_[code];
        }
        return self->answer_(code, in, out);
    }

    const Answer answer_;
    mutable std::mutex mutex_;
    std::map<transaction_code_t, int> calls_;
    // Declared last, so it is initialized after the answer and counters that incoming calls use,
    // and released before them.
    SpAIBinder binder_;
};

// A request of `body` (after the token) sent straight to `binder` with the
// package's flags; the reply's bytes in *reply.
inline binder_status_t rawCall(const SpAIBinder& binder, transaction_code_t code, const Bytes& body,
                               Bytes* reply) {
    return binder_ndk_test::rawCall(binder, code, body, FLAG_PRIVATE_VENDOR, reply);
}

// The hash expected from the stub directly and through a proxy; it has to change together with the
// interface's own.
inline const std::string kHash = "8ec8e637bd2bdf2aa207cb3532775a732123ddb0";

}  // namespace gnss_test
