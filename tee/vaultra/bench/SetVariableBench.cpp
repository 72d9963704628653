// Authenticated SetVariable of the efitools db update and db append beside
// CMS_verify of the same payload with the KEK in a store, and beside the
// floors: SHA-256 of the message and one RSA verify (the signer is in KEK),
// and that plus the KEK certificate's verify under PK, one per link.
// A plain write under 0 and 100 policies.
#include <benchmark/benchmark.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "AuthenticatedVariable.h"
#include "CmsVerifyBaseline.h"
#include "UefiLib.h"
#include "VariablePolicy.h"
#include "VariableState.h"
#include "VariableTable.h"
#include "VaultraTestSupport.h"

namespace {

using tee_test::Bytes;
using vaultra_test::Fixture;

const EFI_GUID* Db() { return &gEfiImageSecurityDatabaseGuid; }

// A store with PK and KEK enrolled, for the length of one benchmark.
struct EnrolledStore {
    tee_test::TeeSandbox sandbox;
    bool ok;
    EnrolledStore() {
        vaultra_test::ResetApplication();
        uint32_t sync = 0, reserved = 0;
        ok = vaultra_test::SetUpVariableStore() &&
             vaultra_test::SetVariable("PK", &gEfiGlobalVariableGuid, 0x27, Fixture("sigs/PK.auth"),
                                       &sync, &reserved) == 0 &&
             vaultra_test::SetVariable("KEK", &gEfiGlobalVariableGuid, 0x27,
                                       Fixture("sigs/KEK.auth"), &sync, &reserved) == 0;
    }
    ~EnrolledStore() { vaultra_test::ResetApplication(); }
};

void BM_SetVariableDbUpdate(benchmark::State& state) {
    EnrolledStore store;
    const Bytes auth = Fixture("sigs/db.auth");
    const std::vector<CHAR16> name = vaultra_test::Name("db");
    uint32_t sync = 0, reserved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DeleteVariableEx(gVariableTables[kTableRtNvS], name.data(), Db());
        state.ResumeTiming();
        if (vaultra_test::SetVariable("db", Db(), 0x27, auth, &sync, &reserved) != 0) {
            state.SkipWithError("refused");
            break;
        }
    }
    if (!store.ok) state.SkipWithError("no store");
}
BENCHMARK(BM_SetVariableDbUpdate);

void BM_SetVariableDbAppend(benchmark::State& state) {
    EnrolledStore store;
    uint32_t sync = 0, reserved = 0;
    vaultra_test::SetVariable("db", Db(), 0x27, Fixture("sigs/db.auth"), &sync, &reserved);
    const Bytes auth = Fixture("sigs/db_append.auth");
    for (auto _ : state) {
        if (vaultra_test::SetVariable("db", Db(), 0x67, auth, &sync, &reserved) != 0) {
            state.SkipWithError("refused");
            break;
        }
    }
}
BENCHMARK(BM_SetVariableDbAppend);

void BM_CmsVerifyDb(benchmark::State& state) {
    vaultra_bench::CmsVerifyLoop(state, vaultra_test::DescriptorSignedData(Fixture("sigs/db.auth")),
                                 Fixture("sigs/db.message"));
}
BENCHMARK(BM_CmsVerifyDb);

// SHA-256 of the message and its RSA-2048 PKCS#1 verify under KEK; with
// `perLink` also the KEK certificate's signature under PK.
void FloorLoop(benchmark::State& state, bool perLink) {
    const Bytes message = Fixture("sigs/db.message");
    FILE* f = fopen(vaultra_test::FixturePath("kek.key").c_str(), "r");
    EVP_PKEY* key = f != nullptr ? PEM_read_PrivateKey(f, nullptr, nullptr, nullptr) : nullptr;
    if (f != nullptr) fclose(f);
    const Bytes kekDer = Fixture("certs/KEK.der");
    const Bytes pkDer = Fixture("certs/PK.der");
    const unsigned char* p = kekDer.data();
    X509* kek = d2i_X509(nullptr, &p, static_cast<long>(kekDer.size()));
    p = pkDer.data();
    X509* pk = d2i_X509(nullptr, &p, static_cast<long>(pkDer.size()));
    EVP_PKEY* pkKey = pk != nullptr ? X509_get0_pubkey(pk) : nullptr;
    if (key == nullptr || kek == nullptr || pkKey == nullptr) {
        state.SkipWithError("no keys");
    } else {
        unsigned char digest[32];
        EVP_Digest(message.data(), message.size(), digest, nullptr, EVP_sha256(), nullptr);
        unsigned char signature[512];
        size_t signatureLength = sizeof signature;
        EVP_PKEY_CTX* sign = EVP_PKEY_CTX_new(key, nullptr);
        EVP_PKEY_sign_init(sign);
        EVP_PKEY_CTX_set_rsa_padding(sign, RSA_PKCS1_PADDING);
        EVP_PKEY_CTX_set_signature_md(sign, EVP_sha256());
        EVP_PKEY_sign(sign, signature, &signatureLength, digest, sizeof digest);
        EVP_PKEY_CTX_free(sign);
        EVP_PKEY_CTX* verify = EVP_PKEY_CTX_new(key, nullptr);
        for (auto _ : state) {
            unsigned char d[32];
            EVP_Digest(message.data(), message.size(), d, nullptr, EVP_sha256(), nullptr);
            EVP_PKEY_verify_init(verify);
            EVP_PKEY_CTX_set_rsa_padding(verify, RSA_PKCS1_PADDING);
            EVP_PKEY_CTX_set_signature_md(verify, EVP_sha256());
            if (EVP_PKEY_verify(verify, signature, signatureLength, d, sizeof d) != 1 ||
                (perLink && X509_verify(kek, pkKey) != 1)) {
                state.SkipWithError("no verify");
                break;
            }
        }
        EVP_PKEY_CTX_free(verify);
    }
    X509_free(pk);
    X509_free(kek);
    EVP_PKEY_free(key);
}

// The floor: the digest and one verify (the signer is in KEK).
void BM_FloorDigestAndOneVerify(benchmark::State& state) { FloorLoop(state, false); }
BENCHMARK(BM_FloorDigestAndOneVerify);

// The floor per link of the chain the store checks: KEK is not self-signed,
// so the chain goes up to PK and the KEK certificate is verified too.
void BM_FloorDigestAndVerifyPerLink(benchmark::State& state) { FloorLoop(state, true); }
BENCHMARK(BM_FloorDigestAndVerifyPerLink);

// A plain 16-byte replace in RT_NV_NS under `range(0)` exact-name policies.
void BM_PlainWriteUnderPolicies(benchmark::State& state) {
    tee_test::TeeSandbox sandbox;
    vaultra_test::ResetApplication();
    if (!vaultra_test::SetUpVariableStore()) state.SkipWithError("no store");
    for (int i = 0; i < state.range(0); ++i) {
        Bytes entry(44, 0);
        WriteU32(entry.data(), 0x10000);
        WriteU16(entry.data() + 6, 44);
        std::memcpy(entry.data() + 8, vaultra_test::G(1), 16);
        WriteU32(entry.data() + 28, 0xFFFF);
        for (CHAR16 c : vaultra_test::Name("Policy" + std::to_string(i))) {
            entry.push_back(static_cast<uint8_t>(c));
            entry.push_back(static_cast<uint8_t>(c >> 8));
        }
        WriteU16(entry.data() + 4, static_cast<uint16_t>(entry.size()));
        TzVariablePolicyRegister(entry.data());
    }
    const Bytes data(16, 7);
    uint32_t sync = 0, reserved = 0;
    for (auto _ : state) {
        if (vaultra_test::SetVariable("BenchVar", vaultra_test::G(1), 0x7, data, &sync,
                                      &reserved) != 0) {
            state.SkipWithError("refused");
            break;
        }
    }
    vaultra_test::ResetApplication();
}
BENCHMARK(BM_PlainWriteUnderPolicies)->Arg(0)->Arg(100);

}  // namespace
