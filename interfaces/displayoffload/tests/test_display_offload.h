#pragma once

// A display offload 2.0 implementation for tests, benchmarks and the fuzzer.
//
// In recording mode every method hands its arguments, as it received them,
// to a proxy on a RecordingBinder and answers with the digest of the request
// that proxy wrote: a client that computes the digest of its own request the
// same way sees at once whether the implementation received byte-equal
// records. Otherwise status methods answer SUCCESS without allocating.
// Callback methods call their callback once (or twice, or never, to test the
// stub's checks) with the sample results.

#include <hidl/testing/wire_support.h>
#include <vendor/vantor_quorvel/displayoffload/2.0/IDisplayOffload.h>
#include <vendor/vantor_quorvel/displayoffload/2.0/IDisplayOffloadNavigation.h>
#include <vendor/vantor_quorvel/displayoffload/2.1/IDisplayOffload.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace wv_test {

namespace V1_0 = ::vendor::vantor_quorvel::displayoffload::V1_0;
namespace V1_1 = ::vendor::vantor_quorvel::displayoffload::V1_1;
namespace V2_0 = ::vendor::vantor_quorvel::displayoffload::V2_0;
namespace V2_1 = ::vendor::vantor_quorvel::displayoffload::V2_1;
using ::android::hardware::hidl_vec;
using ::android::hardware::Return;

// Digest of a request: every object with its parent, offset and length; the
// pointer slots and owns flags of its children masked out (the sender's).
uint32_t RequestDigest(const std::vector<uint8_t>& request);

// Sample arguments and results, the same in every process.
struct Samples {
    Samples();
    ~Samples();

    V2_0::HighBrightnessModeConfig hbm;
    V2_0::TranslationGroup translation;
    V2_0::RotationGroup rotation;
    V2_0::BitmapDrawable bitmapDrawable;
    V2_0::SpriteStringDrawable spriteString;
    V2_0::OffloadMetric metric;
    V2_0::Primitive primitive;
    V2_0::UnaryOperation unary;
    V2_0::BinaryOperation binary;
    V2_0::TernaryOperation ternary;
    V2_0::StaticText staticText;
    V2_0::DynamicText dynamicText;
    V2_0::ArcPath arc;
    V2_0::LinePath line;
    V2_0::RectShape rect;
    V2_0::RoundRectShape roundRect;
    V2_0::TtfFontResource font;
    V2_0::GlyphSpritesResource glyphs;
    V2_0::NumberFormatResource numberFormat;
    V2_0::CustomResource custom;
    V1_1::LocaleConfig locale;
    hidl_vec<uint16_t> lux, aodCurve, nbmCurve;
    hidl_vec<float> aodLux, nbmLux, aodBrightness, nbmBrightness;
    hidl_vec<uint8_t> command;

    // Results of the value and callback methods.
    int32_t brightness = -123;
    float brightnessFloat = 0.625f;
    hidl_vec<V1_0::KeyValuePair> snapshot;
    V2_0::BitmapDrawable framebuffer;

  private:
    int memfd_ = -1;
    native_handle_t* handle_ = nullptr;
};

// One status-returning method called with the samples.
struct StatusCase {
    uint32_t code;
    const char* name;
    std::function<Return<V2_0::Status>(V2_0::IDisplayOffload&, const Samples&)> call;
};
const std::vector<StatusCase>& StatusCases();

// The 2.0 methods, on a 2.0 or a 2.1 interface.
template <typename Interface>
class TestDisplayOffloadT : public Interface {
  public:
    enum class Callbacks { kOnce, kTwice, kNever };

    explicit TestDisplayOffloadT(bool record);

    void setCallbacks(Callbacks mode) { callbacks_ = mode; }
    // Code of the last call (recording mode).
    uint32_t lastCode() const { return lastCode_.load(); }
    const Samples& samples() const { return samples_; }

    Return<V2_0::Status> reset() override;
    Return<V2_0::Status> setRootResourceId(uint32_t rootId) override;
    Return<V2_0::Status> beginDisplayControl() override;
    Return<void> endDisplayControl() override;
    Return<int32_t> fetchDisplayBrightnessValue() override;
    Return<float> fetchDisplayBrightnessValueFloat() override;
    Return<V2_0::Status> beginRendering() override;
    Return<void> endRendering() override;
    Return<void> fetchDataSnapshot(V2_0::IDisplayOffload::fetchDataSnapshot_cb _hidl_cb) override;
    Return<V2_0::Status> setBrightnessConfiguration(bool TTB_en, bool auxFlag, uint32_t ttbValue,
                                                    const hidl_vec<uint16_t>& luxLevels,
                                                    const hidl_vec<uint16_t>& aodCurve,
                                                    const hidl_vec<uint16_t>& nbmCurve) override;
    Return<V2_0::Status> setBrightnessConfigurationFloat(
        bool TTB_en, bool auxFlag, uint32_t ttbValue, const hidl_vec<float>& aodLux,
        const hidl_vec<float>& nbmLux, const hidl_vec<float>& aodBrightness,
        const hidl_vec<float>& nbmBrightness) override;
    Return<V2_0::Status> setHBMConfiguration(const V2_0::HighBrightnessModeConfig& c) override;
    Return<V2_0::Status> addTranslationGroup(const V2_0::TranslationGroup& g) override;
    Return<V2_0::Status> addRotationGroup(const V2_0::RotationGroup& g) override;
    Return<V2_0::Status> addBitmapDrawable(const V2_0::BitmapDrawable& d) override;
    Return<V2_0::Status> addSpriteStringDrawable(const V2_0::SpriteStringDrawable& d) override;
    Return<V2_0::Status> addOffloadMetric(const V2_0::OffloadMetric& m) override;
    Return<V2_0::Status> addPrimitive(const V2_0::Primitive& p) override;
    Return<V2_0::Status> addUnaryOperation(const V2_0::UnaryOperation& o) override;
    Return<V2_0::Status> addBinaryOperation(const V2_0::BinaryOperation& o) override;
    Return<V2_0::Status> addTernaryOperation(const V2_0::TernaryOperation& o) override;
    Return<V2_0::Status> addStaticText(const V2_0::StaticText& t) override;
    Return<V2_0::Status> addDynamicText(const V2_0::DynamicText& t) override;
    Return<V2_0::Status> addArcPath(const V2_0::ArcPath& p) override;
    Return<V2_0::Status> addLinePath(const V2_0::LinePath& p) override;
    Return<V2_0::Status> addRectShape(const V2_0::RectShape& s) override;
    Return<V2_0::Status> addRoundRectShape(const V2_0::RoundRectShape& s) override;
    Return<V2_0::Status> addTtfFontResource(const V2_0::TtfFontResource& f) override;
    Return<V2_0::Status> addGlyphSpritesResource(const V2_0::GlyphSpritesResource& g) override;
    Return<V2_0::Status> addNumberFormatResource(const V2_0::NumberFormatResource& f) override;
    Return<V2_0::Status> addCustomResource(const V2_0::CustomResource& r) override;
    Return<V2_0::Status> setLocaleConfig(const V1_1::LocaleConfig& c) override;
    Return<void> readFramebuffer(V2_0::IDisplayOffload::readFramebuffer_cb _hidl_cb) override;
    Return<void> evaluateBinding(uint32_t bindingId,
                                 V2_0::IDisplayOffload::evaluateBinding_cb _hidl_cb) override;
    Return<V2_0::Status> sendCustomCommand(const hidl_vec<uint8_t>& command) override;

  private:
    // Answers a status method: in recording mode the digest of the request
    // `send` writes through the recording proxy.
    V2_0::Status Answer(const std::function<void(V2_0::IDisplayOffload&)>& send);
    template <typename Cb>
    void Call(Cb&& cb) {
        int times = callbacks_ == Callbacks::kOnce ? 1 : callbacks_ == Callbacks::kTwice ? 2 : 0;
        for (int i = 0; i < times; ++i) cb();
    }

    const bool record_;
    Callbacks callbacks_ = Callbacks::kOnce;
    Samples samples_;
    std::mutex lock_;
    ::android::sp<RecordingBinder> binder_;
    ::android::sp<V2_0::IDisplayOffload> recorder_;
    std::atomic<uint32_t> lastCode_{0};
};

using TestDisplayOffload = TestDisplayOffloadT<V2_0::IDisplayOffload>;

// A 2.1 implementation: the 2.0 methods as above; createDorvoPipe writes
// "pipe" to the received descriptor and notes its inode; the pipe version
// reports how many descriptors of this process still refer to that inode
// (0 once the call's request is gone); the capabilities are the samples'.
class TestDisplayOffload21 : public TestDisplayOffloadT<V2_1::IDisplayOffload> {
  public:
    explicit TestDisplayOffload21(bool record) : TestDisplayOffloadT(record) {}

    static hidl_vec<V2_1::OffloadCapability> Capabilities();

    Return<void> getDorvoPipeVersion(getDorvoPipeVersion_cb _hidl_cb) override;
    Return<V2_0::Status> createDorvoPipe(const ::android::hardware::hidl_handle& pipe) override;
    Return<void> getOffloadCapability(getOffloadCapability_cb _hidl_cb) override;

  private:
    std::atomic<uint64_t> pipeInode_{0};
};

// The navigation interface, recording like the above: each method answers
// the digest of the request it re-sends through a recording proxy.
class TestNavigation : public V2_0::IDisplayOffloadNavigation {
  public:
    TestNavigation();

    // Two carousels (one without entries) and one element.
    static hidl_vec<V2_0::Carousel> SampleCarousels();
    static hidl_vec<V2_0::CarouselElement> SampleElements();

    Return<V2_0::Status> reset() override;
    Return<V2_0::Status> build(V2_0::PrimaryDirection direction,
                               const hidl_vec<V2_0::Carousel>& carousels,
                               const hidl_vec<V2_0::CarouselElement>& elements) override;

  private:
    std::mutex lock_;
    ::android::sp<RecordingBinder> binder_;
    ::android::sp<V2_0::IDisplayOffloadNavigation> recorder_;
};

// Descriptors of this process that refer to the file with inode `inode`.
int DescriptorsOf(uint64_t inode);
// Inode of an open descriptor, 0 when it has none.
uint64_t InodeOf(int fd);

}  // namespace wv_test
