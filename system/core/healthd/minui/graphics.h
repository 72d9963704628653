#pragma once

// The interface between the graphics core and its display backends.

#include "minui/minui.h"

class MinuiBackend {
  public:
    // The first draw surface, or none when the backend cannot drive a display.
    virtual GRSurface* Init() = 0;
    // Shows the current draw surface; returns the next one (none on failure).
    virtual GRSurface* Flip() = 0;
    virtual void Blank(bool blank) = 0;
    virtual void Blank(bool blank, DrmConnector index) = 0;
    virtual bool HasMultipleConnectors() = 0;
    virtual ~MinuiBackend() = default;
};
