// Store-wide state the variable services share: the ExitBootServices flag,
// the open tables by table id and the number of tables in use.
#pragma once

#include "EfiTypes.h"
#include "VariableTable.h"

// Table ids. The non-volatile ones are the indices of their table
// information entries; the two volatile tables take slots 0 and 1, whose
// entries open nothing.
enum VariableTableId : uint32_t {
    kTableBsVNs = 0,
    kTableRtVNs = 1,
    kTableBsNvNs = 2,
    kTableRtNvS = 3,
    kTableRtNvNs = 4,
    kTableRtNvNsHr = 6,
};
constexpr uint32_t kTableSlotCount = 7;
// The hardware-error table exists with at least this many tables.
constexpr uint32_t kTableCountWithHwErr = 6;

// The EFI global variable namespace.
extern const EFI_GUID gEfiGlobalVariableGuid;

// Attribute classes of the tables.
constexpr uint32_t kClassRtNvS = 0x27;
constexpr uint32_t kClassBsNvNs = 0x3;
constexpr uint32_t kClassBsVNs = 0x2;
constexpr uint32_t kClassRtNvNs = 0x7;
constexpr uint32_t kClassRtVNs = 0x6;
constexpr uint32_t kClassRtNvNsHr = 0xF;

// Set once by ExitBootServices, never cleared.
extern uint8_t gExitBootServices;
extern VariableTableHandle* gVariableTables[kTableSlotCount];
extern uint32_t gTableCount;
// In-memory secure-boot and setup-mode states (setup mode starts on).
extern uint8_t SecureBootEnabled;
extern uint8_t SetupModeEnabled;
// The 64 KB work area SetVariable borrows whole for each call (allocated at
// initialisation), and the changed flag of each non-volatile table.
constexpr uint32_t kWorkAreaSize = 0x10000;
extern uint8_t* gWorkArea;
extern uint32_t gWorkAreaSize;
extern uint32_t gTableChanged[kTableSlotCount];

// The attribute class of a table id (0 for a slot without a table).
uint32_t TableAttributeClass(uint32_t tableId);

// Tests only: the state of a fresh load (tables are given back).
void VariableStateResetForTesting();
