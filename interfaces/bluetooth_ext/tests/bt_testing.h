/*
 * Turns every call that reaches one of the seven interfaces into a line of text that a test can
 * compare. A call on a proxy crosses the binder runtime to a recording stub, which formats its
 * arguments with hex, num, unit, enumList and text and passes the line to CallLog::note. That
 * stores the line, writes it to a file if one is set, and picks the status the stub returns. The
 * stubs share one CallLog through a plain pointer, so the log has to outlive them. Services wires
 * all of this up within one process, while a separate server can use the same stubs with a file.
 */
#pragma once

// Helpers of the Bluetooth extension tests: one implementation per interface
// that records each call as text (and answers a chosen service error), and
// raw calls with chosen flags.

#include <aidl/vendor/vantor/bluetooth_ext/BnBTChannelAvoidance.h>
#include <aidl/vendor/vantor/bluetooth_ext/BnBluetoothCcc.h>
#include <aidl/vendor/vantor/bluetooth_ext/BnBluetoothCccCallback.h>
#include <aidl/vendor/vantor/bluetooth_ext/BnBluetoothEwp.h>
#include <aidl/vendor/vantor/bluetooth_ext/BnBluetoothExt.h>
#include <aidl/vendor/vantor/bluetooth_ext/BnBluetoothFinder.h>
#include <aidl/vendor/vantor/bluetooth_ext/BnBluetoothSar.h>
#include <aidl/vendor/vantor/bluetooth_ext/BpBTChannelAvoidance.h>
#include <aidl/vendor/vantor/bluetooth_ext/BpBluetoothCcc.h>
#include <aidl/vendor/vantor/bluetooth_ext/BpBluetoothCccCallback.h>
#include <aidl/vendor/vantor/bluetooth_ext/BpBluetoothEwp.h>
#include <aidl/vendor/vantor/bluetooth_ext/BpBluetoothExt.h>
#include <aidl/vendor/vantor/bluetooth_ext/BpBluetoothFinder.h>
#include <aidl/vendor/vantor/bluetooth_ext/BpBluetoothSar.h>
#include <android/binder_parcel_utils.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "binder_ndk/testing/BinderAccess.h"
#include "raw_call.h"
#include "wire_bytes.h"

namespace bt_test {

using namespace aidl::vendor::vantor::bluetooth_ext;
using binder_ndk_test::Bytes;
using binder_ndk_test::cat;
using binder_ndk_test::le32;
using binder_ndk_test::le64;
using binder_ndk_test::rawCall;
using ndk::ScopedAParcel;
using ndk::ScopedAStatus;
using ndk::SharedRefBase;
using ndk::SpAIBinder;

// The hash that each interface of the package is expected to report; the tests compare both the
// generated constants and the answers of the proxies with it.
inline const std::string kHash = "ea76075ef8d70c5160987bc121e0cf5ab10d2473";
// The vendor flag is set on two-way calls too, so they log as 10000000 and oneway calls as
// 10000001. Tests compare the whole word, not just the oneway bit.
constexpr binder_flags_t kTwoWay = FLAG_PRIVATE_VENDOR;
constexpr binder_flags_t kOneway = FLAG_PRIVATE_VENDOR | FLAG_ONEWAY;

// Takes arrays and vectors of byte-sized elements. {0x01, 0x03, 0x0c} gives "[01:03:0c]" and an
// empty list gives "[]".
template <typename Bytes>
std::string hex(const Bytes& bytes) {
    std::string out;
    char b[4];
    for (auto v : bytes) {
        // The step through uint8_t keeps a negative element at two digits: -1 prints as ff.
        // Without it the sign would spread to ffffffff and be cut off by the buffer.
        std::snprintf(b, sizeof b, "%02x", unsigned(uint8_t(v)));
        out += (out.empty() ? "" : ":") + std::string(b);
    }
    return "[" + out + "]";
}

inline std::string num(int64_t v) { return std::to_string(v); }
// Writes the code unit as four hex digits, so that half a surrogate pair or a zero stays readable:
// u'A' gives "u0041", 0xD83D gives "ud83d". The text needs 6 of the 8 bytes, ending zero included.
inline std::string unit(char16_t c) {
    char b[8];
    std::snprintf(b, sizeof b, "u%04x", unsigned(c));
    return b;
}
// Prints values, not names, so a value without an enumerator works as well: LmpEventId(-128)
// appears as -128. The cast to int8_t fits enums of one byte; a wider one would be cut.
template <typename E>
std::string enumList(const std::vector<E>& list) {
    std::string out;
    for (E e : list) out += (out.empty() ? "" : ",") + num(int8_t(e));
    return "{" + out + "}";
}
// The fields appear by position and without names, the boolean last. A change of order here breaks
// the texts the tests expect.
inline std::string text(const ConfidenceReportConfig& c) {
    return "C{" + num(c.byteValue1) + "," + num(c.byteValue2) + "," + num(c.byteValue3) + "," +
           num(c.byteValue4) + "," + num(c.byteValue5) + "," + num(c.byteValue6) + "," +
           num(c.byteValue7) + "," + num(c.byteValue8) + "," + (c.boolValue ? "true" : "false") +
           "}";
}
inline std::string text(const Timestamp& t) {
    return "T{" + num(t.int64Value1) + "," + num(t.int64Value2) + "}";
}
// Integers and raw pointers convert to bool without a warning and would print as "true" or
// "false"; pass integers to num instead.
inline std::string text(bool b) { return b ? "true" : "false"; }
// Only whether there is a callback is written, because an address would differ from run to run.
inline std::string text(const std::shared_ptr<IBluetoothCccCallback>& cb) {
    return cb ? "callback" : "null";
}

// The calls every recording implementation of a test was given, in order,
// as text (also written, a line each, to a file when one is set). A non-zero
// serviceError makes every method answer that service-specific error.
class CallLog {
  public:
    // Returns a copy made under the lock, so the caller can go through it while further calls are
    // being recorded.
    std::vector<std::string> calls() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    // Holds for the calls that follow, until it is set again; 0 goes back to answering ok.
    void setServiceError(int32_t error) { serviceError_ = error; }
    // Each line written starts with what `prefix` answers at that time.
    void writeTo(FILE* file, std::function<std::string()> prefix = {}) {
        // Set without the lock, so do this before the first call can arrive, as the server does
        // before it registers its services. The file is not closed here; the caller keeps it open
        // as long as calls may come.
        file_ = file;
        prefix_ = std::move(prefix);
    }

    ScopedAStatus note(std::string call) {
        // Held across the prefix, the write and the push, so that lines never mix and the file has
        // the same order as calls_. The prefix function therefore must not use this log itself:
        // the mutex is not recursive.
        std::lock_guard<std::mutex> lock(mutex_);
        if (file_ != nullptr) {
            // The string that prefix_() returns lives until the end of this statement, so its
            // c_str() is valid for the whole fprintf.
            std::fprintf(file_, "%s%s\n", prefix_ ? prefix_().c_str() : "", call.c_str());
            // Another process reads the file while this one runs, and without the flush it would
            // not see the line until the buffer filled up.
            std::fflush(file_);
        }
        // Comes after the write, since the move empties `call`.
        calls_.push_back(std::move(call));
        // The call is recorded even when an error is answered, so a test can check both.
        return serviceError_ == 0 ? ScopedAStatus::ok()
                                  : ScopedAStatus::fromServiceSpecificError(serviceError_);
    }

  private:
    // Mutable so that the const calls() can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    // Atomic because setServiceError stores it without taking the mutex.
    std::atomic<int32_t> serviceError_{0};
    FILE* file_ = nullptr;
    std::function<std::string()> prefix_;
};

// The pattern of all the stubs here: each method formats its name and arguments and returns the
// status from note(). The log is borrowed, not owned.
class RecordingCcc : public BnBluetoothCcc {
  public:
    explicit RecordingCcc(CallLog* log) : log_(log) {}
    ScopedAStatus registerForLmpEvents(const std::shared_ptr<IBluetoothCccCallback>& cb,
                                       const std::array<uint8_t, 6>& addr,
                                       const std::vector<LmpEventId>& ids) override {
        // The callback is neither kept nor called; the line just says "callback" or "null".
        return log_->note("registerForLmpEvents(" + text(cb) + "," + hex(addr) + "," +
                          enumList(ids) + ")");
    }
    ScopedAStatus unregisterLmpEvents(const std::array<uint8_t, 6>& addr) override {
        return log_->note("unregisterLmpEvents(" + hex(addr) + ")");
    }
    ScopedAStatus startPresenceReport(const std::shared_ptr<IBluetoothCccCallback>& cb,
                                      const std::array<uint8_t, 6>& addr, int8_t a, int8_t b,
                                      bool c) override {
        return log_->note("startPresenceReport(" + text(cb) + "," + hex(addr) + "," + num(a) + "," +
                          num(b) + "," + text(c) + ")");
    }
    ScopedAStatus stopPresenceReport(const std::array<uint8_t, 6>& addr, int8_t a) override {
        return log_->note("stopPresenceReport(" + hex(addr) + "," + num(a) + ")");
    }
    ScopedAStatus startConfidenceReport(const std::shared_ptr<IBluetoothCccCallback>& cb, int32_t v,
                                        const ConfidenceReportConfig& c) override {
        return log_->note("startConfidenceReport(" + text(cb) + "," + num(v) + "," + text(c) + ")");
    }
    ScopedAStatus stopConfidenceReport(int32_t v) override {
        return log_->note("stopConfidenceReport(" + num(v) + ")");
    }

  private:
    CallLog* const log_;
};

class RecordingCccCallback : public BnBluetoothCccCallback {
  public:
    explicit RecordingCccCallback(CallLog* log) : log_(log) {}
    ScopedAStatus onEventGenerated(const Timestamp& t, const std::array<uint8_t, 6>& addr,
                                   Direction d, LmpEventId id, char16_t c) override {
        // Direction and event id go in as numbers, so RX with LL_PHY_UPDATE_IND reads "1,1".
        return log_->note("onEventGenerated(" + text(t) + "," + hex(addr) + "," + num(int8_t(d)) +
                          "," + num(int8_t(id)) + "," + unit(c) + ")");
    }
    ScopedAStatus onRegistered(bool b) override {
        return log_->note("onRegistered(" + text(b) + ")");
    }
    ScopedAStatus onPresenceReportGenerated(const std::array<uint8_t, 6>& addr, int8_t v,
                                            PresenceReport r) override {
        return log_->note("onPresenceReportGenerated(" + hex(addr) + "," + num(v) + "," +
                          num(int8_t(r)) + ")");
    }
    ScopedAStatus onConfidenceReportGenerated(int32_t v, RssiConfidenceLevel l) override {
        return log_->note("onConfidenceReportGenerated(" + num(v) + "," + num(int8_t(l)) + ")");
    }

  private:
    CallLog* const log_;
};

class RecordingChannelAvoidance : public BnBTChannelAvoidance {
  public:
    explicit RecordingChannelAvoidance(CallLog* log) : log_(log) {}
    ScopedAStatus setBluetoothChannelStatus(const std::array<uint8_t, 10>& s) override {
        return log_->note("setBluetoothChannelStatus(" + hex(s) + ")");
    }

  private:
    CallLog* const log_;
};

class RecordingEwp : public BnBluetoothEwp {
  public:
    explicit RecordingEwp(CallLog* log) : log_(log) {}
    ScopedAStatus enableEwp(char16_t c) override {
        return log_->note("enableEwp(" + unit(c) + ")");
    }
    ScopedAStatus disableEwp() override { return log_->note("disableEwp()"); }

  private:
    CallLog* const log_;
};

// Answers whether the packet is non-empty.
class RecordingExt : public BnBluetoothExt {
  public:
    explicit RecordingExt(CallLog* log) : log_(log) {}
    ScopedAStatus setBluetoothCmdPacket(char16_t c, const std::vector<uint8_t>& packet,
                                        bool* result) override {
        *result = !packet.empty();
        // The result is set before the log picks the status, so it is filled in even when a
        // service error is answered; the reply then carries the error without the result.
        return log_->note("setBluetoothCmdPacket(" + unit(c) + "," + hex(packet) + ")");
    }

  private:
    CallLog* const log_;
};

class RecordingFinder : public BnBluetoothFinder {
  public:
    explicit RecordingFinder(CallLog* log) : log_(log) {}
    // The keys are not written down: only how many bytes came.
    ScopedAStatus sendPrecomputedKeys(const std::vector<uint8_t>& keys) override {
        return log_->note("sendPrecomputedKeys(" + num(int64_t(keys.size())) + " bytes)");
    }
    // The server overrides this to release a held call first, then comes back here to log.
    ScopedAStatus setPoweredOffMode(bool b) override {
        return log_->note("setPoweredOffMode(" + text(b) + ")");
    }

  private:
    CallLog* const log_;
};

class RecordingSar : public BnBluetoothSar {
  public:
    explicit RecordingSar(CallLog* log) : log_(log) {}
    // The server's subclass calls this before it holds the thread for -128, which is why the line
    // is visible during the hold.
    ScopedAStatus setBluetoothTxPowerCap(int8_t v) override {
        return log_->note("setBluetoothTxPowerCap(" + num(v) + ")");
    }
    ScopedAStatus setBluetoothTechBasedTxPowerCap(int8_t a, int8_t b, int8_t c) override {
        return log_->note("setBluetoothTechBasedTxPowerCap(" + num(a) + "," + num(b) + "," +
                          num(c) + ")");
    }
    ScopedAStatus setBluetoothModeBasedTxPowerCap(const std::array<uint8_t, 3>& a,
                                                  const std::array<uint8_t, 3>& b,
                                                  const std::array<uint8_t, 6>& c) override {
        return log_->note("setBluetoothModeBasedTxPowerCap(" + hex(a) + "," + hex(b) + "," +
                          hex(c) + ")");
    }
    ScopedAStatus setBluetoothModeBasedTxPowerCapPlusHR(const std::array<uint8_t, 4>& a,
                                                        const std::array<uint8_t, 4>& b,
                                                        const std::array<uint8_t, 8>& c) override {
        return log_->note("setBluetoothModeBasedTxPowerCapPlusHR(" + hex(a) + "," + hex(b) + "," +
                          hex(c) + ")");
    }
    ScopedAStatus setBluetoothAreaCode(int32_t v) override {
        return log_->note("setBluetoothAreaCode(" + num(v) + ")");
    }

  private:
    CallLog* const log_;
};

// A proxy of each interface.
struct Proxies {
    // Services fills these by position, so the order of the fields must stay in step with its
    // initializer. Server fills them by name and may leave some null.
    std::shared_ptr<IBluetoothCcc> ccc;
    std::shared_ptr<IBluetoothCccCallback> cccCallback;
    std::shared_ptr<IBTChannelAvoidance> channelAvoidance;
    std::shared_ptr<IBluetoothEwp> ewp;
    std::shared_ptr<IBluetoothExt> ext;
    std::shared_ptr<IBluetoothFinder> finder;
    std::shared_ptr<IBluetoothSar> sar;
};

// One recording stub of each interface over one log, and proxies over their
// binders (the whole path through the runtime, in this process).
struct Services {
    // Declared first, so that it is built before the stubs that take its address and destroyed
    // after them. Those stored addresses also mean that a copied Services would still record into
    // the original's log.
    CallLog log;
    std::shared_ptr<RecordingCcc> ccc = SharedRefBase::make<RecordingCcc>(&log);
    std::shared_ptr<RecordingCccCallback> cccCallback =
        SharedRefBase::make<RecordingCccCallback>(&log);
    std::shared_ptr<RecordingChannelAvoidance> channelAvoidance =
        SharedRefBase::make<RecordingChannelAvoidance>(&log);
    std::shared_ptr<RecordingEwp> ewp = SharedRefBase::make<RecordingEwp>(&log);
    std::shared_ptr<RecordingExt> ext = SharedRefBase::make<RecordingExt>(&log);
    std::shared_ptr<RecordingFinder> finder = SharedRefBase::make<RecordingFinder>(&log);
    std::shared_ptr<RecordingSar> sar = SharedRefBase::make<RecordingSar>(&log);

    // Declared last because it needs the stubs' binders. The proxies are made directly: fromBinder
    // would return the stub itself for a local binder, and the calls would skip the parcels.
    Proxies proxies{SharedRefBase::make<BpBluetoothCcc>(ccc->asBinder()),
                    SharedRefBase::make<BpBluetoothCccCallback>(cccCallback->asBinder()),
                    SharedRefBase::make<BpBTChannelAvoidance>(channelAvoidance->asBinder()),
                    SharedRefBase::make<BpBluetoothEwp>(ewp->asBinder()),
                    SharedRefBase::make<BpBluetoothExt>(ext->asBinder()),
                    SharedRefBase::make<BpBluetoothFinder>(finder->asBinder()),
                    SharedRefBase::make<BpBluetoothSar>(sar->asBinder())};

    // The stub's binder of the interface with this descriptor.
    SpAIBinder binderOf(const std::string& descriptor) const {
        if (descriptor == IBluetoothCcc::descriptor) return ccc->asBinder();
        if (descriptor == IBluetoothCccCallback::descriptor) return cccCallback->asBinder();
        if (descriptor == IBTChannelAvoidance::descriptor) return channelAvoidance->asBinder();
        if (descriptor == IBluetoothEwp::descriptor) return ewp->asBinder();
        if (descriptor == IBluetoothExt::descriptor) return ext->asBinder();
        if (descriptor == IBluetoothFinder::descriptor) return finder->asBinder();
        if (descriptor == IBluetoothSar::descriptor) return sar->asBinder();
        // An unknown descriptor gives a null binder, so check the result before using it.
        return SpAIBinder();
    }
};

// A byte array on the wire: count, bytes, padding to 4.
inline Bytes wireBytes(const Bytes& bytes) {
    // The count is the real length, without the padding. {2, 0, 0x80} becomes 03 00 00 00 02 00 80
    // and one zero, 8 bytes in all; ten bytes need two zeros to reach 16.
    Bytes out = cat({le32(uint32_t(bytes.size())), bytes});
    while (out.size() % 4 != 0) out.push_back(0);
    return out;
}

// `n` bytes 1, 2, 3, ...
inline Bytes counting(size_t n, uint8_t first = 1) {
    Bytes out(n);
    // `first` lets several arrays run on from each other: counting(4, 5) gives 5, 6, 7, 8. Values
    // wrap to 0 after 255.
    for (size_t i = 0; i < n; ++i) out[i] = uint8_t(first + i);
    return out;
}

}  // namespace bt_test
