#include "key_cache.h"

#include <openssl/core_names.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace tabase {
namespace {

constexpr size_t kEntries = 8;

using Bytes = std::vector<uint8_t>;

EVP_PKEY* import_rsa_public_key(const Bytes& n_bytes, const Bytes& e_bytes) {
    BIGNUM* n = BN_bin2bn(n_bytes.data(), static_cast<int>(n_bytes.size()), nullptr);
    BIGNUM* e = BN_bin2bn(e_bytes.data(), static_cast<int>(e_bytes.size()), nullptr);
    OSSL_PARAM_BLD* build = OSSL_PARAM_BLD_new();
    EVP_PKEY* key = nullptr;
    OSSL_PARAM* params = nullptr;
    if (n != nullptr && e != nullptr && build != nullptr &&
        OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_N, n) == 1 &&
        OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_E, e) == 1 &&
        (params = OSSL_PARAM_BLD_to_param(build)) != nullptr) {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
        if (ctx != nullptr && EVP_PKEY_fromdata_init(ctx) == 1) {
            EVP_PKEY_fromdata(ctx, &key, EVP_PKEY_PUBLIC_KEY, params);
        }
        EVP_PKEY_CTX_free(ctx);
    }
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(build);
    BN_free(n);
    BN_free(e);
    return key;
}

struct RsaEntry {
    Bytes n, e;
    EVP_PKEY* key = nullptr;
    EVP_PKEY_CTX* verify = nullptr;
    uint64_t used = 0;
};

struct MontEntry {
    Bytes modulus;
    BN_MONT_CTX* mont = nullptr;
    uint64_t used = 0;
};

// The slot holding `key`, else the least recently used one emptied by
// `clear`.
template <typename Entry, typename Match, typename Clear>
Entry& find_or_evict(Entry (&entries)[kEntries], Match match, Clear clear, bool* hit) {
    Entry* oldest = &entries[0];
    for (Entry& entry : entries) {
        if (match(entry)) {
            *hit = true;
            return entry;
        }
        if (entry.used < oldest->used) oldest = &entry;
    }
    *hit = false;
    clear(*oldest);
    return *oldest;
}

struct Cache {
    std::mutex lock;
    uint64_t clock = 0;
    RsaEntry rsa[kEntries];
    MontEntry mont[kEntries];
    BN_CTX* bn = nullptr;
};

// Never destroyed: libcrypto may already be shut down when statics are.
Cache& cache() {
    static Cache* c = new Cache;
    return *c;
}

bool same(const Bytes& kept, const uint8_t* bytes, size_t length) {
    return kept.size() == length && (length == 0 || memcmp(kept.data(), bytes, length) == 0);
}

}  // namespace

int cached_rsa_verify(const uint8_t* n, uint32_t n_length, const uint8_t* e, uint32_t e_length,
                      const EVP_MD* md, const uint8_t* digest, uint32_t digest_length,
                      const uint8_t* signature, uint32_t signature_length) {
    Cache& c = cache();
    std::lock_guard<std::mutex> hold(c.lock);
    bool hit = false;
    RsaEntry& entry = find_or_evict(
        c.rsa,
        [&](const RsaEntry& k) {
            return k.key != nullptr && same(k.n, n, n_length) && same(k.e, e, e_length);
        },
        [](RsaEntry& k) {
            EVP_PKEY_CTX_free(k.verify);
            EVP_PKEY_free(k.key);
            k = RsaEntry{};
        },
        &hit);
    if (!hit) {
        Bytes n_bytes(n, n + n_length), e_bytes(e, e + e_length);
        EVP_PKEY* key = import_rsa_public_key(n_bytes, e_bytes);
        EVP_PKEY_CTX* verify =
            key != nullptr ? EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr) : nullptr;
        if (verify == nullptr) {
            EVP_PKEY_free(key);
            return -1;
        }
        entry.n = std::move(n_bytes);
        entry.e = std::move(e_bytes);
        entry.key = key;
        entry.verify = verify;
    }
    entry.used = ++c.clock;
    return EVP_PKEY_verify_init(entry.verify) == 1 &&
                   EVP_PKEY_CTX_set_rsa_padding(entry.verify, RSA_PKCS1_PADDING) == 1 &&
                   EVP_PKEY_CTX_set_signature_md(entry.verify, md) == 1 &&
                   EVP_PKEY_verify(entry.verify, signature, signature_length, digest,
                                   digest_length) == 1
               ? 1
               : 0;
}

bool cached_mod_exp(BIGNUM* result, const BIGNUM* base, const BIGNUM* exponent,
                    const BIGNUM* modulus) {
    Cache& c = cache();
    std::lock_guard<std::mutex> hold(c.lock);
    if (c.bn == nullptr && (c.bn = BN_CTX_new()) == nullptr) return false;
    if (!BN_is_odd(modulus)) return BN_mod_exp(result, base, exponent, modulus, c.bn) == 1;
    Bytes bytes(static_cast<size_t>(BN_num_bytes(modulus)));
    BN_bn2bin(modulus, bytes.data());
    bool hit = false;
    MontEntry& entry = find_or_evict(
        c.mont,
        [&](const MontEntry& k) {
            return k.mont != nullptr && same(k.modulus, bytes.data(), bytes.size());
        },
        [](MontEntry& k) {
            BN_MONT_CTX_free(k.mont);
            k = MontEntry{};
        },
        &hit);
    if (!hit) {
        BN_MONT_CTX* mont = BN_MONT_CTX_new();
        if (mont == nullptr || BN_MONT_CTX_set(mont, modulus, c.bn) != 1) {
            BN_MONT_CTX_free(mont);
            return false;
        }
        entry.modulus = std::move(bytes);
        entry.mont = mont;
    }
    entry.used = ++c.clock;
    return BN_mod_exp_mont(result, base, exponent, modulus, c.bn, entry.mont) == 1;
}

}  // namespace tabase
