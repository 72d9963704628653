#include "UnicodeVars.h"

#include <cstring>

#include "UefiLib.h"
#include "tvex/tvex.h"

CHAR16* gPKName = nullptr;
CHAR16* gKEKName = nullptr;
CHAR16* gSetupModeName = nullptr;
CHAR16* gSecureBootName = nullptr;
CHAR16* gDbName = nullptr;
CHAR16* gDbxName = nullptr;
CHAR16* gVarTableInitName = nullptr;
CHAR16* gVolatileTablesName = nullptr;
CHAR16* gVaultraLoadAddrName = nullptr;
CHAR16* gVaultraVersionName = nullptr;
CHAR16* gHwErrRecName = nullptr;
CHAR16* gMemoryOverwriteRequestControlName = nullptr;

namespace {

bool gUniCodeVarsBuilt = false;

struct NameSlot {
    CHAR16** name;
    const char* text;
};

const NameSlot kNames[] = {
    {&gPKName, "PK"},
    {&gKEKName, "KEK"},
    {&gSetupModeName, "SetupMode"},
    {&gSecureBootName, "SecureBoot"},
    {&gDbName, "db"},
    {&gDbxName, "dbx"},
    {&gVarTableInitName, "VarTableInit"},
    {&gVolatileTablesName, "VolatileTables"},
    {&gVaultraLoadAddrName, "VaultraLoadAddr"},
    {&gVaultraVersionName, "VaultraVersion"},
    {&gHwErrRecName, "HwErrRec"},
    {&gMemoryOverwriteRequestControlName, "MemoryOverwriteRequestControl"},
};

}  // namespace

CHAR16* AnsciToUnicode(const char* text) {
    if (text == nullptr) return nullptr;
    size_t length = strlen(text);
    auto* wide = static_cast<CHAR16*>(tvex_malloc(2 * length + 2));
    if (wide == nullptr) return nullptr;
    SetMem(wide, 2 * length + 2, 0);
    for (size_t i = 0; i < length; ++i) wide[i] = static_cast<uint8_t>(text[i]);
    return wide;
}

void InitUniCodeVars() {
    if (gUniCodeVarsBuilt) return;
    gUniCodeVarsBuilt = true;
    for (const NameSlot& slot : kNames) *slot.name = AnsciToUnicode(slot.text);
}

void UnicodeVarsResetForTesting() {
    for (const NameSlot& slot : kNames) {
        tvex_free(*slot.name);
        *slot.name = nullptr;
    }
    gUniCodeVarsBuilt = false;
}
