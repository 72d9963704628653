#include "TableSync.h"

#include <initializer_list>

#include "VariableInitialize.h"
#include "VariableState.h"

namespace {

bool HasHwErrTable() { return gTableCount >= kTableCountWithHwErr; }

EFI_STATUS SyncOne(uint32_t tableId) {
    EFI_STATUS status = SyncTable(gVariableTables[tableId]);
    if (status == EFI_SUCCESS) gTableChanged[tableId] = 0;
    return status;
}

EFI_STATUS SyncAllChanged() {
    for (uint32_t id : {kTableRtNvNs, kTableRtNvS, kTableRtNvNsHr, kTableBsNvNs}) {
        if (id == kTableRtNvNsHr && !HasHwErrTable()) continue;
        if (id == kTableBsNvNs && gExitBootServices != 0) continue;
        if (gTableChanged[id] == 0 || (gVariableInit.FallbackBits & FallbackBitOf(id)) != 0) {
            continue;
        }
        EFI_STATUS status = SyncOne(id);
        if (status != EFI_SUCCESS) return status;
    }
    return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS TzSyncVarTables(uint32_t tableId) {
    switch (tableId) {
        case 0:
            return SyncAllChanged();
        case kTableBsNvNs:
            return gExitBootServices != 0 ? EFI_INVALID_PARAMETER : SyncOne(tableId);
        case kTableRtNvS:
        case kTableRtNvNs:
            return SyncOne(tableId);
        case kTableRtNvNsHr:
            return HasHwErrTable() ? SyncOne(tableId) : EFI_INVALID_PARAMETER;
        default:
            return EFI_INVALID_PARAMETER;
    }
}
