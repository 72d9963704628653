#include "hidl/HidlInternal.h"

namespace android {
namespace hardware {
namespace details {

HidlInstrumentor::HidlInstrumentor(const std::string& package, const std::string& insterface)
    : mInstrumentationLibPackage(package), mInterfaceName(insterface) {
    configureInstrumentation(false);
}

HidlInstrumentor::~HidlInstrumentor() = default;

void HidlInstrumentor::configureInstrumentation(bool) { mEnableInstrumentation = false; }

}  // namespace details
}  // namespace hardware
}  // namespace android
