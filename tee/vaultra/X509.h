// X.509 certificates of versions 1 to 3 parsed into fixed records that point
// into (and partly copy) the DER, and the issuer and chain checks. Only RSA
// keys of up to 4096 bits and md2, md5, sha1 and sha256 with RSA are
// understood. Validity is decoded, never compared: there is no clock here.
//
// Results: 1 success, 3 malformed, 8 bad arguments, 9 unsupported algorithm.
#pragma once

#include <cstdint>

#include "Asn1.h"

constexpr int X509_OK = 1;
constexpr int X509_MALFORMED = 3;
constexpr int X509_BAD_ARGUMENT = 8;
constexpr int X509_UNSUPPORTED = 9;

// Signature algorithm codes.
constexpr uint32_t pbl_secx509_md5WithRSAEncryption_code = 0;
constexpr uint32_t pbl_secx509_md2WithRSAEncryption_code = 1;
constexpr uint32_t pbl_secx509_sha1WithRSAEncryption_code = 2;
constexpr uint32_t pbl_secx509_sha256WithRSAEncryption_code = 3;
constexpr uint32_t pbl_secx509_unsupported_code = 4;

// Public key algorithms.
constexpr uint32_t CERT_KEY_RSA = 0;
constexpr uint32_t CERT_KEY_OTHER = 3;

// Key-usage bits.
constexpr uint32_t CERT_KU_DIGITAL_SIGNATURE = 0x100;
constexpr uint32_t CERT_KU_KEY_CERT_SIGN = 0x08;

// Extended-key-usage bits.
constexpr uint32_t CERT_EKU_SERVER_AUTH = 0x01;
constexpr uint32_t CERT_EKU_CLIENT_AUTH = 0x02;
constexpr uint32_t CERT_EKU_CODE_SIGNING = 0x04;
constexpr uint32_t CERT_EKU_EMAIL = 0x08;
constexpr uint32_t CERT_EKU_TIME_STAMPING = 0x10;
constexpr uint32_t CERT_EKU_SGC = 0x20;

constexpr uint32_t CERT_MAX_KEY_BYTES = 512;
constexpr uint32_t CERT_MAX_EXPONENT_BYTES = 4;
constexpr uint32_t CERT_MAX_SIGNATURE_BYTES = 512;
constexpr uint32_t CERT_LIST_SIZE = 4;

constexpr int CERT_LIST_NOT_A_CHAIN = 21;
constexpr int32_t CERT_PURPOSE_ANY = -1;
constexpr int32_t CERT_PURPOSE_CHAIN = 0x100;

struct CertDn {
    uint32_t count;  // relative distinguished names
    const uint8_t* data;
    uint32_t reserved;
    uint32_t length;
};

struct CertPublicKey {
    uint32_t algorithm;
    uint32_t modulus_length;
    uint8_t modulus[CERT_MAX_KEY_BYTES];  // big-endian, one leading zero dropped
    uint32_t exponent_length;
    uint8_t exponent[CERT_MAX_EXPONENT_BYTES];
};

// Bit length of an RSA modulus.
inline uint32_t CertKeyBits(const CertPublicKey& key) {
    uint32_t i = 0;
    while (i < key.modulus_length && key.modulus[i] == 0) ++i;
    if (i == key.modulus_length) return 0;
    return (key.modulus_length - i) * 8 - static_cast<uint32_t>(__builtin_clz(key.modulus[i]) - 24);
}

struct CertAttestInfo {
    uint32_t debug;
    uint32_t oem_id;
    uint64_t sw_id;
    uint64_t hw_id;
    char hash_name[8];
};
static_assert(sizeof(CertAttestInfo) == 32, "attestation record is 32 bytes");

struct CertInfo {
    uint32_t version;  // 0 = v1, 1 = v2, 2 = v3
    Asn1Cursor version_cursor;
    Asn1Cursor serial;
    uint32_t tbs_sig_algorithm;
    const uint8_t* signature_value;
    uint32_t signature_value_reserved;
    uint32_t signature_value_length;
    CertDn issuer;
    uint32_t not_before;
    Asn1Cursor not_before_cursor;
    uint32_t not_after;
    Asn1Cursor not_after_cursor;
    CertDn subject;
    CertPublicKey public_key;
    Asn1BitString issuer_unique_id;
    Asn1BitString subject_unique_id;
    uint8_t extensions_present;
    uint8_t auth_key_id_present;
    Asn1Cursor auth_key_id;
    CertDn auth_cert_issuer;
    Asn1Cursor auth_cert_serial;
    uint8_t subject_key_id_present;
    Asn1Cursor subject_key_id;
    uint32_t key_usage;
    uint8_t key_usage_present;
    uint32_t ex_key_usage;
    uint8_t ex_key_usage_present;
    int32_t path_len;  // -1 when none
    uint8_t basic_constraints_present;
    uint8_t ca;
    CertPublicKey chain_key;  // copy used by the chain verification
    uint32_t sig_algorithm;
    uint32_t tbs_offset;
    uint32_t tbs_length;
    uint32_t reserved;
    uint8_t signature[CERT_MAX_SIGNATURE_BYTES];
    uint32_t signature_length;
    uint8_t from_buffer;
    uint32_t der_length;
};

struct CertList {
    CertInfo certs[CERT_LIST_SIZE];
    uint32_t count;
    uint32_t reserved;
};

// Choice among several roots laid after the chain in one buffer.
struct CertSelection {
    uint32_t enabled;
    uint32_t chosen_root;  // 1-based
    uint32_t root_count;
};

// OID contents (DER content bytes).
extern const uint8_t pbl_secx509_md5WithRSAEncryption[9];
extern const uint8_t pbl_secx509_md2WithRSAEncryption[9];
extern const uint8_t pbl_secx509_sha1WithRSAEncryption[9];
extern const uint8_t pbl_secx509_sha256WithRSAEncryption[9];
extern const uint8_t pbl_secx509_asn1_rsa[9];
extern const uint8_t pbl_secx509_ext_auth_key_id[3];
extern const uint8_t pbl_secx509_ext_key_usage[3];
extern const uint8_t pbl_secx509_ext_sub_alt_name[3];
extern const uint8_t pbl_secx509_ext_basic_constraint[3];
extern const uint8_t pbl_secx509_ext_name_constraint[3];
extern const uint8_t pbl_secx509_ext_policy_constraint[3];
extern const uint8_t pbl_secx509_ext_ex_key_usage[3];
extern const uint8_t pbl_secx509_ext_cert_policies[3];
extern const uint8_t pbl_secx509_ex_key_sauth[8];
extern const uint8_t pbl_secx509_ex_key_cauth[8];
extern const uint8_t pbl_secx509_ex_key_code[8];
extern const uint8_t pbl_secx509_ex_key_email[8];
extern const uint8_t pbl_secx509_ex_key_time[8];
extern const uint8_t pbl_secx509_ex_key_ms_sgc[10];
extern const uint8_t pbl_secx509_ex_key_ns_sgc[9];

// Parses the certificate at `der` (not beyond `end`) into `cert`, which the
// caller has cleared. `attest` may be null.
int pbl_secx509_parse_certificate(const uint8_t* der, const uint8_t* end, CertInfo* cert,
                                  CertAttestInfo* attest);

int pbl_secx509_parse_version(Asn1Cursor* tbs, CertInfo* cert);
int pbl_secx509_parse_sig_algorithm(Asn1Cursor* cursor, uint32_t* code);
int pbl_secx509_parse_dn(Asn1Cursor* cursor, CertDn* dn, CertAttestInfo* attest);
int pbl_secx509_parse_validity(Asn1Cursor* cursor, CertInfo* cert);
int pbl_secx509_parse_pub_key(Asn1Cursor* cursor, CertPublicKey* key);
int pbl_secx509_parse_unique_id(Asn1Cursor* cursor, Asn1BitString* id, uint32_t tag);
int pbl_secx509_parse_extensions(Asn1Cursor* tbs, CertInfo* cert);
int pbl_secx509_parse_signature(Asn1Cursor* cursor, CertInfo* cert);
int pbl_secx509_parse_auth_key_id(Asn1Cursor* value, CertInfo* cert);
int pbl_secx509_parse_key_usage(Asn1Cursor* value, CertInfo* cert);
int pbl_secx509_parse_ex_key_usage(Asn1Cursor* value, CertInfo* cert);
int pbl_secx509_parse_basic_constraint(Asn1Cursor* value, CertInfo* cert);
int pbl_secx509_parse_gen_name_for_dir(Asn1Cursor* names, CertDn* dn);

// Length difference, else byte comparison; 0 when equal.
int pbl_secx509_name_cmp(const CertDn* a, const CertDn* b);
// 0 when `issuer` issued `subject`.
int pbl_secx509_check_issued(const CertInfo* issuer, const CertInfo* subject);
bool pbl_secx509_check_purpose(const CertInfo* cert, int32_t purpose);
// 0 when each certificate is issued by the next within the path-length
// limits; 21 otherwise.
int pbl_secx509_check_cert_list(const CertList* list, uint32_t reserved, int32_t purpose);

// Certificates laid back to back: 0 (false) on success.
int pbl_secx509_parse_cert_buffer(const uint8_t* buffer, int32_t length, CertList* list,
                                  const CertSelection* selection);
int pbl_secx509_skip_num_certs(const uint8_t** position, const uint8_t* end, uint32_t n);
int pbl_secx509_get_asn1_cert_size(const uint8_t* der, const uint8_t* end, uint32_t* size);
