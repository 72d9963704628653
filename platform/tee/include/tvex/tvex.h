/*
 * TEE services of the TEE common library `tabase`, as a trusted application
 * calls them: heap, log, fatal stop, software fuses, secure state, sector
 * storage, hash, cipher, RSA verification, TEE big integers and wide-string
 * search. On this host they stand on files and libcrypto; tests and programs
 * steer them through <tvex/tee_control.h>, which an application never
 * includes.
 *
 * Every call that returns int answers 0 for success and a non-zero TVEX_E_*
 * code for failure, unless said otherwise.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "tvex/secmath.h"

#ifdef __cplusplus
extern "C" {
#endif

#define TVEX_E_GENERIC 1
#define TVEX_E_BAD_ARGUMENT 2
#define TVEX_E_NO_MEMORY 3
#define TVEX_E_NOT_FOUND 4
#define TVEX_E_IO 5
#define TVEX_E_UNSUPPORTED 6
#define TVEX_E_VERIFY 7

/* Heap. */
void* tvex_malloc(size_t size);
void tvex_free(void* pointer);

/* Log: a line is kept when its level shares a bit with the mask (all bits
 * until the application sets one). */
void tvex_log(uint32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void tvex_log_set_mask(uint32_t mask);

/* Ends the application at once. */
__attribute__((noreturn)) void tvex_err_fatal(void);

/* Software fuses: blown until the next boot. `blown` receives 1 or 0. */
int tvex_is_sw_fuse_blown(uint32_t fuse, uint8_t* blown, uint32_t blown_size);
int tvex_blow_sw_fuse(uint32_t fuse);

/* Secure state: a 64-bit flag word. */
int tvex_get_secure_state(uint64_t* flags);

/* Storage. A device is named by an id and a partition GUID; a partition of it
 * by its number. Handles are two words; both 0 means none. */
typedef struct tvex_stor_handle {
    uint32_t word[2];
} tvex_stor_handle;

typedef struct tvex_stor_device_info {
    uint32_t device_id;
    uint8_t partition_guid[16]; /* bytes 4-19 */
    uint32_t partition_count;
} tvex_stor_device_info;

typedef struct tvex_stor_client_info {
    uint32_t sector_size;  /* bytes */
    uint32_t sector_count; /* sectors of the partition */
} tvex_stor_client_info;

int tvex_stor_device_init(uint32_t device_id, const uint8_t partition_guid[16],
                          tvex_stor_handle* device);
int tvex_stor_device_get_info(const tvex_stor_handle* device, tvex_stor_device_info* info);
int tvex_stor_open_partition(const tvex_stor_handle* device, uint32_t partition_number,
                             tvex_stor_handle* client);
int tvex_stor_client_get_info(const tvex_stor_handle* client, tvex_stor_client_info* info);
int tvex_stor_read_sectors(const tvex_stor_handle* client, uint32_t first_sector, uint32_t count,
                           void* buffer);
int tvex_stor_write_sectors(const tvex_stor_handle* client, uint32_t first_sector, uint32_t count,
                            const void* buffer);

/* Hash. Identifiers 2 (SHA-1) and 3 (SHA-256). */
#define TVEX_HASH_SHA1 2
#define TVEX_HASH_SHA256 3

typedef struct tvex_hash_ctx tvex_hash_ctx;

int tvex_hash_init(uint32_t hash_id, tvex_hash_ctx** context);
int tvex_hash_update(tvex_hash_ctx* context, const void* data, uint32_t length);
/* Writes the whole digest; `digest_size` must hold it. */
int tvex_hash_final(tvex_hash_ctx* context, uint8_t* digest, uint32_t digest_size);
int tvex_hash_free_ctx(tvex_hash_ctx* context);

/* Cipher: AES. Algorithm 0 takes a 128-bit key, 1 a 256-bit key. Parameter
 * 0 is the key (a null value selects the TEE's own device key), 1 the 16-byte
 * IV, 2 the mode as a u32: 0 ECB, 1 CBC. Lengths are whole 16-byte blocks; no
 * padding is added. */
#define TVEX_CIPHER_AES128 0
#define TVEX_CIPHER_AES256 1
#define TVEX_CIPHER_PARAM_KEY 0
#define TVEX_CIPHER_PARAM_IV 1
#define TVEX_CIPHER_PARAM_MODE 2
#define TVEX_CIPHER_MODE_ECB 0
#define TVEX_CIPHER_MODE_CBC 1

typedef struct tvex_cipher_ctx tvex_cipher_ctx;

/* Answers 0 (>= 0 is success) and the context. */
int tvex_cipher_init(uint32_t algorithm, tvex_cipher_ctx** context);
int tvex_cipher_set_param(tvex_cipher_ctx* context, uint32_t param_id, const void* value,
                          uint32_t length);
/* `output_length` in: capacity of `output`; out: bytes written. */
int tvex_cipher_encrypt(tvex_cipher_ctx* context, const void* input, uint32_t length, void* output,
                        uint32_t* output_length);
int tvex_cipher_free_ctx(tvex_cipher_ctx* context);

/* TEE big integer: 524 bytes, a big-endian magnitude of up to 520 bytes. */
#define TVEX_S_BIGINT_MAX_BYTES 520
typedef struct tvex_s_bigint {
    uint32_t length;
    uint8_t bytes[TVEX_S_BIGINT_MAX_BYTES];
} tvex_s_bigint;

/* Takes a cleared big integer from the heap. */
int tvex_util_init_s_bigint(tvex_s_bigint** number);
void tvex_util_free_s_bigint(tvex_s_bigint* number);
/* Loads big-endian bytes; leading zero bytes are dropped. */
int tvex_BIGINT_read_unsigned_bin(tvex_s_bigint* number, const uint8_t* bytes, uint32_t length);

/* RSA public key: type 0 is RSA; `modulus_bits` must match the modulus. */
typedef struct tvex_rsa_key {
    uint32_t type;
    uint32_t modulus_bits;
    const tvex_s_bigint* modulus;
    const tvex_s_bigint* public_exponent;
} tvex_rsa_key;

#define TVEX_RSA_PAD_PKCS1_V15 1

/* Verifies an RSA signature over a digest made with `hash_id`; the digest
 * length must be that hash's. `padding_param` is unused by PKCS#1 v1.5 and
 * must be 0. Answers 0 when the signature is good. */
int tvex_rsa_verify_signature(const tvex_rsa_key* key, uint32_t padding, uint32_t padding_param,
                              uint32_t hash_id, const uint8_t* digest, uint32_t digest_length,
                              const uint8_t* signature, uint32_t signature_length);

/* Non-zero when the zero-terminated UCS-2 string holds the character. */
int tvex_wstrchr(const uint16_t* string, uint16_t character);

#ifdef __cplusplus
}
#endif
