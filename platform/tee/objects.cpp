// Objects the TEE stand-in hands an application: the TEE environment, the
// application's memory space and TA memory objects, each counting the
// references the application holds; and IMemSpace_map over the space.
#include <cstring>
#include <string>
#include <vector>

#include "stand_in_state.h"
#include "tvex/tabase.h"
#include "tvex/tee_control.h"
#include "tvex/tvex.h"

namespace tee_stand_in {
namespace {

struct StandInObject {
    const char* name;
    int64_t refs = 0;
    void* buffer = nullptr;  // memory objects
    uint64_t size = 0;
};

struct Objects {
    StandInObject environment{"environment"};
    StandInObject memory_space{"memory space"};
    std::vector<StandInObject*> memories;
};

Objects& objects() {
    static Objects o;
    return o;
}

// Retain and release: the common part of every stand-in object.
bool CountReference(StandInObject* object, uint32_t operation, uint32_t counts, int32_t* result) {
    if (operation != FENN_OP_RETAIN && operation != FENN_OP_RELEASE) return false;
    if (counts != 0) {
        *result = FENN_ERROR_INVALID;
        return true;
    }
    object->refs += operation == FENN_OP_RETAIN ? 1 : -1;
    record_event(std::string(operation == FENN_OP_RETAIN ? "retain " : "release ") + object->name);
    *result = FENN_OK;
    return true;
}

int32_t EnvironmentInvoke(void* context, uint32_t operation, FennArg*, uint32_t counts) {
    int32_t result = FENN_ERROR_INVALID;
    CountReference(static_cast<StandInObject*>(context), operation, counts, &result);
    return result;
}

int32_t MemoryInvoke(void* context, uint32_t operation, FennArg*, uint32_t counts) {
    int32_t result = FENN_ERROR_INVALID;
    CountReference(static_cast<StandInObject*>(context), operation, counts, &result);
    return result;
}

int32_t MemorySpaceInvoke(void* context, uint32_t operation, FennArg* args, uint32_t counts) {
    int32_t result = FENN_ERROR_INVALID;
    if (CountReference(static_cast<StandInObject*>(context), operation, counts, &result)) {
        return result;
    }
    if (operation != IMEMSPACE_OP_MAP) return FENN_ERROR_INVALID;
    if (counts != FENN_COUNTS(0, 1, 1, 0) || args == nullptr) return FENN_ERROR_INVALID;
    FennBuf& out = args[0].b;
    FennObject memory = args[1].o;
    if (out.ptr == nullptr || out.size < 16) return FENN_ERROR_SIZE_OUT;
    if (int32_t failure = framework_failure(TEE_FW_IMEMSPACE_MAP)) return failure;
    if (memory.invoke != MemoryInvoke) return FENN_ERROR_INVALID;
    auto* object = static_cast<StandInObject*>(memory.context);
    uint64_t address = reinterpret_cast<uintptr_t>(object->buffer);
    memcpy(out.ptr, &address, 8);
    memcpy(static_cast<uint8_t*>(out.ptr) + 8, &object->size, 8);
    return FENN_OK;
}

StandInObject* Find(FennObject object) {
    if (object.invoke == EnvironmentInvoke || object.invoke == MemorySpaceInvoke ||
        object.invoke == MemoryInvoke) {
        return static_cast<StandInObject*>(object.context);
    }
    return nullptr;
}

}  // namespace

void reset_objects() {
    auto& o = objects();
    o.environment.refs = 0;
    o.memory_space.refs = 0;
    for (StandInObject* memory : o.memories) memory->refs = 0;
}

}  // namespace tee_stand_in

using tee_stand_in::objects;
using tee_stand_in::StandInObject;

extern "C" {

int IMemSpace_map(FennObject space, FennObject memory, void** address, uint64_t* size) {
    if (address == nullptr || size == nullptr) return FENN_ERROR_INVALID;
    uint8_t out[16] = {};
    FennArg args[2];
    args[0].b = {out, sizeof out};
    args[1].o = memory;
    int32_t result = Fenn_invoke(space, IMEMSPACE_OP_MAP, args, FENN_COUNTS(0, 1, 1, 0));
    if (result != FENN_OK) return result;
    uint64_t where = 0;
    memcpy(&where, out, 8);
    memcpy(size, out + 8, 8);
    *address = reinterpret_cast<void*>(static_cast<uintptr_t>(where));
    return FENN_OK;
}

FennObject tee_ctl_environment(void) {
    return FennObject{tee_stand_in::EnvironmentInvoke, &objects().environment};
}

FennObject tee_ctl_memory_space(void) {
    return FennObject{tee_stand_in::MemorySpaceInvoke, &objects().memory_space};
}

FennObject tee_ctl_memory_object_new(void* buffer, uint64_t size) {
    auto* memory = new StandInObject{"memory"};
    memory->buffer = buffer;
    memory->size = size;
    objects().memories.push_back(memory);
    return FennObject{tee_stand_in::MemoryInvoke, memory};
}

void tee_ctl_memory_object_free(FennObject memory) {
    if (memory.invoke != tee_stand_in::MemoryInvoke) return;
    auto& list = objects().memories;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == memory.context) {
            delete list[i];
            list.erase(list.begin() + static_cast<ptrdiff_t>(i));
            return;
        }
    }
}

int64_t tee_ctl_object_refs(FennObject object) {
    StandInObject* found = tee_stand_in::Find(object);
    return found != nullptr ? found->refs : 0;
}

int64_t tee_ctl_object_refs_total(void) {
    auto& o = objects();
    int64_t total = o.environment.refs + o.memory_space.refs;
    for (StandInObject* memory : o.memories) total += memory->refs;
    return total;
}

}  // extern "C"
