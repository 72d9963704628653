// GP parameters made from the object framework's arguments. A call brings a
// descriptor as its first buffer in: u32 parameter types (4 bits per
// parameter, GP encoding), then per parameter a u64 size and a u64 offset
// for a memory reference. Parameter i of a value type takes its two u32
// words from buffer in i + 1 (8 bytes); the k-th memory reference takes the
// k-th object in, mapped through the memory space.
#pragma once

#include <cstdint>

#include "fenn/FennObject.h"

constexpr uint32_t TEE_PARAM_TYPE_NONE = 0;
constexpr uint32_t TEE_PARAM_TYPE_VALUE_INPUT = 1;
constexpr uint32_t TEE_PARAM_TYPE_VALUE_OUTPUT = 2;
constexpr uint32_t TEE_PARAM_TYPE_VALUE_INOUT = 3;
constexpr uint32_t TEE_PARAM_TYPE_MEMREF_INPUT = 5;
constexpr uint32_t TEE_PARAM_TYPE_MEMREF_OUTPUT = 6;
constexpr uint32_t TEE_PARAM_TYPE_MEMREF_INOUT = 7;

constexpr uint32_t kGPParamCount = 4;

inline uint32_t GPParamType(uint32_t types, uint32_t index) { return (types >> (4 * index)) & 0xF; }

union TEE_Param {
    struct {
        void* buffer;
        uint32_t size;  // the TEE's memory references are 32-bit sized
    } memref;
    struct {
        uint32_t a;
        uint32_t b;
    } value;
};

struct GPParams {
    uint32_t paramTypes;
    TEE_Param params[kGPParamCount];
};

// Fills `params` from the arguments; `space` maps memory objects (a null
// space supports none). Failures log their line under `caller`.
int32_t GPParams_prepareParams(const char* caller, GPParams* params, FennObject space,
                               const FennArg* args, uint32_t counts);
// Allocates and fills parameters with the given memory space.
int32_t GPParams_newFromFennInternal(const char* caller, FennObject space, const FennArg* args,
                                     uint32_t counts, GPParams** params);
// The same for a client application's call, through the application's
// registered memory space.
int32_t GPParams_newFromCA(const char* caller, const FennArg* args, uint32_t counts,
                           GPParams** params);
void GPParams_delete(GPParams* params);
