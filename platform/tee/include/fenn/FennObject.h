/*
 * The object protocol of the TEE's object framework. An object is an invoke
 * function with its context; a call names an operation and passes an array
 * of arguments whose kinds are told by packed counts: buffers in, then
 * buffers out, then objects in, then objects out. An invoke answers 0 on
 * success. Every object takes the retain and release operations (no
 * arguments); an object handed out as an output carries one reference for
 * the receiver, an object passed in is only borrowed for the call.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef union FennArg FennArg;

typedef int32_t (*FennInvoke)(void* context, uint32_t operation, FennArg* args, uint32_t counts);

typedef struct FennObject {
    FennInvoke invoke;
    void* context;
} FennObject;

typedef struct FennBuf {
    void* ptr;
    size_t size;
} FennBuf;

union FennArg {
    FennBuf b;
    FennObject o;
};

#define FENN_OP_RETAIN 0xFFFEu
#define FENN_OP_RELEASE 0xFFFFu

/* Counts: four 4-bit fields. */
#define FENN_COUNTS(buffers_in, buffers_out, objects_in, objects_out)                      \
    ((uint32_t)(buffers_in) | (uint32_t)(buffers_out) << 4 | (uint32_t)(objects_in) << 8 | \
     (uint32_t)(objects_out) << 12)
#define FENN_BUFFERS_IN(counts) ((counts)&0xFu)
#define FENN_BUFFERS_OUT(counts) (((counts) >> 4) & 0xFu)
#define FENN_OBJECTS_IN(counts) (((counts) >> 8) & 0xFu)
#define FENN_OBJECTS_OUT(counts) (((counts) >> 12) & 0xFu)
/* Index of the first argument of each kind. */
#define FENN_FIRST_BUFFER_OUT(counts) FENN_BUFFERS_IN(counts)
#define FENN_FIRST_OBJECT_IN(counts) (FENN_BUFFERS_IN(counts) + FENN_BUFFERS_OUT(counts))
#define FENN_FIRST_OBJECT_OUT(counts) (FENN_FIRST_OBJECT_IN(counts) + FENN_OBJECTS_IN(counts))

/* Results of the framework; an object's own results start at 10. */
#define FENN_OK 0
#define FENN_ERROR 1
#define FENN_ERROR_INVALID 2 /* unknown operation or counts */
#define FENN_ERROR_SIZE_IN 3
#define FENN_ERROR_SIZE_OUT 4
#define FENN_ERROR_MEM 5
#define FENN_ERROR_USER_BASE 10

static inline int Fenn_isNull(FennObject object) { return object.invoke == NULL; }

static inline FennObject Fenn_null(void) {
    FennObject object = {NULL, NULL};
    return object;
}

static inline int32_t Fenn_invoke(FennObject object, uint32_t operation, FennArg* args,
                                  uint32_t counts) {
    if (object.invoke == NULL) return FENN_ERROR_INVALID;
    return object.invoke(object.context, operation, args, counts);
}

static inline void Fenn_retain(FennObject object) {
    if (object.invoke != NULL) object.invoke(object.context, FENN_OP_RETAIN, NULL, 0);
}

static inline void Fenn_release(FennObject object) {
    if (object.invoke != NULL) object.invoke(object.context, FENN_OP_RELEASE, NULL, 0);
}

#ifdef __cplusplus
}
#endif
