// PKCS#7 (CMS) SignedData read in place: where its six fields lie, then
// navigation by position. Finds a signer's certificate, builds the chain up
// from it, and verifies the signer's RSA signature through the TEE. One
// SignedData is open at a time: there is a single static context.
//
// Both forms are read: a ContentInfo, and a bare SignedData (its outer
// SEQUENCE begins with an INTEGER) as the UEFI descriptor carries it.
//
// Results: 1 success, 0 the signature does not verify or a hash step failed,
// 2 no certificates, 3 malformed or empty element, 4 an element does not fit
// or the algorithm pair is not accepted, 5 no SignedData loaded, 6 null
// argument, 7 a certificate does not parse, 8 the context is taken, 9
// unsupported algorithm.
#pragma once

#include <cstdint>

#include "X509.h"
#include "tvex/tvex.h"

constexpr int PKCS7_OK = 1;
constexpr int PKCS7_MISMATCH = 0;
constexpr int PKCS7_NO_CERTS = 2;
constexpr int PKCS7_MALFORMED = 3;
constexpr int PKCS7_DOES_NOT_FIT = 4;
constexpr int PKCS7_NOT_LOADED = 5;
constexpr int PKCS7_NULL = 6;
constexpr int PKCS7_BAD_CERT = 7;
constexpr int PKCS7_IN_USE = 8;
constexpr int PKCS7_UNSUPPORTED = 9;

// Field slots of the context.
enum Pkcs7Field {
    PKCS7_VERSION = 0,
    PKCS7_DIGEST_ALGORITHMS = 1,
    PKCS7_CONTENT_INFO = 2,
    PKCS7_CERTIFICATES = 3,
    PKCS7_CRLS = 4,
    PKCS7_SIGNER_INFOS = 5,
    PKCS7_FIELD_COUNT = 6,
};

// OID codes: (arc number << 24) + last content byte.
constexpr uint32_t OID_RSA_ENCRYPTION = 0x2000001;
constexpr uint32_t OID_SHA1_WITH_RSA = 0x2000005;
constexpr uint32_t OID_SHA256_WITH_RSA = 0x200000B;
constexpr uint32_t OID_OIW_SHA1 = 0x300001A;
constexpr uint32_t OID_PKCS_2_7 = 0xC000007;
constexpr uint32_t OID_NIST_SHA256 = 0xF000001;
constexpr uint32_t OID_CONTENT_TYPE = 0x9000003;
constexpr uint32_t OID_MESSAGE_DIGEST = 0x9000004;

constexpr uint32_t PKCS7_KEY_RSA = 0;
constexpr uint32_t PKCS7_TYPE_UNKNOWN = 0x7FFFFFFF;

// Bytes the chain builder may copy into the caller's DER buffer.
constexpr uint32_t PKCS7_CHAIN_BUFFER_SIZE = 10240;

struct Pkcs7Context {
    uint32_t in_use;
    const uint8_t* buffer;
    uint32_t length;
    const uint8_t* elements[PKCS7_FIELD_COUNT];
    uint32_t element_lengths[PKCS7_FIELD_COUNT];
    // Decodes a length at *cursor and advances it (1 or 3).
    int (*element_value_length)(const uint8_t** cursor, const uint8_t* end, uint32_t* length);
    // Total encoded length of the element at `identifier` (0 when malformed).
    uint32_t (*element_length)(const uint8_t* identifier, const uint8_t* end);
    // Value of an element; a BIT STRING's unused-bits byte is skipped (1 or 3).
    int (*element_value)(const uint8_t* identifier, const uint8_t* end, const uint8_t** value,
                         uint32_t* value_length);
    // 1 when `issuer` issued `subject`, 0 when not, 6 for null.
    int (*check_issued)(const CertInfo* issuer, const CertInfo* subject);
};

extern const uint32_t skip_elements[12];

int secpkcs7_new_ctx(Pkcs7Context** context_out);
int secpkcs7_delete_ctx(Pkcs7Context* context);
int secpkcs7_parse_buffer(Pkcs7Context* context, const uint8_t* buffer, uint32_t length);
bool secpkcs7_walk(const uint8_t** cursor, const uint8_t* end, uint32_t mask, uint32_t count);

int secpkcs7_element_value_length(const uint8_t** cursor, const uint8_t* end, uint32_t* length);
uint32_t secpkcs7_element_length(const uint8_t* identifier, const uint8_t* end);
int secpkcs7_element_value(const uint8_t* identifier, const uint8_t* end, const uint8_t** value,
                           uint32_t* value_length);
int secpkcs7_secx509_check_issued(const CertInfo* issuer, const CertInfo* subject);

// The element number `index` inside the field or element at `container`.
int secpkcs7_get_element_by_index(const uint8_t* container, const uint8_t* end, uint32_t index,
                                  const uint8_t** element, uint32_t* element_length);
// 1 when the signer carries authenticated attributes ([0]); the element.
int secpkcs7_get_auth_attrs(Pkcs7Context* context, uint32_t signer, const uint8_t** attrs,
                            uint32_t* attrs_length);
int secpkcs7_get_signer_id(Pkcs7Context* context, uint32_t signer, const uint8_t** issuer,
                           uint16_t* issuer_length, const uint8_t** serial,
                           uint16_t* serial_length);

int secpkcs7_verify_si(Pkcs7Context* context, uint32_t signer, const uint8_t* digest,
                       uint32_t digest_length);
int secpkcs7_get_raw_cert(Pkcs7Context* context, uint32_t index, const uint8_t** der,
                          uint32_t* der_length);
int secpkcs7_get_cert_by_index(Pkcs7Context* context, uint32_t index, CertInfo** cert_out,
                               uint32_t* der_length_out);
// Chain of `list` from the signer's certificate; the DER of each is appended
// to `der_buffer` (PKCS7_CHAIN_BUFFER_SIZE bytes), `der_total` bytes in all.
int secpkcs7_get_cert_chain_from_sig_index(Pkcs7Context* context, uint32_t signer, CertList* list,
                                           uint8_t* der_buffer, uint32_t* der_total);
int secpkcs7_get_pubkey_from_sig_index(Pkcs7Context* context, uint32_t signer,
                                       CertPublicKey* key_out);
int secpkcs7_get_si_sig(Pkcs7Context* context, uint32_t signer, const uint8_t** signature_out,
                        uint32_t* length_out);
int secpkcs7_get_sig_and_hash_alg(uint32_t signature_code, uint32_t digest_code,
                                  uint32_t* hash_type_out, uint32_t* key_type_out);
int secpkcs7_get_si_hash_alg(Pkcs7Context* context, uint32_t signer, uint32_t* type_out);
int secpkcs7_get_si_sig_alg(Pkcs7Context* context, uint32_t signer, uint32_t* type_out);
int secpkcs7_pubkey_verify(const CertPublicKey* key, const uint8_t* signature,
                           uint32_t signature_length, const uint8_t* digest, uint32_t digest_length,
                           uint32_t hash_type);
// `oid` is the whole OID element (06, length, content), `length` the bytes
// available there.
uint32_t secpkcs7_map_oid(const uint8_t* oid, uint32_t length);

void big_int_free(tvex_s_bigint* number);
int convertErrCode(int status);
