/*
 * Declares the UiInterface implementation that UiManager hands out and that
 * Recorder::SetInterfacePresent() detaches or puts back. It has no data members, so concurrent
 * calls meet only at the Recorder's lock. What a test inspects afterwards is the Recorder's list,
 * not this object.
 */
#pragma once

// The stand-in's interface object: every operation is recorded by the
// Recorder and answers what it was told to.

#include "fastpane/UiInterface.h"

namespace vendor::wlx::hardware::fastpane {

class RecordingInterface : public UiInterface {
  public:
    // One object for the whole process, never destroyed, so the pointer kept in UiManager stays
    // valid.
    static RecordingInterface& Instance();

    int resetLayoutFirst() override;
    int resetLayoutSecond() override;
    int setBrightnessCurves(int curveSet, const std::vector<uint16_t>& luxLevels,
                            const std::vector<uint16_t>& aodLuxLevels,
                            const std::vector<uint16_t>& normalCurve,
                            const std::vector<uint16_t>& aodCurve) override;
    int readBrightness(uint16_t* mode, uint16_t* brightness) override;
    void setTtbConfiguration(uint32_t ttbValue, bool enabled) override;
    int resetLayoutFinal() override;
    int applyLayout() override;
    int acquireDisplay() override;
    // Has no result, so a code scripted for it goes nowhere.
    void releaseDisplay() override;
    int addShapeElement(const ShapeRecord& record, const std::vector<uint8_t>& data, uint32_t id,
                        uint32_t byteCount) override;
    int addTextElement(const TextRecord& record, const std::vector<uint32_t>& glyphIds,
                       uint32_t fontId, float fontSize) override;
    // `record` must be the start of the full record its kind names, since the fields behind it are
    // read too. `out` is left unchanged, and outWord may be null.
    int addGroupNode(const GroupHeader& record, std::vector<uint32_t>& out,
                     const std::vector<uint32_t>& children, uint32_t groupId,
                     uint32_t* outWord) override;
    int addFont(const FontRecord& record, const std::vector<uint8_t>& bytes,
                std::vector<uint32_t>& out, uint32_t fontId, uint32_t byteCount) override;
    int findNumberFormat(const std::string& name, NumberFormat* out) override;
    int addNumberFormat(const NumberFormat& format, const NumberFormat& same) override;
    int findMetric(const std::string& key, uint32_t* metric) override;
    int setRootId(const uint32_t* rootId) override;
    void setOrientation(uint8_t orientation) override;

  private:
    // Private, so that other code goes through Instance().
    RecordingInterface() = default;
};

}  // namespace vendor::wlx::hardware::fastpane
