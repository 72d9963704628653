#include "AppObject.h"

#include "GPEntryPoints.h"
#include "ObjectList.h"
#include "RequestGate.h"
#include "UefiLib.h"
#include "tvex/tabase.h"

namespace {

constexpr uint32_t kRequest = 0;
constexpr uint32_t kUnused = 1;
constexpr uint32_t kOpenSession = 2;
constexpr uint32_t kLookUp = 3;
constexpr uint32_t kReleaseObjects = 4;

int32_t Request(FennArg* args, uint32_t counts) {
    if (args == nullptr ||
        (counts != FENN_COUNTS(1, 1, 0, 0) && counts != FENN_COUNTS(1, 1, 1, 0))) {
        return FENN_ERROR_INVALID;
    }
    FennBuf& request = args[0].b;
    FennBuf& response = args[1].b;
    if (FENN_OBJECTS_IN(counts) == 1) {
        return GPAppLib_handleRequest(args[2].o, request.ptr, request.size, response.ptr,
                                      response.size);
    }
    HandleVarServiceRequest(request.ptr, request.size, response.ptr, response.size);
    return FENN_OK;
}

// One buffer in holding the u32 identifier; the object out carries a
// reference.
int32_t LookUp(FennArg* args, uint32_t counts) {
    if (args == nullptr || counts != FENN_COUNTS(1, 0, 0, 1)) return FENN_ERROR_INVALID;
    if (args[0].b.ptr == nullptr || args[0].b.size != 4) return FENN_ERROR_SIZE_IN;
    uint32_t id = ReadU32(static_cast<const uint8_t*>(args[0].b.ptr));
    FennObject found = Fenn_null();
    if (id > UINT16_MAX ||
        ObjectList_find(&gAppObjectList, static_cast<uint16_t>(id), &found) != 0) {
        return kObjectListNoObject;
    }
    Fenn_retain(found);
    args[1].o = found;
    return FENN_OK;
}

int32_t AppInvoke(void*, uint32_t operation, FennArg* args, uint32_t counts) {
    switch (operation) {
        case FENN_OP_RETAIN:
        case FENN_OP_RELEASE:
            return counts == 0 ? FENN_OK : FENN_ERROR_INVALID;
        case kRequest:
            return Request(args, counts);
        case kUnused:
            return FENN_ERROR_INVALID;
        case kOpenSession:
            return CApp_openSession(CGPEntryPoints(), args, counts);
        case kLookUp:
            return LookUp(args, counts);
        case kReleaseObjects:
            if (counts != 0) return FENN_ERROR_INVALID;
            ObjectList_release(&gAppObjectList);
            return FENN_OK;
        default:
            return FENN_ERROR_INVALID;
    }
}

}  // namespace

FennObject AppObject() { return FennObject{AppInvoke, nullptr}; }
