// UCS-2 names of the variables the application itself reads or writes,
// built once per load.
#pragma once

#include "EfiTypes.h"

extern CHAR16* gPKName;
extern CHAR16* gKEKName;
extern CHAR16* gSetupModeName;
extern CHAR16* gSecureBootName;
extern CHAR16* gDbName;
extern CHAR16* gDbxName;
extern CHAR16* gVarTableInitName;
extern CHAR16* gVolatileTablesName;
extern CHAR16* gVaultraLoadAddrName;
extern CHAR16* gVaultraVersionName;
extern CHAR16* gHwErrRecName;
extern CHAR16* gMemoryOverwriteRequestControlName;

void InitUniCodeVars();
// A fresh UCS-2 copy of an ASCII text from the TEE heap; null for null text
// or a failed allocation.
CHAR16* AnsciToUnicode(const char* text);

// Tests only: the state of a fresh load.
void UnicodeVarsResetForTesting();
