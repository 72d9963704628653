// Certificate costs beside libcrypto: parsing beside d2i_X509, one chain
// link beside EVP_PKEY_verify, the entry point on the efitools db payload
// beside CMS_verify with the KEK in a store, and ModExp beside BN_mod_exp.
#include <benchmark/benchmark.h>
#include <openssl/bn.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <cstring>
#include <string>

#include "BigIntPool.h"
#include "CertVerify.h"
#include "CmsVerifyBaseline.h"
#include "VaultraTestSupport.h"

namespace {

using tee_test::Bytes;
using vaultra_test::Fixture;

const char* CertFor(int bits) { return bits == 2048 ? "certs/PK.der" : "certs/Root4096.der"; }

void BM_ParseCertificate(benchmark::State& state) {
    const Bytes der = Fixture(CertFor(static_cast<int>(state.range(0))));
    static CertInfo cert;
    for (auto _ : state) {
        memset(&cert, 0, sizeof cert);
        benchmark::DoNotOptimize(
            pbl_secx509_parse_certificate(der.data(), der.data() + der.size(), &cert, nullptr));
    }
}
BENCHMARK(BM_ParseCertificate)->Arg(2048)->Arg(4096);

void BM_D2iX509(benchmark::State& state) {
    const Bytes der = Fixture(CertFor(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        const unsigned char* p = der.data();
        X509* x = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
        benchmark::DoNotOptimize(x);
        X509_free(x);
    }
}
BENCHMARK(BM_D2iX509)->Arg(2048)->Arg(4096);

// One link: Leaf4096sha256 under Root4096.
struct Link {
    Bytes subject = Fixture("certs/Leaf4096sha256.der");
    Bytes issuer = Fixture("certs/Root4096.der");
    CertList list{};
    uint8_t digests[4][32] = {};
    Link() {
        pbl_secx509_parse_certificate(subject.data(), subject.data() + subject.size(),
                                      &list.certs[0], nullptr);
        pbl_secx509_parse_certificate(issuer.data(), issuer.data() + issuer.size(), &list.certs[1],
                                      nullptr);
        list.count = 2;
        unsigned int n;
        EVP_Digest(subject.data() + list.certs[0].tbs_offset, list.certs[0].tbs_length, digests[0],
                   &n, EVP_sha256(), nullptr);
    }
};

void BM_VerifyUnitCert(benchmark::State& state) {
    vaultra_test::ResetApplication();
    static Link link;
    for (auto _ : state) {
        if (VerifyUnitCert(&link.list, link.digests, 1, 0) != 0) state.SkipWithError("no verify");
    }
}
BENCHMARK(BM_VerifyUnitCert);

void BM_EvpPkeyVerify(benchmark::State& state) {
    static Link link;
    const unsigned char* p = link.issuer.data();
    X509* issuer = d2i_X509(nullptr, &p, static_cast<long>(link.issuer.size()));
    EVP_PKEY* key = X509_get0_pubkey(issuer);
    const CertInfo& s = link.list.certs[0];
    for (auto _ : state) {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
        EVP_PKEY_verify_init(ctx);
        EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
        EVP_PKEY_CTX_set_signature_md(ctx, EVP_sha256());
        if (EVP_PKEY_verify(ctx, s.signature, s.signature_length, link.digests[0], 32) != 1) {
            state.SkipWithError("no verify");
        }
        EVP_PKEY_CTX_free(ctx);
    }
    X509_free(issuer);
}
BENCHMARK(BM_EvpPkeyVerify);

struct DbPayload {
    Bytes pkcs7;
    Bytes message = Fixture("sigs/db.message");
    DbPayload() : pkcs7(vaultra_test::DescriptorSignedData(Fixture("sigs/db.auth"))) {}
};

void BM_ValidatePkcs7(benchmark::State& state) {
    tee_test::TeeSandbox sandbox;
    vaultra_test::ResetApplication();
    static DbPayload db;
    register_kekkeys(vaultra_test::KeyListBlob({{KEY_KIND_CERT, Fixture("certs/KEK.der")}}).data());
    uint8_t key[512], digest[32];
    for (auto _ : state) {
        uint32_t length = sizeof key;
        if (validate_pkcs7_and_get_public_key(
                db.pkcs7.data(), static_cast<uint32_t>(db.pkcs7.size()), db.message.data(),
                static_cast<uint32_t>(db.message.size()), VAR_KIND_DB, key, &length, digest) != 0) {
            state.SkipWithError("no verify");
        }
    }
    vaultra_test::ResetApplication();
}
BENCHMARK(BM_ValidatePkcs7);

void BM_CmsVerify(benchmark::State& state) {
    static DbPayload db;
    vaultra_bench::CmsVerifyLoop(state, db.pkcs7, db.message);
}
BENCHMARK(BM_CmsVerify);

void BM_BigIntModExp(benchmark::State& state) {
    vaultra_test::ResetApplication();
    const Bytes modulus = tee_test::TestKeyModulus(2048);
    const Bytes base = tee_test::RandomBytes(255, 5);
    const uint8_t e[] = {0x01, 0x00, 0x01};
    BigInt* m = pbl_BIGINT_CreateFromBuf(modulus.data(), static_cast<int32_t>(modulus.size()));
    BigInt* b = pbl_BIGINT_CreateFromBuf(base.data(), static_cast<int32_t>(base.size()));
    BigInt* x = pbl_BIGINT_CreateFromBuf(e, 3);
    BigInt* r = pbl_BIGINT_ManageStorage(BIGINT_TAKE, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(pbl_BIGINT_ModExp(r, b, x, m));
    vaultra_test::ResetApplication();
}
BENCHMARK(BM_BigIntModExp);

void BM_BnModExp(benchmark::State& state) {
    const Bytes modulus = tee_test::TestKeyModulus(2048);
    const Bytes base = tee_test::RandomBytes(255, 5);
    BIGNUM* m = BN_bin2bn(modulus.data(), static_cast<int>(modulus.size()), nullptr);
    BIGNUM* b = BN_bin2bn(base.data(), static_cast<int>(base.size()), nullptr);
    BIGNUM* e = BN_new();
    BN_set_word(e, 65537);
    BIGNUM* r = BN_new();
    BN_CTX* ctx = BN_CTX_new();
    for (auto _ : state) BN_mod_exp(r, b, e, m, ctx);
    BN_free(m);
    BN_free(b);
    BN_free(e);
    BN_free(r);
    BN_CTX_free(ctx);
}
BENCHMARK(BM_BnModExp);

}  // namespace
