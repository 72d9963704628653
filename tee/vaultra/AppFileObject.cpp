#include "AppFileObject.h"

#include "AppObject.h"
#include "ElfFileObject.h"
#include "ObjectList.h"
#include "StaticInitialisers.h"
#include "tvex/tabase.h"

namespace {

constexpr uint32_t kOpenApplication = 0;
constexpr uint32_t kShutdown = 1;

int32_t AppFileInvoke(void*, uint32_t operation, FennArg* args, uint32_t counts) {
    switch (operation) {
        case FENN_OP_RETAIN:
        case FENN_OP_RELEASE:
            return counts == 0 ? FENN_OK : FENN_ERROR_INVALID;
        case kOpenApplication:
            if (counts != FENN_COUNTS(0, 0, 0, 1) || args == nullptr) return FENN_ERROR_INVALID;
            args[0].o = AppObject();
            return FENN_OK;
        case kShutdown:
            if (counts != 0) return FENN_ERROR_INVALID;
            GPAppLib_appShutdown();
            RunStaticFinalisers();
            ObjectList_release(&gAppObjectList);
            tabase_release();
            ReleaseTeeEnvironment();
            return FENN_OK;
        default:
            return FENN_ERROR_INVALID;
    }
}

}  // namespace

FennObject AppFileObject() { return FennObject{AppFileInvoke, nullptr}; }
