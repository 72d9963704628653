#pragma once

// How this process serves incoming calls: a thread pool, or polling from the
// caller's own event loop.

#include <android/binder_status.h>
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Pool threads startThreadPool starts (a thread that joins comes on top).
// False once the pool has started.
bool ABinderProcess_setThreadPoolMaxThreadCount(uint32_t numThreads);
void ABinderProcess_startThreadPool(void);
// The calling thread serves incoming calls until the process shuts down.
void ABinderProcess_joinThreadPool(void);

// *fd becomes a descriptor that is readable exactly while something waits for
// this process (a call, a oneway call, a reference message, a peer's
// hang-up); no pool threads start.
binder_status_t ABinderProcess_setupPolling(int* fd);
// Serves everything that waits, on the calling thread, without blocking
// (death notices included).
binder_status_t ABinderProcess_handlePolledCommands(void);

#ifdef __cplusplus
}  // extern "C"
#endif
