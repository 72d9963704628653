#include "VariableState.h"

uint8_t gExitBootServices = 0;
VariableTableHandle* gVariableTables[kTableSlotCount] = {};
uint32_t gTableCount = 0;

uint32_t TableAttributeClass(uint32_t tableId) {
    switch (tableId) {
        case kTableBsVNs:
            return kClassBsVNs;
        case kTableRtVNs:
            return kClassRtVNs;
        case kTableBsNvNs:
            return kClassBsNvNs;
        case kTableRtNvS:
            return kClassRtNvS;
        case kTableRtNvNs:
            return kClassRtNvNs;
        case kTableRtNvNsHr:
            return kClassRtNvNsHr;
        default:
            return 0;
    }
}

void VariableStateResetForTesting() {
    for (auto& table : gVariableTables) ReleaseTable(&table);
    gExitBootServices = 0;
    gTableCount = 0;
}
