#pragma once

// Instrumentation holder of proxies, stubs and passthrough wrappers. The host
// has no instrumentation libraries, so it only keeps the names.

#include <string>

namespace android {
namespace hardware {
namespace details {

class HidlInstrumentor {
  public:
    HidlInstrumentor(const std::string& package, const std::string& insterface);
    virtual ~HidlInstrumentor();

    // Re-reads the instrumentation settings (none on the host).
    void configureInstrumentation(bool log = true);

  protected:
    bool mEnableInstrumentation = false;
    std::string mInstrumentationLibPackage;
    std::string mInterfaceName;
};

}  // namespace details
}  // namespace hardware
}  // namespace android
