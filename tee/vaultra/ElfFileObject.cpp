#include "ElfFileObject.h"

#include "AppFileObject.h"
#include "AppLoad.h"
#include "AppProperties.h"
#include "FrameworkLog.h"
#include "ObjectList.h"
#include "StaticInitialisers.h"
#include "tvex/tabase.h"
#include "tvex/tvex.h"

FennObject gTeeEnvironment = {nullptr, nullptr};

namespace {

constexpr uint32_t kOpen = 0;
constexpr int32_t kStartUpFailed = 1;

int32_t StartUpFailed(const char* format, int result) {
    tvex_log(kStartUpLogLevel, format, static_cast<unsigned>(result));
    ObjectList_release(&gAppObjectList);
    ReleaseTeeEnvironment();
    return kStartUpFailed;
}

int32_t Open(FennArg* args) {
    gTeeEnvironment = args[0].o;
    Fenn_retain(gTeeEnvironment);
    int result = tabase_init(AppProperties());
    if (result != 0) return StartUpFailed("Failure in tabase_init():  %u", result);
    result = ObjectList_append(&gAppObjectList, CTAMemorySpace_UID, args[1].o);
    if (result != 0) return StartUpFailed("Failed to register CTAMemorySpace_UID:  %u", result);
    result = GPAppLib_init();
    if (result != 0) return StartUpFailed("Failure in GPAppLib_init():  %u", result);
    RunStaticInitialisers();
    result = GPAppLib_appInit();
    if (result != 0) return StartUpFailed("Failure in GPAppLib_appInit():  %u", result);
    MarkAppLoaded();
    args[2].o = AppFileObject();
    return FENN_OK;
}

}  // namespace

void ReleaseTeeEnvironment() {
    FennObject environment = gTeeEnvironment;
    gTeeEnvironment = Fenn_null();
    Fenn_release(environment);
}

VAULTRA_EXPORT int32_t CElfFile_invoke(void*, uint32_t operation, FennArg* args, uint32_t counts) {
    if (operation == FENN_OP_RETAIN || operation == FENN_OP_RELEASE) {
        return counts == 0 ? FENN_OK : FENN_ERROR_INVALID;
    }
    if (operation == kOpen && counts == FENN_COUNTS(0, 0, 2, 1) && args != nullptr) {
        return Open(args);
    }
    return FENN_ERROR_INVALID;
}
