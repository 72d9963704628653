// Writing changed non-volatile tables back to storage (command 0x800B).
#pragma once

#include "EfiTypes.h"

// Table id 0 syncs every changed table that lives on storage (the
// boot-service table only before ExitBootServices) and stops at the first
// failure; ids 2, 3, 4 and 6 sync that table. Any other id, 2 after
// ExitBootServices and 6 without a hardware-error table answer
// EFI_INVALID_PARAMETER.
EFI_STATUS TzSyncVarTables(uint32_t tableId);
