// The script language of vaultra-host: one command of the variable service
// per line, data read from and written to files, each line optionally
// naming the status it expects.
#pragma once

#include <cstdio>
#include <string>

#include "NwClient.h"

namespace vaultra_host {

// Runs the script's lines in order through `client`, echoing each line and
// its status to `out`. Answers 0 when every line ran and every expected
// status matched; 1 at the first mismatch or a line that cannot be run
// (its reason goes to `err`).
int RunScript(const std::string& script, const vaultra_test::NwClient& client, FILE* out,
              FILE* err);

// "EFI_SUCCESS" and the other names, else "0x%08X".
std::string StatusName(EFI_STATUS status);
// A status by its name or as a number; false when it is neither.
bool ParseStatus(const std::string& text, EFI_STATUS* status);

}  // namespace vaultra_host
