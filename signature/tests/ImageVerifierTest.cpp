/*
 * Checks Verify against images that the openssl command-line tool digests and signs, so the
 * expected answers come from a separate implementation run. A table row names the object setup,
 * the image, a change made after signing and the expected result; the parameterized test builds
 * the image, applies the change, prepares a fresh verifier, calls Verify under a log capture and
 * compares result, outputs and log. Where a row asks for it, openssl then judges the same header
 * bytes under the key the verifier holds. The separate tests after the table cover behaviour that
 * spans several calls: repeated Initialize, repeated and concurrent Verify, and the caller's
 * OpenSSL error queue.
 */
#include <android/log.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/err.h>

#include <functional>
#include <optional>
#include <thread>

#include "SignedImage.h"
#include "platform/log/capture.h"
#include "signature/tnv/ImageVerifier.h"

namespace android::signature::tnv {
namespace {

using signature_test::BuildImage;
using signature_test::Bytes;
using signature_test::ImageSpec;
using signature_test::Key;
using signature_test::OpensslCli;
using signature_test::SignOptions;

constexpr char kTag[] = "signature-tnv";
// Differs from 0, 4096 and the image lengths used here, so an output that Verify left alone can be
// told from one it wrote.
constexpr unsigned int kSentinel = 0xdeadbeef;
// The 4096-byte header plus a 2048-byte body, the smallest length accepted: 6143 is expected to
// give 1, 6144 to give 0.
constexpr size_t kMinLength = 6144;
// The 4096-byte header plus a body of 100 MiB (104857600 bytes), the largest length accepted; one
// byte more is expected to give 1.
constexpr size_t kMaxLength = 104861696;

// How the verifier object is set up before Verify.
enum class Setup {
    kDefault,               // Initialize
    kBrelo,                 // InitForBrelo, Initialize
    kBreloAfterInitialize,  // Initialize, InitForBrelo: default key, Brelo modulus compared
    kUninitialized,         // no Initialize
};

// The kNull values name the pointer passed as null while the other stays real; kNone passes null
// for both.
enum class Outputs { kBoth, kNullOffset, kNullSize, kNone };

struct Case {
    const char* name;
    Setup setup;
    ImageSpec image;
    // An empty function leaves the image as built. A change in bytes 0-4095 spoils the signature,
    // while a change from 4096 on spoils just the body digest.
    std::function<void(Bytes&)> tamper;  // applied after signing
    Outputs outputs;
    int32_t result;
    const char* log;  // the one error logged; nullptr when nothing is
    // What `openssl dgst -verify` with the image parameters says of the final
    // header bytes, under the key the object holds; nullopt: not asked.
    std::optional<bool> openssl_verifies;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

ImageSpec Image() { return ImageSpec{}; }
// The length must be at least 4096, because BuildImage throws when a header is asked for and does
// not fit. Shorter inputs come from Raw.
ImageSpec Image(size_t length) {
    ImageSpec spec;
    spec.length = length;
    return spec;
}
// Without a header any length works, 0 included. MagicMissing relies on the pattern bytes at
// offset 1024 not spelling the magic.
ImageSpec Raw(size_t length) {
    ImageSpec spec;
    spec.length = length;
    spec.header = false;
    return spec;
}
// The altered field is set before the header is signed, here and in the helpers below, so the
// signature stays valid over it and a refusal comes from the field check itself.
ImageSpec WithMagic(uint32_t magic) {
    ImageSpec spec;
    spec.magic = magic;
    return spec;
}
ImageSpec WithGeneration(uint32_t generation) {
    ImageSpec spec;
    spec.generation = generation;
    return spec;
}
// The delta changes the size written in the header, not the real body: -1 on a 6144-byte image
// writes 2047 over a body of 2048 bytes.
ImageSpec WithBodySizeDelta(int64_t delta) {
    ImageSpec spec;
    spec.body_size_delta = delta;
    return spec;
}
// Replaces the whole flags word. A row that wants the other fields to stay valid has to pass its
// bits through ValidFlagsWith.
ImageSpec WithFlags(uint32_t flags) {
    ImageSpec spec;
    spec.flags = flags;
    return spec;
}
// Modulus and signer are separate so that a header can claim one key and be signed by another:
// Keys(kDefault, kBrelo) passes the modulus comparison on a default object and fails at the
// signature.
ImageSpec Keys(Key modulus, Key signer) {
    ImageSpec spec;
    spec.modulus = modulus;
    spec.signer = signer;
    return spec;
}
ImageSpec SignedWith(SignOptions options) {
    ImageSpec spec;
    spec.sign = std::move(options);
    return spec;
}
// The salt length is text because openssl takes words as well as numbers: "digest" means the
// digest's length, which is 32 for SHA-256 and therefore valid, while "max" gives a longer salt
// that must be refused.
SignOptions Pss(std::string digest, std::string saltlen, std::string mgf1) {
    return SignOptions{std::move(digest), "pss", std::move(saltlen), std::move(mgf1)};
}
// The offset is captured by value because the returned function runs long after this call has
// ended. It must lie inside the image.
std::function<void(Bytes&)> Flip(size_t offset) {
    return [offset](Bytes& image) { image[offset] ^= 0x01; };
}
// Works from the end, so it hits the last body byte whatever the length; the image must not be
// empty.
std::function<void(Bytes&)> FlipLast() {
    return [](Bytes& image) { image.back() ^= 0x80; };
}

// Can set bits but not clear them, so key size 2 (bit 10) stays in place. For example, adding bit
// 11 gives padding 1 with the other two fields still valid.
constexpr uint32_t ValidFlagsWith(uint32_t bits) { return signature_test::kValidFlags | bits; }
// Every bit outside the three two-bit fields at 4-5, 9-10 and 11-12, which is 0xffffe1cf. ORed
// with the valid flags it gives 0xffffe5cf, whose three fields still read 0, 2 and 0.
constexpr uint32_t kFlagsOtherBits = ~((3u << 4) | (3u << 9) | (3u << 11));

// In the order the verifier makes its checks; the first failing check decides.
// Columns: name, object setup, image, change after signing, outputs passed,
// result, the one error logged, what openssl -verify says of the header.
// clang-format off
const Case kCases[] = {
    // Output pointers, before anything else.
    {"NullOffset", Setup::kDefault, Image(), {}, Outputs::kNullOffset,
     3, "Output body or size not provided", {}},
    {"NullSize", Setup::kDefault, Image(), {}, Outputs::kNullSize,
     3, "Output body or size not provided", {}},
    {"NullBothOnTinyInput", Setup::kDefault, Raw(10), {}, Outputs::kNone,
     3, "Output body or size not provided", {}},
    {"NullSizeOnUninitializedObject", Setup::kUninitialized, Raw(6143), {}, Outputs::kNullSize,
     3, "Output body or size not provided", {}},
    // Length.
    {"Length0", Setup::kDefault, Raw(0), {}, Outputs::kBoth,
     1, "Signed image size out of range", {}},
    {"Length6143", Setup::kDefault, Image(6143), {}, Outputs::kBoth,
     1, "Signed image size out of range", {}},
    {"Length6144", Setup::kDefault, Image(6144), {}, Outputs::kBoth,
     0, nullptr, true},
    {"Length104861696", Setup::kDefault, Image(kMaxLength), {}, Outputs::kBoth,
     0, nullptr, true},
    {"Length104861697", Setup::kDefault, Image(kMaxLength + 1), {}, Outputs::kBoth,
     1, "Signed image size out of range", {}},
    // Magic.
    {"MagicMissing", Setup::kDefault, Raw(kMinLength), {}, Outputs::kBoth,
     1, "Signed image magic not found", {}},
    {"MagicOffByOneBit", Setup::kDefault, WithMagic(0x45524842), {}, Outputs::kBoth,
     1, "Signed image magic not found", {}},
    {"MagicBigEndian", Setup::kDefault, WithMagic(0x43485245), {}, Outputs::kBoth,
     1, "Signed image magic not found", {}},
    // Generation.
    {"Generation0", Setup::kDefault, WithGeneration(0), {}, Outputs::kBoth,
     2, "Invalid image generation", {}},
    {"Generation2", Setup::kDefault, WithGeneration(2), {}, Outputs::kBoth,
     2, "Invalid image generation", {}},
    // Body size.
    {"BodySizeOneLess", Setup::kDefault, WithBodySizeDelta(-1), {}, Outputs::kBoth,
     2, "Invalid body size", {}},
    {"BodySizeOneMore", Setup::kDefault, WithBodySizeDelta(1), {}, Outputs::kBoth,
     2, "Invalid body size", {}},
    // Flags: key algorithm, key size, padding scheme, in that order.
    {"FlagsKeyAlgorithmBit4", Setup::kDefault, WithFlags(ValidFlagsWith(1u << 4)), {},
     Outputs::kBoth, 2, "Invalid key algorithm", {}},
    {"FlagsKeyAlgorithmBit5", Setup::kDefault, WithFlags(ValidFlagsWith(1u << 5)), {},
     Outputs::kBoth, 2, "Invalid key algorithm", {}},
    {"FlagsKeyAlgorithmBeforeKeySize", Setup::kDefault, WithFlags((1u << 4) | (3u << 9)), {},
     Outputs::kBoth, 2, "Invalid key algorithm", {}},
    {"FlagsKeySize0", Setup::kDefault, WithFlags(0), {},
     Outputs::kBoth, 2, "Invalid key size", {}},
    {"FlagsKeySize1", Setup::kDefault, WithFlags(1u << 9), {},
     Outputs::kBoth, 2, "Invalid key size", {}},
    {"FlagsKeySize3", Setup::kDefault, WithFlags(3u << 9), {},
     Outputs::kBoth, 2, "Invalid key size", {}},
    {"FlagsKeySizeBeforePadding", Setup::kDefault, WithFlags((1u << 9) | (3u << 11)), {},
     Outputs::kBoth, 2, "Invalid key size", {}},
    {"FlagsPaddingBit11", Setup::kDefault, WithFlags(ValidFlagsWith(1u << 11)), {},
     Outputs::kBoth, 2, "Invalid padding scheme", {}},
    {"FlagsPaddingBit12", Setup::kDefault, WithFlags(ValidFlagsWith(1u << 12)), {},
     Outputs::kBoth, 2, "Invalid padding scheme", {}},
    {"FlagsOtherBitsIgnored", Setup::kDefault, WithFlags(ValidFlagsWith(kFlagsOtherBits)), {},
     Outputs::kBoth, 0, nullptr, true},
    // Public key.
    {"ModulusByteChanged", Setup::kDefault, Image(), Flip(512 + 300), Outputs::kBoth,
     2, "Invalid public key", false},
    {"DefaultImageOnBreloObject", Setup::kBrelo, Image(), {}, Outputs::kBoth,
     2, "Invalid public key", false},
    {"BreloImageOnDefaultObject", Setup::kDefault, Keys(Key::kBrelo, Key::kBrelo), {},
     Outputs::kBoth, 2, "Invalid public key", false},
    {"BreloImageOnBreloObject", Setup::kBrelo, Keys(Key::kBrelo, Key::kBrelo), {},
     Outputs::kBoth, 0, nullptr, true},
    {"InitForBreloAfterInitializeDefaultImage", Setup::kBreloAfterInitialize, Image(), {},
     Outputs::kBoth, 2, "Invalid public key", true},
    // Body digest (the header, and so the signature, stays valid).
    {"BodyFirstByteChanged", Setup::kDefault, Image(), Flip(4096), Outputs::kBoth,
     2, "Invalid body hash", true},
    {"BodyLastByteChanged", Setup::kDefault, Image(), FlipLast(), Outputs::kBoth,
     2, "Invalid body hash", true},
    {"HeaderDigestChanged", Setup::kDefault, Image(), Flip(1056 + 31), Outputs::kBoth,
     2, "Invalid body hash", false},
    // Verification context.
    {"NeverInitialized", Setup::kUninitialized, Image(), {}, Outputs::kBoth,
     2, "Failed to initialize verification context", {}},
    // RSA signature.
    {"InitForBreloAfterInitializeBreloImage", Setup::kBreloAfterInitialize,
     Keys(Key::kBrelo, Key::kBrelo), {}, Outputs::kBoth, 2, "Invalid RSA signature", false},
    {"SignedByOtherKey", Setup::kDefault, Keys(Key::kDefault, Key::kBrelo), {}, Outputs::kBoth,
     2, "Invalid RSA signature", false},
    {"SaltLengthMax", Setup::kDefault, SignedWith(Pss("sha256", "max", "sha256")), {},
     Outputs::kBoth, 2, "Invalid RSA signature", false},
    {"SaltLength0", Setup::kDefault, SignedWith(Pss("sha256", "0", "sha256")), {},
     Outputs::kBoth, 2, "Invalid RSA signature", false},
    {"Mgf1Sha1", Setup::kDefault, SignedWith(Pss("sha256", "32", "sha1")), {},
     Outputs::kBoth, 2, "Invalid RSA signature", false},
    {"Pkcs1v15", Setup::kDefault, SignedWith(SignOptions{"sha256", "pkcs1", "", ""}), {},
     Outputs::kBoth, 2, "Invalid RSA signature", false},
    {"Sha512", Setup::kDefault, SignedWith(Pss("sha512", "32", "sha256")), {},
     Outputs::kBoth, 2, "Invalid RSA signature", false},
    {"Ignored1032Changed", Setup::kDefault, Image(), Flip(1032), Outputs::kBoth,
     2, "Invalid RSA signature", false},
    {"Ignored1044Changed", Setup::kDefault, Image(), Flip(1044), Outputs::kBoth,
     2, "Invalid RSA signature", false},
    {"Ignored1088Changed", Setup::kDefault, Image(), Flip(1088), Outputs::kBoth,
     2, "Invalid RSA signature", false},
    {"Ignored4095Changed", Setup::kDefault, Image(), Flip(4095), Outputs::kBoth,
     2, "Invalid RSA signature", false},
    {"SignatureFirstByteChanged", Setup::kDefault, Image(), Flip(0), Outputs::kBoth,
     2, "Invalid RSA signature", false},
    {"SignatureLastByteChanged", Setup::kDefault, Image(), Flip(511), Outputs::kBoth,
     2, "Invalid RSA signature", false},
    // Valid.
    {"ValidSaltLengthDigest", Setup::kDefault, SignedWith(Pss("sha256", "digest", "sha256")), {},
     Outputs::kBoth, 0, nullptr, true},
};
// clang-format on

void Prepare(ImageVerifier& verifier, Setup setup) {
    // A failed ASSERT_TRUE returns from Prepare alone; the calling test carries on after it.
    switch (setup) {
        case Setup::kDefault:
            ASSERT_TRUE(verifier.Initialize());
            break;
        case Setup::kBrelo:
            // Has to come before Initialize, which builds the key for the kind of device selected
            // at that moment.
            verifier.InitForBrelo();
            ASSERT_TRUE(verifier.Initialize());
            break;
        // The reverse order leaves the object split: the default key is already built, but the
        // modulus is compared with Brelo's. A default image then fails the modulus check and a
        // Brelo image fails the signature check.
        case Setup::kBreloAfterInitialize:
            ASSERT_TRUE(verifier.Initialize());
            verifier.InitForBrelo();
            break;
        case Setup::kUninitialized:
            break;
    }
}

// kBreloAfterInitialize maps to the default key, since that one was built before the switch. An
// uninitialized object holds no key, but its rows leave openssl_verifies unset, so the answer for
// it is not used.
Key HeldKey(Setup setup) { return setup == Setup::kBrelo ? Key::kBrelo : Key::kDefault; }

class ImageVerifierCaseTest : public ::testing::TestWithParam<Case> {};

// Runs one row of kCases. The verifier is new for each row, so no state passes from one case to
// the next.
TEST_P(ImageVerifierCaseTest, ResultOutputsAndLog) {
    const Case& c = GetParam();
    OpensslCli openssl;
    Bytes image = BuildImage(openssl, c.image);
    // Comes after signing on purpose: the digest and signature still describe the unchanged image.
    // An empty function must be skipped, as calling it would throw.
    if (c.tamper) c.tamper(image);

    ImageVerifier verifier;
    Prepare(verifier, c.setup);

    unsigned int offset = kSentinel;
    unsigned int size = kSentinel;
    // For kNullSize the offset pointer stays real, and for kNullOffset the size pointer does, so
    // the rows with result 3 also show that the remaining output is not touched.
    unsigned int* offset_out =
        c.outputs == Outputs::kBoth || c.outputs == Outputs::kNullSize ? &offset : nullptr;
    unsigned int* size_out =
        c.outputs == Outputs::kBoth || c.outputs == Outputs::kNullOffset ? &size : nullptr;
    const auto length = static_cast<unsigned int>(image.size());
    int32_t result;
    // Declared outside the block because the entries are examined after the capture object is
    // gone.
    std::vector<platform::log::Entry> logged;
    {
        // The capture lives just around Verify, so messages from building the image or preparing
        // the key cannot count against the row.
        platform::log::LogCapture capture(platform::log::LogCapture::Echo::kSilent);
        result = verifier.Verify(image.data(), length, offset_out, size_out);
        logged = capture.Entries();
    }

    EXPECT_EQ(result, c.result);
    if (c.log == nullptr) {
        // The text after << is evaluated only when the expectation fails, so front() is not called
        // on an empty vector.
        EXPECT_TRUE(logged.empty()) << logged.front().text;
    } else {
        // ASSERT rather than EXPECT, because the following lines index logged[0].
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].priority, ANDROID_LOG_ERROR);
        EXPECT_EQ(logged[0].tag, kTag);
        EXPECT_EQ(logged[0].text, c.log);
    }
    // For 6144 bytes, result 0 expects 4096 and 2048, and result 1 on an empty input expects 0 and
    // 0. Results 2 and 3 must leave the sentinels.
    switch (c.result) {
        case 0:
            EXPECT_EQ(offset, 4096u);
            EXPECT_EQ(size, length - 4096u);
            break;
        case 1:
            EXPECT_EQ(offset, 0u);
            EXPECT_EQ(size, length);
            break;
        default:
            EXPECT_EQ(offset, kSentinel);
            EXPECT_EQ(size, kSentinel);
    }
    // Openssl sees the header after tampering. It can say true where Verify refuses: a changed
    // body byte lies outside the signed range, and a modulus mismatch is no concern of the
    // signature.
    if (c.openssl_verifies.has_value()) {
        EXPECT_EQ(openssl.VerifyImageSignature(HeldKey(c.setup), image.data(),
                                               image.data() + signature_test::kSignedOffset,
                                               signature_test::kSignedSize),
                  *c.openssl_verifies);
    }
}

// gtest builds the test names from these strings, so a new row needs a unique name made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Checks, ImageVerifierCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// The Brelo image tells which key is held: its modulus passes the comparison that InitForBrelo
// switched over, so the refusal at the signature shows that the second Initialize returned true
// without replacing the default key.
TEST(ImageVerifierTest, InitializeTwiceKeepsTheFirstKey) {
    OpensslCli openssl;
    Bytes image = BuildImage(openssl, Image());
    ImageVerifier verifier;
    ASSERT_TRUE(verifier.Initialize());
    verifier.InitForBrelo();
    ASSERT_TRUE(verifier.Initialize());
    // Still the default key: a Brelo image fails at the signature, not the modulus.
    Bytes brelo = BuildImage(openssl, Keys(Key::kBrelo, Key::kBrelo));
    unsigned int offset = 0, size = 0;
    platform::log::LogCapture capture(platform::log::LogCapture::Echo::kSilent);
    EXPECT_EQ(verifier.Verify(brelo.data(), brelo.size(), &offset, &size), 2);
    EXPECT_THAT(capture.Texts(kTag), ::testing::ElementsAre("Invalid RSA signature"));
}

TEST(ImageVerifierTest, InitializeLogsNothing) {
    // Created before the verifiers, so their constructors are covered as well.
    platform::log::LogCapture capture(platform::log::LogCapture::Echo::kSilent);
    ImageVerifier plain;
    ImageVerifier brelo;
    brelo.InitForBrelo();
    EXPECT_TRUE(plain.Initialize());
    EXPECT_TRUE(brelo.Initialize());
    EXPECT_TRUE(capture.Entries().empty());
}

// Has no expectation: it passes if the destructor copes with an object whose key was not built.
TEST(ImageVerifierTest, DestroyedWithoutInitialize) {
    ImageVerifier verifier;
    verifier.InitForBrelo();
}

TEST(ImageVerifierTest, RepeatedVerifyGivesTheSameAnswers) {
    OpensslCli openssl;
    Bytes good = BuildImage(openssl, Image());
    Bytes bad = good;
    // Byte 2000 is inside the signed range but outside the modulus, fields and digest, so the
    // earlier checks pass and the signature check refuses.
    bad[2000] ^= 1;
    ImageVerifier verifier;
    ASSERT_TRUE(verifier.Initialize());
    // Good and bad images alternate, so a failed verification that left state behind would spoil
    // the next good one.
    for (int i = 0; i < 3; ++i) {
        unsigned int offset = 0, size = 0;
        EXPECT_EQ(verifier.Verify(good.data(), good.size(), &offset, &size), 0);
        EXPECT_EQ(verifier.Verify(bad.data(), bad.size(), &offset, &size), 2);
    }
}

TEST(ImageVerifierTest, RejectedSignatureLeavesTheCallersErrorQueueAlone) {
    OpensslCli openssl;
    // The salt length makes the signature check itself fail, the step where OpenSSL would queue
    // errors of its own.
    Bytes image = BuildImage(openssl, SignedWith(Pss("sha256", "max", "sha256")));
    ImageVerifier verifier;
    ASSERT_TRUE(verifier.Initialize());
    ERR_clear_error();
    // Queued after the setup and a clear, so this is the single entry present when Verify starts.
    ERR_raise(ERR_LIB_USER, 42);
    unsigned int offset = 0, size = 0;
    EXPECT_EQ(verifier.Verify(image.data(), image.size(), &offset, &size), 2);
    // ERR_get_error removes the oldest entry. Getting 42 shows Verify did not clear the queue, and
    // the 0 that follows shows it left nothing extra.
    EXPECT_EQ(ERR_GET_REASON(ERR_get_error()), 42);
    EXPECT_EQ(ERR_get_error(), 0u);
}

TEST(ImageVerifierTest, ConcurrentVerifyOnOneObject) {
    OpensslCli openssl;
    Bytes good = BuildImage(openssl, Image(64 * 1024));
    Bytes bad = good;
    bad[100] ^= 1;  // signature byte
    ImageVerifier verifier;
    ASSERT_TRUE(verifier.Initialize());
    std::vector<std::thread> threads;
    // One slot per thread, sized before the threads start and not resized, so the counters need no
    // lock.
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        // The index t is copied because the loop goes on changing it; the rest is captured by
        // reference and outlives the threads through the joins below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                unsigned int offset = 0, size = 0;
                if (verifier.Verify(good.data(), good.size(), &offset, &size) != 0 ||
                    offset != 4096 || size != good.size() - 4096) {
                    ++failures[t];
                }
                if (verifier.Verify(bad.data(), bad.size(), &offset, &size) != 2) ++failures[t];
            }
        });
    }
    // The counters may be read only after the joins, and destroying a thread that is still
    // joinable would end the process.
    for (auto& th : threads) th.join();
    EXPECT_THAT(failures, ::testing::Each(0));
}

}  // namespace
}  // namespace android::signature::tnv
