/*
 * Creates the process-wide UiManager on first use and attaches the recording interface, next to C
 * symbols that give a version text.
 */
#include "fastpane/UiManager.h"

#include <cstdio>

#include "RecordingInterface.h"
#include "fastpane/version.h"

extern "C" {
char fastpane_version[200] = "fastpane host stand-in 1.0: records calls, answers scripted codes";
const char* fastpane_version_report() { return fastpane_version; }
}

namespace vendor::wlx::hardware::fastpane {

UiManager::UiManager() : interface(nullptr) {}

UiManager* UiManager::getInstance() {
    // init() runs inside the static's initialiser, so no thread gets the manager before its
    // interface is attached.
    static UiManager* instance = [] {
        auto* manager = new UiManager();
        manager->init();
        return manager;
    }();
    return instance;
}

void UiManager::init() {
    ++hal.initCount;
    // A repeated init() is counted but does not bring back an interface that was detached.
    if (!hal.ready) {
        interface = &RecordingInterface::Instance();
        hal.ready = true;
    }
}

}  // namespace vendor::wlx::hardware::fastpane
