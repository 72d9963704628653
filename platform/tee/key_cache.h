// Public keys and moduli the stand-in has used lately, imported into
// libcrypto once: a trusted application verifies under the same few keys
// (its PK and KEK) again and again, and libcrypto's key import and
// Montgomery set-up cost more than the verification itself. Results are
// those of a fresh import; the cache is shared by every thread under a lock
// and lives as long as the process.
#pragma once

#include <openssl/bn.h>
#include <openssl/evp.h>

#include <cstdint>

namespace tabase {

// PKCS#1 v1.5 verification of `digest` (of `md`) under the RSA key (n, e),
// both big-endian without leading zeros. 1 verified, 0 not, -1 no such key.
int cached_rsa_verify(const uint8_t* n, uint32_t n_length, const uint8_t* e, uint32_t e_length,
                      const EVP_MD* md, const uint8_t* digest, uint32_t digest_length,
                      const uint8_t* signature, uint32_t signature_length);

// result = base ^ exponent mod modulus, with the Montgomery form of an odd
// modulus kept. False on failure.
bool cached_mod_exp(BIGNUM* result, const BIGNUM* base, const BIGNUM* exponent,
                    const BIGNUM* modulus);

}  // namespace tabase
