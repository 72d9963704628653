// Initialisation of the variable store from the parameter block: the table
// information, the six tables (opened, formatted or kept in memory), the
// application's information variables and the PK and KEK key lists.
#pragma once

#include "EfiTypes.h"
#include "TableInfo.h"
#include "VariableState.h"
#include "VariableTable.h"

// Namespace of the application's information variables.
extern const EFI_GUID gPelkTokenSpaceGuid;

// The table information entries in use (index = table id).
extern TableInfoEntry TableInfoArray[kTableSlotCount];

// Fallback bits: tables kept in memory because storage failed.
constexpr uint8_t kFallbackRtNvS = 0x1;
constexpr uint8_t kFallbackRtNvNs = 0x2;
constexpr uint8_t kFallbackBsNvNs = 0x8;
constexpr uint8_t kFallbackRtNvNsHr = 0x10;

// The initialisation state (the work area is gWorkArea).
struct VariableInitState {
    EFI_GUID DefaultPartitionGuid;  // all zero
    uint8_t Initialized;
    uint8_t VarTableInit;
    uint8_t FallbackBits;
};
extern VariableInitState gVariableInit;

// The fallback bit of a non-volatile table id (0 for any other id).
uint8_t FallbackBitOf(uint32_t tableId);

EFI_STATUS TzVariableInitialize(const void* parameterBlock);
void InitTableInfoArray();
// 1 when the chip's secure boot is on (also when its state cannot be read).
uint8_t IsQZSecureBootEnabled();
EFI_STATUS VariableInitializeVolatile(VariableTableHandle** table, uint32_t attributeClass,
                                      uint32_t sectors);
EFI_STATUS VariableInitializeNonVolatile(VariableTableHandle** table, const TableInfoEntry* entry,
                                         uint32_t attributeClass, uint32_t* changed);
EFI_STATUS VariableSetInitVars();

// Tests only: the state of a fresh load.
void VariableInitializeResetForTesting();
