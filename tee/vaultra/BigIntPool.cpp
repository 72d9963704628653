#include "BigIntPool.h"

#include <cstring>
#include <initializer_list>

namespace {

struct Pool {
    BigInt slots[BIGINT_POOL_SLOTS];
    uint32_t in_use[BIGINT_POOL_SLOTS];
};

Pool s_pool;
bool s_pool_initialised = false;

void init_pool() {
    if (!s_pool_initialised) {
        memset(&s_pool, 0, sizeof s_pool);
        s_pool_initialised = true;
    }
}

// Limbs in use; a count of 0 reads as one limb of 0.
uint32_t used(const BigInt* a) {
    if (a->count == 0) return 1;
    return a->count > BIGINT_MAX_LIMBS ? BIGINT_MAX_LIMBS : a->count;
}

uint32_t significant(const uint32_t* limbs, uint32_t count) {
    while (count > 1 && limbs[count - 1] == 0) --count;
    return count;
}

bool is_zero(const BigInt* a) { return significant(a->limbs, used(a)) == 1 && a->limbs[0] == 0; }

void set_limbs(BigInt* target, const uint32_t* limbs, uint32_t count) {
    count = significant(limbs, count == 0 ? 1 : count);
    memmove(target->limbs, limbs, count * sizeof(uint32_t));
    memset(target->limbs + count, 0, (BIGINT_MAX_LIMBS - count) * sizeof(uint32_t));
    target->count = count;
}

// Quotient and remainder of u (m limbs) by v (n limbs, top limb non-zero,
// m >= n), by Knuth's algorithm D. q receives m - n + 1 limbs, r n limbs.
void divide_words(uint32_t* q, uint32_t* r, const uint32_t* u, uint32_t m, const uint32_t* v,
                  uint32_t n) {
    if (n == 1) {
        uint64_t rest = 0;
        for (uint32_t i = m; i-- > 0;) {
            uint64_t cur = rest << 32 | u[i];
            q[i] = static_cast<uint32_t>(cur / v[0]);
            rest = cur % v[0];
        }
        r[0] = static_cast<uint32_t>(rest);
        return;
    }
    uint32_t vn[BIGINT_MAX_LIMBS];
    uint32_t un[BLONG_MAX_LIMBS + 2];
    const int s = __builtin_clz(v[n - 1]);
    for (uint32_t i = n - 1; i > 0; --i) {
        vn[i] = s ? (v[i] << s | v[i - 1] >> (32 - s)) : v[i];
    }
    vn[0] = v[0] << s;
    un[m] = s ? u[m - 1] >> (32 - s) : 0;
    for (uint32_t i = m - 1; i > 0; --i) {
        un[i] = s ? (u[i] << s | u[i - 1] >> (32 - s)) : u[i];
    }
    un[0] = u[0] << s;
    for (uint32_t j = m - n + 1; j-- > 0;) {
        const uint64_t num = static_cast<uint64_t>(un[j + n]) << 32 | un[j + n - 1];
        uint64_t qhat = num / vn[n - 1];
        uint64_t rhat = num % vn[n - 1];
        while (qhat >> 32 != 0 || qhat * vn[n - 2] > (rhat << 32 | un[j + n - 2])) {
            --qhat;
            rhat += vn[n - 1];
            if (rhat >> 32 != 0) break;
        }
        int64_t borrow = 0;
        for (uint32_t i = 0; i < n; ++i) {
            const uint64_t p = qhat * vn[i];
            const int64_t t =
                static_cast<int64_t>(un[i + j]) - borrow - static_cast<int64_t>(p & 0xFFFFFFFFu);
            un[i + j] = static_cast<uint32_t>(t);
            borrow = static_cast<int64_t>(p >> 32) - (t >> 32);
        }
        const int64_t t = static_cast<int64_t>(un[j + n]) - borrow;
        un[j + n] = static_cast<uint32_t>(t);
        q[j] = static_cast<uint32_t>(qhat);
        if (t < 0) {
            --q[j];
            uint64_t carry = 0;
            for (uint32_t i = 0; i < n; ++i) {
                const uint64_t sum = static_cast<uint64_t>(un[i + j]) + vn[i] + carry;
                un[i + j] = static_cast<uint32_t>(sum);
                carry = sum >> 32;
            }
            un[j + n] += static_cast<uint32_t>(carry);
        }
    }
    for (uint32_t i = 0; i < n; ++i) {
        r[i] = s ? (un[i] >> s | un[i + 1] << (32 - s)) : un[i];
    }
}

}  // namespace

void BigIntPoolResetForTesting() { s_pool_initialised = false; }

BigInt* pbl_BIGINT_ManageStorage(int mode, const BigInt* number) {
    init_pool();
    if (mode == BIGINT_TAKE) {
        for (uint32_t i = 0; i < BIGINT_POOL_SLOTS; ++i) {
            if (s_pool.in_use[i]) continue;
            s_pool.in_use[i] = 1;
            BigInt* slot = &s_pool.slots[i];
            if (number != nullptr) {
                memcpy(slot->limbs, number->limbs, sizeof slot->limbs);
                slot->count = used(number);
            } else {
                memset(slot, 0, sizeof *slot);
                slot->count = 1;
            }
            return slot;
        }
        return nullptr;
    }
    if (mode == BIGINT_GIVE_BACK) {
        for (uint32_t i = 0; i < BIGINT_POOL_SLOTS; ++i) {
            if (number == &s_pool.slots[i]) s_pool.in_use[i] = 0;
        }
    }
    return nullptr;
}

BigInt* pbl_BIGINT_CreateFromBuf(const uint8_t* bytes, int32_t length) {
    if (length <= 0) return pbl_BIGINT_ManageStorage(BIGINT_TAKE, nullptr);
    if (bytes == nullptr) return nullptr;
    const uint32_t n = static_cast<uint32_t>(length);
    const uint32_t count = (n + 3) / 4;
    if (count > BIGINT_MAX_LIMBS) return nullptr;
    BigInt* number = pbl_BIGINT_ManageStorage(BIGINT_TAKE, nullptr);
    if (number == nullptr) return nullptr;
    // The last byte is the lowest of limb 0.
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t from_end = n - 1 - i;
        number->limbs[from_end / 4] |= static_cast<uint32_t>(bytes[i]) << (8 * (from_end % 4));
    }
    number->count = count;
    return number;
}

uint32_t pbl_BIGINT_ComputeMontInverse(uint32_t word) {
    uint32_t inverse = 1;
    for (uint32_t bit = 1; bit < 32; ++bit) {
        if ((word * inverse) & (1u << bit)) inverse |= 1u << bit;
    }
    return 0u - inverse;
}

int pbl_BIGINT_ModMult(BigInt* result, const BigInt* a, const BigInt* b, const BigInt* modulus,
                       uint32_t inverse) {
    const uint32_t k = significant(modulus->limbs, used(modulus));
    const uint32_t a_count = significant(a->limbs, used(a));
    const uint32_t b_count = significant(b->limbs, used(b));
    if (k > BIGINT_MAX_LIMBS - 1 || a_count > k || b_count > k) return BIGINT_TOO_BIG;
    uint32_t bb[BIGINT_MAX_LIMBS] = {};
    memcpy(bb, b->limbs, b_count * sizeof(uint32_t));
    const uint32_t* m = modulus->limbs;
    uint32_t t[BIGINT_MAX_LIMBS + 2] = {};
    for (uint32_t i = 0; i < k; ++i) {
        const uint64_t ai = i < a_count ? a->limbs[i] : 0;
        uint64_t carry = 0;
        for (uint32_t j = 0; j < k; ++j) {
            const uint64_t sum = t[j] + ai * bb[j] + carry;
            t[j] = static_cast<uint32_t>(sum);
            carry = sum >> 32;
        }
        uint64_t sum = t[k] + carry;
        t[k] = static_cast<uint32_t>(sum);
        t[k + 1] = static_cast<uint32_t>(sum >> 32);
        const uint64_t q = static_cast<uint32_t>(t[0] * inverse);
        sum = t[0] + q * m[0];
        carry = sum >> 32;
        for (uint32_t j = 1; j < k; ++j) {
            sum = t[j] + q * m[j] + carry;
            t[j - 1] = static_cast<uint32_t>(sum);
            carry = sum >> 32;
        }
        sum = t[k] + carry;
        t[k - 1] = static_cast<uint32_t>(sum);
        t[k] = t[k + 1] + static_cast<uint32_t>(sum >> 32);
    }
    if (t[k] != 0 || pbl_BIGINT_CoreCmp(t, m, k) >= 0) pbl_BNSub(t, t, m, k);
    set_limbs(result, t, k);
    return 0;
}

int pbl_BIGINT_MontMod(BigInt* result, const BigInt* a, const BigInt* modulus, uint32_t inverse) {
    BigInt one{};
    one.limbs[0] = 1;
    one.count = 1;
    return pbl_BIGINT_ModMult(result, a, &one, modulus, inverse);
}

int pbl_BIGINT_PreprocessMonty(BigInt* value, const BigInt* modulus, uint32_t* inverse) {
    const uint32_t k = significant(modulus->limbs, used(modulus));
    if (k > BIGINT_MAX_LIMBS - 1 || (modulus->limbs[0] & 1) == 0) return BIGINT_BAD_VALUE;
    BigLong shifted{};
    const uint32_t v = used(value);
    memcpy(shifted.limbs + k, value->limbs, v * sizeof(uint32_t));
    shifted.count = k + v;
    if (inverse != nullptr) *inverse = pbl_BIGINT_ComputeMontInverse(modulus->limbs[0]);
    return pbl_BIGINT_Divide(nullptr, value, &shifted, modulus);
}

namespace {

constexpr uint32_t kWideLimbs = (BIGINT_MAX_LIMBS - 1) / 2;  // 64-bit limbs of 128 words

// Montgomery multiplication over 64-bit limbs: r = a * b / 2^(64n) mod m.
void mont_mul_wide(uint64_t* r, const uint64_t* a, const uint64_t* b, const uint64_t* m,
                   uint64_t inverse, uint32_t n) {
    using u128 = unsigned __int128;
    uint64_t t[kWideLimbs + 2] = {};
    for (uint32_t i = 0; i < n; ++i) {
        u128 carry = 0;
        const u128 ai = a[i];
        for (uint32_t j = 0; j < n; ++j) {
            carry += static_cast<u128>(t[j]) + ai * b[j];
            t[j] = static_cast<uint64_t>(carry);
            carry >>= 64;
        }
        carry += t[n];
        t[n] = static_cast<uint64_t>(carry);
        t[n + 1] = static_cast<uint64_t>(carry >> 64);
        const u128 q = static_cast<uint64_t>(t[0] * inverse);
        carry = (static_cast<u128>(t[0]) + q * m[0]) >> 64;
        for (uint32_t j = 1; j < n; ++j) {
            carry += static_cast<u128>(t[j]) + q * m[j];
            t[j - 1] = static_cast<uint64_t>(carry);
            carry >>= 64;
        }
        carry += t[n];
        t[n - 1] = static_cast<uint64_t>(carry);
        t[n] = t[n + 1] + static_cast<uint64_t>(carry >> 64);
    }
    bool subtract = t[n] != 0;
    if (!subtract) {
        subtract = true;
        for (uint32_t j = n; j-- > 0;) {
            if (t[j] != m[j]) {
                subtract = t[j] > m[j];
                break;
            }
        }
    }
    if (subtract) {
        uint64_t borrow = 0;
        for (uint32_t j = 0; j < n; ++j) {
            const u128 d = static_cast<u128>(t[j]) - m[j] - borrow;
            t[j] = static_cast<uint64_t>(d);
            borrow = static_cast<uint64_t>(d >> 64) & 1;
        }
    }
    memcpy(r, t, n * sizeof(uint64_t));
}

void to_wide(uint64_t* out, const BigInt* a, uint32_t n) {
    memset(out, 0, n * sizeof(uint64_t));
    const uint32_t count = used(a);
    for (uint32_t i = 0; i < count && i / 2 < n; ++i) {
        out[i / 2] |= static_cast<uint64_t>(a->limbs[i]) << (32 * (i % 2));
    }
}

void from_wide(BigInt* out, const uint64_t* a, uint32_t n) {
    uint32_t limbs[BIGINT_MAX_LIMBS] = {};
    for (uint32_t i = 0; i < n; ++i) {
        limbs[2 * i] = static_cast<uint32_t>(a[i]);
        limbs[2 * i + 1] = static_cast<uint32_t>(a[i] >> 32);
    }
    set_limbs(out, limbs, 2 * n);
}

// value * 2^(32 * words) mod modulus.
int shift_mod(BigInt* value, const BigInt* modulus, uint32_t words) {
    BigLong shifted{};
    const uint32_t v = used(value);
    memcpy(shifted.limbs + words, value->limbs, v * sizeof(uint32_t));
    shifted.count = words + v;
    return pbl_BIGINT_Divide(nullptr, value, &shifted, modulus);
}

}  // namespace

// The Montgomery domain is taken over 64-bit limbs (R = 2^(64 * ceil(k / 2))),
// which halves the multiply-adds of the 32-bit form.
int pbl_BIGINT_ModExp(BigInt* result, const BigInt* base, const BigInt* exponent,
                      const BigInt* modulus) {
    if (result == nullptr || base == nullptr || exponent == nullptr || modulus == nullptr ||
        is_zero(modulus) || (modulus->limbs[0] & 1) == 0) {
        return BIGINT_BAD_VALUE;
    }
    const uint32_t k = significant(modulus->limbs, used(modulus));
    if (k > BIGINT_MAX_LIMBS - 1) return BIGINT_BAD_VALUE;
    BigInt* accumulator = pbl_BIGINT_ManageStorage(BIGINT_TAKE, nullptr);
    BigInt* power = pbl_BIGINT_ManageStorage(BIGINT_TAKE, base);
    BigInt* exp = pbl_BIGINT_ManageStorage(BIGINT_TAKE, exponent);
    int r = BIGINT_NO_SLOT;
    if (accumulator != nullptr && power != nullptr && exp != nullptr) {
        const uint32_t n = (k + 1) / 2;
        pbl_BIGINT_SetInt(accumulator, 1);
        r = shift_mod(power, modulus, 2 * n);
        if (r == 0) r = shift_mod(accumulator, modulus, 2 * n);
        if (r == 0) {
            uint64_t m[kWideLimbs], acc[kWideLimbs], pw[kWideLimbs], one[kWideLimbs] = {1};
            to_wide(m, modulus, n);
            to_wide(acc, accumulator, n);
            to_wide(pw, power, n);
            // -m^-1 mod 2^64 by Newton's iteration (m * m = 1 mod 8 for odd m).
            uint64_t inverse = m[0];
            for (int i = 0; i < 5; ++i) inverse *= 2 - m[0] * inverse;
            inverse = 0 - inverse;
            for (uint32_t bit = pbl_BIGINT_NumBits(exp); bit-- > 0;) {
                mont_mul_wide(acc, acc, acc, m, inverse, n);
                if (pbl_BIGINT_IsBitSet(exp, bit)) mont_mul_wide(acc, acc, pw, m, inverse, n);
            }
            mont_mul_wide(acc, acc, one, m, inverse, n);
            from_wide(accumulator, acc, n);
            pbl_BIGINT_SetBigInt(result, accumulator);
            memset(acc, 0, sizeof acc);
            memset(pw, 0, sizeof pw);
        }
    }
    for (BigInt* temporary : {accumulator, power, exp}) {
        if (temporary == nullptr) continue;
        memset(temporary, 0, sizeof *temporary);
        pbl_BIGINT_ManageStorage(BIGINT_GIVE_BACK, temporary);
    }
    return r;
}

uint32_t pbl_BIGINT_CoreInnerLoop(uint32_t* result, const uint32_t* a, uint32_t count,
                                  uint32_t word) {
    uint64_t carry = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t sum = result[i] + static_cast<uint64_t>(a[i]) * word + carry;
        result[i] = static_cast<uint32_t>(sum);
        carry = sum >> 32;
    }
    return static_cast<uint32_t>(carry);
}

void pbl_BIGINT_CoreMultiply(uint32_t* result, const uint32_t* a, uint32_t a_count,
                             const uint32_t* b, uint32_t b_count) {
    memset(result, 0, (a_count + b_count) * sizeof(uint32_t));
    for (uint32_t j = 0; j < b_count; ++j) {
        result[a_count + j] = pbl_BIGINT_CoreInnerLoop(result + j, a, a_count, b[j]);
    }
}

int pbl_BIGINT_MulWithArray(BigLong* result, const uint32_t* a, uint32_t a_count, const uint32_t* b,
                            uint32_t b_count) {
    a_count = significant(a, a_count);
    b_count = significant(b, b_count);
    if (pbl_BIGINT_ExpandSize(a_count + b_count) != 0) return BIGINT_TOO_BIG;
    memset(result, 0, sizeof *result);
    result->count = 1;
    if ((a_count == 1 && a[0] == 0) || (b_count == 1 && b[0] == 0)) return 0;
    pbl_BIGINT_CoreMultiply(result->limbs, a, a_count, b, b_count);
    result->count = significant(result->limbs, a_count + b_count);
    return 0;
}

int pbl_BIGINT_Multiply(BigLong* result, const BigInt* a, const BigInt* b) {
    return pbl_BIGINT_MulWithArray(result, a->limbs, used(a), b->limbs, used(b));
}

void pbl_ISquare256(uint32_t result[16], const uint32_t a[8]) {
    pbl_BIGINT_CoreMultiply(result, a, 8, a, 8);
}

void pbl_BNSquare(uint32_t* result, const uint32_t* a, uint32_t count) {
    if (count == 8) {
        pbl_ISquare256(result, a);
        return;
    }
    // Cross products once, doubled, then the squares of each limb.
    memset(result, 0, 2 * count * sizeof(uint32_t));
    for (uint32_t i = 0; i + 1 < count; ++i) {
        result[i + count] =
            pbl_BIGINT_CoreInnerLoop(result + 2 * i + 1, a + i + 1, count - i - 1, a[i]);
    }
    uint32_t carry = 0;
    for (uint32_t i = 0; i < 2 * count; ++i) {
        const uint32_t next = result[i] >> 31;
        result[i] = result[i] << 1 | carry;
        carry = next;
    }
    uint64_t add = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t square = static_cast<uint64_t>(a[i]) * a[i];
        uint64_t sum = result[2 * i] + (square & 0xFFFFFFFFu) + add;
        result[2 * i] = static_cast<uint32_t>(sum);
        sum = result[2 * i + 1] + (square >> 32) + (sum >> 32);
        result[2 * i + 1] = static_cast<uint32_t>(sum);
        add = sum >> 32;
    }
}

int pbl_BIGINT_Square(BigLong* result, const BigInt* a) {
    const uint32_t count = significant(a->limbs, used(a));
    if (pbl_BIGINT_ExpandSize(2 * count) != 0) return BIGINT_TOO_BIG;
    memset(result, 0, sizeof *result);
    pbl_BNSquare(result->limbs, a->limbs, count);
    result->count = significant(result->limbs, 2 * count);
    return 0;
}

int pbl_BIGINT_Divide(BigInt* quotient, BigInt* remainder, const BigLong* dividend,
                      const BigInt* divisor) {
    if (dividend == nullptr || divisor == nullptr) return BIGINT_BAD_VALUE;
    const uint32_t n = significant(divisor->limbs, used(divisor));
    if (n == 1 && divisor->limbs[0] == 0) return BIGINT_BAD_VALUE;
    uint32_t m = dividend->count == 0 ? 1 : dividend->count;
    if (m > BLONG_MAX_LIMBS) return BIGINT_TOO_BIG;
    m = significant(dividend->limbs, m);
    uint32_t q[BLONG_MAX_LIMBS] = {};
    uint32_t r[BIGINT_MAX_LIMBS] = {};
    uint32_t q_count = 1;
    if (m < n) {
        memcpy(r, dividend->limbs, m * sizeof(uint32_t));
    } else {
        divide_words(q, r, dividend->limbs, m, divisor->limbs, n);
        q_count = significant(q, m - n + 1);
    }
    if (quotient != nullptr) {
        if (q_count > BIGINT_MAX_LIMBS) return BIGINT_TOO_BIG;
        set_limbs(quotient, q, q_count);
    }
    if (remainder != nullptr) set_limbs(remainder, r, n);
    return 0;
}

uint32_t pbl_BNAdd(uint32_t* result, const uint32_t* a, const uint32_t* b, uint32_t count) {
    uint64_t carry = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t sum = static_cast<uint64_t>(a[i]) + b[i] + carry;
        result[i] = static_cast<uint32_t>(sum);
        carry = sum >> 32;
    }
    return static_cast<uint32_t>(carry);
}

uint32_t pbl_BNSub(uint32_t* result, const uint32_t* a, const uint32_t* b, uint32_t count) {
    uint32_t borrow = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t diff = static_cast<uint64_t>(a[i]) - b[i] - borrow;
        result[i] = static_cast<uint32_t>(diff);
        borrow = (diff >> 32) != 0 ? 1 : 0;
    }
    return borrow;
}

uint32_t pbl_xIncr(uint32_t* a, uint32_t count, uint32_t word) {
    for (uint32_t i = 0; i < count && word != 0; ++i) {
        const uint64_t sum = static_cast<uint64_t>(a[i]) + word;
        a[i] = static_cast<uint32_t>(sum);
        word = static_cast<uint32_t>(sum >> 32);
    }
    return word;
}

void pbl_xDiff(uint32_t* result, const uint32_t* a, const uint32_t* b, uint32_t count) {
    if (pbl_BIGINT_CoreCmp(a, b, count) >= 0) {
        pbl_BNSub(result, a, b, count);
    } else {
        pbl_BNSub(result, b, a, count);
    }
}

void pbl_BNNegate(uint32_t* a, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) a[i] = ~a[i];
    pbl_xIncr(a, count, 1);
}

int pbl_BIGINT_Add(BigInt* a, const BigInt* b) {
    const uint32_t ac = used(a), bc = used(b);
    if (ac > BIGINT_MAX_LIMBS - 1 || bc > BIGINT_MAX_LIMBS - 1) return BIGINT_TOO_BIG;
    const uint32_t count = ac > bc ? ac : bc;
    uint32_t x[BIGINT_MAX_LIMBS] = {}, y[BIGINT_MAX_LIMBS] = {};
    memcpy(x, a->limbs, ac * sizeof(uint32_t));
    memcpy(y, b->limbs, bc * sizeof(uint32_t));
    x[count] = pbl_BNAdd(x, x, y, count);
    set_limbs(a, x, count + 1);
    return 0;
}

int pbl_BIGINT_Subtract(BigInt* a, const BigInt* b) {
    if (pbl_BIGINT_cmp(a, b) < 0) return BIGINT_BAD_VALUE;
    const uint32_t ac = used(a), bc = used(b);
    uint32_t y[BIGINT_MAX_LIMBS] = {};
    memcpy(y, b->limbs, bc * sizeof(uint32_t));
    pbl_BNSub(a->limbs, a->limbs, y, ac);
    a->count = significant(a->limbs, ac);
    return 0;
}

int BIGINT_Double(BigInt* a) {
    const uint32_t count = significant(a->limbs, used(a));
    const uint32_t top = a->limbs[count - 1] >> 31;
    if (top != 0 && count == BIGINT_MAX_LIMBS) return BIGINT_NO_SLOT;
    uint32_t carry = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t next = a->limbs[i] >> 31;
        a->limbs[i] = a->limbs[i] << 1 | carry;
        carry = next;
    }
    a->count = count;
    if (carry) a->limbs[a->count++] = carry;
    return 0;
}

int pbl_BIGINT_LeftShift(BigInt* number, uint32_t limbs) {
    const uint32_t count = used(number);
    if (count + limbs >= BIGINT_MAX_LIMBS + 1) return BIGINT_TOO_BIG;
    memmove(number->limbs + limbs, number->limbs, count * sizeof(uint32_t));
    memset(number->limbs, 0, limbs * sizeof(uint32_t));
    number->count = count + limbs;
    return 0;
}

int pbl_BIGINT_RightShift(BigInt* number, uint32_t limbs) {
    const uint32_t count = used(number);
    if (limbs >= count) {
        memset(number->limbs, 0, sizeof number->limbs);
        number->count = 0;
        return 0;
    }
    memmove(number->limbs, number->limbs + limbs, (count - limbs) * sizeof(uint32_t));
    memset(number->limbs + count - limbs, 0, limbs * sizeof(uint32_t));
    number->count = count - limbs;
    return 0;
}

int pbl_BIGINT_LeftShiftBy2Bytes(BigInt* number) {
    const uint32_t count = used(number);
    const uint32_t out = number->limbs[count - 1] >> 16;
    if (out != 0 && count == BIGINT_MAX_LIMBS) return BIGINT_TOO_BIG;
    for (uint32_t i = count; i-- > 0;) {
        const uint32_t low = i > 0 ? number->limbs[i - 1] >> 16 : 0;
        number->limbs[i] = number->limbs[i] << 16 | low;
    }
    number->count = count;
    if (out != 0) number->limbs[number->count++] = out;
    return 0;
}

int pbl_BIGINT_RightShiftBy2Bytes(BigInt* number) {
    const uint32_t count = used(number);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t high = i + 1 < count ? number->limbs[i + 1] << 16 : 0;
        number->limbs[i] = number->limbs[i] >> 16 | high;
    }
    number->count = significant(number->limbs, count);
    return 0;
}

void pbl_BIGINT_RemoveLeadZeroes(BigInt* number) {
    number->count = significant(number->limbs, used(number));
}

int pbl_BIGINT_SetBigInt(BigInt* target, const BigInt* source) {
    if (target == nullptr || source == nullptr || source->count > BIGINT_MAX_LIMBS) {
        return BIGINT_TOO_BIG;
    }
    if (target != source) *target = *source;
    return 0;
}

void pbl_BIGINT_SetInt(BigInt* number, uint32_t word) {
    memset(number, 0, sizeof *number);
    number->limbs[0] = word;
    number->count = 1;
}

uint32_t pbl_BIGINT_NumBits(const BigInt* number) {
    const uint32_t count = significant(number->limbs, used(number));
    const uint32_t top = number->limbs[count - 1];
    if (top == 0) return 0;
    return (count - 1) * 32 + (32 - static_cast<uint32_t>(__builtin_clz(top)));
}

bool pbl_BIGINT_IsBitSet(const BigInt* number, uint32_t bit) {
    if (bit / 32 >= used(number)) return false;
    return (number->limbs[bit / 32] >> (bit % 32)) & 1;
}

int pbl_BIGINT_CoreCmp(const uint32_t* a, const uint32_t* b, uint32_t count) {
    for (uint32_t i = count; i-- > 0;) {
        if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
    }
    return 0;
}

int pbl_BIGINT_cmp(const BigInt* a, const BigInt* b) {
    const uint32_t ac = significant(a->limbs, used(a));
    const uint32_t bc = significant(b->limbs, used(b));
    if (ac != bc) return ac > bc ? 1 : -1;
    return pbl_BIGINT_CoreCmp(a->limbs, b->limbs, ac);
}

bool pbl_BIGINT_greaterEqual(const BigInt* a, const BigInt* b) { return pbl_BIGINT_cmp(a, b) >= 0; }
bool pbl_BIGINT_greaterThan(const BigInt* a, const BigInt* b) { return pbl_BIGINT_cmp(a, b) > 0; }
bool pbl_BIGINT_lessThan(const BigInt* a, const BigInt* b) { return pbl_BIGINT_cmp(a, b) < 0; }
bool pbl_BIGINT_lessEqual(const BigInt* a, const BigInt* b) { return pbl_BIGINT_cmp(a, b) <= 0; }
bool pbl_BIGINT_equalTo(const BigInt* a, const BigInt* b) { return pbl_BIGINT_cmp(a, b) == 0; }

int pbl_BIGINT_ExpandSize(uint32_t limbs) { return limbs > BLONG_MAX_LIMBS ? BIGINT_TOO_BIG : 0; }
int pbl_BLONG_ExpandSize(uint32_t limbs) {
    return limbs >= BIGINT_MAX_LIMBS + 1 ? BIGINT_TOO_BIG : 0;
}
