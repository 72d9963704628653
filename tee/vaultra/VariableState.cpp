#include "VariableState.h"

#include "tvex/tvex.h"

uint8_t gExitBootServices = 0;
VariableTableHandle* gVariableTables[kTableSlotCount] = {};
uint32_t gTableCount = 0;
uint8_t SecureBootEnabled = 0;
uint8_t SetupModeEnabled = 1;
uint8_t* gWorkArea = nullptr;
uint32_t gWorkAreaSize = 0;
uint32_t gTableChanged[kTableSlotCount] = {};

const EFI_GUID gEfiGlobalVariableGuid = {
    0x8BE4DF61, 0x93CA, 0x11D2, {0xAA, 0x0D, 0x00, 0xE0, 0x98, 0x03, 0x2B, 0x8C}};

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
    SecureBootEnabled = 0;
    SetupModeEnabled = 1;
    tvex_free(gWorkArea);
    gWorkArea = nullptr;
    gWorkAreaSize = 0;
    for (uint32_t& changed : gTableChanged) changed = 0;
}
