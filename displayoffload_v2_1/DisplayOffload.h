#pragma once

// The display offload 2.1 service object: owns the MCU channels, the display
// mux, the side channel and the MCU's capability list, and answers the
// interface by delegating to the parts that do the work.

#include <vendor/vantor_quorvel/displayoffload/2.1/IDisplayOffload.h>

#include <memory>
#include <string>

#include "brightness/BrightnessControl.h"
#include "channel/SolvaneChannel.h"
#include "display/DisplayControl.h"
#include "display/DisplayMux.h"
#include "display/ServiceClock.h"
#include "dorvo/DorvoPipe.h"
#include "framebuffer/HidlFramebufferMemory.h"
#include "layout/LayoutBuilder.h"
#include "layout/LayoutTransmission.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

namespace V1_0 = ::vendor::vantor_quorvel::displayoffload::V1_0;
namespace V1_1 = ::vendor::vantor_quorvel::displayoffload::V1_1;
namespace V2_0 = ::vendor::vantor_quorvel::displayoffload::V2_0;
namespace V2_1 = ::vendor::vantor_quorvel::displayoffload::V2_1;
using ::android::hardware::hidl_handle;
using ::android::hardware::hidl_vec;
using ::android::hardware::Return;
using V2_0::Status;

// Where the service finds the display hardware. main() uses the defaults.
struct DisplayOffloadPaths {
    // Display-mux candidates, comma separated, tried in order.
    std::string muxCandidates =
        "/sys/devices/virtual/solvane/solvane_comms/display_select,"
        "/sys/devices/virtual/display/display_comms/display_select";
    std::string backlight = "/sys/class/backlight/panel0-backlight/brightness";
    std::string panelState =
        "/sys/devices/platform/soc/5e00000.pelk,krel_kpu/drm/card0/ukd-conn-0-DSI-1/"
        "panel_power_state";
    std::string displayDevice = "/dev/solvane_display";
    std::string renderDevice = "/dev/solvane_render";
    std::string brightnessDevice = "/dev/solvane_brightness";
    std::string dorvoDevice = "/dev/solvane_dorvo";
};

// What tests substitute: how devices are opened and waited on, the clocks, and
// where framebuffer memory comes from (default: the "ashmem" allocator service).
struct DisplayOffloadSeams {
    ChannelEnvironment channels = ChannelEnvironment::System();
    ServiceClock* clock = &ServiceClock::System();
    std::shared_ptr<FramebufferAllocatorSource> framebufferMemory;
    int dorvoPollTimeoutMs = kDorvoPollTimeoutMs;
};

class DisplayOffload : public V2_1::IDisplayOffload {
  public:
    explicit DisplayOffload(DisplayOffloadPaths paths = {}, DisplayOffloadSeams seams = {});
    ~DisplayOffload() override;

    Status Initialize(const std::string& muxCandidates, const std::string& backlightPath,
                      const std::string& panelStatePath);
    // With the paths given at construction.
    Status Initialize();

    // Display control and rendering.
    Return<Status> beginDisplayControl() override;
    Return<void> endDisplayControl() override;
    Return<Status> beginRendering() override;
    Return<void> endRendering() override;

    // Brightness.
    Return<int32_t> fetchDisplayBrightnessValue() override;
    Return<float> fetchDisplayBrightnessValueFloat() override;
    Return<Status> setBrightnessConfiguration(bool TTB_en, bool auxFlag, uint32_t ttbValue,
                                              const hidl_vec<uint16_t>& luxLevels,
                                              const hidl_vec<uint16_t>& aodCurve,
                                              const hidl_vec<uint16_t>& nbmCurve) override;
    Return<Status> setBrightnessConfigurationFloat(bool TTB_en, bool auxFlag, uint32_t ttbValue,
                                                   const hidl_vec<float>& aodLux,
                                                   const hidl_vec<float>& nbmLux,
                                                   const hidl_vec<float>& aodBrightness,
                                                   const hidl_vec<float>& nbmBrightness) override;
    Return<Status> setHBMConfiguration(const V2_0::HighBrightnessModeConfig& config) override;

    // Read-back.
    Return<void> fetchDataSnapshot(fetchDataSnapshot_cb _hidl_cb) override;
    Return<void> readFramebuffer(readFramebuffer_cb _hidl_cb) override;
    Return<void> evaluateBinding(uint32_t bindingId, evaluateBinding_cb _hidl_cb) override;
    Return<Status> sendCustomCommand(const hidl_vec<uint8_t>& command) override;

    // Side channel and capabilities.
    Return<void> getDorvoPipeVersion(getDorvoPipeVersion_cb _hidl_cb) override;
    Return<Status> createDorvoPipe(const hidl_handle& pipe) override;
    Return<void> getOffloadCapability(getOffloadCapability_cb _hidl_cb) override;

    // Resource tree and layouts.
    Return<Status> reset() override;
    Return<Status> setRootResourceId(uint32_t rootId) override;
    Return<Status> addTranslationGroup(const V2_0::TranslationGroup& group) override;
    Return<Status> addRotationGroup(const V2_0::RotationGroup& group) override;
    Return<Status> addBitmapDrawable(const V2_0::BitmapDrawable& drawable) override;
    Return<Status> addSpriteStringDrawable(const V2_0::SpriteStringDrawable& drawable) override;
    Return<Status> addOffloadMetric(const V2_0::OffloadMetric& metric) override;
    Return<Status> addPrimitive(const V2_0::Primitive& primitive) override;
    Return<Status> addUnaryOperation(const V2_0::UnaryOperation& operation) override;
    Return<Status> addBinaryOperation(const V2_0::BinaryOperation& operation) override;
    Return<Status> addTernaryOperation(const V2_0::TernaryOperation& operation) override;
    Return<Status> addStaticText(const V2_0::StaticText& text) override;
    Return<Status> addDynamicText(const V2_0::DynamicText& text) override;
    Return<Status> addArcPath(const V2_0::ArcPath& path) override;
    Return<Status> addLinePath(const V2_0::LinePath& path) override;
    Return<Status> addRectShape(const V2_0::RectShape& shape) override;
    Return<Status> addRoundRectShape(const V2_0::RoundRectShape& shape) override;
    Return<Status> addTtfFontResource(const V2_0::TtfFontResource& font) override;
    Return<Status> addGlyphSpritesResource(const V2_0::GlyphSpritesResource& sprites) override;
    Return<Status> addNumberFormatResource(const V2_0::NumberFormatResource& format) override;
    Return<Status> addCustomResource(const V2_0::CustomResource& resource) override;
    Return<Status> setLocaleConfig(const V1_1::LocaleConfig& config) override;

  private:
    DisplayOffloadPaths paths_;
    DisplayOffloadSeams seams_;

    std::string backlightPath;
    std::string panelStatePath;
    bool brightnessFetched = false;
    hidl_vec<V2_1::OffloadCapability> capabilities;
    DisplayMux mux;
    std::unique_ptr<SolvaneChannel> displayChannel;
    std::unique_ptr<SolvaneChannel> renderChannel;
    std::unique_ptr<SolvaneChannel> brightnessChannel;
    // The side channel: its device, the client's descriptor and the thread.
    std::unique_ptr<DorvoPipe> dorvo;
    std::unique_ptr<DisplayControl> displayControl;
    std::unique_ptr<BrightnessControl> brightness;
    std::unique_ptr<LayoutBuilder> layoutBuilder;
    // The packets last sent (2 MiB), their count and whether the MCU holds them.
    std::unique_ptr<LayoutTransmission> layoutTransmission;
};

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
