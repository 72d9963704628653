#include "CertVerify.h"

#include <cstring>
#include <initializer_list>

#include "BigIntPool.h"
#include "Pkcs7.h"
#include "SecbootHash.h"
#include "tvex/tvex.h"

KeyList pk_key;
KeyList kek_keys;

namespace {

constexpr uint32_t kChainBufferSize = PKCS7_CHAIN_BUFFER_SIZE;

CertList s_cert_list;
uint8_t s_tbs_digests[CERT_LIST_SIZE][32];
CertInfo s_trusted_cert;

const uint8_t kSha1Prefix[16] = {0x00, 0x30, 0x21, 0x30, 0x09, 0x06, 0x05, 0x2B,
                                 0x0E, 0x03, 0x02, 0x1A, 0x05, 0x00, 0x04, 0x14};
const uint8_t kSha256Prefix[20] = {0x00, 0x30, 0x31, 0x30, 0x0D, 0x06, 0x09, 0x60, 0x86, 0x48,
                                   0x01, 0x65, 0x03, 0x04, 0x02, 0x01, 0x05, 0x00, 0x04, 0x20};

void empty_list(KeyList* list) {
    for (uint32_t i = 0; i < list->count; ++i) tvex_free(list->entries[i].data);
    tvex_free(list->entries);
    list->entries = nullptr;
    list->count = 0;
}

uint32_t read_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

int load_list(KeyList* list, const uint8_t* blob) {
    empty_list(list);
    const uint32_t count = read_u32(blob);
    if (count == 0) return 0;
    auto* entries = static_cast<KeyListEntry*>(tvex_malloc(count * sizeof(KeyListEntry)));
    if (entries == nullptr) return -1;
    memset(entries, 0, count * sizeof(KeyListEntry));
    list->entries = entries;
    const uint8_t* p = blob + 4;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t kind = read_u32(p);
        const uint32_t length = read_u32(p + 4);
        auto* data = static_cast<uint8_t*>(tvex_malloc(length == 0 ? 1 : length));
        if (data == nullptr) return -1;  // the count says what was fully loaded
        memcpy(data, p + 8, length);
        entries[i] = KeyListEntry{kind, length, data};
        list->count = i + 1;
        p += 8 + length;
    }
    return 0;
}

// Appends a trusted certificate and its DER to the chain; false when either
// is full.
bool append_trusted(const CertInfo& cert, const uint8_t* der, uint8_t* chain, uint32_t* total) {
    if (s_cert_list.count >= CERT_LIST_SIZE || cert.der_length > kChainBufferSize - *total) {
        return false;
    }
    s_cert_list.certs[s_cert_list.count++] = cert;
    memcpy(chain + *total, der, cert.der_length);
    *total += cert.der_length;
    return true;
}

bool parse_entry(const KeyListEntry& entry, CertInfo* cert) {
    memset(cert, 0, sizeof *cert);
    return pbl_secx509_parse_certificate(entry.data, entry.data + entry.length, cert, nullptr) ==
           X509_OK;
}

// The PK certificate, when it issued `top`. False only when the chain is full.
bool append_pk_issuer(const CertInfo& top, uint8_t* chain, uint32_t* total) {
    if (pk_key.count == 0 || pk_key.entries[0].kind != KEY_KIND_CERT) return true;
    if (!parse_entry(pk_key.entries[0], &s_trusted_cert) ||
        pbl_secx509_check_issued(&s_trusted_cert, &top) != 0) {
        return true;
    }
    return append_trusted(s_trusted_cert, pk_key.entries[0].data, chain, total);
}

bool entry_matches(const KeyListEntry& entry, const CertInfo& top, const uint8_t* top_der) {
    if (entry.kind == KEY_KIND_CERT) {
        return entry.length == top.der_length && memcmp(entry.data, top_der, entry.length) == 0;
    }
    if (entry.kind == KEY_KIND_RSA2048) {
        return entry.length == top.chain_key.modulus_length &&
               memcmp(entry.data, top.chain_key.modulus, entry.length) == 0;
    }
    return false;
}

bool match_pk_key(const CertInfo& top, const uint8_t* top_der) {
    if (pk_key.count == 0) return true;
    return entry_matches(pk_key.entries[0], top, top_der);
}

int verify_and_extract(const uint8_t* pkcs7, uint32_t pkcs7_length, const uint8_t* digest,
                       uint32_t kind, uint8_t* key_out, uint32_t* key_length, uint8_t* digest_out,
                       uint8_t* chain, Pkcs7Context* context) {
    if (secpkcs7_parse_buffer(context, pkcs7, pkcs7_length) != PKCS7_OK ||
        secpkcs7_verify_si(context, 0, digest, SECBOOT_SHA256_SIZE) != PKCS7_OK) {
        return -1;
    }
    memset(&s_cert_list, 0, sizeof s_cert_list);
    uint32_t total = 0;
    if (secpkcs7_get_cert_chain_from_sig_index(context, 0, &s_cert_list, chain, &total) !=
            PKCS7_OK ||
        s_cert_list.count == 0) {
        return -1;
    }

    // A copy: appending may not move what `top` names.
    const CertInfo top = s_cert_list.certs[s_cert_list.count - 1];
    if (pbl_secx509_check_issued(&top, &top) != 0) {
        if (kind == VAR_KIND_PK || kind == VAR_KIND_KEK) {
            if (!append_pk_issuer(top, chain, &total)) return -1;
        } else if (kind == VAR_KIND_DB || kind == VAR_KIND_DBX) {
            bool appended = false;
            bool parse_failed = false;
            for (uint32_t i = 0; i < kek_keys.count && !parse_failed; ++i) {
                const KeyListEntry& entry = kek_keys.entries[i];
                if (entry.kind != KEY_KIND_CERT) continue;
                if (!parse_entry(entry, &s_trusted_cert)) {
                    parse_failed = true;
                    break;
                }
                if (pbl_secx509_check_issued(&s_trusted_cert, &top) == 0) {
                    if (!append_trusted(s_trusted_cert, entry.data, chain, &total)) return -1;
                    appended = true;
                }
            }
            if ((parse_failed || !appended) && !append_pk_issuer(top, chain, &total)) return -1;
        }
    }

    if (VerifyCertificates(chain, &s_cert_list) == nullptr) return -1;

    const CertInfo& new_top = s_cert_list.certs[s_cert_list.count - 1];
    const uint8_t* top_der = chain + total - new_top.der_length;
    if (kind == VAR_KIND_PK || kind == VAR_KIND_KEK) {
        if (!match_pk_key(new_top, top_der)) return -1;
    } else if (kind == VAR_KIND_DB || kind == VAR_KIND_DBX) {
        bool matched = false;
        for (uint32_t i = 0; i < kek_keys.count && !matched; ++i) {
            matched = entry_matches(kek_keys.entries[i], new_top, top_der);
        }
        if (!matched && !match_pk_key(new_top, top_der)) return -1;
    }

    const CertPublicKey& signer = s_cert_list.certs[0].chain_key;
    const uint32_t capacity = *key_length;
    *key_length = signer.modulus_length;
    memcpy(key_out, signer.modulus,
           capacity < signer.modulus_length ? capacity : signer.modulus_length);
    if (capacity < signer.modulus_length) return -1;
    if (pkcs7_secboot_hash(SECBOOT_HASH_SHA256, signer.modulus, signer.modulus_length, digest_out,
                           SECBOOT_SHA256_SIZE) != 0) {
        return -1;
    }
    return 0;
}

}  // namespace

void CertVerifyResetForTesting() {
    empty_list(&pk_key);
    empty_list(&kek_keys);
    memset(&s_cert_list, 0, sizeof s_cert_list);
    Pkcs7Context* unused = nullptr;
    secpkcs7_delete_ctx(unused);
    BigIntPoolResetForTesting();
}

int register_pkkey(const uint8_t* blob) {
    if (blob == nullptr || read_u32(blob) > 1) return -1;
    return load_list(&pk_key, blob);
}

int register_kekkeys(const uint8_t* blob) {
    if (blob == nullptr) return -1;
    return load_list(&kek_keys, blob);
}

int check_pkcs7_format(const uint8_t* pkcs7, uint32_t length) {
    if (pkcs7 == nullptr || length == 0) return -1;
    Pkcs7Context* context = nullptr;
    if (secpkcs7_new_ctx(&context) != PKCS7_OK) return -1;
    const int r = secpkcs7_parse_buffer(context, pkcs7, length);
    secpkcs7_delete_ctx(context);
    return r == PKCS7_OK ? 0 : -1;
}

int validate_pkcs7_and_get_public_key(const uint8_t* pkcs7, uint32_t pkcs7_length,
                                      const uint8_t* message, uint32_t message_length,
                                      uint32_t kind, uint8_t* key_out, uint32_t* key_length,
                                      uint8_t* digest_out) {
    if (pkcs7 == nullptr || pkcs7_length == 0 || message == nullptr || message_length == 0 ||
        kind > VAR_KIND_DBX || key_out == nullptr || key_length == nullptr ||
        digest_out == nullptr) {
        return -1;
    }
    uint8_t digest[SECBOOT_SHA256_SIZE];
    if (pkcs7_secboot_hash(SECBOOT_HASH_SHA256, message, message_length, digest, sizeof digest) !=
        0) {
        return -1;
    }
    auto* chain = static_cast<uint8_t*>(tvex_malloc(kChainBufferSize));
    if (chain == nullptr) return -1;
    Pkcs7Context* context = nullptr;
    int r = -1;
    if (secpkcs7_new_ctx(&context) == PKCS7_OK) {
        r = verify_and_extract(pkcs7, pkcs7_length, digest, kind, key_out, key_length, digest_out,
                               chain, context);
        secpkcs7_delete_ctx(context);
    }
    tvex_free(chain);
    return r;
}

CertInfo* VerifyCertificates(const uint8_t* chain_der, CertList* list) {
    if (chain_der == nullptr || list == nullptr || list->count == 0 ||
        list->count > CERT_LIST_SIZE) {
        return nullptr;
    }
    uint32_t offset = 0;
    for (uint32_t i = 0; i < list->count; ++i) {
        const CertInfo& cert = list->certs[i];
        uint32_t hash_type;
        if (cert.sig_algorithm == pbl_secx509_sha1WithRSAEncryption_code) {
            hash_type = SECBOOT_HASH_SHA1;
        } else if (cert.sig_algorithm == pbl_secx509_sha256WithRSAEncryption_code) {
            hash_type = SECBOOT_HASH_SHA256;
        } else {
            return nullptr;
        }
        if (cert.tbs_offset + cert.tbs_length > cert.der_length ||
            pkcs7_secboot_hash(hash_type, chain_der + offset + cert.tbs_offset, cert.tbs_length,
                               s_tbs_digests[i], sizeof s_tbs_digests[i]) != 0) {
            return nullptr;
        }
        offset += cert.der_length;
    }
    if (pbl_secx509_check_cert_list(list, 0, CERT_PURPOSE_CHAIN) != 0) return nullptr;
    for (uint32_t j = 0; j + 1 < list->count; ++j) {
        if (VerifyUnitCert(list, s_tbs_digests, j + 1, j) != 0) return nullptr;
    }
    return &list->certs[list->count - 1];
}

int VerifyUnitCert(const CertList* list, const uint8_t (*digests)[32], uint32_t issuer_index,
                   uint32_t subject_index) {
    if (list == nullptr || digests == nullptr || issuer_index >= CERT_LIST_SIZE ||
        subject_index >= CERT_LIST_SIZE) {
        return 1;
    }
    const CertInfo& issuer = list->certs[issuer_index];
    const CertInfo& subject = list->certs[subject_index];
    const uint32_t bits = CertKeyBits(issuer.chain_key);
    if (bits < 2048 || bits > 4096) return 1;

    const uint8_t* prefix;
    uint32_t prefix_length, digest_length;
    if (subject.sig_algorithm == pbl_secx509_sha1WithRSAEncryption_code) {
        prefix = kSha1Prefix;
        prefix_length = sizeof kSha1Prefix;
        digest_length = SECBOOT_SHA1_SIZE;
    } else if (subject.sig_algorithm == pbl_secx509_sha256WithRSAEncryption_code) {
        prefix = kSha256Prefix;
        prefix_length = sizeof kSha256Prefix;
        digest_length = SECBOOT_SHA256_SIZE;
    } else {
        prefix = nullptr;
        prefix_length = 0;
        digest_length = 0;
    }

    const CertPublicKey& key = issuer.chain_key;
    BigInt* modulus =
        pbl_BIGINT_CreateFromBuf(key.modulus, static_cast<int32_t>(key.modulus_length));
    BigInt* exponent =
        pbl_BIGINT_CreateFromBuf(key.exponent, static_cast<int32_t>(key.exponent_length));
    BigInt* signature =
        pbl_BIGINT_CreateFromBuf(subject.signature, static_cast<int32_t>(subject.signature_length));
    BigInt* digest = digest_length ? pbl_BIGINT_CreateFromBuf(digests[subject_index],
                                                              static_cast<int32_t>(digest_length))
                                   : nullptr;
    BigInt* result = pbl_BIGINT_ManageStorage(BIGINT_TAKE, nullptr);

    int verdict = 1;
    if (modulus != nullptr && exponent != nullptr && signature != nullptr && digest != nullptr &&
        result != nullptr && _secmath_BIGINT_modexp(result, signature, exponent, modulus) == 0) {
        // The whole encoded message, k bytes: 00 01 FF .. FF, prefix, digest.
        const uint32_t k = key.modulus_length;
        uint8_t expected[CERT_MAX_KEY_BYTES];
        uint8_t actual[CERT_MAX_KEY_BYTES];
        const uint32_t tail = prefix_length + digest_length;
        if (k >= tail + 2 + 8) {
            expected[0] = 0x00;
            expected[1] = 0x01;
            memset(expected + 2, 0xFF, k - tail - 2);
            memcpy(expected + k - tail, prefix, prefix_length);
            memcpy(expected + k - digest_length, digests[subject_index], digest_length);
            // The result is below the modulus, so it fits in k bytes.
            const uint32_t limbs = result->count == 0 ? 1 : result->count;
            for (uint32_t i = 0; i < k; ++i) {
                const uint32_t from_end = k - 1 - i;
                const uint32_t limb = from_end / 4;
                actual[i] = limb < limbs && limb < BIGINT_MAX_LIMBS
                                ? static_cast<uint8_t>(result->limbs[limb] >> (8 * (from_end % 4)))
                                : 0;
            }
            if (memcmp(expected, actual, k) == 0) verdict = 0;
        }
    }
    for (BigInt* number : {modulus, exponent, signature, digest, result}) {
        if (number != nullptr) pbl_BIGINT_ManageStorage(BIGINT_GIVE_BACK, number);
    }
    return verdict;
}
