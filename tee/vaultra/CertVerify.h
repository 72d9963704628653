// What the variable store asks of signatures: the PK and KEK key lists, the
// PKCS#7 format check, and the verification of a signature and its chain
// against those keys, handing back the signer's key. Results 0 or -1.
#pragma once

#include <cstdint>

#include "X509.h"

// Kinds of key-list entry.
constexpr uint32_t KEY_KIND_CERT = 1;     // DER X.509 certificate
constexpr uint32_t KEY_KIND_RSA2048 = 2;  // bare RSA modulus, big-endian

// Kinds of variable being written.
constexpr uint32_t VAR_KIND_AUTHENTICATED = 0;
constexpr uint32_t VAR_KIND_PK = 1;
constexpr uint32_t VAR_KIND_KEK = 2;
constexpr uint32_t VAR_KIND_DB = 3;
constexpr uint32_t VAR_KIND_DBX = 4;

struct KeyListEntry {
    uint32_t kind;
    uint32_t length;
    uint8_t* data;
};

struct KeyList {
    uint32_t count;
    KeyListEntry* entries;
};

extern KeyList pk_key;
extern KeyList kek_keys;

// Blob: count (u32 LE), then per entry kind (u32), length L (u32), L bytes.
int register_pkkey(const uint8_t* blob);
int register_kekkeys(const uint8_t* blob);
int check_pkcs7_format(const uint8_t* pkcs7, uint32_t length);
int validate_pkcs7_and_get_public_key(const uint8_t* pkcs7, uint32_t pkcs7_length,
                                      const uint8_t* message, uint32_t message_length,
                                      uint32_t kind, uint8_t* key_out, uint32_t* key_length,
                                      uint8_t* digest_out);

// The top of the chain when every link verifies, else null.
CertInfo* VerifyCertificates(const uint8_t* chain_der, CertList* list);
// 0 when certs[subject]'s signature verifies under certs[issuer]'s key.
int VerifyUnitCert(const CertList* list, const uint8_t (*digests)[32], uint32_t issuer_index,
                   uint32_t subject_index);

// Tests only: the state of a fresh load (frees both key lists).
void CertVerifyResetForTesting();
