// The variable policy engine: size limits, required and forbidden attributes
// and lock types, matched by namespace GUID and by exact or wildcard name
// ('#' stands for one hexadecimal digit). Policies live as entries of two
// volatile tables; disabling the engine can also switch off secure-boot
// enforcement and private-variable protection.
#pragma once

#include "EfiTypes.h"

// Entry layout (little-endian).
constexpr uint32_t kPolicyEntryMaxVersion = 0x10000;
constexpr uint32_t kPolicyEntryHeadSize = 44;
constexpr uint32_t kPolicyLockStateHeadSize = 62;
constexpr uint32_t kPolicyEntryMaxSize = 512;
constexpr uint32_t kPolicyNameMaxSize = 128;

enum PolicyLockType : uint8_t {
    kPolicyLockNone = 0,
    kPolicyLockNow = 1,
    kPolicyLockOnCreate = 2,
    kPolicyLockOnVarState = 3,
};

// State flags.
constexpr uint8_t kPolicyInitialised = 0x1;
constexpr uint8_t kPolicyEnforcing = 0x2;
constexpr uint8_t kPolicyLocked = 0x4;
constexpr uint8_t kPolicySecureBootOffWhenDisabled = 0x8;
constexpr uint8_t kPolicyPrivAuthOffWhenDisabled = 0x10;
constexpr uint8_t kPolicyExitBootServicesSeen = 0x20;
constexpr uint8_t kPolicyLockByCommand = 0x40;

// Error flags.
constexpr uint8_t kPolicyErrCorruptedEntry = 0x1;
constexpr uint8_t kPolicyErrOutOfResources = 0x2;
constexpr uint8_t kPolicyErrRead = 0x4;
constexpr uint8_t kPolicyErrAdd = 0x8;
constexpr uint8_t kPolicyErrEnumeration = 0x10;
constexpr uint8_t kPolicyErrStateVariableRead = 0x20;

// Policy flags word of the initialisation block (at offset 176).
constexpr uint32_t kInitBlockPolicyFlagsOffset = 176;
constexpr uint32_t kInitBlockSizeWithPolicyFlags = 180;
constexpr uint32_t kInitBlockVersionWithPolicyFlags = 0x10002;
constexpr uint32_t kPolicyFlagSecureBootOff = 0x2;
constexpr uint32_t kPolicyFlagPrivAuthOff = 0x4;

EFI_STATUS TzVariablePolicyInitialize(const void* parameterBlock, uint32_t size);
EFI_STATUS TzVariablePolicyRegister(const void* entry);
EFI_STATUS TzVariablePolicyCheck(const CHAR16* name, const EFI_GUID* guid, uint32_t attributes,
                                 uint32_t dataSize);
EFI_STATUS TzVariablePolicyDump(void* buffer, uint32_t* size);
EFI_STATUS TzVariablePolicyIsEnabled(uint8_t* enabled);
EFI_STATUS TzVariablePolicyLock();
EFI_STATUS TzVariablePolicyDisable();
EFI_STATUS TzVariablePolicyExitBootServices();
bool TzVariablePolicyIsSecureBootDisabled();
bool TzVariablePolicyIsPrivAuthVarProtectionDisabled();

// Tests only.
uint8_t VariablePolicyStateFlags();
uint8_t VariablePolicyErrorFlags();
void VariablePolicyResetForTesting();
