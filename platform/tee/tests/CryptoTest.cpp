// The stand-in's crypto calls against the openssl tool and libcrypto's BN.
#include <gtest/gtest.h>
#include <openssl/bn.h>

#include <cstring>
#include <random>

#include "TeeTestSupport.h"
#include "tvex/tee_control.h"
#include "tvex/tvex.h"

namespace {

using tee_test::Bytes;
using tee_test::Hex;

// Checks the hash, RSA, big-integer and AES calls against results computed independently by the
// openssl tool or by libcrypto. The fixture's sandbox supplies a directory through which inputs,
// signatures and ciphertexts are exchanged with the tool. Digest, Verify and Encrypt each run one
// complete context or key life cycle, so the tests mostly compare bytes; Digest also feeds Verify.
// Refusals are checked next to the matching good calls, to show that a failure comes from the one
// thing changed.
class TeeCryptoTest : public ::testing::Test {
  protected:
    tee_test::TeeSandbox sandbox_;
    std::string file(const std::string& name) { return sandbox_.dir().file(name); }
};

Bytes Digest(uint32_t id, const Bytes& data, size_t pieces) {
    tvex_hash_ctx* ctx = nullptr;
    EXPECT_EQ(tvex_hash_init(id, &ctx), 0);
    // Rounding up keeps the number of updates within pieces: 1000 bytes in 7 pieces gives steps of
    // 143, six full ones and a last one of 142. pieces 0 means a single update. Empty data skips
    // the loop, so a step of 0 does no harm and the hash is finished without an update.
    size_t step = pieces == 0 ? data.size() : data.size() / pieces + 1;
    for (size_t at = 0; at < data.size(); at += step) {
        size_t n = std::min(step, data.size() - at);
        EXPECT_EQ(tvex_hash_update(ctx, data.data() + at, static_cast<uint32_t>(n)), 0);
    }
    Bytes digest(id == TVEX_HASH_SHA1 ? 20 : 32);
    EXPECT_EQ(tvex_hash_final(ctx, digest.data(), static_cast<uint32_t>(digest.size())), 0);
    EXPECT_EQ(tvex_hash_free_ctx(ctx), 0);
    return digest;
}

std::string OpensslDigest(const std::string& algorithm, const std::string& path) {
    std::string out;
    EXPECT_EQ(tee_test::Openssl("dgst -" + algorithm + " -r " + path, &out), 0);
    // With -r the tool prints the hex digest, a space and then the file name; only the part before
    // the space is wanted.
    return out.substr(0, out.find(' '));
}

TEST_F(TeeCryptoTest, HashesEqualOpensslDgst) {
    // 55 bytes is the longest message whose SHA padding still fits one 64-byte block (55 + 1 + 8),
    // and 64 fills a block exactly, so its padding needs another. 0 covers the hash of nothing.
    for (size_t size : {0u, 1u, 55u, 64u, 1000u, 100000u}) {
        Bytes data = tee_test::RandomBytes(size, static_cast<uint32_t>(size));
        tee_test::WriteFile(file("data"), data);
        EXPECT_EQ(Hex(Digest(TVEX_HASH_SHA256, data, 0)), OpensslDigest("sha256", file("data")))
            << size;
        EXPECT_EQ(Hex(Digest(TVEX_HASH_SHA256, data, 7)), OpensslDigest("sha256", file("data")))
            << size;
        EXPECT_EQ(Hex(Digest(TVEX_HASH_SHA1, data, 3)), OpensslDigest("sha1", file("data")))
            << size;
    }
}

TEST_F(TeeCryptoTest, HashRefusesUnknownIdsAndShortDigestAreas) {
    tvex_hash_ctx* ctx = nullptr;
    EXPECT_NE(tvex_hash_init(1, &ctx), 0);
    EXPECT_NE(tvex_hash_init(4, &ctx), 0);
    ASSERT_EQ(tvex_hash_init(TVEX_HASH_SHA256, &ctx), 0);
    uint8_t digest[32];
    // One byte less than a SHA-256 digest needs. The context still has to be freed after the
    // refusal.
    EXPECT_NE(tvex_hash_final(ctx, digest, 31), 0);
    EXPECT_EQ(tvex_hash_free_ctx(ctx), 0);
}

// Verifies `signature` over `digest` with the test key of `bits`.
int Verify(int bits, uint32_t hash_id, const Bytes& digest, const Bytes& signature,
           int32_t modulus_bits_delta = 0) {
    Bytes n = tee_test::TestKeyModulus(bits);
    Bytes e = tee_test::TestKeyExponent(bits);
    tvex_s_bigint* modulus = nullptr;
    tvex_s_bigint* exponent = nullptr;
    EXPECT_EQ(tvex_util_init_s_bigint(&modulus), 0);
    EXPECT_EQ(tvex_util_init_s_bigint(&exponent), 0);
    EXPECT_EQ(tvex_BIGINT_read_unsigned_bin(modulus, n.data(), static_cast<uint32_t>(n.size())), 0);
    EXPECT_EQ(tvex_BIGINT_read_unsigned_bin(exponent, e.data(), static_cast<uint32_t>(e.size())),
              0);
    // The key record only points at the two big integers, so they must stay allocated until the
    // verification has returned. A delta of -1 claims 2047 bits for a 2048-bit modulus.
    tvex_rsa_key key{0, static_cast<uint32_t>(bits + modulus_bits_delta), modulus, exponent};
    int result = tvex_rsa_verify_signature(&key, TVEX_RSA_PAD_PKCS1_V15, 0, hash_id, digest.data(),
                                           static_cast<uint32_t>(digest.size()), signature.data(),
                                           static_cast<uint32_t>(signature.size()));
    tvex_util_free_s_bigint(modulus);
    tvex_util_free_s_bigint(exponent);
    return result;
}

TEST_F(TeeCryptoTest, RsaPkcs1SignaturesFromOpensslVerify) {
    Bytes message = tee_test::RandomBytes(3000, 7);
    tee_test::WriteFile(file("msg"), message);
    for (int bits : {2048, 4096}) {
        for (const char* alg : {"sha256", "sha1"}) {
            SCOPED_TRACE(std::to_string(bits) + " " + alg);
            ASSERT_EQ(tee_test::Openssl(std::string("dgst -") + alg + " -sign " +
                                        tee_test::TestKeyPath(bits) + " -out " + file("sig") + " " +
                                        file("msg")),
                      0);
            Bytes signature = tee_test::ReadFile(file("sig"));
            // An RSA signature is as long as the modulus: 256 bytes for 2048 bits, 512 for 4096.
            ASSERT_EQ(signature.size(), static_cast<size_t>(bits / 8));
            uint32_t id = strcmp(alg, "sha1") == 0 ? TVEX_HASH_SHA1 : TVEX_HASH_SHA256;
            Bytes digest = Digest(id, message, 0);
            // This success is the baseline: each refusal below changes one part of the same call.
            EXPECT_EQ(Verify(bits, id, digest, signature), 0);

            Bytes flipped = signature;
            flipped[flipped.size() / 2] ^= 0x10;
            EXPECT_NE(Verify(bits, id, digest, flipped), 0);
            Bytes wrong_digest = digest;
            wrong_digest[0] ^= 1;
            EXPECT_NE(Verify(bits, id, wrong_digest, signature), 0);
            // A digest of another length than the hash's, and the other hash.
            Bytes short_digest(digest.begin(), digest.end() - 1);
            EXPECT_NE(Verify(bits, id, short_digest, signature), 0);
            uint32_t other = id == TVEX_HASH_SHA1 ? TVEX_HASH_SHA256 : TVEX_HASH_SHA1;
            // The digest here is correct and of the right length for the other hash. It has to
            // fail because PKCS#1 v1.5 padding names the hash that was signed.
            EXPECT_NE(Verify(bits, other, Digest(other, message, 0), signature), 0);
            // A key record whose bit count does not match its modulus.
            EXPECT_NE(Verify(bits, id, digest, signature, -1), 0);
        }
    }
}

TEST_F(TeeCryptoTest, BigIntegersComeFromAndGoBackToTheHeap) {
    // Later counts are compared with this one, so blocks already taken do not matter.
    uint64_t live = tee_ctl_heap_live();
    tvex_s_bigint* n = nullptr;
    ASSERT_EQ(tvex_util_init_s_bigint(&n), 0);
    EXPECT_EQ(sizeof(tvex_s_bigint), 524u);
    EXPECT_EQ(tee_ctl_heap_live(), live + 1);
    const uint8_t bytes[] = {0, 0, 1, 2, 3};
    ASSERT_EQ(tvex_BIGINT_read_unsigned_bin(n, bytes, sizeof bytes), 0);
    // Leading zero bytes are dropped: five bytes go in, and 1, 2, 3 remain, most significant
    // first.
    EXPECT_EQ(n->length, 3u);
    EXPECT_EQ(n->bytes[0], 1);
    Bytes too_long(521, 0xFF);
    EXPECT_NE(tvex_BIGINT_read_unsigned_bin(n, too_long.data(), 521), 0);
    tvex_util_free_s_bigint(n);
    EXPECT_EQ(tee_ctl_heap_live(), live);
    // Arms the very next heap call to fail, which init must report rather than hide.
    tee_ctl_heap_fail_nth(1);
    EXPECT_NE(tvex_util_init_s_bigint(&n), 0);
}

BigInt ToBigInt(const BIGNUM* value) {
    BigInt out{};
    uint8_t bytes[BIGINT_MAX_LIMBS * 4] = {};
    // Pads with zeros up to the full buffer, so limbs above the value are 0 and the tests can
    // compare whole limb arrays with memcmp.
    BN_bn2lebinpad(value, bytes, sizeof bytes);
    // Rounds up to whole 4-byte limbs: 5 bytes take 2. Zero has no bytes but is still given a
    // count of 1.
    int limbs = (BN_num_bytes(value) + 3) / 4;
    out.count = limbs == 0 ? 1 : static_cast<uint32_t>(limbs);
    // Copying little-endian bytes straight into a limb gives its value only on a little-endian
    // host.
    for (int i = 0; i < BIGINT_MAX_LIMBS; ++i) memcpy(&out.limbs[i], bytes + 4 * i, 4);
    return out;
}

TEST_F(TeeCryptoTest, ModexpEqualsBnModExp) {
    EXPECT_EQ(sizeof(BigInt), 130u * 4);
    BN_CTX* ctx = BN_CTX_new();
    // The fixed seed repeats the bit lengths only; BN_rand draws the numbers from libcrypto's own
    // generator, so they differ from run to run.
    std::mt19937 rng(26);
    for (int round = 0; round < 60; ++round) {
        // Gives 32 to 4128, and the cap turns the upper end into 4096, so the full length of 128
        // limbs comes up more often than other lengths.
        int bits = 32 + static_cast<int>(rng() % 4097);
        if (bits > 4096) bits = 4096;
        BIGNUM* m = BN_new();
        BIGNUM* b = BN_new();
        BIGNUM* e = BN_new();
        BIGNUM* r = BN_new();
        // The top bit is set, so the modulus has exactly this many bits. Odd rounds force an odd
        // modulus; even rounds allow an even one, for which plain Montgomery reduction does not
        // work.
        ASSERT_EQ(BN_rand(m, bits, BN_RAND_TOP_ONE, round % 2 ? BN_RAND_BOTTOM_ODD : 0), 1);
        ASSERT_EQ(BN_rand_range(b, m), 1);
        // Every third round uses an exponent of at most 17 bits, the others one of up to the
        // modulus length.
        ASSERT_EQ(BN_rand(e, round % 3 == 0 ? 17 : bits, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY), 1);
        ASSERT_EQ(BN_mod_exp(r, b, e, m, ctx), 1);
        BigInt bm = ToBigInt(m), bb = ToBigInt(b), be = ToBigInt(e), expected = ToBigInt(r);
        BigInt result{};
        ASSERT_EQ(_secmath_BIGINT_modexp(&result, &bb, &be, &bm), 0) << bits;
        EXPECT_EQ(result.count, expected.count) << bits;
        EXPECT_EQ(memcmp(result.limbs, expected.limbs, sizeof result.limbs), 0) << bits;
        // The result may overwrite the base.
        ASSERT_EQ(_secmath_BIGINT_modexp(&bb, &bb, &be, &bm), 0);
        // bb now holds the result and no longer the base, so this call has to be the last one of
        // the round.
        EXPECT_EQ(memcmp(bb.limbs, expected.limbs, sizeof bb.limbs), 0);
        BN_free(m);
        BN_free(b);
        BN_free(e);
        BN_free(r);
    }
    BN_CTX_free(ctx);
    BigInt zero{}, one{}, result{};
    zero.count = 0;
    one.count = 1;
    one.limbs[0] = 1;
    EXPECT_NE(_secmath_BIGINT_modexp(&result, &one, &one, &zero), 0);
    BigInt oversized = one;
    // 130 limbs of 4 bytes would fill the 520 bytes of the whole struct, count included, so such a
    // number cannot be held.
    oversized.count = 130;
    EXPECT_NE(_secmath_BIGINT_modexp(&result, &one, &one, &oversized), 0);
}

Bytes Encrypt(uint32_t algorithm, const Bytes* key, const Bytes* iv, uint32_t mode,
              const Bytes& input) {
    tvex_cipher_ctx* ctx = nullptr;
    // Success is any value from 0 up here, unlike the other cipher calls, which are expected to
    // return exactly 0.
    EXPECT_GE(tvex_cipher_init(algorithm, &ctx), 0);
    uint32_t key_size = algorithm == TVEX_CIPHER_AES128 ? 16 : 32;
    EXPECT_EQ(
        tvex_cipher_set_param(ctx, TVEX_CIPHER_PARAM_KEY, key ? key->data() : nullptr, key_size),
        0);
    EXPECT_EQ(tvex_cipher_set_param(ctx, TVEX_CIPHER_PARAM_MODE, &mode, 4), 0);
    if (iv != nullptr) {
        EXPECT_EQ(tvex_cipher_set_param(ctx, TVEX_CIPHER_PARAM_IV, iv->data(), 16), 0);
    }
    Bytes out(input.size() + 16);
    // Goes in as the room available and comes back as the number of bytes produced, to which the
    // buffer is then cut.
    uint32_t out_size = static_cast<uint32_t>(out.size());
    EXPECT_EQ(tvex_cipher_encrypt(ctx, input.data(), static_cast<uint32_t>(input.size()),
                                  out.data(), &out_size),
              0);
    out.resize(out_size);
    EXPECT_EQ(tvex_cipher_free_ctx(ctx), 0);
    return out;
}

TEST_F(TeeCryptoTest, AesEqualsOpensslEnc) {
    // Four whole AES blocks. The call adds no padding, which is why the tool is run with -nopad.
    Bytes input = tee_test::RandomBytes(64, 3);
    Bytes iv = tee_test::RandomBytes(16, 4);
    tee_test::WriteFile(file("in"), input);
    uint8_t device_key[32];
    tee_ctl_device_key(device_key);
    struct Case {
        uint32_t algorithm;
        uint32_t mode;
        bool device_key;
        const char* cipher;
    };
    for (const Case& c : {Case{TVEX_CIPHER_AES128, TVEX_CIPHER_MODE_CBC, false, "aes-128-cbc"},
                          Case{TVEX_CIPHER_AES256, TVEX_CIPHER_MODE_CBC, false, "aes-256-cbc"},
                          Case{TVEX_CIPHER_AES128, TVEX_CIPHER_MODE_ECB, false, "aes-128-ecb"},
                          Case{TVEX_CIPHER_AES256, TVEX_CIPHER_MODE_ECB, true, "aes-256-ecb"},
                          Case{TVEX_CIPHER_AES128, TVEX_CIPHER_MODE_CBC, true, "aes-128-cbc"}}) {
        SCOPED_TRACE(c.cipher);
        size_t key_size = c.algorithm == TVEX_CIPHER_AES128 ? 16 : 32;
        // AES-128 takes the first 16 bytes of the 32-byte device key. The tool needs them spelled
        // out, while Encrypt gets a null key for the same case.
        Bytes key = c.device_key ? Bytes(device_key, device_key + key_size)
                                 : tee_test::RandomBytes(key_size, c.mode + 10 * c.algorithm);
        bool cbc = c.mode == TVEX_CIPHER_MODE_CBC;
        Bytes ours =
            Encrypt(c.algorithm, c.device_key ? nullptr : &key, cbc ? &iv : nullptr, c.mode, input);
        std::string args = std::string("enc -") + c.cipher + " -nopad -K " + Hex(key) +
                           (cbc ? " -iv " + Hex(iv) : "") + " -in " + file("in") + " -out " +
                           file("out");
        ASSERT_EQ(tee_test::Openssl(args), 0);
        EXPECT_EQ(Hex(ours), Hex(tee_test::ReadFile(file("out"))));
    }
}

TEST_F(TeeCryptoTest, CipherRefusesBadParameters) {
    tvex_cipher_ctx* ctx = nullptr;
    EXPECT_LT(tvex_cipher_init(2, &ctx), 0);
    ASSERT_GE(tvex_cipher_init(TVEX_CIPHER_AES128, &ctx), 0);
    // A 32-byte key does not suit AES-128. The refused call must leave no key behind, or the
    // encryption expected to fail for want of a key would succeed.
    EXPECT_NE(tvex_cipher_set_param(ctx, TVEX_CIPHER_PARAM_KEY, nullptr, 32), 0);
    uint32_t mode = 7;
    EXPECT_NE(tvex_cipher_set_param(ctx, TVEX_CIPHER_PARAM_MODE, &mode, 4), 0);
    uint8_t block[17] = {}, out[32];
    uint32_t out_size = sizeof out;
    EXPECT_NE(tvex_cipher_encrypt(ctx, block, 16, out, &out_size), 0);  // no key yet
    // From here on the context has a valid key, so the two refusals that follow come from the
    // sizes alone: 17 bytes of input, then 8 bytes of room for 16.
    ASSERT_EQ(tvex_cipher_set_param(ctx, TVEX_CIPHER_PARAM_KEY, nullptr, 16), 0);
    EXPECT_NE(tvex_cipher_encrypt(ctx, block, 17, out, &out_size), 0);  // not whole blocks
    out_size = 8;
    EXPECT_NE(tvex_cipher_encrypt(ctx, block, 16, out, &out_size), 0);  // output too small
    EXPECT_EQ(tvex_cipher_free_ctx(ctx), 0);
}

}  // namespace
