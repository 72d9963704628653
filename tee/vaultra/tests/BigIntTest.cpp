// The big-integer pool and its arithmetic against libcrypto's BN.
#include <gtest/gtest.h>
#include <openssl/bn.h>

#include <random>
#include <vector>

#include "BigIntPool.h"
#include "VaultraTestSupport.h"

namespace {

using tee_test::Bytes;

// Lets unique_ptr free a BIGNUM, also when a failed ASSERT leaves the test early.
struct BnDeleter {
    void operator()(BIGNUM* b) const { BN_free(b); }
};
using Bn = std::unique_ptr<BIGNUM, BnDeleter>;

class BigIntTest : public vaultra_test::VaultraTest {
  protected:
    // Builds a big-endian number whose top bit is set, so its length is exact and it is never
    // zero; bits has to be at least 1. For 33 bits it draws 5 bytes, masks the first with (1 << 1)
    // - 1 = 1 and sets bit 32 % 8 = 0 in it. A multiple of 8 needs no mask. The seed moves on with
    // each call, so two numbers in one test come from different seeds.
    Bn Random(int bits, bool odd) {
        Bytes bytes = tee_test::RandomBytes((bits + 7) / 8, seed_++);
        if (bits % 8) bytes[0] &= static_cast<uint8_t>((1u << (bits % 8)) - 1);
        bytes[0] |= static_cast<uint8_t>(1u << ((bits - 1) % 8));  // exactly `bits` bits
        if (odd) bytes.back() |= 1;
        return Bn(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
    }
    // A pool slot holding the value; given back at the end of the test.
    BigInt* Ours(const BIGNUM* value) {
        Bytes bytes(BN_num_bytes(value));
        BN_bn2bin(value, bytes.data());
        BigInt* n = pbl_BIGINT_CreateFromBuf(bytes.data(), static_cast<int32_t>(bytes.size()));
        // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
        // method that returns a pointer.
        EXPECT_NE(n, nullptr);
        taken_.push_back(n);
        return n;
    }
    // Returns what a test still holds at its end, including after an ASSERT that left a loop
    // halfway. Otherwise those slots would stay taken for the tests that follow.
    ~BigIntTest() override {
        for (BigInt* n : taken_) pbl_BIGINT_ManageStorage(BIGINT_GIVE_BACK, n);
    }
    uint32_t seed_ = 1;
    // Whoever gives these slots back early must also clear the list, or the destructor gives the
    // same slots back a second time.
    std::vector<BigInt*> taken_;
};

// Limbs are stored least significant first while BN_bin2bn wants the most significant byte first,
// so this walks from the last limb down. {0x02030405, 1} becomes 00 00 00 01 02 03 04 05; the
// leading zero bytes don't change the value.
Bn Theirs(const uint32_t* limbs, uint32_t count) {
    Bytes bytes;
    // Testing before the decrement lets the unsigned index reach 0 and stop without wrapping.
    for (uint32_t i = count; i-- > 0;) {
        for (int s = 24; s >= 0; s -= 8) bytes.push_back(static_cast<uint8_t>(limbs[i] >> s));
    }
    return Bn(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
}
// Zero can have a count of 0, as after a long right shift. One limb is read then, and it has to be
// 0 for the comparison to hold.
Bn Theirs(const BigInt* n) { return Theirs(n->limbs, n->count == 0 ? 1 : n->count); }
Bn Theirs(const BigLong* n) { return Theirs(n->limbs, n->count == 0 ? 1 : n->count); }

TEST_F(BigIntTest, ModExpAgreesWithBn) {
    BN_CTX* ctx = BN_CTX_new();
    // The lengths sit on and beside limb borders: 32 bits fill one limb, 33 need a second, 4096
    // fill 128.
    for (int bits : {32, 33, 64, 100, 512, 1023, 1024, 2048, 3072, 4095, 4096}) {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(bits);
            Bn m = Random(bits, true);
            // One bit shorter than the modulus in round 0, 17 bits longer in round 1. The longest
            // is 4096 + 17 = 4113 bits, which needs 129 limbs, the most a BigInt holds.
            Bn base = Random(bits + (round ? 17 : -1), false);  // also above the modulus
            // A full-length exponent first, then a short odd one of 17 bits, the length of 65537.
            Bn e = round ? Random(17, true) : Random(bits, false);
            BigInt* result = pbl_BIGINT_ManageStorage(BIGINT_TAKE, nullptr);
            taken_.push_back(result);
            ASSERT_EQ(pbl_BIGINT_ModExp(result, Ours(base.get()), Ours(e.get()), Ours(m.get())), 0);
            Bn expected(BN_new());
            BN_mod_exp(expected.get(), base.get(), e.get(), m.get(), ctx);
            EXPECT_EQ(BN_cmp(Theirs(result).get(), expected.get()), 0);
            // ModExp needs free slots of its own and each round takes four here, so they go back
            // before the next round.
            for (BigInt* n : taken_) pbl_BIGINT_ManageStorage(BIGINT_GIVE_BACK, n);
            taken_.clear();
        }
    }
    BN_CTX_free(ctx);
    // An even or zero modulus.
    Bn even = Random(64, false);
    // Bit 63 stays set, so this modulus is even but not zero.
    BN_clear_bit(even.get(), 0);
    BigInt zero{};
    BigInt* r = pbl_BIGINT_ManageStorage(BIGINT_TAKE, nullptr);
    taken_.push_back(r);
    BigInt* x = Ours(Random(40, false).get());
    EXPECT_EQ(pbl_BIGINT_ModExp(r, x, x, Ours(even.get())), BIGINT_BAD_VALUE);
    EXPECT_EQ(pbl_BIGINT_ModExp(r, x, x, &zero), BIGINT_BAD_VALUE);
}

TEST_F(BigIntTest, ArithmeticAgreesWithBn) {
    BN_CTX* ctx = BN_CTX_new();
    // A fixed seed gives the same lengths on each run, so a failing round can be repeated.
    std::mt19937 rng(3);
    for (int round = 0; round < 40; ++round) {
        const int abits = 1 + static_cast<int>(rng() % 4000);
        const int bbits = 1 + static_cast<int>(rng() % 4000);
        Bn a = Random(abits, false), b = Random(bbits, false);
        SCOPED_TRACE(std::to_string(abits) + "x" + std::to_string(bbits));
        BigInt* x = Ours(a.get());
        BigInt* y = Ours(b.get());
        Bn expected(BN_new());

        BigLong product;
        ASSERT_EQ(pbl_BIGINT_Multiply(&product, x, y), 0);
        BN_mul(expected.get(), a.get(), b.get(), ctx);
        EXPECT_EQ(BN_cmp(Theirs(&product).get(), expected.get()), 0);

        BigLong square;
        ASSERT_EQ(pbl_BIGINT_Square(&square, x), 0);
        BN_sqr(expected.get(), a.get(), ctx);
        EXPECT_EQ(BN_cmp(Theirs(&square).get(), expected.get()), 0);

        BigInt q{}, r{};
        // Dividing the product by x has to undo the multiplication: quotient b, remainder 0. x is
        // never zero because Random sets the top bit.
        ASSERT_EQ(pbl_BIGINT_Divide(&q, &r, &product, x), 0);
        EXPECT_EQ(BN_cmp(Theirs(&q).get(), b.get()), 0);
        EXPECT_TRUE(BN_is_zero(Theirs(&r).get()));
        Bn c = Random(1 + static_cast<int>(rng() % 3000), false);
        BigInt* z = Ours(c.get());
        // Divide takes its dividend as a BigLong, so b is widened by copying its limbs, 4 bytes
        // each. The divisor has its own random length, so the dividend may be the shorter one.
        BigLong long_b{};
        memcpy(long_b.limbs, y->limbs, y->count * 4);
        long_b.count = y->count;
        ASSERT_EQ(pbl_BIGINT_Divide(&q, &r, &long_b, z), 0);
        Bn bq(BN_new()), br(BN_new());
        BN_div(bq.get(), br.get(), b.get(), c.get(), ctx);
        EXPECT_EQ(BN_cmp(Theirs(&q).get(), bq.get()), 0);
        EXPECT_EQ(BN_cmp(Theirs(&r).get(), br.get()), 0);

        // The result must equal BN_cmp's -1, 0 or 1, not merely share its sign.
        EXPECT_EQ(pbl_BIGINT_cmp(x, y), BN_cmp(a.get(), b.get()));
        BigInt sum = *x;
        ASSERT_EQ(pbl_BIGINT_Add(&sum, y), 0);
        BN_add(expected.get(), a.get(), b.get());
        EXPECT_EQ(BN_cmp(Theirs(&sum).get(), expected.get()), 0);
        BigInt difference = *x;
        // A refused subtraction must leave its operand as it was, so the whole struct is compared
        // with this copy, limbs above the count included.
        const BigInt before = difference;
        if (BN_cmp(a.get(), b.get()) >= 0) {
            ASSERT_EQ(pbl_BIGINT_Subtract(&difference, y), 0);
            BN_sub(expected.get(), a.get(), b.get());
            EXPECT_EQ(BN_cmp(Theirs(&difference).get(), expected.get()), 0);
        } else {
            EXPECT_EQ(pbl_BIGINT_Subtract(&difference, y), BIGINT_BAD_VALUE);
            EXPECT_EQ(memcmp(&difference, &before, sizeof before), 0);
        }
        BigInt doubled = *x;
        ASSERT_EQ(BIGINT_Double(&doubled), 0);
        BN_lshift1(expected.get(), a.get());
        EXPECT_EQ(BN_cmp(Theirs(&doubled).get(), expected.get()), 0);
        EXPECT_EQ(pbl_BIGINT_NumBits(x), static_cast<uint32_t>(BN_num_bits(a.get())));
        // The index may lie past the top of x; such a bit has to read as clear.
        const uint32_t bit = rng() % 4000;
        EXPECT_EQ(pbl_BIGINT_IsBitSet(x, bit), BN_is_bit_set(a.get(), static_cast<int>(bit)) == 1);
        BigInt shifted = *x;
        if (pbl_BIGINT_LeftShiftBy2Bytes(&shifted) == 0) {
            BN_lshift(expected.get(), a.get(), 16);
            EXPECT_EQ(BN_cmp(Theirs(&shifted).get(), expected.get()), 0);
            // The left shift lost no bits, so shifting back has to restore a exactly.
            ASSERT_EQ(pbl_BIGINT_RightShiftBy2Bytes(&shifted), 0);
            EXPECT_EQ(BN_cmp(Theirs(&shifted).get(), a.get()), 0);
        }
        for (BigInt* t : taken_) pbl_BIGINT_ManageStorage(BIGINT_GIVE_BACK, t);
        taken_.clear();
    }
    BN_CTX_free(ctx);
}

TEST_F(BigIntTest, Montgomery) {
    // a * b mod m through the 32-bit domain: in, multiply, out.
    BN_CTX* ctx = BN_CTX_new();
    for (int bits : {64, 1000, 2048, 4096}) {
        // a and b have fewer bits than m, so both are already below the modulus.
        Bn m = Random(bits, true), a = Random(bits - 3, false), b = Random(bits - 1, false);
        // Copies, because PreprocessMonty changes its operand in place.
        BigInt x = *Ours(a.get()), y = *Ours(b.get()), product{};
        const BigInt* modulus = Ours(m.get());
        uint32_t inverse = 0;
        // Each operand gains a Montgomery factor R. ModMult removes one of the two, leaving a * b
        // * R mod m, and MontMod removes the last. The inverse depends on the modulus alone, so
        // the second call passes null for it.
        ASSERT_EQ(pbl_BIGINT_PreprocessMonty(&x, modulus, &inverse), 0);
        ASSERT_EQ(pbl_BIGINT_PreprocessMonty(&y, modulus, nullptr), 0);
        ASSERT_EQ(pbl_BIGINT_ModMult(&product, &x, &y, modulus, inverse), 0);
        ASSERT_EQ(pbl_BIGINT_MontMod(&product, &product, modulus, inverse), 0);
        Bn expected(BN_new());
        BN_mod_mul(expected.get(), a.get(), b.get(), m.get(), ctx);
        EXPECT_EQ(BN_cmp(Theirs(&product).get(), expected.get()), 0) << bits;
        for (BigInt* t : taken_) pbl_BIGINT_ManageStorage(BIGINT_GIVE_BACK, t);
        taken_.clear();
    }
    BN_CTX_free(ctx);
    // The 32-bit product wraps: for 3 the inverse is 0x55555555, and 3 * 0x55555555 = 0xFFFFFFFF.
    for (uint32_t odd : {1u, 3u, 0xFFFFFFFFu, 0x12345677u}) {
        EXPECT_EQ(odd * pbl_BIGINT_ComputeMontInverse(odd), 0xFFFFFFFFu) << odd;  // -1
    }
    // Eight limbs squared by the dedicated routine.
    uint32_t a[8], r[16], expected[16];
    // Limbs from 0xFFFFFFFF down to 0xFFFFFFF8 make nearly every partial product carry.
    for (int i = 0; i < 8; ++i) a[i] = 0xFFFFFFFFu - static_cast<uint32_t>(i);
    pbl_ISquare256(r, a);
    pbl_BIGINT_CoreMultiply(expected, a, 8, a, 8);
    EXPECT_EQ(memcmp(r, expected, sizeof r), 0);
}

TEST_F(BigIntTest, CreateFromBufAndPool) {
    // The last four bytes form limb 0 and the leading 1 gets a limb to itself.
    const uint8_t five[] = {1, 2, 3, 4, 5};
    BigInt* n = pbl_BIGINT_CreateFromBuf(five, 5);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->count, 2u);
    EXPECT_EQ(n->limbs[0], 0x02030405u);
    EXPECT_EQ(n->limbs[1], 1u);
    pbl_BIGINT_ManageStorage(BIGINT_GIVE_BACK, n);

    // 516 bytes fill 129 limbs of 4 bytes; one byte more is refused. Length 0 is accepted and
    // gives a zero with count 1.
    Bytes big(517, 0xAB);
    BigInt* most = pbl_BIGINT_CreateFromBuf(big.data(), 516);
    ASSERT_NE(most, nullptr);
    EXPECT_EQ(most->count, 129u);
    pbl_BIGINT_ManageStorage(BIGINT_GIVE_BACK, most);
    EXPECT_EQ(pbl_BIGINT_CreateFromBuf(big.data(), 517), nullptr);
    BigInt* zero = pbl_BIGINT_CreateFromBuf(big.data(), 0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->count, 1u);
    EXPECT_EQ(zero->limbs[0], 0u);
    pbl_BIGINT_ManageStorage(BIGINT_GIVE_BACK, zero);

    std::vector<BigInt*> all;
    // Needs every slot free at the start, so a slot leaked by an earlier test in the same process
    // shows here.
    for (uint32_t i = 0; i < BIGINT_POOL_SLOTS; ++i) {
        all.push_back(pbl_BIGINT_ManageStorage(BIGINT_TAKE, nullptr));
        ASSERT_NE(all.back(), nullptr);
    }
    EXPECT_EQ(pbl_BIGINT_ManageStorage(BIGINT_TAKE, nullptr), nullptr);
    EXPECT_EQ(pbl_BIGINT_CreateFromBuf(five, 5), nullptr);
    // The modulus is 3, odd and not zero, so the only reason left to refuse is the full pool.
    BigInt result{}, one{};
    one.limbs[0] = 3;
    one.count = 1;
    EXPECT_EQ(pbl_BIGINT_ModExp(&result, &one, &one, &one), BIGINT_NO_SLOT);
    BigInt stranger{};
    pbl_BIGINT_ManageStorage(BIGINT_GIVE_BACK, &stranger);  // no slot: ignored
    EXPECT_EQ(pbl_BIGINT_ManageStorage(BIGINT_TAKE, nullptr), nullptr);
    pbl_BIGINT_ManageStorage(BIGINT_GIVE_BACK, all[4]);
    // all[4] is the one free slot, so it has to come back, now holding a copy of the value passed
    // in.
    BigInt* again = pbl_BIGINT_ManageStorage(BIGINT_TAKE, &one);
    EXPECT_EQ(again, all[4]);
    EXPECT_EQ(again->limbs[0], 3u);
    EXPECT_EQ(pbl_BIGINT_ManageStorage(7, nullptr), nullptr);
    for (BigInt* b : all) pbl_BIGINT_ManageStorage(BIGINT_GIVE_BACK, b);
}

TEST_F(BigIntTest, SizeLimits) {
    BigInt n{};
    n.count = 100;
    n.limbs[99] = 1;
    // The shift counts whole limbs: 100 + 29 = 129 just fits, and one more is refused. A right
    // shift past the length leaves count 0.
    EXPECT_EQ(pbl_BIGINT_LeftShift(&n, 29), 0);
    EXPECT_EQ(n.count, 129u);
    EXPECT_EQ(pbl_BIGINT_LeftShift(&n, 1), BIGINT_TOO_BIG);
    EXPECT_EQ(pbl_BIGINT_RightShift(&n, 200), 0);
    EXPECT_EQ(n.count, 0u);
    // With the top bit of the top limb set, growth needs a 130th limb. The error code differs by
    // routine, and Add refuses even though n is zero by now.
    BigInt full{};
    full.count = 129;
    full.limbs[128] = 0x80000000u;
    EXPECT_EQ(BIGINT_Double(&full), BIGINT_NO_SLOT);
    EXPECT_EQ(pbl_BIGINT_LeftShiftBy2Bytes(&full), BIGINT_TOO_BIG);
    EXPECT_EQ(pbl_BIGINT_Add(&full, &n), BIGINT_TOO_BIG);
    EXPECT_EQ(pbl_BIGINT_ExpandSize(257), 0);
    EXPECT_EQ(pbl_BIGINT_ExpandSize(258), BIGINT_TOO_BIG);
    EXPECT_EQ(pbl_BLONG_ExpandSize(129), 0);
    EXPECT_EQ(pbl_BLONG_ExpandSize(130), BIGINT_TOO_BIG);
    BigInt lead{};
    lead.count = 5;
    lead.limbs[0] = 7;
    pbl_BIGINT_RemoveLeadZeroes(&lead);
    EXPECT_EQ(lead.count, 1u);
    uint32_t x[2] = {0, 1}, y[2] = {1, 0}, d[2];
    // Computes the third argument minus the second: 2^32 - 1, so the borrow has to cross from limb
    // 1 into limb 0.
    pbl_xDiff(d, y, x, 2);
    EXPECT_EQ(d[0], 0xFFFFFFFFu);
    EXPECT_EQ(d[1], 0u);
    // Negating 1 over two limbs gives all ones; adding 1 then wraps to zero and returns the carry.
    pbl_BNNegate(y, 2);
    EXPECT_EQ(y[0], 0xFFFFFFFFu);
    EXPECT_EQ(y[1], 0xFFFFFFFFu);
    EXPECT_EQ(pbl_xIncr(y, 2, 1), 1u);
}

}  // namespace
