// The load step: the variable store answers only during the first load of
// the application in a boot. Software fuse 2 marks that load; a later load
// in the same boot finds it blown and refuses every command.
#pragma once

#include <cstdint>

// 1 when this load is not the first in the boot.
extern uint8_t IsReloadedFlag;

// Called once when the application is brought up.
void MarkAppLoaded();

// Tests only: the state of a fresh load.
void AppLoadResetForTesting();
