#include "DisplayOffload.h"

#include <fcntl.h>
#include <log/log.h>

#include <cerrno>

#include "capability/DeviceBinding.h"
#include "framebuffer/FramebufferReadback.h"
#include "rpc/McuProtocol.h"
#include "rpc/RenderServiceRPC.h"
#include "snapshot/SnapshotDecoder.h"
#include "util/Split.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {
namespace {

Status ToStatus(ServiceStatus status) { return static_cast<Status>(status); }

// setRootResourceId accepts this id without building or sending anything.
constexpr uint32_t kNoLayoutRootId = 0x10003;

// The one place where the decoder's pairs become the interface's records.
hidl_vec<V1_0::KeyValuePair> ToHidl(const std::vector<KeyValue>& pairs) {
    hidl_vec<V1_0::KeyValuePair> out(pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        out[i].key = pairs[i].key;
        out[i].value = pairs[i].value;
    }
    return out;
}

hidl_vec<V2_1::OffloadCapability> ToHidl(const std::vector<Capability>& list) {
    hidl_vec<V2_1::OffloadCapability> out(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        out[i].kind = static_cast<V2_1::OffloadCapabilityKind>(list[i].kind);
        out[i].name = list[i].name;
    }
    return out;
}

// Opens one MCU channel device; logs `what` with errno when it cannot.
bool OpenChannel(SolvaneChannel& channel, const std::string& path, const char* what) {
    if (channel.Open(path, O_RDWR)) return true;
    ALOGE("Failed to open SPI %s file: %d", what, errno);
    return false;
}

}  // namespace

DisplayOffload::DisplayOffload(DisplayOffloadPaths paths, DisplayOffloadSeams seams)
    : paths_(std::move(paths)), seams_(std::move(seams)) {
    if (seams_.framebufferMemory == nullptr) {
        seams_.framebufferMemory = std::make_shared<AshmemAllocatorSource>();
    }
    displayChannel = std::make_unique<SolvaneChannel>(seams_.channels);
    renderChannel = std::make_unique<SolvaneChannel>(seams_.channels);
    brightnessChannel = std::make_unique<SolvaneChannel>(seams_.channels);
    dorvo =
        std::make_unique<DorvoPipe>(paths_.dorvoDevice, seams_.channels, seams_.dorvoPollTimeoutMs);
    displayControl =
        std::make_unique<DisplayControl>(mux, *displayChannel, *renderChannel, *seams_.clock);
    brightness =
        std::make_unique<BrightnessControl>(*brightnessChannel, DisplayConfig::getInstance());
    layoutBuilder = std::make_unique<LayoutBuilder>();
    layoutTransmission = std::make_unique<LayoutTransmission>(*seams_.clock);
}

DisplayOffload::~DisplayOffload() {
    mux.ResetToOne();
    mux.Close();
    // The side channel first: its thread is joined before the channels it
    // reads are released.
    dorvo.reset();
    layoutBuilder.reset();
    displayControl.reset();
    brightness.reset();
    brightnessChannel.reset();
    renderChannel.reset();
    displayChannel.reset();
}

Status DisplayOffload::Initialize() {
    return Initialize(paths_.muxCandidates, paths_.backlight, paths_.panelState);
}

Status DisplayOffload::Initialize(const std::string& muxCandidates,
                                  const std::string& backlightPath,
                                  const std::string& panelStatePath) {
    Status status = Status::SUCCESS;
    if (!mux.Open(Split(muxCandidates, ','))) {
        ALOGE("Failed to open display mux file: %d", errno);
        status = Status::FAILED;
    }
    if (!OpenChannel(*displayChannel, paths_.displayDevice, "display")) status = Status::FAILED;
    if (!OpenChannel(*renderChannel, paths_.renderDevice, "render")) status = Status::FAILED;
    if (!OpenChannel(*brightnessChannel, paths_.brightnessDevice, "brightness")) {
        status = Status::FAILED;
    }
    if (!OpenChannel(dorvo->dorvoChannel(), paths_.dorvoDevice, "DORVO")) status = Status::FAILED;

    this->backlightPath = backlightPath;
    this->panelStatePath = panelStatePath;
    brightnessFetched = false;
    layoutTransmission->ClearLastSendComplete();

    if (!DisplayConfig::getInstance().initialize()) {
        ALOGE("Failed to initialize display config");
    }
    mux.ResetToOne();
    displayControl->SyncTime();

    HardwareCapabilites report;
    if (RenderServiceRPC(renderChannel.get()).GetHwCapabilities(&report)) {
        std::vector<Capability> list;
        DeviceBinding::BuildOffloadCapabilityList(report, list);
        capabilities = ToHidl(list);
    }
    return status;
}

Return<Status> DisplayOffload::beginDisplayControl() {
    return ToStatus(displayControl->BeginDisplayControl());
}

Return<void> DisplayOffload::endDisplayControl() {
    displayControl->EndDisplayControl();
    return {};
}

Return<Status> DisplayOffload::beginRendering() {
    return ToStatus(
        displayControl->BeginRendering(brightnessFetched, backlightPath, panelStatePath));
}

Return<void> DisplayOffload::endRendering() {
    displayControl->EndRendering();
    return {};
}

Return<int32_t> DisplayOffload::fetchDisplayBrightnessValue() {
    return brightness->FetchDisplayBrightnessValue(brightnessFetched);
}

Return<float> DisplayOffload::fetchDisplayBrightnessValueFloat() {
    return brightness->FetchDisplayBrightnessValueFloat(brightnessFetched);
}

Return<Status> DisplayOffload::setBrightnessConfiguration(bool TTB_en, bool auxFlag,
                                                          uint32_t ttbValue,
                                                          const hidl_vec<uint16_t>& luxLevels,
                                                          const hidl_vec<uint16_t>& aodCurve,
                                                          const hidl_vec<uint16_t>& nbmCurve) {
    return ToStatus(brightness->SetBrightnessConfiguration(
        TTB_en, auxFlag, ttbValue, Span<uint16_t>::Of(luxLevels), Span<uint16_t>::Of(aodCurve),
        Span<uint16_t>::Of(nbmCurve)));
}

Return<Status> DisplayOffload::setBrightnessConfigurationFloat(
    bool TTB_en, bool auxFlag, uint32_t ttbValue, const hidl_vec<float>& aodLux,
    const hidl_vec<float>& nbmLux, const hidl_vec<float>& aodBrightness,
    const hidl_vec<float>& nbmBrightness) {
    return ToStatus(brightness->SetBrightnessConfigurationFloat(
        TTB_en, auxFlag, ttbValue, Span<float>::Of(aodLux), Span<float>::Of(nbmLux),
        Span<float>::Of(aodBrightness), Span<float>::Of(nbmBrightness)));
}

Return<Status> DisplayOffload::setHBMConfiguration(const V2_0::HighBrightnessModeConfig& config) {
    return ToStatus(brightness->SetHBMConfiguration(
        {config.enable, config.entry_lux, config.exit_lux, config.timeout, config.dutycycle}));
}

Return<void> DisplayOffload::fetchDataSnapshot(fetchDataSnapshot_cb _hidl_cb) {
    PackedDataBindingSnapshot snapshot;
    std::vector<KeyValue> pairs;
    if (RenderServiceRPC(renderChannel.get()).ReadSnapshot(&snapshot)) {
        buildKeyValuePairs(snapshot, pairs);
        ALOGI("Successfully retrieved data snapshot (version=%d, size=%d, #kv_pairs=%d)",
              snapshot.bytes[0], static_cast<int>(PackedDataBindingSnapshot::kSize),
              static_cast<int>(pairs.size()));
    } else {
        ALOGE("Failed to retrieve data snapshot");
    }
    _hidl_cb(ToHidl(pairs));
    return {};
}

Return<void> DisplayOffload::readFramebuffer(readFramebuffer_cb _hidl_cb) {
    // The client's answer goes out before the MCU's display service is reset.
    ReadFramebufferFromMcu(
        *displayChannel, *seams_.framebufferMemory, *seams_.clock,
        [&](ServiceStatus status, std::optional<FramebufferBitmap>& bitmap) {
            V2_0::BitmapDrawable drawable{};
            if (status == ServiceStatus::SUCCESS) {
                auto* memory = dynamic_cast<HidlFramebufferMemory*>(bitmap->memory.get());
                if (memory == nullptr) {
                    status = ServiceStatus::FAILED;  // memory the interface cannot carry
                } else {
                    drawable.bitmap.width = bitmap->width;
                    drawable.bitmap.height = bitmap->height;
                    drawable.bitmap.rowBytes = bitmap->rowBytes;
                    drawable.bitmap.format = static_cast<int32_t>(bitmap->format);
                    drawable.bitmap.memory = memory->memory();
                }
            }
            if (status != ServiceStatus::SUCCESS) drawable = V2_0::BitmapDrawable{};
            _hidl_cb(ToStatus(status), drawable);
        });
    return {};
}

Return<void> DisplayOffload::evaluateBinding(uint32_t /*bindingId*/, evaluateBinding_cb _hidl_cb) {
    // The MCU evaluates bindings itself; the service has no values to give.
    _hidl_cb(Status::SUCCESS, {});
    return {};
}

Return<Status> DisplayOffload::sendCustomCommand(const hidl_vec<uint8_t>& /*command*/) {
    return Status::SUCCESS;
}

Return<void> DisplayOffload::getDorvoPipeVersion(getDorvoPipeVersion_cb _hidl_cb) {
    const uint32_t version = dorvo->dorvoPipeVersion();
    if (version != 0) {
        ALOGI(":getDorvoPipeVersion, version=%u", version);
        _hidl_cb(Status::SUCCESS, version);
    } else {
        ALOGE(":getDorvoPipeVersion, version invalid");
        _hidl_cb(Status::FAILED, 0);
    }
    return {};
}

Return<Status> DisplayOffload::createDorvoPipe(const hidl_handle& pipe) {
    return ToStatus(dorvo->CreateDorvoPipe(pipe.getNativeHandle()));
}

Return<void> DisplayOffload::getOffloadCapability(getOffloadCapability_cb _hidl_cb) {
    ALOGI(":getOffloadCapability");
    if (capabilities.size() == 0) {
        _hidl_cb(Status::FAILED, {});
    } else {
        _hidl_cb(Status::SUCCESS, capabilities);
    }
    return {};
}

Return<Status> DisplayOffload::reset() {
    ALOGI("reset");
    layoutBuilder->Reset();
    if (!RenderServiceRPC(renderChannel.get()).Pause()) ALOGE("failed to send Pause command\n");
    return Status::SUCCESS;
}

Return<Status> DisplayOffload::setRootResourceId(uint32_t rootId) {
    // An id the client uses for a layout the MCU already has.
    if (rootId == kNoLayoutRootId) return Status::SUCCESS;
    const uint32_t built = layoutBuilder->Build(rootId);
    if (built != 0) {
        ALOGE("Layout failed to build");
        return static_cast<Status>(built);
    }
    RenderServiceRPC render(renderChannel.get());
    const ServiceStatus sent = layoutTransmission->SendLayout(
        layoutBuilder->GetLayout(), layoutBuilder->GetBitmapStorage(), render);
    if (sent != ServiceStatus::SUCCESS) {
        ALOGE("Layout failed to send");
        return ToStatus(sent);
    }
    return Status::SUCCESS;
}

namespace {
template <typename Record>
Resources::Resource AsLayout(const Record& r) {
    return Resources::LayoutResource(r);
}
template <typename Record>
Resources::Resource AsBinding(const Record& r) {
    return Resources::BindingResource(r);
}
}  // namespace

Return<Status> DisplayOffload::addTranslationGroup(const V2_0::TranslationGroup& group) {
    layoutBuilder->AddResource(AsLayout(group));
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::addRotationGroup(const V2_0::RotationGroup& group) {
    layoutBuilder->AddResource(AsLayout(group));
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::addBitmapDrawable(const V2_0::BitmapDrawable& drawable) {
    auto memory = Resources::mapBitmap(drawable.id, drawable.bitmap);
    if (memory == nullptr) return Status::INVALID_ARGUMENT;
    layoutBuilder->AddResource(
        AsLayout(Resources::SharedMemoryResource<V2_0::BitmapDrawable>{drawable, memory}));
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::addSpriteStringDrawable(const V2_0::SpriteStringDrawable& drawable) {
    layoutBuilder->AddResource(AsLayout(drawable));
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::addOffloadMetric(const V2_0::OffloadMetric& metric) {
    layoutBuilder->AddResource(AsBinding(metric));
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::addPrimitive(const V2_0::Primitive& primitive) {
    layoutBuilder->AddResource(AsBinding(primitive));
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::addUnaryOperation(const V2_0::UnaryOperation& operation) {
    layoutBuilder->AddResource(AsBinding(operation));
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::addBinaryOperation(const V2_0::BinaryOperation& operation) {
    layoutBuilder->AddResource(AsBinding(operation));
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::addTernaryOperation(const V2_0::TernaryOperation& operation) {
    layoutBuilder->AddResource(AsBinding(operation));
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::addStaticText(const V2_0::StaticText& text) {
    layoutBuilder->AddResource(AsLayout(text));
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::addDynamicText(const V2_0::DynamicText& text) {
    layoutBuilder->AddResource(AsLayout(text));
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::addArcPath(const V2_0::ArcPath& path) {
    layoutBuilder->AddResource(AsLayout(path));
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::addLinePath(const V2_0::LinePath& path) {
    layoutBuilder->AddResource(AsLayout(path));
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::addRectShape(const V2_0::RectShape& shape) {
    layoutBuilder->AddResource(AsLayout(shape));
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::addRoundRectShape(const V2_0::RoundRectShape& shape) {
    layoutBuilder->AddResource(AsLayout(shape));
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::addTtfFontResource(const V2_0::TtfFontResource& font) {
    layoutBuilder->AddTypeface(font);
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::addGlyphSpritesResource(const V2_0::GlyphSpritesResource& sprites) {
    auto memory = Resources::mapBitmap(sprites.id, sprites.bitmap);
    if (memory == nullptr || !Resources::SpriteSheetFits(sprites)) return Status::INVALID_ARGUMENT;
    layoutBuilder->AddBitmapTypeface({sprites, memory});
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::addNumberFormatResource(const V2_0::NumberFormatResource& format) {
    layoutBuilder->AddNumberFormat(format);
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::addCustomResource(const V2_0::CustomResource& resource) {
    layoutBuilder->AddCustomResource(resource);
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::setLocaleConfig(const V1_1::LocaleConfig& config) {
    layoutBuilder->SetLocaleConfig(config);
    return Status::SUCCESS;
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
