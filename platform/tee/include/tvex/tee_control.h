/*
 * Control of the TEE stand-in for tests and host programs: its directory,
 * its knobs, the reboot and the storage journal. A trusted application never
 * includes this header.
 *
 * Knobs live in the process and are inherited by a forked child; what lasts
 * across boots (fuses, partitions) lives in files of the TEE directory.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "fenn/FennObject.h"
#include "tvex/tabase.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Forgets every knob, the log, the journal and the open handles (the files of
 * the TEE directory stay). */
void tee_ctl_reset(void);

/* Directory of fuses and partition files; created when missing. Answers 0.
 * A null path leaves the stand-in without one (storage and fuses fail). */
int tee_ctl_set_dir(const char* path);
const char* tee_ctl_dir(void);

/* A new boot: the fuses are cleared and handles forgotten. */
void tee_ctl_reboot(void);

/* Heap: the `n`-th tvex_malloc from now fails (1 = the next; 0 = none). */
void tee_ctl_heap_fail_nth(uint64_t n);
uint64_t tee_ctl_heap_calls(void);
/* Blocks taken and not yet given back. */
uint64_t tee_ctl_heap_live(void);

/* Log lines kept by tvex_log, in order. */
size_t tee_ctl_log_count(void);
const char* tee_ctl_log_line(size_t index, uint32_t* level);
void tee_ctl_log_clear(void);
/* Programs echo each kept line to stderr. */
void tee_ctl_log_echo(int on);
uint32_t tee_ctl_log_mask(void);

/* Secure state: the flag word, or a failing read. */
void tee_ctl_set_secure_state(uint64_t flags, int fail);

/* The device key the cipher uses when no key value is given: 32 bytes, of
 * which a 128-bit key takes the first 16. Test-only default built in. */
void tee_ctl_set_device_key(const uint8_t key[32]);
void tee_ctl_device_key(uint8_t key[32]);

/* Storage. */
enum tee_partition_mode {
    TEE_PARTITION_PRESENT = 0,
    TEE_PARTITION_ABSENT = 1,      /* opening it fails */
    TEE_PARTITION_READS_FAIL = 2,  /* tvex_stor_read_sectors fails */
    TEE_PARTITION_WRITES_FAIL = 3, /* tvex_stor_write_sectors fails */
};

#define TEE_DEFAULT_SECTORS 256
#define TEE_SECTOR_SIZE 512

/* Size (sectors) and mode of one partition; 0 sectors keeps the default. */
void tee_ctl_set_partition(uint32_t device_id, const uint8_t guid[16], uint32_t partition_number,
                           uint32_t sectors, enum tee_partition_mode mode);
/* The file that holds a partition (it may not exist yet). Answers 0. */
int tee_ctl_partition_path(uint32_t device_id, const uint8_t guid[16], uint32_t partition_number,
                           char* path, size_t path_size);
/* A device that is not there: tvex_stor_device_init gives a zero handle. */
void tee_ctl_set_device_absent(uint32_t device_id, int absent);
/* The partition GUID device 3 reports (zero by default). */
void tee_ctl_set_device3_guid(const uint8_t guid[16]);

/* Power cut: after `sectors` more whole sector writes, the next sector write
 * puts down only its first `torn_bytes` bytes (0: none of it) and the process
 * ends with _exit(TEE_POWER_CUT_EXIT). A negative `sectors` disarms. */
#define TEE_POWER_CUT_EXIT 86
void tee_ctl_power_cut(int64_t sectors, uint32_t torn_bytes);

/* Journal of sector writes since the last clear. */
typedef struct tee_journal_entry {
    uint32_t device_id;
    uint8_t guid[16];
    uint32_t partition_number;
    uint32_t sector;
    uint32_t bytes; /* 512, or fewer for a torn write */
} tee_journal_entry;

size_t tee_ctl_journal_count(void);
int tee_ctl_journal_entry(size_t index, tee_journal_entry* entry);
void tee_ctl_journal_clear(void);

/* Framework. Calls that can be made to fail: every later call answers
 * `result` until it is set back to 0. */
enum tee_framework_call {
    TEE_FW_TABASE_INIT = 0,
    TEE_FW_GPAPPLIB_INIT = 1,
    TEE_FW_GPAPPLIB_APPINIT = 2,
    TEE_FW_IMEMSPACE_MAP = 3,
    TEE_FW_CALL_COUNT = 4,
};
void tee_ctl_framework_fail(enum tee_framework_call call, int32_t result);

/* Events in order: each framework call by its name, and "retain NAME" or
 * "release NAME" for a stand-in object (NAME "environment", "memory space"
 * or "memory"). */
size_t tee_ctl_framework_event_count(void);
const char* tee_ctl_framework_event(size_t index);
void tee_ctl_framework_events_clear(void);

/* The property block given to tabase_init, until tabase_release (else null). */
const tabase_properties* tee_ctl_properties(void);

/* Objects of the stand-in that an application is handed: the TEE
 * environment, the application's memory space, and TA memory objects over a
 * caller's buffer. */
FennObject tee_ctl_environment(void);
FennObject tee_ctl_memory_space(void);
FennObject tee_ctl_memory_object_new(void* buffer, uint64_t size);
void tee_ctl_memory_object_free(FennObject memory);
/* References the application holds on a stand-in object: its retains less
 * its releases (negative after a release too many). */
int64_t tee_ctl_object_refs(FennObject object);
/* The same over every stand-in object. */
int64_t tee_ctl_object_refs_total(void);

#ifdef __cplusplus
}
#endif
