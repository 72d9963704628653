#pragma once

// Display offload 1.0 and 1.1 implementations for tests, recording like the
// 2.x ones: each status method answers the digest of the request it re-sends
// through a recording proxy of the declaring version, so a client compares
// that with the digest of its own request.

#include <vendor/vantor_quorvel/displayoffload/1.1/IDisplayOffload.h>

#include <functional>
#include <mutex>
#include <vector>

#include "test_display_offload.h"

namespace wv_test {

// Sample records with bound and constant members, the same in every process.
struct Samples1x {
    Samples1x();

    hidl_vec<uint16_t> lux, aod, nbm;
    hidl_vec<uint8_t> command;
    V1_0::TranslationGroup translation;
    V1_0::RotationGroup rotation;
    V1_0::PngResource png;
    V1_0::OffloadExpression expression;
    V1_0::OffloadConstant constant;
    V1_0::OffloadMetric metric;
    V1_0::OffloadString offloadString;
    V1_0::LinearMetricMapping linear;
    V1_0::ModuloMapping modulo;
    V1_0::RangeMapping range;
    V1_0::TtfFontResource font;
    V1_0::SpriteSheetPngResource sheet;
    V1_0::StringResource stringResource;
    V1_0::CustomResource custom;
    V1_1::RectShapeResource rect;
    V1_1::RoundRectShapeResource roundRect;
    V1_1::ArcPathResource arc;
    V1_1::StrftimeMapping strftime;
    V1_1::StaticTextResource staticText;
    V1_1::DynamicTextResource dynamicText;
    V1_1::NumberFormatMapping numberFormat;
    V1_1::FloorMapping floor;
    V1_1::CeilMapping ceil;
    V1_1::ReciprocalMapping reciprocal;
    V1_1::LocaleConfig locale;
};

struct StatusCase1x {
    uint32_t code;
    const char* name;
    std::function<Return<V1_0::Status>(V1_1::IDisplayOffload&, const Samples1x&)> call;
};
// Codes 1 to 21 (all but the void and callback ones), then 23 to 34.
const std::vector<StatusCase1x>& StatusCases1x();

class TestDisplayOffload11 : public V1_1::IDisplayOffload {
  public:
    explicit TestDisplayOffload11(bool record);
    const Samples1x& samples() const { return samples_; }
    uint32_t lastCode() const { return lastCode_; }

    Return<V1_0::Status> reset() override;
    Return<V1_0::Status> resetResource() override;
    Return<V1_0::Status> setRootResourceId(uint32_t rootId) override;
    Return<V1_0::Status> setBrightnessConfiguration(bool TTB_en, const hidl_vec<uint16_t>& lux,
                                                    const hidl_vec<uint16_t>& aod,
                                                    const hidl_vec<uint16_t>& nbm) override;
    Return<V1_0::Status> beginDisplay() override;
    Return<void> endDisplay() override;
    Return<V1_0::Status> sendCustomCommand(const hidl_vec<uint8_t>& command) override;
    Return<V1_0::Status> sendTranslationGroup(const V1_0::TranslationGroup& r) override;
    Return<V1_0::Status> sendRotationGroup(const V1_0::RotationGroup& r) override;
    Return<V1_0::Status> sendPngResource(const V1_0::PngResource& r) override;
    Return<V1_0::Status> sendOffloadExpression(const V1_0::OffloadExpression& r) override;
    Return<V1_0::Status> sendOffloadConstant(const V1_0::OffloadConstant& r) override;
    Return<V1_0::Status> sendOffloadMetric(const V1_0::OffloadMetric& r) override;
    Return<V1_0::Status> sendOffloadString(const V1_0::OffloadString& r) override;
    Return<V1_0::Status> sendLinearMetricMapping(const V1_0::LinearMetricMapping& r) override;
    Return<V1_0::Status> sendModuloMapping(const V1_0::ModuloMapping& r) override;
    Return<V1_0::Status> sendRangeMapping(const V1_0::RangeMapping& r) override;
    Return<V1_0::Status> sendTtfFontResource(const V1_0::TtfFontResource& r) override;
    Return<V1_0::Status> sendSpriteSheetPngResource(const V1_0::SpriteSheetPngResource& r) override;
    Return<V1_0::Status> sendStringResource(const V1_0::StringResource& r) override;
    Return<V1_0::Status> sendCustomResource(const V1_0::CustomResource& r) override;
    Return<void> readFramebuffer(readFramebuffer_cb _hidl_cb) override;
    Return<V1_0::Status> sendRectShapeResource(const V1_1::RectShapeResource& r) override;
    Return<V1_0::Status> sendRoundRectShapeResource(const V1_1::RoundRectShapeResource& r) override;
    Return<V1_0::Status> sendArcPathResource(const V1_1::ArcPathResource& r) override;
    Return<V1_0::Status> sendStrftimeMapping(const V1_1::StrftimeMapping& r) override;
    Return<V1_0::Status> sendStaticTextResource(const V1_1::StaticTextResource& r) override;
    Return<V1_0::Status> sendDynamicTextResource(const V1_1::DynamicTextResource& r) override;
    Return<V1_0::Status> sendNumberFormatMapping(const V1_1::NumberFormatMapping& r) override;
    Return<V1_0::Status> sendFloorMapping(const V1_1::FloorMapping& r) override;
    Return<V1_0::Status> sendCeilMapping(const V1_1::CeilMapping& r) override;
    Return<V1_0::Status> sendReciprocalMapping(const V1_1::ReciprocalMapping& r) override;
    Return<V1_0::Status> setLocaleConfig(const V1_1::LocaleConfig& r) override;
    Return<V1_0::Status> beginRendering() override;
    Return<void> endRendering() override;
    Return<void> fetchDataSnapshot(fetchDataSnapshot_cb _hidl_cb) override;

  private:
    V1_0::Status Answer(const std::function<void(V1_1::IDisplayOffload&)>& send);

    const bool record_;
    Samples1x samples_;
    std::mutex lock_;
    ::android::sp<RecordingBinder> binder_;
    ::android::sp<V1_1::IDisplayOffload> recorder_;
    std::atomic<uint32_t> lastCode_{0};
};

}  // namespace wv_test
