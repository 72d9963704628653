#include "SecbootHash.h"

uint32_t secboot_tee_hash_id(uint32_t hash_type) {
    if (hash_type == SECBOOT_HASH_SHA1) return TVEX_HASH_SHA1;
    if (hash_type == SECBOOT_HASH_SHA256) return TVEX_HASH_SHA256;
    return 0;
}

int secboot_hashInit(SecbootHashContext* hash_context, uint32_t hash_type) {
    if (hash_context == nullptr) return 1;
    const uint32_t id = secboot_tee_hash_id(hash_type);
    if (id == 0) return 1;
    hash_context->hash_type = hash_type;
    hash_context->handle = nullptr;
    return tvex_hash_init(id, &hash_context->handle) == 0 ? 0 : 1;
}

int secboot_hashUpdate(SecbootHashContext* hash_context, const void* data, uint32_t length) {
    if (length == 0) return 0;
    if (hash_context == nullptr || hash_context->handle == nullptr || data == nullptr) return 1;
    return tvex_hash_update(hash_context->handle, data, length) == 0 ? 0 : 1;
}

int secboot_hashFinal(SecbootHashContext* hash_context, uint8_t* digest_out, uint32_t capacity) {
    if (hash_context == nullptr || hash_context->handle == nullptr || digest_out == nullptr) {
        return 1;
    }
    uint32_t size;
    if (hash_context->hash_type == SECBOOT_HASH_SHA256) {
        size = SECBOOT_SHA256_SIZE;
    } else if (hash_context->hash_type == SECBOOT_HASH_SHA1) {
        size = SECBOOT_SHA1_SIZE;
    } else {
        return 1;
    }
    if (capacity < size) return 1;
    return tvex_hash_final(hash_context->handle, digest_out, size) == 0 ? 0 : 1;
}

int secboot_hashFreeContext(SecbootHashContext* hash_context) {
    if (hash_context == nullptr) return 1;
    if (hash_context->handle == nullptr) return 0;
    int r = tvex_hash_free_ctx(hash_context->handle);
    hash_context->handle = nullptr;
    return r == 0 ? 0 : 1;
}

int pkcs7_secboot_hash(uint32_t hash_type, const void* data, uint32_t length, uint8_t* digest_out,
                       uint32_t digest_capacity) {
    SecbootHashContext context{};
    int failed = secboot_hashInit(&context, hash_type);
    if (failed == 0 && length != 0) failed = secboot_hashUpdate(&context, data, length);
    if (failed == 0) failed = secboot_hashFinal(&context, digest_out, digest_capacity);
    secboot_hashFreeContext(&context);
    return failed ? 1 : 0;
}
