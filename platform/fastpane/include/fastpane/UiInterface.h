#pragma once

// The library's interface object. Operations answer a library code: 0 is
// success for the layout and display operations; the add operations answer
// codes the caller maps (1 and 5 invalid, 2 failed, 3 and 6 success, 4 and 7
// out of memory); the find operations answer 5 for "not known".
//
// This host's library is thread-safe: operations may be called from several
// threads at once.

#include <cstdint>
#include <string>
#include <vector>

#include "fastpane/ElementRecords.h"

namespace vendor::wlx::hardware::fastpane {

inline constexpr int kCodeNotFound = 5;

class UiInterface {
  public:
    virtual ~UiInterface() = default;

    virtual int resetLayoutFirst() = 0;
    virtual int resetLayoutSecond() = 0;
    virtual int setBrightnessCurves(int curveSet, const std::vector<uint16_t>& luxLevels,
                                    const std::vector<uint16_t>& aodLuxLevels,
                                    const std::vector<uint16_t>& normalCurve,
                                    const std::vector<uint16_t>& aodCurve) = 0;
    // `brightness` receives the display brightness; `mode` the panel mode.
    virtual int readBrightness(uint16_t* mode, uint16_t* brightness) = 0;
    virtual void setTtbConfiguration(uint32_t ttbValue, bool enabled) = 0;
    virtual int resetLayoutFinal() = 0;
    virtual int applyLayout() = 0;
    virtual int acquireDisplay() = 0;
    virtual void releaseDisplay() = 0;
    virtual int addShapeElement(const ShapeRecord& record, const std::vector<uint8_t>& data,
                                uint32_t id, uint32_t byteCount) = 0;
    virtual int addTextElement(const TextRecord& record, const std::vector<uint32_t>& glyphIds,
                               uint32_t fontId, float fontSize) = 0;
    // `record` starts a TranslationGroupRecord or RotationGroupRecord.
    virtual int addGroupNode(const GroupHeader& record, std::vector<uint32_t>& out,
                             const std::vector<uint32_t>& children, uint32_t groupId,
                             uint32_t* outWord) = 0;
    virtual int addFont(const FontRecord& record, const std::vector<uint8_t>& bytes,
                        std::vector<uint32_t>& out, uint32_t fontId, uint32_t byteCount) = 0;
    virtual int findNumberFormat(const std::string& name, NumberFormat* out) = 0;
    virtual int addNumberFormat(const NumberFormat& format, const NumberFormat& same) = 0;
    virtual int findMetric(const std::string& key, uint32_t* metric) = 0;
    virtual int setRootId(const uint32_t* rootId) = 0;
    // 0 to 3.
    virtual void setOrientation(uint8_t orientation) = 0;
};

}  // namespace vendor::wlx::hardware::fastpane
