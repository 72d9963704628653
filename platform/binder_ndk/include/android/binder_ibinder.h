#pragma once

// Binder objects of the NDK: classes, local binders (served in this process),
// remote binders (references to objects of other processes), transactions and
// weak references.
//
// Reference counts: AIBinder_new and every call that hands out a binder
// (AParcel_readStrongBinder, AIBinder_Weak_promote, ...) give the caller one
// strong reference, released with AIBinder_decStrong. A local binder dies
// with its last strong reference; its class's onDestroy then gets the user
// data onCreate made.
//
// Transactions: AIBinder_prepareTransaction makes a request parcel bound to
// the binder and writes the interface token (the associated class's
// descriptor). AIBinder_transact takes the request (always; *in becomes null)
// and, on success, gives the reply in *out. A call on a local binder runs the
// class's onTransact on the calling thread and returns its result, oneway
// calls too; the receiving side checks the token against the class's
// descriptor and answers STATUS_BAD_TYPE on a mismatch without running
// onTransact.

#include <android/binder_parcel.h>
#include <android/binder_status.h>
#include <stdbool.h>
#include <stdint.h>
#include <sys/cdefs.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t transaction_code_t;
typedef uint32_t binder_flags_t;

enum {
    FIRST_CALL_TRANSACTION = 0x00000001,
    LAST_CALL_TRANSACTION = 0x00ffffff,
};

enum {
    // The caller does not wait for an answer.
    FLAG_ONEWAY = 0x01,
    // The platform's private-vendor transaction flag; carried, not interpreted.
    FLAG_PRIVATE_VENDOR = 0x10000000,
};

struct AIBinder_Class;
typedef struct AIBinder_Class AIBinder_Class;
struct AIBinder_Weak;
typedef struct AIBinder_Weak AIBinder_Weak;

// Makes the user data of a new local binder from AIBinder_new's `args`.
typedef void* (*AIBinder_Class_onCreate)(void* args);
// Releases it when the binder dies.
typedef void (*AIBinder_Class_onDestroy)(void* userData);
// Serves one call; `out` is the reply (unused by oneway calls).
typedef binder_status_t (*AIBinder_Class_onTransact)(AIBinder* binder, transaction_code_t code,
                                                     const AParcel* in, AParcel* out);
typedef binder_status_t (*AIBinder_onDump)(AIBinder* binder, int fd, const char** args,
                                           uint32_t numArgs);
typedef binder_status_t (*AIBinder_handleShellCommand)(AIBinder* binder, int in, int out, int err,
                                                       const char** argv, uint32_t argc);

// A class for `interfaceDescriptor` (copied); classes live until the process
// ends. Null when an argument is null.
AIBinder_Class* AIBinder_Class_define(const char* interfaceDescriptor,
                                      AIBinder_Class_onCreate onCreate,
                                      AIBinder_Class_onDestroy onDestroy,
                                      AIBinder_Class_onTransact onTransact);
void AIBinder_Class_setOnDump(AIBinder_Class* clazz, AIBinder_onDump onDump);
void AIBinder_Class_setHandleShellCommand(AIBinder_Class* clazz,
                                          AIBinder_handleShellCommand handleShellCommand);
const char* AIBinder_Class_getDescriptor(const AIBinder_Class* clazz);

// A local binder of `clazz` with one strong reference; onCreate(args) runs
// here and its result is the user data.
AIBinder* AIBinder_new(const AIBinder_Class* clazz, void* args);
bool AIBinder_isRemote(const AIBinder* binder);
// Only remote binders die; a local one is always alive.
bool AIBinder_isAlive(const AIBinder* binder);

void AIBinder_incStrong(AIBinder* binder);
void AIBinder_decStrong(AIBinder* binder);
// The number of strong references, or -1 for a null binder.
int32_t AIBinder_debugGetRefCount(AIBinder* binder);

// True when the binder is of `clazz` or takes it: a local binder only its own
// class; a remote binder without a class takes a class whose descriptor is
// the one its reference carried.
bool AIBinder_associateClass(AIBinder* binder, const AIBinder_Class* clazz);
const AIBinder_Class* AIBinder_getClass(AIBinder* binder);
// The user data of a local binder, null for a remote one.
void* AIBinder_getUserData(AIBinder* binder);

// STATUS_INVALID_OPERATION when the binder has no class.
binder_status_t AIBinder_prepareTransaction(AIBinder* binder, AParcel** in);
// `flags` may hold FLAG_ONEWAY and FLAG_PRIVATE_VENDOR; any other bit gives
// STATUS_BAD_VALUE.
binder_status_t AIBinder_transact(AIBinder* binder, transaction_code_t code, AParcel** in,
                                  AParcel** out, binder_flags_t flags);

// Runs the class's dump hook (in the owning process for a remote binder).
// STATUS_DEAD_OBJECT when the binder has no dump hook or implementation.
binder_status_t AIBinder_dump(AIBinder* binder, int fd, const char** args, uint32_t numArgs);

// Death notification of remote binders. When the owner of a linked binder
// exits or is killed, each link's onDied(cookie) runs once, then its
// onUnlinked(cookie) (on the thread that noticed: a pool thread, or the
// polling thread). Unlinking, or deleting the recipient, runs onUnlinked once
// per removed link, so whatever a cookie holds can be freed there.
struct AIBinder_DeathRecipient;
typedef struct AIBinder_DeathRecipient AIBinder_DeathRecipient;
typedef void (*AIBinder_DeathRecipient_onBinderDied)(void* cookie);
typedef void (*AIBinder_DeathRecipient_onBinderUnlinked)(void* cookie);

// Null when onDied is null.
AIBinder_DeathRecipient* AIBinder_DeathRecipient_new(AIBinder_DeathRecipient_onBinderDied onDied);
void AIBinder_DeathRecipient_setOnUnlinked(AIBinder_DeathRecipient* recipient,
                                           AIBinder_DeathRecipient_onBinderUnlinked onUnlinked);
// Unlinks every remaining link of the recipient, then frees it.
void AIBinder_DeathRecipient_delete(AIBinder_DeathRecipient* recipient);
// STATUS_INVALID_OPERATION for a local binder (only remote binders die);
// STATUS_DEAD_OBJECT when the owner is gone already.
binder_status_t AIBinder_linkToDeath(AIBinder* binder, AIBinder_DeathRecipient* recipient,
                                     void* cookie);
// Removes the newest link of (recipient, cookie) and runs onUnlinked:
// STATUS_OK; STATUS_NAME_NOT_FOUND when there is no such link;
// STATUS_DEAD_OBJECT once the owner died (its links are gone with it).
binder_status_t AIBinder_unlinkToDeath(AIBinder* binder, AIBinder_DeathRecipient* recipient,
                                       void* cookie);

AIBinder_Weak* AIBinder_Weak_new(AIBinder* binder);
void AIBinder_Weak_delete(AIBinder_Weak* weakBinder);
// A new strong reference, or null once the binder died.
AIBinder* AIBinder_Weak_promote(AIBinder_Weak* weakBinder);

#ifdef __cplusplus
}  // extern "C"
#endif
