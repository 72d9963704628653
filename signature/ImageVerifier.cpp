// Decides whether an image, a 4096-byte header followed by a body, was signed with the selected
// built-in RSA key. The signature covers the header from byte 512 on, and that part holds the
// body's SHA-256 digest, so the two checks together cover the body. Callers choose the key with
// InitForBrelo if needed, then call Initialize, then Verify. InitForBrelo has to come first
// because Initialize keeps a key it has already built, while Verify reads the flag again for its
// modulus comparison.
#define LOG_TAG "signature-tnv"

#include "signature/tnv/ImageVerifier.h"

#include <log/log.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>
#include <openssl/sha.h>

#include <cstring>
#include <memory>

#include "BuiltInKeys.h"

namespace android::signature::tnv {
namespace {

// Image layout: offsets from the start of the image.
constexpr unsigned int kHeaderSize = 4096;
constexpr unsigned int kSignatureOffset = 0;
constexpr unsigned int kSignatureSize = 512;
// The modulus fills bytes 512 to 1023, the start of the signed range, so it is itself covered by
// the signature.
constexpr unsigned int kModulusOffset = 512;
constexpr unsigned int kSignedOffset = 512;  // the signature covers 512..4095
// 4096 - 512 = 3584 bytes.
constexpr unsigned int kSignedSize = kHeaderSize - kSignedOffset;
constexpr unsigned int kMagicOffset = 1024;
constexpr unsigned int kGenerationOffset = 1028;
constexpr unsigned int kBodySizeOffset = 1036;
constexpr unsigned int kFlagsOffset = 1040;
constexpr unsigned int kBodyDigestOffset = 1056;

// Read as little-endian, so the bytes appear in the image as 43 48 52 45.
constexpr uint32_t kMagic = 0x45524843;  // "CHRE"
constexpr uint32_t kGeneration = 1;
// The bounds include the header: 4096 + 2048 = 6144 bytes at least, and 4096 + 104857600 =
// 104861696 at most.
constexpr unsigned int kMinLength = kHeaderSize + 2048;
constexpr unsigned int kMaxLength = kHeaderSize + 100 * 1024 * 1024;

// Flags word fields: key algorithm (bits 4-5), key size (bits 9-10), padding
// scheme (bits 11-12).
constexpr uint32_t FlagsField(uint32_t flags, int shift) { return (flags >> shift) & 3; }
// For example, flags of 0x400 give algorithm 0, key size (0x400 >> 9) & 3 = 2 and padding 0, the
// combination Verify accepts.
constexpr int kKeyAlgorithmShift = 4;
constexpr int kKeySizeShift = 9;
constexpr int kPaddingSchemeShift = 11;
constexpr uint32_t kKeyAlgorithmRsa = 0;
constexpr uint32_t kKeySize4096 = 2;
constexpr uint32_t kPaddingPss = 0;

// Digest of the signature and of its MGF1, by provider algorithm name.
constexpr char kDigestName[] = "SHA256";

// The outputs of Verify depend on the result: kVerified reports the body, kNotSigned reports the
// whole input from offset 0, and kInvalid and kNoOutput write nothing.
enum Result : int32_t {
    kVerified = 0,
    kNotSigned = 1,
    kInvalid = 2,
    kNoOutput = 3,
};

static_assert(kBodyDigestOffset + SHA256_DIGEST_LENGTH <= kHeaderSize);
// An RSA signature is as long as its modulus, so the two sizes have to change together.
static_assert(kModulusSize == kSignatureSize);

// Assembles the value bytewise, so it works for unaligned pointers and on hosts of either byte
// order. Widening before the shift keeps a top byte of 0x80 or more from overflowing a signed int.
uint32_t ReadLe32(const unsigned char* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Shared by Initialize and Verify so that the key they use follows from the same flag.
const unsigned char* SelectedModulus(bool brelo) {
    return brelo ? BreloModulus() : DefaultModulus();
}

struct BnFree {
    void operator()(BIGNUM* bn) const { BN_free(bn); }
};
struct ParamBldFree {
    void operator()(OSSL_PARAM_BLD* bld) const { OSSL_PARAM_BLD_free(bld); }
};
struct ParamFree {
    void operator()(OSSL_PARAM* params) const { OSSL_PARAM_free(params); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// Builds an RSA public key from big-endian modulus and exponent bytes.
EVP_PKEY* MakeRsaPublicKey(const unsigned char* modulus, const unsigned char* exponent) {
    std::unique_ptr<BIGNUM, BnFree> n(BN_bin2bn(modulus, kModulusSize, nullptr));
    std::unique_ptr<BIGNUM, BnFree> e(BN_bin2bn(exponent, kExponentSize, nullptr));
    std::unique_ptr<OSSL_PARAM_BLD, ParamBldFree> bld(OSSL_PARAM_BLD_new());
    if (!n || !e || !bld || !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) ||
        !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, e.get())) {
        return nullptr;
    }
    // The builder only refers to the pushed numbers until this call copies them out, so n and e
    // must stay alive up to here.
    std::unique_ptr<OSSL_PARAM, ParamFree> params(OSSL_PARAM_BLD_to_param(bld.get()));
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(
        EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* key = nullptr;
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
        EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) != 1) {
        // key may still be null here, which EVP_PKEY_free accepts.
        EVP_PKEY_free(key);
        return nullptr;
    }
    // Ownership passes to the caller; ImageVerifier releases the key in its destructor.
    return key;
}

// Drops what libcrypto queued on this thread's error queue since the mark, so
// a rejected image leaves the caller's error queue as it was.
class ErrorQueueMark {
  public:
    ErrorQueueMark() { ERR_set_mark(); }
    ~ErrorQueueMark() { ERR_pop_to_mark(); }
    // A copy would pop the error queue a second time, past its own mark.
    ErrorQueueMark(const ErrorQueueMark&) = delete;
    ErrorQueueMark& operator=(const ErrorQueueMark&) = delete;
};

}  // namespace

ImageVerifier::ImageVerifier() : public_key_(nullptr), brelo_(false) {}

ImageVerifier::~ImageVerifier() { EVP_PKEY_free(public_key_); }

void ImageVerifier::InitForBrelo() { brelo_ = true; }

bool ImageVerifier::Initialize() {
    // Repeated calls succeed without building a second key, which would leak the first.
    if (public_key_ != nullptr) return true;
    ErrorQueueMark mark;
    public_key_ = MakeRsaPublicKey(SelectedModulus(brelo_), PublicExponent());
    if (public_key_ == nullptr) {
        ALOGE("Failed to setup RSA public key");
        return false;
    }
    return true;
}

int32_t ImageVerifier::Verify(const unsigned char* image, unsigned int length,
                              unsigned int* body_offset, unsigned int* body_size) {
    if (body_offset == nullptr || body_size == nullptr) {
        ALOGE("Output body or size not provided");
        return kNoOutput;
    }
    // Has to precede every header read: a length of at least 6144 guarantees that all the fixed
    // offsets lie inside the image.
    if (length < kMinLength || length > kMaxLength) {
        ALOGE("Signed image size out of range");
        *body_offset = 0;
        *body_size = length;
        return kNotSigned;
    }
    if (ReadLe32(image + kMagicOffset) != kMagic) {
        ALOGE("Signed image magic not found");
        *body_offset = 0;
        *body_size = length;
        return kNotSigned;
    }
    // The magic has matched by now, so from here on a mismatch means a bad image, not an unsigned
    // one.
    if (ReadLe32(image + kGenerationOffset) != kGeneration) {
        ALOGE("Invalid image generation");
        return kInvalid;
    }
    // Cannot wrap, given the length check above; a 6144-byte image has a 2048-byte body.
    const unsigned int body_length = length - kHeaderSize;
    if (ReadLe32(image + kBodySizeOffset) != body_length) {
        ALOGE("Invalid body size");
        return kInvalid;
    }
    const uint32_t flags = ReadLe32(image + kFlagsOffset);
    if (FlagsField(flags, kKeyAlgorithmShift) != kKeyAlgorithmRsa) {
        ALOGE("Invalid key algorithm");
        return kInvalid;
    }
    if (FlagsField(flags, kKeySizeShift) != kKeySize4096) {
        ALOGE("Invalid key size");
        return kInvalid;
    }
    if (FlagsField(flags, kPaddingSchemeShift) != kPaddingPss) {
        ALOGE("Invalid padding scheme");
        return kInvalid;
    }
    // Ties the image to the selected built-in key; the embedded modulus is only compared and never
    // used to build a key.
    if (memcmp(image + kModulusOffset, SelectedModulus(brelo_), kModulusSize) != 0) {
        ALOGE("Invalid public key");
        return kInvalid;
    }

    unsigned char digest[SHA256_DIGEST_LENGTH];
    if (SHA256(image + kHeaderSize, body_length, digest) == nullptr ||
        memcmp(image + kBodyDigestOffset, digest, sizeof(digest)) != 0) {
        ALOGE("Invalid body hash");
        return kInvalid;
    }

    // Declared before ctx, so it is destroyed after it and also drops errors queued while the
    // context is freed.
    ErrorQueueMark mark;
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    EVP_PKEY_CTX* key_ctx = nullptr;  // owned by ctx
    // public_key_ is null when Initialize was not called or failed, and every image that gets this
    // far is then rejected.
    if (!ctx || public_key_ == nullptr ||
        EVP_DigestVerifyInit_ex(ctx.get(), &key_ctx, kDigestName, nullptr, nullptr, public_key_,
                                nullptr) != 1) {
        ALOGE("Failed to initialize verification context");
        return kInvalid;
    }
    // Padding can be set only after the init call has supplied key_ctx. PSS must be chosen
    // explicitly, since RSA keys default to PKCS #1 v1.5, and the salt length must equal the
    // digest's 32 bytes.
    if (EVP_PKEY_CTX_set_rsa_padding(key_ctx, RSA_PKCS1_PSS_PADDING) <= 0 ||
        EVP_PKEY_CTX_set_rsa_pss_saltlen(key_ctx, RSA_PSS_SALTLEN_DIGEST) <= 0 ||
        EVP_PKEY_CTX_set_rsa_mgf1_md_name(key_ctx, kDigestName, nullptr) <= 0) {
        ALOGE("Failed to set verification context");
        return kInvalid;
    }
    // Returns 0 for a wrong signature and may return a negative value for other errors, so only
    // exactly 1 counts as success.
    if (EVP_DigestVerify(ctx.get(), image + kSignatureOffset, kSignatureSize, image + kSignedOffset,
                         kSignedSize) != 1) {
        ALOGE("Invalid RSA signature");
        return kInvalid;
    }

    *body_offset = kHeaderSize;
    *body_size = body_length;
    return kVerified;
}

}  // namespace android::signature::tnv
