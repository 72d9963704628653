// Verify beside its peers, in one run:
//   - a 100 MiB image beside EVP SHA-256 over the same body bytes (the body
//     hash is the whole cost; compare bytes_per_second);
//   - a 6144-byte image beside a bare RSA-4096 PSS verify of a digest (the
//     signature check is the whole cost; compare time).
// Images, keys and signatures come from the openssl CLI.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <cstdio>
#include <stdexcept>

#include "SignedImage.h"
#include "signature/tnv/ImageVerifier.h"

namespace {

using android::signature::tnv::ImageVerifier;
using signature_test::Bytes;
using signature_test::ImageSpec;
using signature_test::Key;

const Bytes& Image(size_t length) {
    static signature_test::OpensslCli openssl;
    static Bytes small, large;
    Bytes& image = length == 6144 ? small : large;
    if (image.empty()) {
        ImageSpec spec;
        spec.length = length;
        image = signature_test::BuildImage(openssl, spec);
    }
    return image;
}

ImageVerifier& Verifier() {
    static ImageVerifier* verifier = [] {
        auto* v = new ImageVerifier;
        if (!v->Initialize()) throw std::runtime_error("Initialize failed");
        return v;
    }();
    return *verifier;
}

void VerifyImage(benchmark::State& state, size_t length) {
    const Bytes& image = Image(length);
    ImageVerifier& verifier = Verifier();
    for (auto _ : state) {
        unsigned int offset = 0, size = 0;
        int32_t result = verifier.Verify(image.data(), image.size(), &offset, &size);
        if (result != 0) state.SkipWithError("image did not verify");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(length - signature_test::kHeaderSize));
}

void BM_Verify_100MiB(benchmark::State& state) { VerifyImage(state, 104861696); }

void BM_EvpSha256_100MiB(benchmark::State& state) {
    const Bytes& image = Image(104861696);
    const size_t body = image.size() - signature_test::kHeaderSize;
    unsigned char digest[EVP_MAX_MD_SIZE];
    for (auto _ : state) {
        unsigned int len = 0;
        if (EVP_Digest(image.data() + signature_test::kHeaderSize, body, digest, &len, EVP_sha256(),
                       nullptr) != 1) {
            state.SkipWithError("EVP_Digest failed");
        }
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(body));
}

void BM_Verify_6144(benchmark::State& state) { VerifyImage(state, 6144); }

// One RSA-4096 PSS (SHA-256, salt 32, MGF1-SHA-256) verification of the
// header's digest with a fresh key context, as a caller without image checks
// would do it.
void BM_RsaVerify4096(benchmark::State& state) {
    const Bytes& image = Image(6144);
    FILE* f = fopen(signature_test::PublicKeyPath(Key::kDefault).c_str(), "r");
    EVP_PKEY* key = f ? PEM_read_PUBKEY(f, nullptr, nullptr, nullptr) : nullptr;
    if (f) fclose(f);
    if (key == nullptr) {
        state.SkipWithError("cannot load the public key");
        return;
    }
    unsigned char digest[32];
    unsigned int len = 0;
    EVP_Digest(image.data() + signature_test::kSignedOffset, signature_test::kSignedSize, digest,
               &len, EVP_sha256(), nullptr);
    for (auto _ : state) {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
        int ok = ctx != nullptr && EVP_PKEY_verify_init(ctx) == 1 &&
                 EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PSS_PADDING) > 0 &&
                 EVP_PKEY_CTX_set_rsa_pss_saltlen(ctx, RSA_PSS_SALTLEN_DIGEST) > 0 &&
                 EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha256()) > 0 &&
                 EVP_PKEY_CTX_set_signature_md(ctx, EVP_sha256()) > 0 &&
                 EVP_PKEY_verify(ctx, image.data(), signature_test::kSignatureSize, digest,
                                 sizeof(digest)) == 1;
        EVP_PKEY_CTX_free(ctx);
        if (!ok) state.SkipWithError("signature did not verify");
    }
    EVP_PKEY_free(key);
}

BENCHMARK(BM_Verify_100MiB)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EvpSha256_100MiB)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Verify_6144)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_RsaVerify4096)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
