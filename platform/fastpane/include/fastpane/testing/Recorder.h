#pragma once

// Test side of the UI-offload stand-in: its interface object records every
// call, with what the records point to copied, and answers scripted codes.
// With FASTPANE_RECORD_FILE set in the environment, every call is also
// appended to that file as one line ("setOrientation 2"), so tests can watch
// a library that lives in another process.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fastpane/ElementRecords.h"

namespace vendor::wlx::hardware::fastpane::testing {

// The interface operations, in the order of its virtual table.
enum class Op {
    resetLayoutFirst,
    resetLayoutSecond,
    setBrightnessCurves,
    readBrightness,
    setTtbConfiguration,
    resetLayoutFinal,
    applyLayout,
    acquireDisplay,
    releaseDisplay,
    addShapeElement,
    addTextElement,
    addGroupNode,
    addFont,
    findNumberFormat,
    addNumberFormat,
    findMetric,
    setRootId,
    setOrientation,
};
const char* OpName(Op op);

// An operand reference or data source with its value block copied.
struct Operand {
    uint32_t id = 0;  // data sources only
    uint8_t type = 0;
    uint8_t valueType = 0;
    uint16_t size = 0;
    bool hasValue = false;
    std::vector<uint8_t> bytes;  // the `size` bytes of the value block
    // Operation nodes (type kTypeOperation): kind, operator, three operands.
    uint32_t nodeKind = 0;
    uint32_t nodeOp = 0;
    std::vector<Operand> node;

    uint32_t Word() const;  // first four value bytes, 0 when fewer
    float Float() const;
};

struct Call {
    Op op;
    // Scalar arguments in order (ids, counts, flags, sizes, the orientation).
    std::vector<double> args;
    std::vector<std::vector<uint16_t>> curves;  // setBrightnessCurves
    std::vector<uint32_t> ids;                  // children, glyph ids
    std::vector<uint8_t> bytes;                 // shape data, font bytes
    std::string text;                           // findMetric key, findNumberFormat name
    NumberFormat format;                        // addNumberFormat (first argument)
    NumberFormat formatAgain;                   // addNumberFormat (second argument)
    std::optional<ShapeRecord> shape;           // pointers inside are stale
    std::optional<uint32_t> shapeColor;
    std::optional<GroupHeader> group;
    std::vector<Operand> groupOperands;    // visibility, then offsets or pivots and rotation
    std::optional<TextRecord> textRecord;  // pointers inside are stale
    std::string textFormat;
    Operand textColor;
    Operand textGlyphs;
    Operand textValue;
    std::optional<FontRecord> font;
};

class Recorder {
  public:
    static Recorder& Instance();

    std::vector<Call> Calls() const;
    std::vector<Call> CallsOf(Op op) const;
    std::vector<Op> Ops() const;
    // Forgets the calls, the answers, the metrics and the number formats.
    void Clear();

    // Every later call of `op` answers `code`.
    void SetAnswer(Op op, int code);
    // What readBrightness reports.
    void SetBrightness(uint16_t brightness);
    // Keys findMetric recognises.
    void AddMetric(const std::string& key, uint32_t word);

    // Points the manager's interface word at the recorder, or leaves it null.
    static void SetInterfacePresent(bool present);

    // Called by the stand-in's interface object.
    int Record(Call call, int defaultCode);
    uint16_t brightness() const;
    std::optional<uint32_t> FindMetric(const std::string& key) const;
    std::optional<std::string> FindNumberFormat(const std::string& name) const;
    void RememberNumberFormat(const NumberFormat& format);

  private:
    Recorder() = default;
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::map<Op, int> answers_;
    std::map<std::string, uint32_t> metrics_;
    std::map<std::string, std::string> formats_;
    uint16_t brightness_ = 0;
};

}  // namespace vendor::wlx::hardware::fastpane::testing
