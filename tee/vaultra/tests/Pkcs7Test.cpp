// SignedData parsing and signer verification against `openssl cms -verify`
// on payloads of the openssl CLI, efitools and sbsigntool, in both the
// ContentInfo and the bare form; the OID map and the algorithm pairs.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Pkcs7.h"
#include "SecbootHash.h"
#include "VaultraTestSupport.h"
#include "tvex/tee_control.h"

namespace {

using tee_test::Bytes;
using vaultra_test::DescriptorSignedData;
using vaultra_test::Fixture;
using vaultra_test::FixturePath;

Bytes Sha256(const Bytes& data) {
    Bytes out(32);
    unsigned int n = 0;
    EVP_Digest(data.data(), data.size(), out.data(), &n, EVP_sha256(), nullptr);
    return out;
}

bool IsBare(const Bytes& der) {
    // SEQUENCE with a two-byte length, then the version INTEGER.
    return der.size() > 4 && der[4] == 0x02;
}

bool OpensslVerifies(const Bytes& signature, const Bytes& message) {
    tee_test::TempDir dir;
    tee_test::WriteFile(dir.file("sig.der"),
                        IsBare(signature) ? vaultra_test::WrapSignedData(signature) : signature);
    tee_test::WriteFile(dir.file("msg"), message);
    return tee_test::Openssl("cms -verify -binary -inform DER -noverify -in " +
                             dir.file("sig.der") + " -content " + dir.file("msg") +
                             " -out /dev/null") == 0;
}

int VerifySi(const Bytes& signature, const Bytes& message) {
    Pkcs7Context* context = nullptr;
    EXPECT_EQ(secpkcs7_new_ctx(&context), PKCS7_OK);
    int r =
        secpkcs7_parse_buffer(context, signature.data(), static_cast<uint32_t>(signature.size()));
    if (r == PKCS7_OK) {
        const Bytes digest = Sha256(message);
        r = secpkcs7_verify_si(context, 0, digest.data(), 32);
    }
    secpkcs7_delete_ctx(context);
    return r;
}

struct Payload {
    std::string name;
    Bytes signature;
    Bytes message;
};

Bytes SbvarsignMessage(const Bytes& signed_file) {
    // "db" in UCS-2, the image security database GUID, attributes 0x27, the
    // stamp sbvarsign wrote, the list.
    Bytes m = {'d',  0,    'b',  0,    0xcb, 0xb2, 0x19, 0xd7, 0x3a, 0x3d, 0x96, 0x45,
               0xa3, 0xbc, 0xda, 0xd0, 0x0e, 0x67, 0x65, 0x6f, 0x27, 0,    0,    0};
    m.insert(m.end(), signed_file.begin(), signed_file.begin() + 16);
    const Bytes list = Fixture("sigs/db.esl");
    m.insert(m.end(), list.begin(), list.end());
    return m;
}

std::vector<Payload> Payloads() {
    std::vector<Payload> out;
    const Bytes message = Fixture("sigs/message.bin");
    for (const char* n : {"cms_attr", "cms_noattr", "cms_nocerts", "cms_sha1", "cms_sha1_noattr",
                          "cms_chain", "cms_chain_noattr", "cms_pk", "cms_1024", "cms_4096",
                          "cms_five", "bare_cms_attr", "bare_cms_noattr", "bare_cms_chain"}) {
        out.push_back({n, Fixture(std::string("sigs/") + n + ".der"), message});
    }
    for (const char* n : {"db", "pk"}) {
        out.push_back({std::string("efitools ") + n,
                       DescriptorSignedData(Fixture(std::string("sigs/") + n + ".auth")),
                       Fixture(std::string("sigs/") + n + ".message")});
    }
    out.push_back({"efitools kek_by_kek", DescriptorSignedData(Fixture("sigs/kek_by_kek.auth")),
                   Fixture("sigs/kek.message")});
    const Bytes sbvarsign = Fixture("sigs/db.sbvarsign");
    out.push_back({"sbvarsign", DescriptorSignedData(sbvarsign), SbvarsignMessage(sbvarsign)});
    return out;
}

// Where we refuse what OpenSSL takes: keys below 2048 bits, and SHA-1
// signers given a SHA-256 digest.
const char* const kRefusedHere[] = {"cms_sha1", "cms_sha1_noattr", "cms_1024"};

bool RefusedHere(const std::string& name) {
    for (const char* n : kRefusedHere) {
        if (name == n) return true;
    }
    return false;
}

class Pkcs7Test : public vaultra_test::VaultraTest {};

TEST_F(Pkcs7Test, SignerVerificationAgreesWithOpensslCms) {
    int accepted = 0;
    for (const Payload& p : Payloads()) {
        SCOPED_TRACE(p.name);
        const bool theirs = OpensslVerifies(p.signature, p.message);
        const int ours = VerifySi(p.signature, p.message);
        if (RefusedHere(p.name)) {
            EXPECT_TRUE(theirs);
            EXPECT_EQ(ours, PKCS7_MISMATCH);
            continue;
        }
        EXPECT_EQ(ours == PKCS7_OK, theirs) << ours;
        accepted += ours == PKCS7_OK;
    }
    EXPECT_GE(accepted, 13);
}

TEST_F(Pkcs7Test, FlippedBitsFail) {
    const Bytes message = Fixture("sigs/message.bin");
    Bytes flipped_message = message;
    flipped_message[100] ^= 0x10;
    const uint8_t signing_time[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x09, 0x05};
    for (const char* n : {"cms_attr", "cms_noattr", "bare_cms_attr", "cms_chain"}) {
        SCOPED_TRACE(n);
        const Bytes good = Fixture(std::string("sigs/") + n + ".der");
        ASSERT_EQ(VerifySi(good, message), PKCS7_OK);
        EXPECT_EQ(VerifySi(good, flipped_message), PKCS7_MISMATCH);
        Bytes bad_signature = good;
        bad_signature.back() ^= 0x01;  // the encrypted digest ends the SignedData
        EXPECT_EQ(VerifySi(bad_signature, message), PKCS7_MISMATCH);
        auto at =
            std::search(good.begin(), good.end(), signing_time, signing_time + sizeof signing_time);
        if (at != good.end()) {
            Bytes bad_attrs = good;
            bad_attrs[at - good.begin() + 15] ^= 0x01;  // a digit of the signing time
            EXPECT_EQ(VerifySi(bad_attrs, message), PKCS7_MISMATCH);
        }
    }
}

TEST_F(Pkcs7Test, ContextAndArguments) {
    Pkcs7Context* context = nullptr;
    Pkcs7Context* second = nullptr;
    ASSERT_EQ(secpkcs7_new_ctx(&context), PKCS7_OK);
    EXPECT_EQ(secpkcs7_new_ctx(&second), PKCS7_IN_USE);
    const Bytes sig = Fixture("sigs/cms_attr.der");
    EXPECT_EQ(secpkcs7_verify_si(context, 0, nullptr, 0), PKCS7_NOT_LOADED);
    EXPECT_EQ(secpkcs7_parse_buffer(nullptr, sig.data(), 10), PKCS7_NULL);
    ASSERT_EQ(secpkcs7_parse_buffer(context, sig.data(), static_cast<uint32_t>(sig.size())),
              PKCS7_OK);
    uint8_t digest[33] = {};
    EXPECT_EQ(secpkcs7_verify_si(context, 0, digest, 33), PKCS7_MALFORMED);
    EXPECT_EQ(secpkcs7_verify_si(nullptr, 0, digest, 32), PKCS7_NULL);
    // Hashing the content: this one is detached, so there is none.
    EXPECT_EQ(secpkcs7_verify_si(context, 0, nullptr, 0), PKCS7_DOES_NOT_FIT);
    EXPECT_EQ(secpkcs7_verify_si(context, 1, digest, 32), PKCS7_MALFORMED);  // no second signer
    uint32_t type;
    EXPECT_EQ(secpkcs7_get_si_hash_alg(context, 0, &type), PKCS7_OK);
    EXPECT_EQ(type, SECBOOT_HASH_SHA256);
    EXPECT_EQ(secpkcs7_get_si_sig_alg(context, 0, &type), PKCS7_OK);
    EXPECT_EQ(type, PKCS7_KEY_RSA);
    EXPECT_EQ(secpkcs7_delete_ctx(context), PKCS7_OK);
    EXPECT_EQ(secpkcs7_new_ctx(&second), PKCS7_OK);
    secpkcs7_delete_ctx(second);
}

TEST_F(Pkcs7Test, FieldsAndCertificates) {
    Pkcs7Context* context = nullptr;
    ASSERT_EQ(secpkcs7_new_ctx(&context), PKCS7_OK);
    const Bytes nocerts = Fixture("sigs/cms_nocerts.der");
    ASSERT_EQ(secpkcs7_parse_buffer(context, nocerts.data(), static_cast<uint32_t>(nocerts.size())),
              PKCS7_OK);
    EXPECT_EQ(context->elements[PKCS7_CERTIFICATES], nullptr);
    EXPECT_NE(context->elements[PKCS7_SIGNER_INFOS], nullptr);
    CertList list{};
    static uint8_t chain[PKCS7_CHAIN_BUFFER_SIZE];
    uint32_t total = 99;
    EXPECT_EQ(secpkcs7_get_cert_chain_from_sig_index(context, 0, &list, chain, &total),
              PKCS7_NO_CERTS);

    const Bytes with_chain = Fixture("sigs/cms_chain.der");
    ASSERT_EQ(
        secpkcs7_parse_buffer(context, with_chain.data(), static_cast<uint32_t>(with_chain.size())),
        PKCS7_OK);
    EXPECT_EQ(context->elements[PKCS7_CRLS], nullptr);
    list = CertList{};
    ASSERT_EQ(secpkcs7_get_cert_chain_from_sig_index(context, 0, &list, chain, &total), PKCS7_OK);
    ASSERT_EQ(list.count, 2u);  // signer, then the intermediate that issued it
    const Bytes signer = Fixture("certs/DbSigner.der");
    const Bytes intermediate = Fixture("certs/Intermediate.der");
    ASSERT_EQ(total, signer.size() + intermediate.size());
    EXPECT_TRUE(std::equal(signer.begin(), signer.end(), chain));
    EXPECT_TRUE(std::equal(intermediate.begin(), intermediate.end(), chain + signer.size()));
    CertPublicKey key{};
    ASSERT_EQ(secpkcs7_get_pubkey_from_sig_index(context, 0, &key), PKCS7_OK);
    EXPECT_EQ(key.modulus_length, 256u);

    // Five certificates: more than the list and its marks hold.
    const Bytes five = Fixture("sigs/cms_five.der");
    ASSERT_EQ(secpkcs7_parse_buffer(context, five.data(), static_cast<uint32_t>(five.size())),
              PKCS7_OK);
    EXPECT_NE(secpkcs7_get_cert_chain_from_sig_index(context, 0, &list, chain, &total), PKCS7_OK);

    // Truncated: a field no longer fits.
    Bytes cut(with_chain.begin(), with_chain.end() - 40);
    EXPECT_EQ(secpkcs7_parse_buffer(context, cut.data(), static_cast<uint32_t>(cut.size())),
              PKCS7_DOES_NOT_FIT);
    secpkcs7_delete_ctx(context);
}

TEST_F(Pkcs7Test, OidMap) {
    struct Case {
        Bytes oid;
        uint32_t code;
    };
    const Case cases[] = {
        {{0x06, 0x09, 0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01}, OID_NIST_SHA256},
        {{0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x01}, OID_RSA_ENCRYPTION},
        {{0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x0B}, OID_SHA256_WITH_RSA},
        {{0x06, 0x05, 0x2B, 0x0E, 0x03, 0x02, 0x1A}, OID_OIW_SHA1},
        {{0x06, 0x08, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x02, 0x07}, OID_PKCS_2_7},
        {{0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x09, 0x04}, OID_MESSAGE_DIGEST},
        {{0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x02}, 0x13000002},
        {{0x06, 0x03, 0x55, 0x1D, 0x13}, 0x4000013},
        {{0x06, 0x03, 0x2A, 0x03, 0x04}, 0},                                // 1.2.3.4: no arc
        {{0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01}, 0},  // short of its length
        {{0x04, 0x03, 0x55, 0x1D, 0x13}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(secpkcs7_map_oid(c.oid.data(), static_cast<uint32_t>(c.oid.size())), c.code)
            << tee_test::Hex(c.oid);
    }
}

TEST_F(Pkcs7Test, AlgorithmPairs) {
    struct Case {
        uint32_t signature, digest;
        int result;
        uint32_t hash;
    };
    const Case cases[] = {
        {OID_RSA_ENCRYPTION, OID_SHA1_WITH_RSA, PKCS7_OK, SECBOOT_HASH_SHA1},
        {OID_RSA_ENCRYPTION, OID_OIW_SHA1, PKCS7_OK, SECBOOT_HASH_SHA1},
        {OID_RSA_ENCRYPTION, OID_PKCS_2_7, PKCS7_OK, SECBOOT_HASH_SHA1},
        {OID_RSA_ENCRYPTION, OID_SHA256_WITH_RSA, PKCS7_OK, SECBOOT_HASH_SHA256},
        {OID_RSA_ENCRYPTION, OID_NIST_SHA256, PKCS7_OK, SECBOOT_HASH_SHA256},
        {OID_RSA_ENCRYPTION, OID_MESSAGE_DIGEST, PKCS7_UNSUPPORTED, 0},
        {OID_SHA1_WITH_RSA, OID_OIW_SHA1, PKCS7_OK, SECBOOT_HASH_SHA1},
        {OID_SHA1_WITH_RSA, OID_NIST_SHA256, PKCS7_DOES_NOT_FIT, 0},
        {OID_SHA256_WITH_RSA, OID_SHA256_WITH_RSA, PKCS7_OK, SECBOOT_HASH_SHA256},
        {OID_SHA256_WITH_RSA, OID_NIST_SHA256, PKCS7_DOES_NOT_FIT, 0},
        {OID_NIST_SHA256, OID_SHA256_WITH_RSA, PKCS7_OK, SECBOOT_HASH_SHA256},
        {OID_MESSAGE_DIGEST, OID_NIST_SHA256, PKCS7_UNSUPPORTED, 0},
    };
    for (const Case& c : cases) {
        uint32_t hash = 0, key = 99;
        EXPECT_EQ(secpkcs7_get_sig_and_hash_alg(c.signature, c.digest, &hash, &key), c.result)
            << std::hex << c.signature << " " << c.digest;
        if (c.result == PKCS7_OK) {
            EXPECT_EQ(hash, c.hash);
            EXPECT_EQ(key, PKCS7_KEY_RSA);
        }
    }
}

TEST_F(Pkcs7Test, PublicKeyVerifyLimits) {
    CertInfo cert{};
    const Bytes der = Fixture("certs/Root1024.der");
    ASSERT_EQ(pbl_secx509_parse_certificate(der.data(), der.data() + der.size(), &cert, nullptr),
              X509_OK);
    uint8_t digest[32] = {}, signature[128] = {1};
    EXPECT_EQ(secpkcs7_pubkey_verify(&cert.chain_key, signature, 128, digest, 32, 2),
              PKCS7_MISMATCH);
    EXPECT_EQ(secpkcs7_pubkey_verify(nullptr, signature, 128, digest, 32, 2), PKCS7_NULL);
    CertInfo big{};
    const Bytes der4096 = Fixture("certs/Root4096.der");
    ASSERT_EQ(pbl_secx509_parse_certificate(der4096.data(), der4096.data() + der4096.size(), &big,
                                            nullptr),
              X509_OK);
    EXPECT_EQ(secpkcs7_pubkey_verify(&big.chain_key, signature, 128, digest, 32, 7),
              PKCS7_UNSUPPORTED);
}

TEST_F(Pkcs7Test, HashGlue) {
    const Bytes data = {'a', 'b', 'c'};
    uint8_t digest[32];
    ASSERT_EQ(pkcs7_secboot_hash(SECBOOT_HASH_SHA256, data.data(), 3, digest, 32), 0);
    EXPECT_EQ(Bytes(digest, digest + 32), Sha256(data));
    EXPECT_EQ(pkcs7_secboot_hash(SECBOOT_HASH_SHA256, data.data(), 3, digest, 31), 1);
    EXPECT_EQ(pkcs7_secboot_hash(SECBOOT_HASH_SHA1, data.data(), 3, digest, 20), 0);
    EXPECT_EQ(pkcs7_secboot_hash(3, data.data(), 3, digest, 32), 1);
    EXPECT_EQ(secboot_hashFreeContext(nullptr), 1);
    EXPECT_EQ(tee_ctl_heap_live(), 0u);
}

}  // namespace
