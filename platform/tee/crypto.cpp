// Hash, cipher, RSA verification and big integers of the TEE stand-in, over
// libcrypto's EVP and BN interfaces.
#include <openssl/bn.h>
#include <openssl/evp.h>

#include <cstring>
#include <memory>

#include "key_cache.h"
#include "tvex/tee_control.h"
#include "tvex/tvex.h"

struct tvex_hash_ctx {
    EVP_MD_CTX* md;
    uint32_t digest_size;
};

struct tvex_cipher_ctx {
    uint32_t algorithm;
    bool key_set;
    uint8_t key[32];
    uint8_t iv[16];
    uint32_t mode;
};

namespace {

// Fetched once and kept: an implicit fetch on every init costs more than
// hashing a certificate.
const EVP_MD* hash_md(uint32_t hash_id) {
    static const EVP_MD* const sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    static const EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    switch (hash_id) {
        case TVEX_HASH_SHA1:
            return sha1 != nullptr ? sha1 : EVP_sha1();
        case TVEX_HASH_SHA256:
            return sha256 != nullptr ? sha256 : EVP_sha256();
        default:
            return nullptr;
    }
}

struct BnFree {
    void operator()(BIGNUM* n) const { BN_free(n); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

// BigInt limbs are least significant first: their bytes, low byte first, are
// the number's little-endian byte string.
Bn bigint_to_bn(const BigInt* n) {
    uint32_t count = n->count == 0 ? 1 : n->count;
    if (count > BIGINT_MAX_LIMBS) return nullptr;
    uint8_t bytes[BIGINT_MAX_LIMBS * 4];
    for (uint32_t i = 0; i < count; ++i) {
        for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<uint8_t>(n->limbs[i] >> (8 * b));
    }
    return Bn(BN_lebin2bn(bytes, static_cast<int>(4 * count), nullptr));
}

bool bn_to_bigint(const BIGNUM* value, BigInt* out) {
    int size = BN_num_bytes(value);
    if (size > BIGINT_MAX_LIMBS * 4) return false;
    uint8_t bytes[BIGINT_MAX_LIMBS * 4] = {};
    if (BN_bn2lebinpad(value, bytes, sizeof bytes) < 0) return false;
    memset(out, 0, sizeof *out);
    uint32_t count = (static_cast<uint32_t>(size) + 3) / 4;
    if (count == 0) count = 1;
    for (uint32_t i = 0; i < count; ++i) {
        out->limbs[i] = static_cast<uint32_t>(bytes[4 * i]) |
                        static_cast<uint32_t>(bytes[4 * i + 1]) << 8 |
                        static_cast<uint32_t>(bytes[4 * i + 2]) << 16 |
                        static_cast<uint32_t>(bytes[4 * i + 3]) << 24;
    }
    out->count = count;
    return true;
}

}  // namespace

extern "C" {

int tvex_hash_init(uint32_t hash_id, tvex_hash_ctx** context) {
    const EVP_MD* md = hash_md(hash_id);
    if (context == nullptr) return TVEX_E_BAD_ARGUMENT;
    if (md == nullptr) return TVEX_E_UNSUPPORTED;
    auto* ctx = new tvex_hash_ctx{EVP_MD_CTX_new(), static_cast<uint32_t>(EVP_MD_get_size(md))};
    if (ctx->md == nullptr || EVP_DigestInit_ex(ctx->md, md, nullptr) != 1) {
        EVP_MD_CTX_free(ctx->md);
        delete ctx;
        return TVEX_E_GENERIC;
    }
    *context = ctx;
    return 0;
}

int tvex_hash_update(tvex_hash_ctx* context, const void* data, uint32_t length) {
    if (context == nullptr || (data == nullptr && length != 0)) return TVEX_E_BAD_ARGUMENT;
    return EVP_DigestUpdate(context->md, data, length) == 1 ? 0 : TVEX_E_GENERIC;
}

int tvex_hash_final(tvex_hash_ctx* context, uint8_t* digest, uint32_t digest_size) {
    if (context == nullptr || digest == nullptr) return TVEX_E_BAD_ARGUMENT;
    if (digest_size < context->digest_size) return TVEX_E_BAD_ARGUMENT;
    return EVP_DigestFinal_ex(context->md, digest, nullptr) == 1 ? 0 : TVEX_E_GENERIC;
}

int tvex_hash_free_ctx(tvex_hash_ctx* context) {
    if (context == nullptr) return TVEX_E_BAD_ARGUMENT;
    EVP_MD_CTX_free(context->md);
    delete context;
    return 0;
}

int tvex_cipher_init(uint32_t algorithm, tvex_cipher_ctx** context) {
    if (context == nullptr) return -TVEX_E_BAD_ARGUMENT;
    if (algorithm != TVEX_CIPHER_AES128 && algorithm != TVEX_CIPHER_AES256) {
        return -TVEX_E_UNSUPPORTED;
    }
    *context = new tvex_cipher_ctx{algorithm, false, {}, {}, TVEX_CIPHER_MODE_ECB};
    return 0;
}

int tvex_cipher_set_param(tvex_cipher_ctx* context, uint32_t param_id, const void* value,
                          uint32_t length) {
    if (context == nullptr) return TVEX_E_BAD_ARGUMENT;
    uint32_t key_size = context->algorithm == TVEX_CIPHER_AES128 ? 16 : 32;
    switch (param_id) {
        case TVEX_CIPHER_PARAM_KEY:
            if (length != key_size) return TVEX_E_BAD_ARGUMENT;
            if (value == nullptr) {
                uint8_t device_key[32];
                tee_ctl_device_key(device_key);
                memcpy(context->key, device_key, key_size);
            } else {
                memcpy(context->key, value, key_size);
            }
            context->key_set = true;
            return 0;
        case TVEX_CIPHER_PARAM_IV:
            if (value == nullptr || length != 16) return TVEX_E_BAD_ARGUMENT;
            memcpy(context->iv, value, 16);
            return 0;
        case TVEX_CIPHER_PARAM_MODE: {
            uint32_t mode;
            if (value == nullptr || length != sizeof mode) return TVEX_E_BAD_ARGUMENT;
            memcpy(&mode, value, sizeof mode);
            if (mode != TVEX_CIPHER_MODE_ECB && mode != TVEX_CIPHER_MODE_CBC) {
                return TVEX_E_UNSUPPORTED;
            }
            context->mode = mode;
            return 0;
        }
        default:
            return TVEX_E_UNSUPPORTED;
    }
}

int tvex_cipher_encrypt(tvex_cipher_ctx* context, const void* input, uint32_t length, void* output,
                        uint32_t* output_length) {
    if (context == nullptr || input == nullptr || output == nullptr || output_length == nullptr) {
        return TVEX_E_BAD_ARGUMENT;
    }
    if (!context->key_set || length % 16 != 0 || *output_length < length) {
        return TVEX_E_BAD_ARGUMENT;
    }
    bool ecb = context->mode == TVEX_CIPHER_MODE_ECB;
    const EVP_CIPHER* cipher = context->algorithm == TVEX_CIPHER_AES128
                                   ? (ecb ? EVP_aes_128_ecb() : EVP_aes_128_cbc())
                                   : (ecb ? EVP_aes_256_ecb() : EVP_aes_256_cbc());
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (ctx == nullptr) return TVEX_E_NO_MEMORY;
    int out = 0;
    int tail = 0;
    bool ok =
        EVP_EncryptInit_ex(ctx, cipher, nullptr, context->key, ecb ? nullptr : context->iv) == 1 &&
        EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
        EVP_EncryptUpdate(ctx, static_cast<uint8_t*>(output), &out,
                          static_cast<const uint8_t*>(input), static_cast<int>(length)) == 1 &&
        EVP_EncryptFinal_ex(ctx, static_cast<uint8_t*>(output) + out, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return TVEX_E_GENERIC;
    *output_length = static_cast<uint32_t>(out + tail);
    return 0;
}

int tvex_cipher_free_ctx(tvex_cipher_ctx* context) {
    if (context == nullptr) return TVEX_E_BAD_ARGUMENT;
    memset(context, 0, sizeof *context);
    delete context;
    return 0;
}

int tvex_util_init_s_bigint(tvex_s_bigint** number) {
    if (number == nullptr) return TVEX_E_BAD_ARGUMENT;
    auto* n = static_cast<tvex_s_bigint*>(tvex_malloc(sizeof(tvex_s_bigint)));
    if (n == nullptr) return TVEX_E_NO_MEMORY;
    memset(n, 0, sizeof *n);
    *number = n;
    return 0;
}

void tvex_util_free_s_bigint(tvex_s_bigint* number) { tvex_free(number); }

int tvex_BIGINT_read_unsigned_bin(tvex_s_bigint* number, const uint8_t* bytes, uint32_t length) {
    if (number == nullptr || (bytes == nullptr && length != 0)) return TVEX_E_BAD_ARGUMENT;
    while (length > 0 && bytes[0] == 0) {
        ++bytes;
        --length;
    }
    if (length > TVEX_S_BIGINT_MAX_BYTES) return TVEX_E_BAD_ARGUMENT;
    memset(number, 0, sizeof *number);
    if (length != 0) memcpy(number->bytes, bytes, length);
    number->length = length;
    return 0;
}

int tvex_rsa_verify_signature(const tvex_rsa_key* key, uint32_t padding, uint32_t padding_param,
                              uint32_t hash_id, const uint8_t* digest, uint32_t digest_length,
                              const uint8_t* signature, uint32_t signature_length) {
    if (key == nullptr || key->modulus == nullptr || key->public_exponent == nullptr ||
        digest == nullptr || signature == nullptr) {
        return TVEX_E_BAD_ARGUMENT;
    }
    if (key->type != 0 || padding != TVEX_RSA_PAD_PKCS1_V15 || padding_param != 0) {
        return TVEX_E_UNSUPPORTED;
    }
    const EVP_MD* md = hash_md(hash_id);
    if (md == nullptr) return TVEX_E_UNSUPPORTED;
    if (digest_length != static_cast<uint32_t>(EVP_MD_get_size(md))) return TVEX_E_BAD_ARGUMENT;
    const tvex_s_bigint* n = key->modulus;
    if (n->length == 0 || n->length > TVEX_S_BIGINT_MAX_BYTES) return TVEX_E_BAD_ARGUMENT;
    int top_bits = 0;
    for (uint8_t top = n->bytes[0]; top != 0; top >>= 1) ++top_bits;
    if (key->modulus_bits != (n->length - 1) * 8 + static_cast<uint32_t>(top_bits)) {
        return TVEX_E_BAD_ARGUMENT;
    }
    const tvex_s_bigint* e = key->public_exponent;
    if (e->length > TVEX_S_BIGINT_MAX_BYTES) return TVEX_E_BAD_ARGUMENT;
    switch (tabase::cached_rsa_verify(n->bytes, n->length, e->bytes, e->length, md, digest,
                                      digest_length, signature, signature_length)) {
        case 1:
            return 0;
        case 0:
            return TVEX_E_VERIFY;
        default:
            return TVEX_E_BAD_ARGUMENT;
    }
}

int _secmath_BIGINT_modexp(BigInt* result, const BigInt* base, const BigInt* exponent,
                           const BigInt* modulus) {
    if (result == nullptr || base == nullptr || exponent == nullptr || modulus == nullptr) {
        return TVEX_E_BAD_ARGUMENT;
    }
    Bn b = bigint_to_bn(base);
    Bn e = bigint_to_bn(exponent);
    Bn m = bigint_to_bn(modulus);
    if (!b || !e || !m || BN_is_zero(m.get())) return TVEX_E_BAD_ARGUMENT;
    Bn r(BN_new());
    if (!r || !tabase::cached_mod_exp(r.get(), b.get(), e.get(), m.get())) return TVEX_E_GENERIC;
    return bn_to_bigint(r.get(), result) ? 0 : TVEX_E_GENERIC;
}

}  // extern "C"
