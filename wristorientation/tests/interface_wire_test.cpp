// The wrist orientation package as its peers know it: descriptors, codes and
// request bytes written by hand from the interface definition and the
// transaction layout (<hwbinder/Parcel.h>), and a stub serving a hand-written
// request.
//
//   IWristOrientation          1 registerCallback(IWristOrientationCallback callback)
//                              2 unregisterCallback(IWristOrientationCallback callback)
//                              3 getOrientation() generates (Orientation orientation)
//                              4 setOrientation(Orientation orientation)
//   IWristOrientationCallback  1 onOrientationChange(Orientation orientation)

#include <gtest/gtest.h>
#include <hidl/testing/wire_support.h>
#include <vendor/vantor_quorvel/wristorientation/1.0/BnHwWristOrientation.h>
#include <vendor/vantor_quorvel/wristorientation/1.0/BpHwWristOrientation.h>
#include <vendor/vantor_quorvel/wristorientation/1.0/BpHwWristOrientationCallback.h>

#include <cstring>

#include "WristOrientation.h"

namespace vendor::vantor_quorvel::wristorientation::V1_0 {
namespace {

using ::android::sp;
using ::android::hardware::Parcel;

// Joins byte runs in the order given, so an expected request reads as its fields do: token first,
// then arguments.
std::vector<uint8_t> Bytes(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Takes the characters without their terminating zero; the tokens below spell that zero out
// together with the padding.
std::vector<uint8_t> Text(const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); }

// Tokens: length, the text, its zero, padding to 4.
const std::vector<uint8_t> kServiceToken =
    Bytes({{61, 0, 0, 0},
           Text("vendor.vantor_quorvel.wristorientation@1.0::IWristOrientation"),
           {0, 0, 0}});
// 69 characters and the terminating zero make 70 bytes, so two more zeros pad the text to 72. The
// 61-character service token reaches 64 the same way.
const std::vector<uint8_t> kCallbackToken =
    Bytes({{69, 0, 0, 0},
           Text("vendor.vantor_quorvel.wristorientation@1.0::IWristOrientationCallback"),
           {0, 0, 0}});
// A binder is written as a marker and a little-endian index into the binders carried beside the
// bytes; index 0 matches requestBinders[0] in the proxy test.
const std::vector<uint8_t> kFirstBinder = {'B', 'N', 'D', 'R', 0, 0, 0, 0};
// Four 0xff bytes, -1 as an index, stand for a null binder.
const std::vector<uint8_t> kNullBinder = {'B', 'N', 'D', 'R', 0xff, 0xff, 0xff, 0xff};

// Keeps just the latest value and takes no lock, which is enough because the stub test delivers on
// its own thread.
class Callback : public IWristOrientationCallback {
  public:
    ::android::hardware::Return<void> onOrientationChange(Orientation o) override {
        last = static_cast<int>(o);
        return {};
    }
    // -1 cannot come from a one-byte unsigned orientation, so it means that nothing has been
    // delivered yet.
    int last = -1;
};

TEST(WristOrientationWire, Descriptors) {
    EXPECT_STREQ(IWristOrientation::descriptor,
                 "vendor.vantor_quorvel.wristorientation@1.0::IWristOrientation");
    EXPECT_STREQ(IWristOrientationCallback::descriptor,
                 "vendor.vantor_quorvel.wristorientation@1.0::IWristOrientationCallback");
    sp<IWristOrientation> service = new implementation::WristOrientation();
    std::vector<std::string> chain;
    service->interfaceChain([&](const auto& c) {
        for (const auto& d : c) chain.push_back(d);
    });
    // Comparing whole vectors pins the order too: the derived interface comes first, the base
    // last.
    EXPECT_EQ(chain, (std::vector<std::string>{IWristOrientation::descriptor,
                                               "android.hidl.base@1.0::IBase"}));
    // Orientations are written with writeUint8, so a wider enum would no longer match the request
    // bytes expected below.
    static_assert(sizeof(Orientation) == 1);
}

TEST(WristOrientationWire, ProxyRequests) {
    sp<wv_test::RecordingBinder> binder = new wv_test::RecordingBinder;
    // Every call on this binder gets the same reply, an ok status and then a byte 2. The byte
    // matters to getOrientation, which returns it as ROTATED_180; the void calls have no result to
    // take from it.
    binder->writeReply = [](Parcel* p) {
        ::android::hardware::writeToParcel(::android::hardware::Status::ok(), p);
        p->writeUint8(2);
    };
    sp<IWristOrientation> proxy = new BpHwWristOrientation(binder);
    sp<Callback> callback = new Callback;

    ASSERT_TRUE(proxy->registerCallback(callback).isOk());
    EXPECT_EQ(binder->code, 1u);
    EXPECT_EQ(binder->flags, 0u);
    EXPECT_EQ(binder->request, Bytes({kServiceToken, kFirstBinder}));
    ASSERT_EQ(binder->requestBinders.size(), 1u);
    // Pointer equality holds because toBinder gives the same binder for the same callback object,
    // both inside the proxy and here.
    EXPECT_EQ(binder->requestBinders[0], ::android::hardware::toBinder(callback));

    // The proxy does not refuse null: the request still goes out, with the null marker in the
    // binder's place.
    ASSERT_TRUE(proxy->unregisterCallback(nullptr).isOk());
    EXPECT_EQ(binder->code, 2u);
    EXPECT_EQ(binder->request, Bytes({kServiceToken, kNullBinder}));

    auto value = proxy->getOrientation();
    ASSERT_TRUE(value.isOk());
    EXPECT_EQ(binder->code, 3u);
    // Without arguments the token is the whole request.
    EXPECT_EQ(binder->request, kServiceToken);
    EXPECT_EQ(static_cast<Orientation>(value), Orientation::ROTATED_180);

    // 255 is the largest value one byte holds. The proxy forwards it without a range check, and
    // three zeros pad it to four bytes.
    ASSERT_TRUE(proxy->setOrientation(static_cast<Orientation>(255)).isOk());
    EXPECT_EQ(binder->code, 4u);
    EXPECT_EQ(binder->request, Bytes({kServiceToken, {255, 0, 0, 0}}));

    // The same recording binder is reused, so the fields checked below now describe this call.
    // Code 1 is also registerCallback's code; the token is what tells the two interfaces apart.
    sp<IWristOrientationCallback> callbackProxy = new BpHwWristOrientationCallback(binder);
    ASSERT_TRUE(callbackProxy->onOrientationChange(Orientation::ROTATED_270).isOk());
    EXPECT_EQ(binder->code, 1u);
    EXPECT_EQ(binder->flags, 0u);  // two-way: the service waits for each delivery
    EXPECT_EQ(binder->request, Bytes({kCallbackToken, {3, 0, 0, 0}}));
}

// Calls the stub directly, so one thread carries the request from its bytes through the service to
// the callback, and both ends can be checked as soon as onTransact returns.
TEST(WristOrientationWire, StubServesAHandWrittenRequest) {
    sp<implementation::WristOrientation> service = new implementation::WristOrientation();
    sp<BnHwWristOrientation> stub = new BnHwWristOrientation(service);
    sp<Callback> callback = new Callback;
    service->registerCallback(callback);

    Parcel written, request, reply;
    written.writeInterfaceToken(IWristOrientation::descriptor);
    written.writeUint8(7);
    // Hands the written bytes over to a second parcel, which the stub then reads from its start.
    wv_test::Deliver(written, &request);
    // Code 4 is setOrientation. The reply function can stay empty because the reply parcel is
    // examined directly.
    ASSERT_EQ(stub->onTransact(4, request, &reply, 0, [](Parcel&) {}), ::android::OK);
    // EX_NONE, no results.
    EXPECT_EQ(std::vector<uint8_t>(reply.data(), reply.data() + reply.dataSize()),
              (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(callback->last, 7);
    EXPECT_EQ(service->getOrientation(), static_cast<Orientation>(7));

    // A request with the callback's token is refused.
    Parcel wrongWritten, wrong, wrongReply;
    // Code and layout are those of a valid setOrientation request, so the token is the one reason
    // for refusal.
    wrongWritten.writeInterfaceToken(IWristOrientationCallback::descriptor);
    wrongWritten.writeUint8(1);
    wv_test::Deliver(wrongWritten, &wrong);
    EXPECT_EQ(stub->onTransact(4, wrong, &wrongReply, 0, [](Parcel&) {}), ::android::BAD_TYPE);
    // Still 7, not 1: the token is checked before the call reaches the service.
    EXPECT_EQ(callback->last, 7);
}

}  // namespace
}  // namespace vendor::vantor_quorvel::wristorientation::V1_0
