#include "GPEntryPoints.h"

#include "FrameworkLog.h"
#include "GPParams.h"
#include "tvex/tvex.h"

namespace {

constexpr uint32_t kOpenSession = 0;

struct CGPEntryPointsSession {
    GPParams* params;
    void* sessionContext;
};

// The default entry point: this application opens no GP session.
uint32_t TA_OpenSessionEntryPoint(uint32_t, TEE_Param*, void**) { return TEE_ERROR_NOT_SUPPORTED; }

int32_t CGPEntryPoints_invoke(void*, uint32_t operation, FennArg* args, uint32_t counts) {
    if (operation == FENN_OP_RETAIN || operation == FENN_OP_RELEASE) {
        return counts == 0 ? FENN_OK : FENN_ERROR_INVALID;
    }
    if (operation == kOpenSession) return CGPEntryPoints_openSession(args, counts);
    return FENN_ERROR_INVALID;
}

}  // namespace

FennObject CGPEntryPoints() { return FennObject{CGPEntryPoints_invoke, nullptr}; }

int32_t CGPEntryPoints_openSession(FennArg* args, uint32_t counts) {
    if (args == nullptr || FENN_OBJECTS_OUT(counts) != 1 || FENN_BUFFERS_OUT(counts) != 0) {
        return FENN_ERROR_INVALID;
    }
    auto* session = static_cast<CGPEntryPointsSession*>(tvex_malloc(sizeof(CGPEntryPointsSession)));
    if (session == nullptr) {
        tvex_log(kFrameworkLogLevel, "[%s] Failed to allocate CGPEntryPointsSession: %u bytes",
                 __func__, static_cast<unsigned>(sizeof(CGPEntryPointsSession)));
        return FENN_ERROR_MEM;
    }
    session->params = nullptr;
    session->sessionContext = nullptr;
    int32_t result = GPParams_newFromCA(__func__, args, counts, &session->params);
    if (result == FENN_OK) {
        result = static_cast<int32_t>(TA_OpenSessionEntryPoint(
            session->params->paramTypes, session->params->params, &session->sessionContext));
    }
    GPParams_delete(session->params);
    tvex_free(session);
    args[FENN_FIRST_OBJECT_OUT(counts)].o = Fenn_null();
    return result;
}
