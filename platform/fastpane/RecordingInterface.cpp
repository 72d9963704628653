/*
 * Implements the library's operations by turning each into a Call and handing it to the Recorder,
 * which returns the code to answer. Scalar arguments go into args as doubles, and blocks reached
 * through pointers are copied, because the caller may free them at its next reset while a test
 * reads the calls later. The find operations and readBrightness also fill their outputs from the
 * Recorder's scripted state. No state is kept here.
 */
#include "RecordingInterface.h"

#include <cstring>

#include "fastpane/testing/Recorder.h"

namespace vendor::wlx::hardware::fastpane {

using testing::Call;
using testing::Op;
using testing::Operand;
using testing::Recorder;

namespace {

// Operation nodes refer to earlier values only; the bound guards the copy
// against a caller that links nodes into a loop.
constexpr int kMaxNodeDepth = 16;

// Deep-copies one value block, and for an operation node its operands too, recursively. The block
// must have `size` readable bytes. The copied bytes of a node still contain the caller's
// addresses, so later readers should follow o.node instead. A node at depth 16 keeps its bytes but
// gets no children.
Operand Copy(uint8_t type, uint8_t valueType, uint16_t size, const void* value, int depth = 0) {
    Operand o;
    o.type = type;
    o.valueType = valueType;
    o.size = size;
    o.hasValue = value != nullptr;
    // A null value still yields an operand with its type and size, and hasValue tells it from an
    // empty block.
    if (value == nullptr) return o;
    const auto* bytes = static_cast<const uint8_t*>(value);
    o.bytes.assign(bytes, bytes + size);
    if (type == kTypeOperation && size >= sizeof(OperationNode) && depth < kMaxNodeDepth) {
        OperationNode node;
        // Copied out because the block is an untyped address that need not be aligned for
        // OperationNode.
        std::memcpy(&node, value, sizeof(node));
        o.nodeKind = node.kind;
        o.nodeOp = node.op;
        // Takes all three slots whatever the node's kind, so o.node keeps the slot positions; a
        // slot with a null value becomes an operand without one.
        for (const OperandRef& ref : node.operands) {
            o.node.push_back(Copy(ref.type, ref.valueType, ref.size, ref.value, depth + 1));
        }
    }
    return o;
}

Operand Copy(const OperandRef& ref) { return Copy(ref.type, ref.valueType, ref.size, ref.value); }

// The id is set on the outermost operand alone, since an OperandRef carries none.
Operand Copy(const DataSource& source) {
    Operand o = Copy(source.type, source.valueType, source.size, source.value);
    o.id = source.id;
    return o;
}

Call Make(Op op, std::vector<double> args = {}) {
    Call call;
    call.op = op;
    call.args = std::move(args);
    return call;
}

int Record(Call call, int defaultCode = 0) {
    return Recorder::Instance().Record(std::move(call), defaultCode);
}

}  // namespace

RecordingInterface& RecordingInterface::Instance() {
    static RecordingInterface* instance = new RecordingInterface();
    return *instance;
}

int RecordingInterface::resetLayoutFirst() { return Record(Make(Op::resetLayoutFirst)); }
int RecordingInterface::resetLayoutSecond() { return Record(Make(Op::resetLayoutSecond)); }
int RecordingInterface::resetLayoutFinal() { return Record(Make(Op::resetLayoutFinal)); }
int RecordingInterface::applyLayout() { return Record(Make(Op::applyLayout)); }
int RecordingInterface::acquireDisplay() { return Record(Make(Op::acquireDisplay)); }
void RecordingInterface::releaseDisplay() { Record(Make(Op::releaseDisplay)); }

int RecordingInterface::setBrightnessCurves(int curveSet, const std::vector<uint16_t>& luxLevels,
                                            const std::vector<uint16_t>& aodLuxLevels,
                                            const std::vector<uint16_t>& normalCurve,
                                            const std::vector<uint16_t>& aodCurve) {
    Call call = Make(Op::setBrightnessCurves, {double(curveSet)});
    // The position tells the curves apart later: lux levels, AOD lux levels, normal curve, AOD
    // curve.
    call.curves = {luxLevels, aodLuxLevels, normalCurve, aodCurve};
    return Record(std::move(call));
}

// Both pointers must be valid, as they are written without a check. The outputs are filled even
// when a scripted answer reports failure.
int RecordingInterface::readBrightness(uint16_t* mode, uint16_t* brightness) {
    *mode = 0;
    *brightness = Recorder::Instance().brightness();
    return Record(Make(Op::readBrightness));
}

void RecordingInterface::setTtbConfiguration(uint32_t ttbValue, bool enabled) {
    Record(Make(Op::setTtbConfiguration, {double(ttbValue), double(enabled)}));
}

int RecordingInterface::addShapeElement(const ShapeRecord& record, const std::vector<uint8_t>& data,
                                        uint32_t id, uint32_t byteCount) {
    // id and byteCount are recorded as passed, apart from record.id and the data's real size, so a
    // test can compare them.
    Call call = Make(Op::addShapeElement, {double(id), double(byteCount)});
    call.shape = record;
    // call.shape keeps the caller's colour pointer, which may dangle later; shapeColor holds the
    // value itself. With no colour it stays at its default.
    if (record.color != nullptr) call.shapeColor = *record.color;
    call.bytes = data;
    return Record(std::move(call));
}

int RecordingInterface::addTextElement(const TextRecord& record,
                                       const std::vector<uint32_t>& glyphIds, uint32_t fontId,
                                       float fontSize) {
    Call call = Make(Op::addTextElement, {double(fontId), double(fontSize)});
    call.textRecord = record;
    // The format is copied for the same reason as a shape's colour, and the null check is needed
    // because a string cannot be built from a null pointer.
    if (record.format != nullptr) call.textFormat = record.format;
    call.textColor = Copy(record.color);
    call.textGlyphs = Copy(record.glyphs);
    call.textValue = Copy(record.value);
    call.ids = glyphIds;
    return Record(std::move(call));
}

int RecordingInterface::addGroupNode(const GroupHeader& record, std::vector<uint32_t>& /*out*/,
                                     const std::vector<uint32_t>& children, uint32_t groupId,
                                     uint32_t* outWord) {
    Call call = Make(Op::addGroupNode, {double(groupId)});
    call.group = record;
    // Visibility comes first for either kind; after it follow pivotX, pivotY and rotation, or
    // offsetX and offsetY. A rotation group thus has four operands and a translation group three.
    call.groupOperands.push_back(Copy(record.visibility));
    if (record.kind == kGroupRotation) {
        // Valid only if `record` is the header inside a full RotationGroupRecord: the header is
        // that struct's first member, so both share an address. A bare GroupHeader would be read
        // past its end.
        const auto& rotation = reinterpret_cast<const RotationGroupRecord&>(record);
        for (const OperandRef* ref : {&rotation.pivotX, &rotation.pivotY, &rotation.rotation}) {
            call.groupOperands.push_back(Copy(*ref));
        }
    } else {
        // Any kind other than rotation is read as a translation record.
        const auto& translation = reinterpret_cast<const TranslationGroupRecord&>(record);
        call.groupOperands.push_back(Copy(translation.offsetX));
        call.groupOperands.push_back(Copy(translation.offsetY));
    }
    call.ids = children;
    if (outWord != nullptr) *outWord = 0;
    return Record(std::move(call));
}

int RecordingInterface::addFont(const FontRecord& record, const std::vector<uint8_t>& bytes,
                                std::vector<uint32_t>& /*out*/, uint32_t fontId,
                                uint32_t byteCount) {
    Call call = Make(Op::addFont, {double(fontId), double(byteCount)});
    call.font = record;
    call.bytes = bytes;
    return Record(std::move(call));
}

int RecordingInterface::findNumberFormat(const std::string& name, NumberFormat* out) {
    Call call = Make(Op::findNumberFormat);
    call.text = name;
    std::optional<std::string> format = Recorder::Instance().FindNumberFormat(name);
    // Left untouched for an unknown name. A scripted answer replaces the code but not this fill,
    // so the two can disagree.
    if (format) *out = {name, *format};
    return Record(std::move(call), format ? 0 : kCodeNotFound);
}

int RecordingInterface::addNumberFormat(const NumberFormat& format, const NumberFormat& same) {
    Call call = Make(Op::addNumberFormat);
    call.format = format;
    call.formatAgain = same;
    // Remembered before the answer is chosen, so a later findNumberFormat finds the name even if
    // this call was scripted to fail.
    Recorder::Instance().RememberNumberFormat(format);
    return Record(std::move(call));
}

int RecordingInterface::findMetric(const std::string& key, uint32_t* metric) {
    Call call = Make(Op::findMetric);
    call.text = key;
    std::optional<uint32_t> word = Recorder::Instance().FindMetric(key);
    if (word) *metric = *word;
    // The lookup has released the Recorder's mutex by now; Record() takes it again, and it is not
    // recursive.
    return Record(std::move(call), word ? 0 : kCodeNotFound);
}

int RecordingInterface::setRootId(const uint32_t* rootId) {
    // A null pointer is recorded as -1, which no unsigned id can equal; a double holds each 32-bit
    // id exactly.
    return Record(Make(Op::setRootId, {rootId ? double(*rootId) : -1.0}));
}

void RecordingInterface::setOrientation(uint8_t orientation) {
    Record(Make(Op::setOrientation, {double(orientation)}));
}

}  // namespace vendor::wlx::hardware::fastpane
