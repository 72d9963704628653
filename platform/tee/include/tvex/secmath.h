/*
 * The TEE's fixed-size multi-precision integer and its modular
 * exponentiation. An application keeps its own numbers in this layout.
 */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define BIGINT_MAX_LIMBS 129

/* 130 words: 129 limbs of 32 bits, least significant first, and the number of
 * limbs in use (at least 1; 0 reads as one limb of 0). */
typedef struct BigInt {
    uint32_t limbs[BIGINT_MAX_LIMBS];
    uint32_t count;
} BigInt;

/* result = base ^ exponent mod modulus. Answers 0, or non-zero for a zero
 * modulus, a count above 129 or a null argument. `result` may alias an
 * input. */
int _secmath_BIGINT_modexp(BigInt* result, const BigInt* base, const BigInt* exponent,
                           const BigInt* modulus);

#ifdef __cplusplus
}
#endif
