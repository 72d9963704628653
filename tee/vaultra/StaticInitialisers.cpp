#include "StaticInitialisers.h"

#include <cstddef>

#include "LogRing.h"

namespace {

struct StaticStep {
    void (*initialise)();
    void (*finalise)();
};

// C++ constructors of the image are run by whoever maps it; these are the
// steps the application itself orders. The log banner carries the build's
// date and time from the first line on.
constexpr StaticStep kSteps[] = {
    {InitLogBuffer, nullptr},
};

}  // namespace

void RunStaticInitialisers() {
    for (const StaticStep& step : kSteps) {
        if (step.initialise != nullptr) step.initialise();
    }
}

void RunStaticFinalisers() {
    for (size_t i = sizeof kSteps / sizeof kSteps[0]; i-- > 0;) {
        if (kSteps[i].finalise != nullptr) kSteps[i].finalise();
    }
}
