#include "GPParams.h"

#include "FrameworkLog.h"
#include "ObjectList.h"
#include "UefiLib.h"
#include "tvex/tabase.h"
#include "tvex/tvex.h"

namespace {

constexpr size_t kDescriptorHead = 4;
constexpr size_t kRegionSize = 16;  // u64 size, u64 offset

bool IsValue(uint32_t type) {
    return type == TEE_PARAM_TYPE_VALUE_INPUT || type == TEE_PARAM_TYPE_VALUE_OUTPUT ||
           type == TEE_PARAM_TYPE_VALUE_INOUT;
}

bool IsMemref(uint32_t type) {
    return type == TEE_PARAM_TYPE_MEMREF_INPUT || type == TEE_PARAM_TYPE_MEMREF_OUTPUT ||
           type == TEE_PARAM_TYPE_MEMREF_INOUT;
}

uint64_t ReadU64(const uint8_t* p) {
    return static_cast<uint64_t>(ReadU32(p)) | static_cast<uint64_t>(ReadU32(p + 4)) << 32;
}

int32_t PrepareMemref(const char* caller, TEE_Param* param, uint32_t index, FennObject space,
                      FennObject memory, const FennBuf& descriptor) {
    if (Fenn_isNull(space) || Fenn_isNull(memory)) {
        tvex_log(kFrameworkLogLevel, "[%s] No TA Memory object, memory objects not supported",
                 caller);
        return FENN_ERROR_INVALID;
    }
    size_t region = kDescriptorHead + kRegionSize * index;
    if (descriptor.size < region + kRegionSize) {
        tvex_log(kFrameworkLogLevel, "[%s] No length/offset for the memory region %zu", caller,
                 static_cast<size_t>(index));
        return FENN_ERROR_SIZE_IN;
    }
    const auto* bytes = static_cast<const uint8_t*>(descriptor.ptr) + region;
    uint64_t userSize = ReadU64(bytes);
    uint64_t userOffset = ReadU64(bytes + 8);
    if (userSize > UINT32_MAX || userOffset > UINT32_MAX) {
        tvex_log(kFrameworkLogLevel,
                 "[%s] size/offset truncation %u: userSize=0x%llx, userOffset=0x%llx", caller,
                 index, static_cast<unsigned long long>(userSize),
                 static_cast<unsigned long long>(userOffset));
        return FENN_ERROR_INVALID;
    }
    void* address = nullptr;
    uint64_t actual = 0;
    int result = IMemSpace_map(space, memory, &address, &actual);
    if (result != 0) {
        tvex_log(kFrameworkLogLevel, "[%s] IMemSpace_map failed on parameter %u: %d", caller, index,
                 result);
        return result;
    }
    if (userOffset > actual || userSize > actual - userOffset) {
        tvex_log(kFrameworkLogLevel,
                 "[%s] Invalid size/offset for memory object %u: userSize=%llu, userOffset=%llu, "
                 "actual size=%llu",
                 caller, index, static_cast<unsigned long long>(userSize),
                 static_cast<unsigned long long>(userOffset),
                 static_cast<unsigned long long>(actual));
        return FENN_ERROR_INVALID;
    }
    param->memref.buffer = static_cast<uint8_t*>(address) + userOffset;
    param->memref.size = static_cast<uint32_t>(userSize);
    return FENN_OK;
}

}  // namespace

int32_t GPParams_prepareParams(const char* caller, GPParams* params, FennObject space,
                               const FennArg* args, uint32_t counts) {
    if (params == nullptr || args == nullptr || FENN_BUFFERS_IN(counts) < 1 ||
        args[0].b.ptr == nullptr || args[0].b.size < kDescriptorHead) {
        return FENN_ERROR_SIZE_IN;
    }
    const FennBuf& descriptor = args[0].b;
    SetMem(params, sizeof *params, 0);
    params->paramTypes = ReadU32(static_cast<const uint8_t*>(descriptor.ptr));
    uint32_t memoryIndex = 0;
    for (uint32_t i = 0; i < kGPParamCount; ++i) {
        uint32_t type = GPParamType(params->paramTypes, i);
        TEE_Param* param = &params->params[i];
        if (type == TEE_PARAM_TYPE_NONE || type == TEE_PARAM_TYPE_VALUE_OUTPUT) continue;
        if (IsValue(type)) {
            uint32_t buffer = 1 + i;
            if (buffer >= FENN_BUFFERS_IN(counts) || args[buffer].b.size != 8 ||
                args[buffer].b.ptr == nullptr) {
                tvex_log(kFrameworkLogLevel,
                         "[%s] VALUE_INPUT Size does not match with buffer [%d]", caller,
                         static_cast<int>(i));
                return FENN_ERROR_SIZE_IN;
            }
            const auto* value = static_cast<const uint8_t*>(args[buffer].b.ptr);
            param->value.a = ReadU32(value);
            param->value.b = ReadU32(value + 4);
            continue;
        }
        if (!IsMemref(type)) return FENN_ERROR_INVALID;
        FennObject memory = Fenn_null();
        if (memoryIndex < FENN_OBJECTS_IN(counts)) {
            memory = args[FENN_FIRST_OBJECT_IN(counts) + memoryIndex].o;
        }
        ++memoryIndex;
        int32_t result = PrepareMemref(caller, param, i, space, memory, descriptor);
        if (result != FENN_OK) return result;
    }
    return FENN_OK;
}

int32_t GPParams_newFromFennInternal(const char* caller, FennObject space, const FennArg* args,
                                     uint32_t counts, GPParams** params) {
    if (params == nullptr) return FENN_ERROR_INVALID;
    *params = nullptr;
    auto* made = static_cast<GPParams*>(tvex_malloc(sizeof(GPParams)));
    if (made == nullptr) {
        tvex_log(kFrameworkLogLevel, "[%s] Out of memory: %u B", caller,
                 static_cast<unsigned>(sizeof(GPParams)));
        return FENN_ERROR_MEM;
    }
    int32_t result = GPParams_prepareParams(caller, made, space, args, counts);
    if (result != FENN_OK) {
        tvex_free(made);
        return result;
    }
    *params = made;
    return FENN_OK;
}

int32_t GPParams_newFromCA(const char* caller, const FennArg* args, uint32_t counts,
                           GPParams** params) {
    FennObject space = Fenn_null();
    ObjectList_find(&gAppObjectList, CTAMemorySpace_UID, &space);
    return GPParams_newFromFennInternal(caller, space, args, counts, params);
}

void GPParams_delete(GPParams* params) { tvex_free(params); }
