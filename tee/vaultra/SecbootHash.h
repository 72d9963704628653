// Small wrappers of the TEE hash: hash types 1 (SHA-1) and 2 (SHA-256).
// Results: 0 success, 1 failure.
#pragma once

#include <cstdint>

#include "tvex/tvex.h"

constexpr uint32_t SECBOOT_HASH_SHA1 = 1;
constexpr uint32_t SECBOOT_HASH_SHA256 = 2;
constexpr uint32_t SECBOOT_SHA1_SIZE = 20;
constexpr uint32_t SECBOOT_SHA256_SIZE = 32;

// The TEE's hash identifier of a hash type; 0 for none.
uint32_t secboot_tee_hash_id(uint32_t hash_type);

struct SecbootHashContext {
    uint32_t hash_type;
    tvex_hash_ctx* handle;
};

int secboot_hashInit(SecbootHashContext* hash_context, uint32_t hash_type);
int secboot_hashUpdate(SecbootHashContext* hash_context, const void* data, uint32_t length);
int secboot_hashFinal(SecbootHashContext* hash_context, uint8_t* digest_out, uint32_t capacity);
int secboot_hashFreeContext(SecbootHashContext* hash_context);

// One-shot digest of `data` into `digest_out`.
int pkcs7_secboot_hash(uint32_t hash_type, const void* data, uint32_t length, uint8_t* digest_out,
                       uint32_t digest_capacity);
