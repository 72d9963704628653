#pragma once

// Build banner of the UI-offload library.

extern "C" {
extern char fastpane_version[200];
const char* fastpane_version_report();
}
