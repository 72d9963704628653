// A GNSS service process for the tests:
//   gnss_test_server <name> [--empty <code>]... [--swap-providers]
// registers an IWlxGnss as <name>. Each extension method answers one object
// (the same on every call), or an empty pointer for an --empty code. Every
// service given a callback calls it back once, with default values, in the
// registering call. The fused provider (code 8) answers onEnable true, the
// network provider (code 9) false; --swap-providers swaps the two objects.
// For the benchmark, an IWlxFlpServiceCallback that answers every call with
// success is registered as <name>-flp-callback. SIGTERM ends it.

#include <aidl/vendor/wlx/gnss/BnWlxGnss.h>
#include <android/binder_manager.h>
#include <android/binder_process.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <transport/ProcessState.h>

#include <array>
#include <set>
#include <string>

#include "gnss_defaults.h"
#include "gnss_mocks.h"
#include "gnss_services.h"

namespace {

using namespace ::aidl::vendor::wlx::gnss;  // NOLINT: the package's types
using ndk::ScopedAStatus;
using ndk::SharedRefBase;
using testing::_;
using testing::NiceMock;

void onTerm(int) { transport::ProcessState::self()->shutdown(); }

// The registering method: remembers nothing, calls the callback back once.
template <typename Callback, typename Method>
ScopedAStatus callBack(const std::shared_ptr<Callback>& callback, Method method) {
    if (callback == nullptr) return ScopedAStatus::ok();
    return gnss_test::callWithDefaults<Callback>(callback.get(), method);
}

class Root : public BnWlxGnss {
  public:
    // Objects by code; an empty slot answers an empty pointer.
    std::array<std::shared_ptr<ndk::ICInterface>, 19> objects;

#define GNSS_ROOT_METHOD(code, method, S)                          \
    ScopedAStatus method(std::shared_ptr<I##S>* result) override { \
        *result = std::static_pointer_cast<I##S>(objects[code]);   \
        return ScopedAStatus::ok();                                \
    }
#define GNSS_ROOT_METHOD_WITH_CALLBACK(code, method, S, C, reg, back) \
    GNSS_ROOT_METHOD(code, method, S)
    GNSS_EXTENSIONS_WITH_CALLBACK(GNSS_ROOT_METHOD_WITH_CALLBACK)
    GNSS_ROOT_METHOD(11, getExtensionWlxRilInfoMonitor, WlxRilInfoMonitor)
};

template <typename Mock>
std::shared_ptr<Mock> service() {
    return SharedRefBase::make<NiceMock<Mock>>();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s <name> [--empty <code>]... [--swap-providers]\n", argv[0]);
        return 2;
    }
    std::set<int> empty;
    bool swapProviders = false;
    for (int i = 2; i < argc; ++i) {
        if (strcmp(argv[i], "--empty") == 0 && i + 1 < argc) {
            empty.insert(atoi(argv[++i]));
        } else if (strcmp(argv[i], "--swap-providers") == 0) {
            swapProviders = true;
        } else {
            fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    signal(SIGTERM, onTerm);
    auto root = SharedRefBase::make<Root>();

#define GNSS_MAKE_SERVICE(code, method, S, C, reg, back)                 \
    {                                                                    \
        auto s = service<gnss_test::mock::Mock##S>();                    \
        ON_CALL(*s, reg).WillByDefault(                                  \
            [](const std::shared_ptr<I##C>& callback, auto*... result) { \
                ((*result = {}), ...);                                   \
                return callBack(callback, &I##C::back);                  \
            });                                                          \
        root->objects[code] = s;                                         \
    }
    GNSS_EXTENSIONS_WITH_CALLBACK(GNSS_MAKE_SERVICE)
    root->objects[11] = service<gnss_test::mock::MockWlxRilInfoMonitor>();

    for (int code : {8, 9}) {
        auto provider =
            std::static_pointer_cast<gnss_test::mock::MockWlxTrelmProvider>(root->objects[code]);
        const bool fused = code == 8;
        ON_CALL(*provider, onEnable(_)).WillByDefault([fused](bool* result) {
            *result = fused;
            return ScopedAStatus::ok();
        });
    }
    if (swapProviders) std::swap(root->objects[8], root->objects[9]);
    for (int code : empty) {
        if (code >= 1 && code <= 18) root->objects[code] = nullptr;
    }

    auto flpCallback = service<gnss_test::mock::MockWlxFlpServiceCallback>();
    const std::string callbackName = std::string(argv[1]) + "-flp-callback";

    ABinderProcess_setThreadPoolMaxThreadCount(3);
    if (AServiceManager_addService(root->asBinder().get(), argv[1]) != EX_NONE ||
        AServiceManager_addService(flpCallback->asBinder().get(), callbackName.c_str()) !=
            EX_NONE) {
        fprintf(stderr, "could not register %s\n", argv[1]);
        return 1;
    }
    ABinderProcess_startThreadPool();
    ABinderProcess_joinThreadPool();
    return 0;
}
