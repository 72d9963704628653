#pragma once

// Display offload 2.0 over the chip vendor's UI-offload library: each call's
// record becomes the library's records and one call of its interface object.
// A host constructs the object, calls init() and then
// register_for_wrist_callback(), and serves it; it calls the object from one
// thread at a time (the object takes no lock).

#include <fastpane/UiManager.h>
#include <vendor/vantor_quorvel/displayoffload/2.0/IDisplayOffload.h>

#include "LayoutStore.h"

namespace vendor::wlx::hardware::displayoffload::V2_0::implementation {

namespace V1_0 = ::vendor::vantor_quorvel::displayoffload::V1_0;
namespace V1_1 = ::vendor::vantor_quorvel::displayoffload::V1_1;
using ::android::hardware::hidl_vec;
using ::android::hardware::Return;
using offload::Status;

class DisplayOffload : public offload::IDisplayOffload {
  public:
    // `allocate` replaces malloc for the blocks handed to the library (tests).
    explicit DisplayOffload(BlockAllocator allocate = nullptr);
    ~DisplayOffload() override;

    // Logs the library's banner and binds its manager (once).
    void init();
    // Registers a callback with the wrist orientation service "default" that
    // hands each orientation to the library; call after init().
    void register_for_wrist_callback();

    Return<Status> reset() override;
    Return<Status> setRootResourceId(uint32_t rootId) override;
    Return<Status> beginDisplayControl() override;
    Return<void> endDisplayControl() override;
    Return<int32_t> fetchDisplayBrightnessValue() override;
    Return<float> fetchDisplayBrightnessValueFloat() override;
    Return<Status> beginRendering() override;
    Return<void> endRendering() override;
    Return<void> fetchDataSnapshot(fetchDataSnapshot_cb _hidl_cb) override;
    Return<Status> setBrightnessConfiguration(bool TTB_en, bool auxFlag, uint32_t ttbValue,
                                              const hidl_vec<uint16_t>& luxLevels,
                                              const hidl_vec<uint16_t>& aodCurve,
                                              const hidl_vec<uint16_t>& nbmCurve) override;
    Return<Status> setBrightnessConfigurationFloat(bool TTB_en, bool auxFlag, uint32_t ttbValue,
                                                   const hidl_vec<float>& aodLux,
                                                   const hidl_vec<float>& nbmLux,
                                                   const hidl_vec<float>& aodBrightness,
                                                   const hidl_vec<float>& nbmBrightness) override;
    Return<Status> setHBMConfiguration(const offload::HighBrightnessModeConfig& config) override;
    Return<Status> addTranslationGroup(const offload::TranslationGroup& group) override;
    Return<Status> addRotationGroup(const offload::RotationGroup& group) override;
    Return<Status> addBitmapDrawable(const offload::BitmapDrawable& drawable) override;
    Return<Status> addSpriteStringDrawable(const offload::SpriteStringDrawable& drawable) override;
    Return<Status> addOffloadMetric(const offload::OffloadMetric& metric) override;
    Return<Status> addPrimitive(const offload::Primitive& primitive) override;
    Return<Status> addUnaryOperation(const offload::UnaryOperation& operation) override;
    Return<Status> addBinaryOperation(const offload::BinaryOperation& operation) override;
    Return<Status> addTernaryOperation(const offload::TernaryOperation& operation) override;
    Return<Status> addStaticText(const offload::StaticText& text) override;
    Return<Status> addDynamicText(const offload::DynamicText& text) override;
    Return<Status> addArcPath(const offload::ArcPath& path) override;
    Return<Status> addLinePath(const offload::LinePath& path) override;
    Return<Status> addRectShape(const offload::RectShape& shape) override;
    Return<Status> addRoundRectShape(const offload::RoundRectShape& shape) override;
    Return<Status> addTtfFontResource(const offload::TtfFontResource& font) override;
    Return<Status> addGlyphSpritesResource(const offload::GlyphSpritesResource& sprites) override;
    Return<Status> addNumberFormatResource(const offload::NumberFormatResource& format) override;
    Return<Status> addCustomResource(const offload::CustomResource& resource) override;
    Return<Status> setLocaleConfig(const V1_1::LocaleConfig& config) override;
    Return<void> readFramebuffer(readFramebuffer_cb _hidl_cb) override;
    Return<void> evaluateBinding(uint32_t bindingId, evaluateBinding_cb _hidl_cb) override;
    Return<Status> sendCustomCommand(const hidl_vec<uint8_t>& command) override;

    // What has been added since the last reset (for tests).
    const LayoutStore& store() const { return store_; }

  private:
    // The library's interface object, null without manager or object.
    fastpane::UiInterface* ui() const;
    Status AppendNode(uint32_t id, uint32_t kind, uint32_t op,
                      std::initializer_list<fastpane::OperandRef> operands);
    Status AddGroup(fastpane::GroupHeader& header, uint32_t id,
                    const offload::BindingPtr& visibility, const hidl_vec<uint32_t>& children);
    Status AddRect(fastpane::ShapeRecord& record, const offload::ShapeParam& shape);

    fastpane::UiManager* manager = nullptr;
    LayoutStore store_;
};

}  // namespace vendor::wlx::hardware::displayoffload::V2_0::implementation
