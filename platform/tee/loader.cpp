// The loader of a trusted application's shared library.
#include <dlfcn.h>

#include <string>

#include "stand_in_state.h"
#include "tvex/ta_loader.h"
#include "tvex/tee_control.h"
#include "tvex/tvex.h"

struct tee_ta {
    void* library = nullptr;
    uintptr_t load_address = 0;
    FennObject application_file = {};
    FennObject application = {};
};

namespace {

// Operations of the entry, application-file and application objects.
constexpr uint32_t kEntryOpen = 0;
constexpr uint32_t kFileOpenApplication = 0;
constexpr uint32_t kFileShutdown = 1;
constexpr uint32_t kApplicationRequest = 0;

std::string& last_error() {
    static std::string error;
    return error;
}

// The application's heap goes with it.
void Close(void* library) {
    dlclose(library);
    tee_stand_in::release_heap();
}

int32_t Fail(void* library, const std::string& why, int32_t result) {
    last_error() = why;
    if (library != nullptr) Close(library);
    return result;
}

}  // namespace

extern "C" {

int32_t tee_ta_load(const char* path, tee_ta** ta) {
    if (path == nullptr || ta == nullptr) return TVEX_E_BAD_ARGUMENT;
    *ta = nullptr;
    last_error().clear();
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return Fail(nullptr, dlerror(), TVEX_E_NOT_FOUND);
    auto entry = reinterpret_cast<FennInvoke>(dlsym(library, "CElfFile_invoke"));
    if (entry == nullptr) return Fail(library, "no CElfFile_invoke", TVEX_E_NOT_FOUND);
    Dl_info image{};
    if (dladdr(reinterpret_cast<const void*>(entry), &image) == 0) {
        return Fail(library, "the entry lies in no image", TVEX_E_GENERIC);
    }

    FennArg args[3];
    args[0].o = tee_ctl_environment();
    args[1].o = tee_ctl_memory_space();
    args[2].o = Fenn_null();
    int32_t result = entry(nullptr, kEntryOpen, args, FENN_COUNTS(0, 0, 2, 1));
    if (result != FENN_OK) return Fail(library, "entry operation failed", result);
    FennObject file = args[2].o;

    FennArg open[1];
    open[0].o = Fenn_null();
    result = Fenn_invoke(file, kFileOpenApplication, open, FENN_COUNTS(0, 0, 0, 1));
    if (result != FENN_OK) {
        Fenn_invoke(file, kFileShutdown, nullptr, 0);
        Fenn_release(file);
        return Fail(library, "opening the application object failed", result);
    }
    *ta = new tee_ta{library, reinterpret_cast<uintptr_t>(image.dli_fbase), file, open[0].o};
    return FENN_OK;
}

const char* tee_ta_last_error(void) { return last_error().c_str(); }

int32_t tee_ta_request(tee_ta* ta, void* request, size_t request_length, void* response,
                       size_t response_length) {
    if (ta == nullptr) return TVEX_E_BAD_ARGUMENT;
    FennArg args[2];
    args[0].b = {request, request_length};
    args[1].b = {response, response_length};
    return Fenn_invoke(ta->application, kApplicationRequest, args, FENN_COUNTS(1, 1, 0, 0));
}

uintptr_t tee_ta_load_address(const tee_ta* ta) { return ta != nullptr ? ta->load_address : 0; }
FennObject tee_ta_application_file(const tee_ta* ta) {
    return ta != nullptr ? ta->application_file : Fenn_null();
}
FennObject tee_ta_application(const tee_ta* ta) {
    return ta != nullptr ? ta->application : Fenn_null();
}

int32_t tee_ta_unload(tee_ta* ta) {
    if (ta == nullptr) return TVEX_E_BAD_ARGUMENT;
    Fenn_release(ta->application);
    int32_t result = Fenn_invoke(ta->application_file, kFileShutdown, nullptr, 0);
    Fenn_release(ta->application_file);
    Close(ta->library);
    delete ta;
    return result;
}

}  // extern "C"
