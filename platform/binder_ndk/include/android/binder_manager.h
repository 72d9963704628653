#pragma once

// The service manager calls of the NDK. Names are stored as given, beside the
// HIDL runtime's "<descriptor>/<instance>" names (which always hold "@" and
// "::", so the two never collide).

#include <android/binder_ibinder.h>
#include <android/binder_status.h>

#ifdef __cplusplus
extern "C" {
#endif

// Registers `binder` under `instance`. EX_NONE on success; EX_ILLEGAL_ARGUMENT
// for a null binder or a name the manager refuses; EX_SECURITY when a live
// registration of another uid holds the name; EX_TRANSACTION_FAILED when no
// manager answers.
binder_exception_t AServiceManager_addService(AIBinder* binder, const char* instance);
// The service, or null at once when none is registered.
AIBinder* AServiceManager_checkService(const char* instance);
// Waits at most 5 s for the service.
AIBinder* AServiceManager_getService(const char* instance);
// Waits for the registration notification of the service (this process must
// serve incoming calls: a pool or polling; otherwise it looks again every
// 10 ms). Gives up after 60 s, as long as a call may take.
AIBinder* AServiceManager_waitForService(const char* instance);

#ifdef __cplusplus
}  // extern "C"
#endif
