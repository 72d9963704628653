// Fixed-size multi-precision integers of up to 129 limbs of 32 bits, held in
// a static pool of 13 slots, and their arithmetic up to Montgomery modular
// exponentiation. The layout is the TEE's `BigInt` (tvex/secmath.h).
//
// Routines answer 0 on success and a non-zero code on a size or value
// problem, unless said otherwise.
#pragma once

#include <cstdint>

#include "tvex/secmath.h"

constexpr uint32_t BIGINT_POOL_SLOTS = 13;
constexpr uint32_t BLONG_MAX_LIMBS = 257;

constexpr int BIGINT_TOO_BIG = 1;
constexpr int BIGINT_NO_SLOT = 15;
constexpr int BIGINT_BAD_VALUE = 16;

// Double-length form for products.
struct BigLong {
    uint32_t limbs[BLONG_MAX_LIMBS];
    uint32_t count;
};

constexpr int BIGINT_TAKE = 1;
constexpr int BIGINT_GIVE_BACK = 0;

// Mode 1 takes the first free slot (a copy of `number`, or 0); mode 0 gives
// `number`'s slot back and answers null.
BigInt* pbl_BIGINT_ManageStorage(int mode, const BigInt* number);
// Big-endian bytes into a fresh slot; null above 516 bytes or with the pool full.
BigInt* pbl_BIGINT_CreateFromBuf(const uint8_t* bytes, int32_t length);

int pbl_BIGINT_ModExp(BigInt* result, const BigInt* base, const BigInt* exponent,
                      const BigInt* modulus);
// value = value * R mod modulus (R = 2^(32 * modulus limbs)); `inverse` gets
// the Montgomery constant.
int pbl_BIGINT_PreprocessMonty(BigInt* value, const BigInt* modulus, uint32_t* inverse);
uint32_t pbl_BIGINT_ComputeMontInverse(uint32_t word);
// result = a * b / R mod modulus.
int pbl_BIGINT_ModMult(BigInt* result, const BigInt* a, const BigInt* b, const BigInt* modulus,
                       uint32_t inverse);
// result = a / R mod modulus.
int pbl_BIGINT_MontMod(BigInt* result, const BigInt* a, const BigInt* modulus, uint32_t inverse);

int pbl_BIGINT_Multiply(BigLong* result, const BigInt* a, const BigInt* b);
int pbl_BIGINT_MulWithArray(BigLong* result, const uint32_t* a, uint32_t a_count, const uint32_t* b,
                            uint32_t b_count);
void pbl_BIGINT_CoreMultiply(uint32_t* result, const uint32_t* a, uint32_t a_count,
                             const uint32_t* b, uint32_t b_count);
// result[0..count] += a[0..count) * word; answers the carry out.
uint32_t pbl_BIGINT_CoreInnerLoop(uint32_t* result, const uint32_t* a, uint32_t count,
                                  uint32_t word);
int pbl_BIGINT_Square(BigLong* result, const BigInt* a);
void pbl_BNSquare(uint32_t* result, const uint32_t* a, uint32_t count);
void pbl_ISquare256(uint32_t result[16], const uint32_t a[8]);

int pbl_BIGINT_Divide(BigInt* quotient, BigInt* remainder, const BigLong* dividend,
                      const BigInt* divisor);
int pbl_BIGINT_Add(BigInt* a, const BigInt* b);
int pbl_BIGINT_Subtract(BigInt* a, const BigInt* b);
uint32_t pbl_BNAdd(uint32_t* result, const uint32_t* a, const uint32_t* b, uint32_t count);
uint32_t pbl_BNSub(uint32_t* result, const uint32_t* a, const uint32_t* b, uint32_t count);
uint32_t pbl_xIncr(uint32_t* a, uint32_t count, uint32_t word);
void pbl_xDiff(uint32_t* result, const uint32_t* a, const uint32_t* b, uint32_t count);
void pbl_BNNegate(uint32_t* a, uint32_t count);
int BIGINT_Double(BigInt* a);

int pbl_BIGINT_LeftShift(BigInt* number, uint32_t limbs);
int pbl_BIGINT_RightShift(BigInt* number, uint32_t limbs);
int pbl_BIGINT_LeftShiftBy2Bytes(BigInt* number);
int pbl_BIGINT_RightShiftBy2Bytes(BigInt* number);
void pbl_BIGINT_RemoveLeadZeroes(BigInt* number);
int pbl_BIGINT_SetBigInt(BigInt* target, const BigInt* source);
void pbl_BIGINT_SetInt(BigInt* number, uint32_t word);
uint32_t pbl_BIGINT_NumBits(const BigInt* number);
bool pbl_BIGINT_IsBitSet(const BigInt* number, uint32_t bit);

int pbl_BIGINT_cmp(const BigInt* a, const BigInt* b);
int pbl_BIGINT_CoreCmp(const uint32_t* a, const uint32_t* b, uint32_t count);
bool pbl_BIGINT_greaterEqual(const BigInt* a, const BigInt* b);
bool pbl_BIGINT_greaterThan(const BigInt* a, const BigInt* b);
bool pbl_BIGINT_lessThan(const BigInt* a, const BigInt* b);
bool pbl_BIGINT_lessEqual(const BigInt* a, const BigInt* b);
bool pbl_BIGINT_equalTo(const BigInt* a, const BigInt* b);

int pbl_BIGINT_ExpandSize(uint32_t limbs);
int pbl_BLONG_ExpandSize(uint32_t limbs);

// Tests only: the state of a fresh load.
void BigIntPoolResetForTesting();
