// X.509 parsing against libcrypto on every fixture certificate and fifty
// generated ones, the edge cases from purpose-made certificates, and the
// issuer and chain checks.
#include <dirent.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "VaultraTestSupport.h"
#include "X509.h"

namespace {

using tee_test::Bytes;
using vaultra_test::Fixture;
using vaultra_test::FixturePath;

struct X509Deleter {
    void operator()(X509* x) const { X509_free(x); }
};
using X509Ptr = std::unique_ptr<X509, X509Deleter>;

X509Ptr Decode(const Bytes& der) {
    const unsigned char* p = der.data();
    return X509Ptr(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
}

std::vector<std::string> DerFiles(const std::string& dir) {
    std::vector<std::string> out;
    DIR* d = opendir(FixturePath(dir).c_str());
    if (d == nullptr) return out;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name.size() > 4 && name.substr(name.size() - 4) == ".der")
            out.push_back(dir + "/" + name);
    }
    closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

// Every certificate our parser takes: fixtures, then the generated ones.
struct Parsed {
    std::string name;
    Bytes der;
    X509Ptr x509;
    CertInfo cert;
    int result;
};

std::vector<std::unique_ptr<Parsed>>& AllCertificates() {
    static std::vector<std::unique_ptr<Parsed>> all = [] {
        std::vector<std::unique_ptr<Parsed>> out;
        auto files = DerFiles("certs");
        auto generated = DerFiles("gen");
        files.insert(files.end(), generated.begin(), generated.end());
        for (const std::string& f : files) {
            auto p = std::make_unique<Parsed>();
            p->name = f;
            p->der = Fixture(f);
            p->x509 = Decode(p->der);
            memset(&p->cert, 0, sizeof p->cert);
            p->result = pbl_secx509_parse_certificate(p->der.data(), p->der.data() + p->der.size(),
                                                      &p->cert, nullptr);
            out.push_back(std::move(p));
        }
        return out;
    }();
    return all;
}

const Parsed& Cert(const std::string& name) {
    for (auto& p : AllCertificates()) {
        if (p->name == "certs/" + name + ".der") return *p;
    }
    ADD_FAILURE() << "no fixture " << name;
    static Parsed none;
    return none;
}

// Certificates our parser refuses on purpose, with the result.
const std::map<std::string, int> kRefused = {
    {"certs/Ecdsa.der", X509_UNSUPPORTED},         {"certs/Root8192.der", X509_MALFORMED},
    {"certs/LeafUnder8192.der", X509_MALFORMED},   {"certs/CriticalAki.der", X509_MALFORMED},
    {"certs/CriticalUnknown.der", X509_MALFORMED},
};

Bytes Content(const unsigned char* der, int length) {
    // Skips the identifier and length bytes of one element.
    const unsigned char* p = der;
    long size;
    int tag, cls;
    ASN1_get_object(&p, &size, &tag, &cls, length);
    return Bytes(p, p + size);
}

Bytes Bn(const EVP_PKEY* key, const char* name) {
    BIGNUM* bn = nullptr;
    EXPECT_EQ(EVP_PKEY_get_bn_param(key, name, &bn), 1);
    Bytes out(BN_num_bytes(bn));
    BN_bn2bin(bn, out.data());
    BN_free(bn);
    return out;
}

uint32_t OurKeyUsage(uint32_t openssl) { return (openssl & 0xFF) << 1 | ((openssl >> 15) & 1); }

uint32_t OurExtendedKeyUsage(uint32_t openssl) {
    uint32_t out = 0;
    if (openssl & XKU_SSL_SERVER) out |= CERT_EKU_SERVER_AUTH;
    if (openssl & XKU_SSL_CLIENT) out |= CERT_EKU_CLIENT_AUTH;
    if (openssl & XKU_CODE_SIGN) out |= CERT_EKU_CODE_SIGNING;
    if (openssl & XKU_SMIME) out |= CERT_EKU_EMAIL;
    if (openssl & XKU_TIMESTAMP) out |= CERT_EKU_TIME_STAMPING;
    if (openssl & XKU_SGC) out |= CERT_EKU_SGC;
    return out;
}

TEST(X509Test, FieldsAgreeWithLibcrypto) {
    auto& all = AllCertificates();
    ASSERT_GE(all.size(), 85u);
    int compared = 0;
    for (auto& p : all) {
        SCOPED_TRACE(p->name);
        ASSERT_TRUE(p->x509);
        auto refused = kRefused.find(p->name);
        if (refused != kRefused.end()) {
            EXPECT_EQ(p->result, refused->second);
            continue;
        }
        ASSERT_EQ(p->result, X509_OK);
        const CertInfo& c = p->cert;
        X509* x = p->x509.get();
        ++compared;

        unsigned char* buf = nullptr;
        int n = i2d_ASN1_INTEGER(X509_get_serialNumber(x), &buf);
        EXPECT_EQ(Bytes(c.serial.cur, c.serial.cur + c.serial.length), Content(buf, n));
        OPENSSL_free(buf);

        buf = nullptr;
        n = i2d_X509_NAME(X509_get_issuer_name(x), &buf);
        EXPECT_EQ(Bytes(c.issuer.data, c.issuer.data + c.issuer.length), Content(buf, n));
        OPENSSL_free(buf);
        buf = nullptr;
        n = i2d_X509_NAME(X509_get_subject_name(x), &buf);
        EXPECT_EQ(Bytes(c.subject.data, c.subject.data + c.subject.length), Content(buf, n));
        OPENSSL_free(buf);

        EVP_PKEY* key = X509_get0_pubkey(x);
        EXPECT_EQ(Bytes(c.chain_key.modulus, c.chain_key.modulus + c.chain_key.modulus_length),
                  Bn(key, "n"));
        EXPECT_EQ(Bytes(c.chain_key.exponent, c.chain_key.exponent + c.chain_key.exponent_length),
                  Bn(key, "e"));

        buf = nullptr;
        n = i2d_re_X509_tbs(x, &buf);
        ASSERT_EQ(c.tbs_length, static_cast<uint32_t>(n));
        EXPECT_EQ(0, memcmp(p->der.data() + c.tbs_offset, buf, n));
        OPENSSL_free(buf);
        EXPECT_EQ(c.der_length, p->der.size());

        const uint32_t ku = X509_get_key_usage(x);
        EXPECT_EQ(c.key_usage_present, ku != UINT32_MAX);
        if (ku != UINT32_MAX) {
            EXPECT_EQ(c.key_usage, OurKeyUsage(ku));
        }
        const uint32_t eku = X509_get_extended_key_usage(x);
        EXPECT_EQ(c.ex_key_usage_present, eku != UINT32_MAX);
        if (eku != UINT32_MAX) {
            EXPECT_EQ(c.ex_key_usage, OurExtendedKeyUsage(eku));
        }
        EXPECT_EQ(c.path_len, static_cast<int32_t>(X509_get_pathlen(x)));
        EXPECT_EQ(c.version, static_cast<uint32_t>(X509_get_version(x)));
    }
    EXPECT_GE(compared, 80);
}

// Where our issuer check knowingly differs from libcrypto's: no subject key
// identifier is read, so an authority key identifier is never compared with one.
bool KnownIssuedDivergence(const Parsed& issuer, const Parsed& subject) {
    return X509_check_issued(issuer.x509.get(), subject.x509.get()) ==
               X509_V_ERR_AKID_SKID_MISMATCH &&
           pbl_secx509_check_issued(&issuer.cert, &subject.cert) == 0;
}

TEST(X509Test, CheckIssuedAgreesWithLibcrypto) {
    int issued = 0, divergent = 0;
    for (auto& i : AllCertificates()) {
        if (i->result != X509_OK) continue;
        for (auto& s : AllCertificates()) {
            if (s->result != X509_OK) continue;
            SCOPED_TRACE(i->name + " issuing " + s->name);
            if (KnownIssuedDivergence(*i, *s)) {
                ++divergent;
                continue;
            }
            const bool theirs = X509_check_issued(i->x509.get(), s->x509.get()) == X509_V_OK;
            const bool ours = pbl_secx509_check_issued(&i->cert, &s->cert) == 0;
            EXPECT_EQ(ours, theirs);
            issued += ours;
        }
    }
    EXPECT_GE(issued, 60);
    // PK and "Other" share no name; the divergence needs one name on two keys.
    EXPECT_EQ(divergent, 0);
}

TEST(X509Test, EdgeCertificates) {
    // v1: version 0, no unique ids or extensions.
    const CertInfo& v1 = Cert("V1").cert;
    EXPECT_EQ(v1.version, 0u);
    EXPECT_EQ(v1.extensions_present, 0);
    EXPECT_EQ(v1.issuer_unique_id.data, nullptr);
    // A 4096-bit key: 512 bytes after the leading zero.
    EXPECT_EQ(Cert("Root4096").cert.chain_key.modulus_length, 512u);
    EXPECT_EQ(Cert("Root4096").cert.chain_key.exponent_length, 3u);
    // Non-critical unknown extensions are ignored.
    EXPECT_EQ(Cert("NonCriticalUnknown").result, X509_OK);
    // clientAuth sets 0x02; the leaf has codeSigning too.
    EXPECT_EQ(Cert("DbSigner").cert.ex_key_usage, CERT_EKU_CLIENT_AUTH | CERT_EKU_CODE_SIGNING);
    EXPECT_EQ(Cert("Server").cert.ex_key_usage,
              CERT_EKU_SERVER_AUTH | CERT_EKU_EMAIL | CERT_EKU_TIME_STAMPING | CERT_EKU_SGC);
    EXPECT_EQ(Cert("Server").cert.key_usage, 0x100u | 0x40u | 0x10u | 0x01u);
    // An issuer without keyCertSign.
    EXPECT_EQ(pbl_secx509_check_issued(&Cert("NoCertSign").cert, &Cert("UnderNoCertSign").cert),
              -1);
    EXPECT_EQ(Cert("Leaf2048md5").cert.sig_algorithm, pbl_secx509_md5WithRSAEncryption_code);
    EXPECT_EQ(Cert("Leaf2048sha1").cert.sig_algorithm, pbl_secx509_sha1WithRSAEncryption_code);
}

// Hand-edited DER of a real certificate.
TEST(X509Test, MalformedEncodings) {
    const Bytes good = Cert("DbDirect").der;
    CertInfo cert;
    auto parse = [&](const Bytes& der) {
        memset(&cert, 0, sizeof cert);
        return pbl_secx509_parse_certificate(der.data(), der.data() + der.size(), &cert, nullptr);
    };
    ASSERT_EQ(parse(good), X509_OK);
    // Truncated anywhere: never success.
    for (size_t cut = 0; cut < good.size(); cut += 7) {
        Bytes t(good.begin(), good.begin() + cut);
        if (t.empty()) continue;
        EXPECT_NE(parse(t), X509_OK) << cut;
    }
    // Trailing bytes inside the outer SEQUENCE's view are outside it: fine.
    Bytes longer = good;
    longer.push_back(0);
    EXPECT_EQ(parse(longer), X509_OK);
    // The signature AlgorithmIdentifier without its NULL parameters (the
    // lengths around it then no longer add up either): malformed.
    const uint8_t sha256_alg[] = {0x30, 0x0D, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86,
                                  0xF7, 0x0D, 0x01, 0x01, 0x0B, 0x05, 0x00};
    Bytes no_params = good;
    auto at = std::search(no_params.begin() + 10, no_params.end(), sha256_alg,
                          sha256_alg + sizeof sha256_alg);
    ASSERT_NE(at, no_params.end());
    at[1] = 0x0B;
    no_params.erase(at + 13, at + 15);
    EXPECT_EQ(parse(no_params), X509_MALFORMED);
    EXPECT_EQ(pbl_secx509_parse_certificate(nullptr, good.data(), &cert, nullptr),
              X509_BAD_ARGUMENT);
    EXPECT_EQ(pbl_secx509_parse_certificate(good.data() + 5, good.data(), &cert, nullptr),
              X509_BAD_ARGUMENT);
}

TEST(X509Test, AlgorithmIdentifierWithoutParameters) {
    // SEQUENCE { OID sha256WithRSAEncryption } alone is malformed; with NULL it is code 3.
    const uint8_t without[] = {0x30, 0x0B, 0x06, 0x09, 0x2A, 0x86, 0x48,
                               0x86, 0xF7, 0x0D, 0x01, 0x01, 0x0B};
    const uint8_t with[] = {0x30, 0x0D, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86,
                            0xF7, 0x0D, 0x01, 0x01, 0x0B, 0x05, 0x00};
    uint32_t code = 99;
    Asn1Cursor c{without, without + sizeof without, sizeof without};
    EXPECT_EQ(pbl_secx509_parse_sig_algorithm(&c, &code), X509_MALFORMED);
    Asn1Cursor d{with, with + sizeof with, sizeof with};
    EXPECT_EQ(pbl_secx509_parse_sig_algorithm(&d, &code), X509_OK);
    EXPECT_EQ(code, pbl_secx509_sha256WithRSAEncryption_code);
}

CertList ListOf(std::initializer_list<const char*> names) {
    CertList list{};
    for (const char* n : names) list.certs[list.count++] = Cert(n).cert;
    return list;
}

TEST(X509Test, CertListChecks) {
    struct Case {
        std::initializer_list<const char*> chain;
        int expected;
    };
    const Case cases[] = {
        {{"DbSigner", "Intermediate", "KEK", "PK"}, 0},
        {{"Path1Leaf", "Path1Mid", "Path1Top"}, 0},
        {{"Path0Leaf", "Path0Mid", "Path0Top"}, CERT_LIST_NOT_A_CHAIN},
        {{"Path0Mid", "Path0Top"}, 0},
        {{"UnderCaFalse", "CaFalse"}, CERT_LIST_NOT_A_CHAIN},
        {{"UnderNoCertSign", "NoCertSign"}, CERT_LIST_NOT_A_CHAIN},
        {{"DbSigner", "KEK"}, CERT_LIST_NOT_A_CHAIN},
        {{"PK"}, 0},
    };
    for (const Case& c : cases) {
        CertList list = ListOf(c.chain);
        EXPECT_EQ(pbl_secx509_check_cert_list(&list, 0, CERT_PURPOSE_CHAIN), c.expected)
            << *c.chain.begin();
    }
    CertList empty{};
    EXPECT_EQ(pbl_secx509_check_cert_list(&empty, 0, CERT_PURPOSE_CHAIN), CERT_LIST_NOT_A_CHAIN);
    // Any other purpose on a certificate with extensions fails; 0 skips the test.
    CertList list = ListOf({"Path0Leaf", "Path0Mid", "Path0Top"});
    EXPECT_EQ(pbl_secx509_check_cert_list(&list, 0, 0x2), CERT_LIST_NOT_A_CHAIN);
    EXPECT_EQ(pbl_secx509_check_cert_list(&list, 0, 0), 0);
}

TEST(X509Test, NamesCompareAsRawBytes) {
    const uint8_t a[] = {1, 2, 3, 4};
    CertDn x{1, a, 0, 3}, y{1, a, 0, 4};
    EXPECT_LT(pbl_secx509_name_cmp(&x, &y), 0);  // a prefix never matches
    EXPECT_EQ(pbl_secx509_name_cmp(&y, &y), 0);
}

TEST(X509Test, CertificatesBackToBack) {
    Bytes buffer;
    for (const char* n : {"DbSigner", "Intermediate", "KEK", "PK"}) {
        const Bytes& d = Cert(n).der;
        buffer.insert(buffer.end(), d.begin(), d.end());
    }
    buffer.insert(buffer.end(), 100, 0xFF);
    CertList list{};
    CertSelection none{0, 0, 0};
    EXPECT_EQ(pbl_secx509_parse_cert_buffer(buffer.data(), static_cast<int32_t>(buffer.size()),
                                            &list, &none),
              0);
    ASSERT_EQ(list.count, 4u);
    EXPECT_EQ(list.certs[3].der_length, Cert("PK").der.size());
    EXPECT_EQ(list.certs[0].from_buffer, 1);
    EXPECT_EQ(pbl_secx509_check_cert_list(&list, 0, CERT_PURPOSE_CHAIN), 0);

    // Two roots after the chain; the second chosen.
    Bytes two;
    for (const char* n : {"Path1Leaf", "Path1Mid", "Other", "Path1Top"}) {
        const Bytes& d = Cert(n).der;
        two.insert(two.end(), d.begin(), d.end());
    }
    CertSelection second{1, 2, 2};
    EXPECT_EQ(
        pbl_secx509_parse_cert_buffer(two.data(), static_cast<int32_t>(two.size()), &list, &second),
        0);
    ASSERT_EQ(list.count, 3u);
    EXPECT_EQ(list.certs[2].der_length, Cert("Path1Top").der.size());

    Bytes junk = buffer;
    junk.back() = 0;
    EXPECT_NE(
        pbl_secx509_parse_cert_buffer(junk.data(), static_cast<int32_t>(junk.size()), &list, &none),
        0);
    EXPECT_NE(pbl_secx509_parse_cert_buffer(buffer.data(), 0x3FFFD, &list, &none), 0);
    EXPECT_NE(pbl_secx509_parse_cert_buffer(buffer.data(), 10, &list, nullptr), 0);
}

TEST(X509Test, AttestationScan) {
    // The words refer to the hexadecimal characters written before them.
    const std::string subject = "0001 OEM_ID 1 DEBUG 00000000000000AB SW_ID SHA256";
    CertAttestInfo attest{};
    Bytes name;
    // Name { SET { SEQUENCE { OID 2.5.4.3, UTF8String subject } } }
    Bytes value = {0x0C, static_cast<uint8_t>(subject.size())};
    value.insert(value.end(), subject.begin(), subject.end());
    Bytes atv = {0x30, static_cast<uint8_t>(value.size() + 5), 0x06, 0x03, 0x55, 0x04, 0x03};
    atv.insert(atv.end(), value.begin(), value.end());
    Bytes set = {0x31, static_cast<uint8_t>(atv.size())};
    set.insert(set.end(), atv.begin(), atv.end());
    name = {0x30, static_cast<uint8_t>(set.size())};
    name.insert(name.end(), set.begin(), set.end());
    Asn1Cursor c{name.data(), name.data() + name.size(), static_cast<uint32_t>(name.size())};
    CertDn dn;
    ASSERT_EQ(pbl_secx509_parse_dn(&c, &dn, &attest), X509_OK);
    EXPECT_EQ(dn.count, 1u);
    EXPECT_EQ(attest.oem_id, 1u);
    EXPECT_EQ(attest.debug, 1u);
    EXPECT_EQ(attest.sw_id, 0xABu);
    EXPECT_STREQ(attest.hash_name, "SHA256");
}

}  // namespace
