// The application framework of the TEE stand-in: the property block, the GP
// library's life-cycle calls and the session opener, with their knobs and
// the event record tests read.
#include <string>
#include <vector>

#include "stand_in_state.h"
#include "tvex/tabase.h"
#include "tvex/tee_control.h"
#include "tvex/tvex.h"

namespace tee_stand_in {
namespace {

struct Framework {
    int32_t failures[TEE_FW_CALL_COUNT] = {};
    std::vector<std::string> events;
    bool has_properties = false;
    tabase_properties properties = {};
};

Framework& framework() {
    static Framework f;
    return f;
}

}  // namespace

void record_event(const std::string& event) { framework().events.push_back(event); }

int32_t framework_failure(int call) {
    if (call < 0 || call >= TEE_FW_CALL_COUNT) return 0;
    return framework().failures[call];
}

void reset_framework() {
    framework() = Framework();
    reset_objects();
}

}  // namespace tee_stand_in

using tee_stand_in::framework;
using tee_stand_in::framework_failure;
using tee_stand_in::record_event;

extern "C" {

int tabase_init(const tabase_properties* properties) {
    record_event("tabase_init");
    if (int32_t failure = framework_failure(TEE_FW_TABASE_INIT)) return failure;
    if (properties == nullptr || properties->name == nullptr) return TVEX_E_BAD_ARGUMENT;
    framework().properties = *properties;
    framework().has_properties = true;
    return 0;
}

void tabase_release(void) {
    record_event("tabase_release");
    framework().has_properties = false;
    framework().properties = tabase_properties{};
}

int GPAppLib_init(void) {
    record_event("GPAppLib_init");
    return framework_failure(TEE_FW_GPAPPLIB_INIT);
}

int GPAppLib_appInit(void) {
    record_event("GPAppLib_appInit");
    return framework_failure(TEE_FW_GPAPPLIB_APPINIT);
}

void GPAppLib_appShutdown(void) { record_event("GPAppLib_appShutdown"); }

int GPAppLib_handleRequest(FennObject memory, const void* request, size_t request_length,
                           void* response, size_t response_length) {
    record_event("GPAppLib_handleRequest");
    if (Fenn_isNull(memory) || request == nullptr || response == nullptr || request_length == 0 ||
        response_length == 0) {
        return TVEX_E_BAD_ARGUMENT;
    }
    // The stand-in has no GP command path; an application that needs one
    // answers through its session objects.
    return TVEX_E_UNSUPPORTED;
}

int CApp_openSession(FennObject entry_points, FennArg* args, uint32_t counts) {
    record_event("CApp_openSession");
    if (Fenn_isNull(entry_points)) return FENN_ERROR_INVALID;
    return Fenn_invoke(entry_points, 0, args, counts);
}

void tee_ctl_framework_fail(enum tee_framework_call call, int32_t result) {
    if (call < 0 || call >= TEE_FW_CALL_COUNT) return;
    framework().failures[call] = result;
}

size_t tee_ctl_framework_event_count(void) { return framework().events.size(); }

const char* tee_ctl_framework_event(size_t index) {
    auto& events = framework().events;
    return index < events.size() ? events[index].c_str() : nullptr;
}

void tee_ctl_framework_events_clear(void) { framework().events.clear(); }

const tabase_properties* tee_ctl_properties(void) {
    return framework().has_properties ? &framework().properties : nullptr;
}

}  // extern "C"
