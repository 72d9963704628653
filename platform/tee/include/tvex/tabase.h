/*
 * The application framework of the TEE common library: the property block
 * an application hands over at start, the GP library's life-cycle calls, the
 * session opener and the memory-space map. Each call that returns int
 * answers 0 on success.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "fenn/FennObject.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tabase_property {
    const char* name;
    const char* value;
} tabase_property;

/* What the TEE knows of an application. */
typedef struct tabase_properties {
    const char* name;
    const char* version;
    const char* description;
    uint32_t accept_buffer_size;
    uint32_t stack_size;
    uint32_t heap_size;
    uint8_t multi_session;
    uint8_t crypto_selftest;
    uint8_t files_no_persist;
    uint32_t storage_files;
    uint32_t min_execution_timeout;
    uint32_t min_wait_timeout;
    const tabase_property* custom;
    uint32_t custom_count;
    uintptr_t code_start;
    uintptr_t code_end;
    uintptr_t data_start;
    uintptr_t data_end;
} tabase_properties;

/* The block is read during the call and kept until tabase_release. */
int tabase_init(const tabase_properties* properties);
void tabase_release(void);

int GPAppLib_init(void);
int GPAppLib_appInit(void);
void GPAppLib_appShutdown(void);
/* A request that comes with a TA memory object: the GP path. */
int GPAppLib_handleRequest(FennObject memory, const void* request, size_t request_length,
                           void* response, size_t response_length);

/* Opens a GP session: the arguments go to operation 0 of the application's
 * GP entry-point object, and its outputs come back in `args`. */
int CApp_openSession(FennObject entry_points, FennArg* args, uint32_t counts);

/* Memory space (operation 0 maps one memory object: one object in, one
 * 16-byte buffer out holding the u64 address and u64 size). */
#define IMEMSPACE_OP_MAP 0u
int IMemSpace_map(FennObject space, FennObject memory, void** address, uint64_t* size);

#ifdef __cplusplus
}
#endif
