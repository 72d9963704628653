/*
 * Gives a test canned HIDL answers it can predict and a way to look back at what arrived.
 * Interface methods of TestLimits first note their transaction number and then answer through the
 * _hidl_cb they are handed. The accessors take the mutex that recording takes, because binder
 * threads may be inside the service while the test thread inspects it. The mode set with
 * setCallbacks steers how getCurrentThermalHeadRoom answers, so a client can be shown a missing,
 * repeated or failed answer. TestLimits11 borrows the status builder of TestLimits, and
 * TestCallback passes what it hears to a recorder that the test can wait on.
 */
#pragma once

// Test implementations of the thermal limits interfaces: a 1.2 service that
// records every call and calls a registered callback back at once, a 1.1-only
// service, and a callback that records what it is told.

#include <hidl/testing/recorder.h>
#include <vendor/wlx/hardware/limits/1.1/ILimitsCallback.h>
#include <vendor/wlx/hardware/limits/1.2/ILimits.h>

#include <mutex>
#include <vector>

namespace limits_test {

namespace V1_0 = ::vendor::wlx::hardware::limits::V1_0;
namespace V1_1 = ::vendor::wlx::hardware::limits::V1_1;
namespace V1_2 = ::vendor::wlx::hardware::limits::V1_2;
using ::android::sp;
using ::android::hardware::hidl_string;
using ::android::hardware::Return;
using ::android::hardware::Void;
using ::android::hardware::thermal::V1_0::ThermalStatus;
using ::android::hardware::thermal::V1_0::ThermalStatusCode;

// The headroom answer: the arguments folded into the double, so that a test
// sees each arrived unchanged.
inline double Headroom(V1_2::TemperatureType type, uint32_t second, int32_t third) {
    // With type value 2, second 20 and third -500 this gives 2000 + 20 - 0.5 = 2019.5. A test
    // computes its expected value with this same function, so it can compare doubles exactly
    // despite the division.
    return static_cast<int32_t>(type) * 1000.0 + second + third / 1000.0;
}

class TestLimits : public V1_2::ILimits {
  public:
    // A quiet one (benchmarks) keeps no list of codes.
    explicit TestLimits(bool record = true) : mRecord(record) {}

    // kFailed: calls back once, then returns a failed status.
    enum class Callbacks { kOnce, kNever, kTwice, kFailed };

    Return<void> getThermalHeadRoom(getThermalHeadRoom_cb _hidl_cb) override {
        Record(1);
        _hidl_cb(Status("whole"), 0.5);
        return Void();
    }
    Return<void> startHeadRoomCalculation() override {
        Record(2);
        return Void();
    }
    Return<void> stopHeadRoomCalculation() override {
        Record(3);
        return Void();
    }
    Return<void> registerMitigationCallback(V1_1::MitigationType type,
                                            const sp<V1_1::ILimitsCallback>& callback,
                                            registerMitigationCallback_cb _hidl_cb) override {
        Record(4);
        {
            std::lock_guard<std::mutex> lock(mLock);
            mCallback = callback;
        }
        // The lock is released before this call: std::mutex is not recursive, so a callback that
        // came back into the service would deadlock. The isOk() marks the result as checked, since
        // a HIDL Return dropped with an unchecked transport error may abort the process.
        if (callback != nullptr) (void)callback->onMitigation(type).isOk();
        _hidl_cb(Status("registered"));
        return Void();
    }
    Return<void> unregisterMitigationCallback(const sp<V1_1::ILimitsCallback>& callback,
                                              unregisterMitigationCallback_cb _hidl_cb) override {
        Record(5);
        std::lock_guard<std::mutex> lock(mLock);
        // A callback from another process arrives as a proxy, and two proxies can stand for one
        // remote object, so interfacesEqual decides instead of a pointer comparison. The null
        // checks make a null argument fail even when nothing is stored.
        bool same = callback != nullptr && mCallback != nullptr &&
                    ::android::hardware::interfacesEqual(callback, mCallback);
        if (same) mCallback.clear();
        _hidl_cb(same ? Status("unregistered") : Failure("not registered"));
        return Void();
    }
    Return<void> getCurrentThermalHeadRoom(V1_2::TemperatureType type, uint32_t second,
                                           int32_t third,
                                           getCurrentThermalHeadRoom_cb _hidl_cb) override {
        Record(6);
        // A quiet instance skips the mutex here as well, so setCallbacks has no effect on it.
        Callbacks mode = mRecord ? callbacks() : Callbacks::kOnce;
        // kFailed passes this test too: the client's answer is produced first and the exception
        // status follows from the return below.
        if (mode != Callbacks::kNever) _hidl_cb(Status("current"), Headroom(type, second, third));
        if (mode == Callbacks::kTwice) _hidl_cb(Status("again"), 0);
        if (mode == Callbacks::kFailed) {
            return ::android::hardware::Status::fromExceptionCode(
                ::android::hardware::Status::EX_ILLEGAL_STATE, "broken");
        }
        return Void();
    }

    Callbacks callbacks() {
        std::lock_guard<std::mutex> lock(mLock);
        return mCallbacks;
    }
    void setCallbacks(Callbacks mode) {
        std::lock_guard<std::mutex> lock(mLock);
        mCallbacks = mode;
    }
    // Returns a copy, so the test can walk the list while further calls are being recorded.
    std::vector<uint32_t> codes() {
        std::lock_guard<std::mutex> lock(mLock);
        return mCodes;
    }
    sp<V1_1::ILimitsCallback> callback() {
        std::lock_guard<std::mutex> lock(mLock);
        return mCallback;
    }

    static ThermalStatus Status(const char* message) {
        ThermalStatus s;
        s.code = ThermalStatusCode::SUCCESS;
        s.debugMessage = message;
        return s;
    }
    static ThermalStatus Failure(const char* message) {
        ThermalStatus s = Status(message);
        s.code = ThermalStatusCode::FAILURE;
        return s;
    }

  private:
    void Record(uint32_t code) {
        if (!mRecord) return;
        std::lock_guard<std::mutex> lock(mLock);
        mCodes.push_back(code);
    }

    // Being const, it can be read without mLock; the members after the mutex are read and written
    // under it.
    const bool mRecord;
    std::mutex mLock;
    std::vector<uint32_t> mCodes;
    sp<V1_1::ILimitsCallback> mCallback;
    Callbacks mCallbacks = Callbacks::kOnce;
};

// An object of the older version only.
class TestLimits11 : public V1_1::ILimits {
  public:
    // The text and the number both say 1.1, so a client can tell that this object answered and not
    // TestLimits.
    Return<void> getThermalHeadRoom(getThermalHeadRoom_cb _hidl_cb) override {
        _hidl_cb(TestLimits::Status("1.1"), 1.1);
        return Void();
    }
    Return<void> startHeadRoomCalculation() override { return Void(); }
    Return<void> stopHeadRoomCalculation() override { return Void(); }
    // Reports success but keeps no callback, so nothing is ever notified through this object.
    Return<void> registerMitigationCallback(V1_1::MitigationType, const sp<V1_1::ILimitsCallback>&,
                                            registerMitigationCallback_cb _hidl_cb) override {
        _hidl_cb(TestLimits::Status("1.1"));
        return Void();
    }
    Return<void> unregisterMitigationCallback(const sp<V1_1::ILimitsCallback>&,
                                              unregisterMitigationCallback_cb _hidl_cb) override {
        _hidl_cb(TestLimits::Status("1.1"));
        return Void();
    }
};

class TestCallback : public V1_1::ILimitsCallback {
  public:
    Return<void> onMitigation(V1_1::MitigationType type) override {
        mTypes.Add(type);
        return Void();
    }
    // The types told so far, once there are `count` (at most 5 s).
    std::vector<V1_1::MitigationType> waitFor(size_t count) { return mTypes.WaitFor(count); }

  private:
    hidl_test::Recorder<V1_1::MitigationType> mTypes;
};

}  // namespace limits_test
