/*
 * The TEE's loader of a trusted application, for tests and host programs:
 * it opens the application's shared library, runs its entry object's
 * operation 0 with the environment and the memory space, opens the
 * application object and hands it requests, one buffer in and one out. One
 * load is one boot's worth of an application; the accept buffer size of its
 * properties is not enforced.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "fenn/FennObject.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tee_ta tee_ta;

/* Answers 0 and the loaded application; TVEX_E_NOT_FOUND when the library
 * or its entry symbol is missing (the reason in tee_ta_last_error), else the
 * failing operation's result. */
int32_t tee_ta_load(const char* path, tee_ta** ta);
const char* tee_ta_last_error(void);

/* Operation 0 of the application object with the two buffers. */
int32_t tee_ta_request(tee_ta* ta, void* request, size_t request_length, void* response,
                       size_t response_length);

/* Address at which the library was loaded. */
uintptr_t tee_ta_load_address(const tee_ta* ta);
FennObject tee_ta_application_file(const tee_ta* ta);
FennObject tee_ta_application(const tee_ta* ta);

/* Shuts the application down (application-file operation 1), gives back
 * both objects and closes the library; every block of the TEE heap still
 * taken is given back with it. Answers the shutdown's result. */
int32_t tee_ta_unload(tee_ta* ta);

#ifdef __cplusplus
}
#endif
