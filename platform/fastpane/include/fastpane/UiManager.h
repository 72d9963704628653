#pragma once

// Entry of the UI-offload library: a process-wide manager whose first word is
// the interface object (null until init() has made it).

#include "fastpane/UiInterface.h"

namespace vendor::wlx::hardware::fastpane {

// The library's own state.
struct UiHAL {
    uint32_t initCount = 0;
    bool ready = false;
};

class UiManager {
  public:
    // Made on first use (its interface null, then init()); never destroyed.
    static UiManager* getInstance();
    // Makes the interface object; a second call keeps the one there is.
    void init();

    UiInterface* interface;
    UiHAL hal;

  private:
    UiManager();
};

}  // namespace vendor::wlx::hardware::fastpane
