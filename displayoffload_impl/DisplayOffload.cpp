// Turns the client's layout calls into records for the UI-offload library. Primitives, metrics,
// operations and number formats become data sources in store_, and groups, shapes and texts look
// them up by id and copy what they find into the record they pass on. That lookup happens during
// the call, so a value has to be added before whatever uses it. Heap blocks whose addresses go
// into records belong to store_ and live until reset(). Calls that need the library go through
// ui() and have no effect on it until init() has run. LOG_TAG is defined ahead of the log header,
// which would otherwise supply its own.
#define LOG_TAG "FastpaneHAL"

#include "DisplayOffload.h"

#include <fastpane/version.h>
#include <log/log.h>

#include <cstring>

#include "Maps.h"
#include "NumberFormat.h"
#include "SharedMemoryCopy.h"

namespace vendor::wlx::hardware::displayoffload::V2_0::implementation {

using Discriminator = offload::Primitive::PrimitiveSafeUnion::hidl_discriminator;
using fastpane::DataSource;
using fastpane::OperandRef;
using fastpane::OperationNode;

namespace {

// Format word of `id`'s number format, 0 when the operand holds none.
uint32_t FormatWordOf(const OperandRef& operand) {
    // Stays 0 when the operand is empty or shorter than four bytes, as happens when the format's
    // id was not found; the caller then treats it as a format with no width, precision or padding.
    uint32_t word = 0;
    if (operand.value != nullptr && operand.size >= sizeof(word)) {
        // The operand's value is an untyped pointer, so the word is copied out rather than read
        // through a cast.
        std::memcpy(&word, operand.value, sizeof(word));
    }
    return word;
}

// For library calls where any nonzero answer is a plain failure. The add operations use
// MapResult() instead, which tells several codes apart.
Status ZeroMeansSuccess(int code) { return code == 0 ? Status::SUCCESS : Status::FAILED; }

}  // namespace

// An empty allocator is passed on as it is; the store replaces it with malloc.
DisplayOffload::DisplayOffload(BlockAllocator allocate) : store_(std::move(allocate)) {}

// Destroying store_ releases the remaining blocks. The manager is a shared instance held by plain
// pointer and is not deleted here.
DisplayOffload::~DisplayOffload() = default;

// Looks the object up afresh on each call instead of caching it, so callers fetch it once into a
// local and test that before use.
fastpane::UiInterface* DisplayOffload::ui() const {
    return manager != nullptr ? manager->interface : nullptr;
}

// A second call logs the banner again but leaves the bound manager alone.
void DisplayOffload::init() {
    ALOGI("%s", fastpane_version_report());
    if (manager != nullptr) return;
    manager = fastpane::UiManager::getInstance();
    manager->init();
}

// --- Layout and display control.

Return<Status> DisplayOffload::reset() {
    // All three reset steps run even if an earlier one reports an error, since their results are
    // stored first and combined at the end. Stopping early would leave the library and store_
    // describing different layouts.
    fastpane::UiInterface* lib = ui();
    if (lib == nullptr) return Status::FAILED;
    const int first = lib->resetLayoutFirst();
    const int second = lib->resetLayoutSecond();
    // The library no longer refers to the blocks once it has been reset.
    store_.Clear();
    // The last step comes after the blocks are gone, so nothing that reads them may be moved below
    // Clear().
    const int last = lib->resetLayoutFinal();
    return first != 0 || second != 0 || last != 0 ? Status::FAILED : Status::SUCCESS;
}

// The layout is applied even when setting the root failed; a nonzero answer from either step makes
// the call FAILED.
Return<Status> DisplayOffload::setRootResourceId(uint32_t rootId) {
    fastpane::UiInterface* lib = ui();
    if (lib == nullptr) return Status::FAILED;
    const int set = lib->setRootId(&rootId);
    const int applied = lib->applyLayout();
    return set != 0 || applied != 0 ? Status::FAILED : Status::SUCCESS;
}

// Without a bound library this is FAILED, the same answer as a refused acquire.
Return<Status> DisplayOffload::beginDisplayControl() {
    fastpane::UiInterface* lib = ui();
    if (lib == nullptr) return Status::FAILED;
    return ZeroMeansSuccess(lib->acquireDisplay());
}

Return<void> DisplayOffload::endDisplayControl() {
    // There is no status to return, so without a library the release is silently skipped.
    if (fastpane::UiInterface* lib = ui()) lib->releaseDisplay();
    return {};
}

// --- Brightness.

Return<int32_t> DisplayOffload::fetchDisplayBrightnessValue() {
    fastpane::UiInterface* lib = ui();
    if (lib == nullptr) return 0;
    // Both outputs start at 0, so brightness reads as 0 if the library leaves them untouched. The
    // mode is required by the call but not used.
    uint16_t mode = 0;
    uint16_t brightness = 0;
    lib->readBrightness(&mode, &brightness);
    ALOGD("fetchDisplayBrightnessValue value = %d", brightness);
    return brightness;
}

Return<float> DisplayOffload::fetchDisplayBrightnessValueFloat() {
    // The inner cast unwraps the Return object to its integer before the conversion to float.
    return float(int32_t(fetchDisplayBrightnessValue()));
}

Return<Status> DisplayOffload::setBrightnessConfiguration(bool TTB_en, bool /*auxFlag*/,
                                                          uint32_t ttbValue,
                                                          const hidl_vec<uint16_t>& luxLevels,
                                                          const hidl_vec<uint16_t>& aodCurve,
                                                          const hidl_vec<uint16_t>& nbmCurve) {
    fastpane::UiInterface* lib = ui();
    if (lib == nullptr) return Status::FAILED;
    // The answer of this call is not looked at; the status returned to the client depends on the
    // curves alone.
    lib->setTtbConfiguration(ttbValue, TTB_en);
    const std::vector<uint16_t> lux = luxLevels;
    // One lux vector serves as the axis of both curves. The library takes the nbm curve before the
    // aod curve, the reverse of this method's own parameters, and both are uint16_t vectors, so
    // the compiler would not notice a swap.
    const int code = lib->setBrightnessCurves(1, lux, lux, nbmCurve, aodCurve);
    if (code == 0) return Status::SUCCESS;
    // Here 5 is the one code reported as a bad argument, so 1 gives FAILED, whereas MapResult()
    // would turn 1 into INVALID_ARGUMENT.
    return code == 5 ? Status::INVALID_ARGUMENT : Status::FAILED;
}

// --- Values: primitives, metrics, operations, number formats.

Return<Status> DisplayOffload::addPrimitive(const offload::Primitive& primitive) {
    // Stores the value twice: as a primitive, which shapes and colours read as a number, and as a
    // data source, which operands refer to by address. The library is not called, so this works
    // before init(). With a repeated id the lookups keep finding the first entry until reset().
    const auto& value = primitive.value;
    DataSource source{primitive.id, 0, 0, 0, nullptr};
    switch (value.getDiscriminator()) {
        case Discriminator::uint32Val:
            source.type = fastpane::kTypeUint32;
            source.size = 4;
            source.value = store_.Keep(value.uint32Val());
            break;
        case Discriminator::floatVal:
            source.type = fastpane::kTypeFloat;
            source.size = 4;
            source.value = store_.Keep(value.floatVal());
            ALOGE("%s : value %d \n", "addPrimitive", int(value.floatVal()));
            break;
        case Discriminator::int32Val:
            source.type = fastpane::kTypeInt32;
            source.size = 4;
            source.value = store_.Keep(value.int32Val());
            break;
        case Discriminator::boolVal:
            // A bool is typed as uint32 but occupies a single byte, so size, not type, tells how
            // much may be read from the block.
            source.type = fastpane::kTypeUint32;
            source.size = 1;
            source.value = store_.Keep(uint8_t(value.boolVal() ? 1 : 0));
            break;
        case Discriminator::uint64Val:
        case Discriminator::int64Val:
            // Wide integers get no block: the source keeps size 0 and a null value. Their number
            // is still available to shapes through PrimitiveValue().
            source.type = fastpane::kTypeWide;
            break;
    }
    // A null value means a failed allocation only when a size was set; wide integers have size 0
    // and must pass. Returning before both Add calls keeps the two lists in step.
    if (source.size != 0 && source.value == nullptr) return Status::NO_MEMORY;
    store_.AddPrimitive(primitive);
    store_.AddSource(source);
    return Status::SUCCESS;
}

Return<Status> DisplayOffload::addOffloadMetric(const offload::OffloadMetric& metric) {
    fastpane::UiInterface* lib = ui();
    if (lib == nullptr) return Status::FAILED;
    const std::string key = metric.name;
    uint32_t word = 0;
    DataSource source{metric.id, 0, 0, 0, nullptr};
    // A metric the library knows is stored as its four-byte word, an unknown one by name. Any
    // answer other than kCodeNotFound counts as known.
    if (lib->findMetric(key, &word) == fastpane::kCodeNotFound) {
        source.type = fastpane::kTypeMetricName;
        // The size includes the terminating zero that KeepText() copies, so a five-letter name
        // gives 6.
        source.size = uint16_t(key.size() + 1);
        source.value = const_cast<char*>(store_.KeepText(key));
    } else {
        source.type = fastpane::kTypeMetric;
        source.size = 4;
        source.value = store_.Keep(word);
    }
    ALOGE("DS value = %s", key.c_str());
    if (source.value == nullptr) return Status::NO_MEMORY;
    store_.AddSource(source);
    return Status::SUCCESS;
}

// Builds an operation node and files it as a data source under `id`, so a later operation or text
// can use the result as its own operand. Callers must not pass more operands than the node's array
// holds, as the copy loop does not check.
Status DisplayOffload::AppendNode(uint32_t id, uint32_t kind, uint32_t op,
                                  std::initializer_list<OperandRef> operands) {
    // Zeroed so that unused operand slots stay empty, such as the second and third of a unary
    // node.
    OperationNode node{};
    node.kind = kind;
    node.op = op;
    size_t i = 0;
    // Operands hold the address of their value, not an id. One that was unknown when the caller
    // resolved it stays all zero, even if its id is added later.
    for (const OperandRef& operand : operands) node.operands[i++] = operand;
    OperationNode* block = store_.Keep(node);
    if (block == nullptr) return Status::NO_MEMORY;
    store_.AddSource({id, fastpane::kTypeOperation, 0, uint16_t(sizeof(OperationNode)), block});
    return Status::SUCCESS;
}

Return<Status> DisplayOffload::addUnaryOperation(const offload::UnaryOperation& operation) {
    const uint8_t type = static_cast<uint8_t>(operation.type);
    OperandRef operand = store_.Operand(operation.operand);
    // For these two types the binding names a layout element rather than a data source, so the
    // operand looked up above is replaced.
    if (type == kUnaryMeasureWidth || type == kUnaryMeasureHeight) {
        // The library measures the element itself: it gets the element's id.
        const uint32_t* element = store_.Keep(operation.operand.resourceId);
        if (element == nullptr) return Status::NO_MEMORY;
        operand = {fastpane::kTypeMeasuredElement, 0, 4, element};
    }
    return AppendNode(operation.id, fastpane::kNodeUnary, getUnaryType(type), {operand});
}

// Operand order matters: for kBinaryNumberFormat, addDynamicText() expects the format on the left
// and the value on the right.
Return<Status> DisplayOffload::addBinaryOperation(const offload::BinaryOperation& operation) {
    return AppendNode(operation.id, fastpane::kNodeBinary,
                      getBinaryType(static_cast<uint8_t>(operation.type)),
                      {store_.Operand(operation.lhs), store_.Operand(operation.rhs)});
}

Return<Status> DisplayOffload::addTernaryOperation(const offload::TernaryOperation& operation) {
    // The slots are condition, value if true, value if false, in that order.
    return AppendNode(operation.id, fastpane::kNodeTernary,
                      getTernaryType(static_cast<uint8_t>(operation.type)),
                      {store_.Operand(operation.condition), store_.Operand(operation.trueValue),
                       store_.Operand(operation.falseValue)});
}

Return<Status> DisplayOffload::addNumberFormatResource(
    const offload::NumberFormatResource& format) {
    fastpane::UiInterface* lib = ui();
    if (lib == nullptr) return Status::FAILED;
    // Packs width, precision and padding into one word, which addDynamicText() later unpacks
    // through the left operand of a number format node.
    const uint32_t word = NumberFormatWord(format.width, format.precision, format.zeroPadDigits);
    uint32_t* block = store_.Keep(word);
    if (block == nullptr) return Status::NO_MEMORY;
    store_.AddSource({format.id, fastpane::kTypeNumberFormat, 0, 4, block});
    // The library knows the format by its id in decimal, so id 7 is registered as "7". The data
    // source added above stays even if this registration fails.
    const fastpane::NumberFormat pair{std::to_string(format.id), "%d"};
    return MapResult(lib->addNumberFormat(pair, pair));
}

// --- Groups.

Status DisplayOffload::AddGroup(fastpane::GroupHeader& header, uint32_t id,
                                const offload::BindingPtr& visibility,
                                const hidl_vec<uint32_t>& children) {
    // Not tested for null here: each caller checks ui() before building its record. Callers also
    // set the kind and their own operands first, because the header handed over below is part of
    // their record.
    fastpane::UiInterface* lib = ui();
    header.id = id;
    header.childCount = uint32_t(children.size());
    header.visibility = store_.Operand(visibility);
    if (const char* name = SystemElementName(id)) {
        header.isSystemElement = 1;
        // Copying at most one byte less than the field relies on the caller's zeroed record for
        // the terminator.
        std::strncpy(header.systemName, name, sizeof(header.systemName) - 1);
    }
    const std::vector<uint32_t> childIds = children;
    // The call requires these two outputs; their contents are dropped.
    std::vector<uint32_t> out;
    uint32_t outWord = 0;
    return MapResult(lib->addGroupNode(header, out, childIds, id, &outWord));
}

Return<Status> DisplayOffload::addTranslationGroup(const offload::TranslationGroup& group) {
    if (ui() == nullptr) return Status::FAILED;
    // Value-initialised, which AddGroup() depends on for the flag and name of ordinary groups.
    fastpane::TranslationGroupRecord record{};
    record.header.kind = fastpane::kGroupTranslation;
    record.offsetX = store_.Operand(group.offsetX);
    record.offsetY = store_.Operand(group.offsetY);
    return AddGroup(record.header, group.id, group.visibility, group.children);
}

Return<Status> DisplayOffload::addRotationGroup(const offload::RotationGroup& group) {
    if (ui() == nullptr) return Status::FAILED;
    fastpane::RotationGroupRecord record{};
    record.header.kind = fastpane::kGroupRotation;
    record.pivotX = store_.Operand(group.pivotX);
    record.pivotY = store_.Operand(group.pivotY);
    // Like the pivot, the rotation is a reference to a data source, so it may name an operation or
    // metric as well as a constant.
    record.rotation = store_.Operand(group.rotation);
    return AddGroup(record.header, group.id, group.visibility, group.children);
}

// --- Shapes and bitmaps.

Return<Status> DisplayOffload::addBitmapDrawable(const offload::BitmapDrawable& drawable) {
    fastpane::UiInterface* lib = ui();
    if (lib == nullptr) return Status::FAILED;
    // Holds the pixels for this call only; unlike colours and glyph tables they are not kept in
    // store_.
    std::vector<uint8_t> bytes;
    switch (CopySharedMemory(drawable.bitmap.memory, &bytes)) {
        case CopyResult::kBadHandle:
            return Status::FAILED;
        case CopyResult::kMapFailed:
            ALOGE("Failed to mmap ashmem-backed HIDL memory %d", drawable.id);
            return Status::FAILED;
        case CopyResult::kCopied:
            break;
    }
    fastpane::ShapeRecord record{};
    record.id = drawable.id;
    record.kind = fastpane::kShapeBitmap;
    record.bitmapWidth = uint16_t(drawable.bitmap.width);
    record.bitmapHeight = uint16_t(drawable.bitmap.height);
    record.colorFormat =
        drawable.bitmap.format == 56 ? fastpane::kColorFormatAlpha8 : fastpane::kColorFormatDefault;
    const int code = lib->addShapeElement(record, bytes, drawable.id, uint32_t(bytes.size()));
    ALOGE("%s: saveResource  %d", "addBitmapDrawable", code);
    return MapResult(code);
}

// Shared tail of both rectangle calls. The caller has already checked ui() and filled in id, kind
// and dimensions.
Status DisplayOffload::AddRect(fastpane::ShapeRecord& record, const offload::ShapeParam& shape) {
    fastpane::UiInterface* lib = ui();
    record.color = store_.ColorBlock(shape.color);
    // A colour that was never added still yields a block, holding 0, so null here means memory ran
    // out.
    if (record.color == nullptr) return Status::NO_MEMORY;
    record.strokeWidth = shape.strokeWidth;
    // Style 0 is the filled one; every other style clears the flag.
    record.fill = shape.style == 0 ? 1 : 0;
    record.setting = shape.dither ? fastpane::kShapeSettingDither : fastpane::kShapeSettingPlain;
    return MapResult(lib->addShapeElement(record, {}, record.id, 0));
}

Return<Status> DisplayOffload::addRectShape(const offload::RectShape& shape) {
    if (ui() == nullptr) return Status::FAILED;
    fastpane::ShapeRecord record{};
    record.id = shape.id;
    record.kind = fastpane::kShapeRect;
    // Dimensions are read as plain numbers from the primitives. An id that belongs to a metric or
    // an operation is not found there and gives 0.
    record.width = store_.PrimitiveValue(shape.width);
    record.height = store_.PrimitiveValue(shape.height);
    return AddRect(record, shape.shape);
}

Return<Status> DisplayOffload::addRoundRectShape(const offload::RoundRectShape& shape) {
    if (ui() == nullptr) return Status::FAILED;
    fastpane::ShapeRecord record{};
    record.id = shape.id;
    record.kind = fastpane::kShapeRoundRect;
    record.width = store_.PrimitiveValue(shape.width);
    record.height = store_.PrimitiveValue(shape.height);
    // Resolved like width and height: a radius that was not added as a primitive becomes 0.
    record.cornerRadius = store_.PrimitiveValue(shape.cornerRadius);
    return AddRect(record, shape.shape);
}

// --- Texts and fonts.

Return<Status> DisplayOffload::addStaticText(const offload::StaticText& text) {
    fastpane::UiInterface* lib = ui();
    if (lib == nullptr) return Status::FAILED;
    fastpane::TextRecord record{};
    record.id = text.id;
    const uint32_t* color = store_.ColorBlock(text.color);
    // Even this constant is copied into the store, so the record refers to a block with the same
    // lifetime as its others.
    record.format = store_.KeepText("%s");
    if (color == nullptr || record.format == nullptr) return Status::NO_MEMORY;
    record.color = {fastpane::kTypeUint32, 0, 4, color};

    const size_t count = text.glyphIds.size();
    std::vector<fastpane::Glyph> glyphs(count);
    for (size_t i = 0; i < count; ++i) {
        glyphs[i].id = text.glyphIds[i];
        // Positions are x, y pairs: glyph 1 reads entries 2 and 3. If the list is too short the
        // missing coordinate is 0, so with three entries glyph 1 has an x but its y is 0.
        glyphs[i].x = 2 * i < text.positions.size() ? text.positions[2 * i] : 0.0f;
        glyphs[i].y = 2 * i + 1 < text.positions.size() ? text.positions[2 * i + 1] : 0.0f;
    }
    const size_t bytes = count * sizeof(fastpane::Glyph);
    // The local vector ends with this call, so the table is copied to a kept block. A text without
    // glyphs gets a null table of size 0, which is why the memory check below also tests the
    // count.
    void* table = count != 0 ? store_.Keep(glyphs.data(), bytes) : nullptr;
    if (count != 0 && table == nullptr) return Status::NO_MEMORY;
    record.glyphs = {text.id, fastpane::kTypeGlyphTable, fastpane::kValueTypeGlyphTable,
                     uint16_t(bytes), table};
    const std::vector<uint32_t> glyphIds = text.glyphIds;
    return MapResult(lib->addTextElement(record, glyphIds, text.font.fontId, text.font.size));
}

Return<Status> DisplayOffload::addDynamicText(const offload::DynamicText& text) {
    fastpane::UiInterface* lib = ui();
    if (lib == nullptr) return Status::FAILED;
    fastpane::TextRecord record{};
    record.id = text.id;
    const uint32_t* color = store_.ColorBlock(text.color);
    if (color == nullptr) return Status::NO_MEMORY;
    record.color = {fastpane::kTypeUint32, 0, 4, color};

    fastpane::NumberFormat found;
    // Starting format, replaced below if the text is bound to a number format node. Only
    // kCodeNotFound selects the "%d" fallback.
    std::string format = lib->findNumberFormat("todo", &found) == fastpane::kCodeNotFound
                             ? std::string("%d")
                             : found.second;
    if (const DataSource* source = store_.FindSource(text.value.resourceId)) {
        // The cast alone reads nothing. The node is dereferenced only after the type confirms that
        // the block is an operation node, because other sources keep numbers or names there.
        const auto* node = static_cast<const OperationNode*>(source->value);
        if (source->type == fastpane::kTypeOperation && node != nullptr &&
            node->kind == fastpane::kNodeBinary) {
            if (node->op == kBinaryNumberFormat) {
                // Left: the number format; right: the value it shows.
                const uint32_t word = FormatWordOf(node->operands[0]);
                format = getNumberFormat(word);
                record.value = node->operands[1];
                // The format decides how the value is typed. Zero padding wins and sets 0;
                // otherwise a width or precision sets 4; with none of them the type mapped from
                // the binding stays, for example 1 for binding type 3.
                if (FormatZeroPadDigits(word) != 0) {
                    record.value.valueType = 0;
                } else if (FormatWidth(word) != 0 || FormatPrecision(word) != 0) {
                    record.value.valueType = 4;
                }
            }
        } else {
            // Any other source is shown directly, with its own value type; the type in the text's
            // binding is not consulted.
            record.value = {source->type, source->valueType, source->size, source->value};
        }
    }
    // Copied only now that the format is final; the local string is gone once the call returns.
    record.format = store_.KeepText(format);
    if (record.format == nullptr) return Status::NO_MEMORY;
    return MapResult(lib->addTextElement(record, {}, text.font.fontId, text.font.size));
}

Return<Status> DisplayOffload::addTtfFontResource(const offload::TtfFontResource& font) {
    fastpane::UiInterface* lib = ui();
    if (lib == nullptr) return Status::FAILED;
    const uint32_t count = uint32_t(font.ttfData.size());
    const fastpane::FontRecord record{font.id, count};
    // The font bytes are a temporary copy for this call and do not enter store_.
    const std::vector<uint8_t> bytes = font.ttfData;
    std::vector<uint32_t> out;
    return MapResult(lib->addFont(record, bytes, out, font.id, count));
}

// --- Results the library does not supply.

Return<void> DisplayOffload::fetchDataSnapshot(fetchDataSnapshot_cb _hidl_cb) {
    // A HIDL result callback has to be called before the method returns, so an empty result is
    // delivered rather than none.
    _hidl_cb({});
    return {};
}

Return<void> DisplayOffload::readFramebuffer(readFramebuffer_cb _hidl_cb) {
    // The client gets a default drawable along with the failure and should look at the status
    // first.
    _hidl_cb(Status::FAILED, offload::BitmapDrawable{});
    return {};
}

Return<void> DisplayOffload::evaluateBinding(uint32_t /*bindingId*/, evaluateBinding_cb _hidl_cb) {
    _hidl_cb(Status::FAILED, {});
    return {};
}

// --- Calls the library has nothing for: accepted without effect.

Return<Status> DisplayOffload::beginRendering() { return Status::SUCCESS; }
Return<void> DisplayOffload::endRendering() { return {}; }
Return<Status> DisplayOffload::setHBMConfiguration(const offload::HighBrightnessModeConfig&) {
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::setBrightnessConfigurationFloat(bool, bool, uint32_t,
                                                               const hidl_vec<float>&,
                                                               const hidl_vec<float>&,
                                                               const hidl_vec<float>&,
                                                               const hidl_vec<float>&) {
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::addSpriteStringDrawable(const offload::SpriteStringDrawable&) {
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::addArcPath(const offload::ArcPath&) { return Status::SUCCESS; }
Return<Status> DisplayOffload::addLinePath(const offload::LinePath&) { return Status::SUCCESS; }
Return<Status> DisplayOffload::addGlyphSpritesResource(const offload::GlyphSpritesResource&) {
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::addCustomResource(const offload::CustomResource&) {
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::setLocaleConfig(const V1_1::LocaleConfig&) {
    return Status::SUCCESS;
}
Return<Status> DisplayOffload::sendCustomCommand(const hidl_vec<uint8_t>&) {
    return Status::SUCCESS;
}

}  // namespace vendor::wlx::hardware::displayoffload::V2_0::implementation
