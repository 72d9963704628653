// The signature entry points on the fixtures: key-list registration, the
// format check, chains through KEK and PK, the signer key handed back, the
// link check against X509_verify, and a sweep over failing allocations.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CertVerify.h"
#include "Pkcs7.h"
#include "VaultraTestSupport.h"
#include "tvex/tee_control.h"

namespace {

using tee_test::Bytes;
using vaultra_test::DescriptorSignedData;
using vaultra_test::Fixture;

using Key = vaultra_test::KeyBlobEntry;

Bytes Blob(const std::vector<Key>& keys) { return vaultra_test::KeyListBlob(keys); }

// An entry of this kind carries the whole DER certificate, while a KEY_KIND_RSA2048 entry carries
// only the modulus bytes.
Key CertKey(const char* name) {
    return {KEY_KIND_CERT, Fixture(std::string("certs/") + name + ".der")};
}

// A failed parse is recorded with EXPECT, since ASSERT can't be used in a function that returns a
// value.
CertInfo Parse(const Bytes& der) {
    CertInfo cert{};
    EXPECT_EQ(pbl_secx509_parse_certificate(der.data(), der.data() + der.size(), &cert, nullptr),
              X509_OK);
    return cert;
}

// The bare modulus serves twice: as the content of a KEY_KIND_RSA2048 entry, and as the signer key
// that validation is expected to hand back.
Bytes Modulus(const char* name) {
    CertInfo c = Parse(Fixture(std::string("certs/") + name + ".der"));
    return Bytes(c.chain_key.modulus, c.chain_key.modulus + c.chain_key.modulus_length);
}

// The signature and the bytes it covers are kept apart, because the entry point takes them as two
// buffers.
struct Signed {
    Bytes pkcs7;
    Bytes message;
};

// The .auth fixture wraps its signature in a descriptor, which is stripped here. The message has
// its own name because signatures can share one: kek_by_kek goes with the message kek.
Signed Efitools(const char* auth, const char* message) {
    return {DescriptorSignedData(Fixture(std::string("sigs/") + auth + ".auth")),
            Fixture(std::string("sigs/") + message + ".message")};
}

Signed Cms(const char* name) {
    return {Fixture(std::string("sigs/") + name + ".der"), Fixture("sigs/message.bin")};
}

class CertVerifyTest : public vaultra_test::VaultraTest {
  protected:
    // key_length_ goes in as the buffer's capacity and comes out as the length of the signer's
    // modulus. The buffer really has 512 bytes whatever capacity is claimed, and the 0xEE filling
    // shows which bytes were written.
    int Validate(const Signed& s, uint32_t kind, uint32_t capacity = 512) {
        key_.assign(512, 0xEE);
        key_length_ = capacity;
        return validate_pkcs7_and_get_public_key(
            s.pkcs7.data(), static_cast<uint32_t>(s.pkcs7.size()), s.message.data(),
            static_cast<uint32_t>(s.message.size()), kind, key_.data(), &key_length_, digest_);
    }
    // The blob is a temporary that dies with this statement, while tests read the entries later,
    // so registration has to keep its own copy. A failed ASSERT leaves only this helper; the
    // calling test runs on.
    void RegisterPk(const std::vector<Key>& keys) {
        ASSERT_EQ(register_pkkey(Blob(keys).data()), 0);
    }
    void RegisterKek(const std::vector<Key>& keys) {
        ASSERT_EQ(register_kekkeys(Blob(keys).data()), 0);
    }
    Bytes key_;
    uint32_t key_length_ = 0;
    uint8_t digest_[32] = {};
};

TEST_F(CertVerifyTest, Registration) {
    RegisterPk({CertKey("PK")});
    EXPECT_EQ(pk_key.count, 1u);
    // The PK list holds at most one key. Two are refused, and the refusal must leave the earlier
    // registration in place.
    EXPECT_EQ(register_pkkey(Blob({CertKey("PK"), CertKey("KEK")}).data()), -1);
    ASSERT_EQ(pk_key.count, 1u);  // unchanged
    EXPECT_EQ(Bytes(pk_key.entries[0].data, pk_key.entries[0].data + pk_key.entries[0].length),
              Fixture("certs/PK.der"));
    // An empty list is valid and clears the registration, whereas a null blob is an error.
    RegisterPk({});
    EXPECT_EQ(pk_key.count, 0u);
    EXPECT_EQ(register_pkkey(nullptr), -1);
    EXPECT_EQ(register_kekkeys(nullptr), -1);
    // The KEK list takes several keys, and registration stores an unknown kind such as 7 as it is.
    // Whether a kind is usable is decided at validation, where a PK entry of kind 5 matches
    // nothing.
    RegisterKek({CertKey("KEK"), CertKey("Other"), {7, {1, 2, 3}}});
    ASSERT_EQ(kek_keys.count, 3u);
    EXPECT_EQ(kek_keys.entries[2].kind, 7u);
    EXPECT_EQ(kek_keys.entries[2].length, 3u);
    // The reset has to release each list together with its entries, which the live block count of
    // 0 confirms.
    CertVerifyResetForTesting();
    EXPECT_EQ(tee_ctl_heap_live(), 0u);
}

TEST_F(CertVerifyTest, FormatCheck) {
    Bytes sig = Fixture("sigs/cms_attr.der");
    EXPECT_EQ(check_pkcs7_format(sig.data(), static_cast<uint32_t>(sig.size())), 0);
    sig.back() ^= 1;  // a wrong signature still parses
    EXPECT_EQ(check_pkcs7_format(sig.data(), static_cast<uint32_t>(sig.size())), 0);
    // Losing the last 30 bytes leaves the encoding incomplete, so this fails on structure, unlike
    // the flipped bit above.
    EXPECT_EQ(check_pkcs7_format(sig.data(), static_cast<uint32_t>(sig.size() - 30)), -1);
    EXPECT_EQ(check_pkcs7_format(sig.data(), 0), -1);
    EXPECT_EQ(check_pkcs7_format(nullptr, 10), -1);
    const Signed efi = Efitools("db", "db");
    EXPECT_EQ(check_pkcs7_format(efi.pkcs7.data(), static_cast<uint32_t>(efi.pkcs7.size())), 0);
    // The context is given back: a second check can take it.
    EXPECT_EQ(check_pkcs7_format(efi.pkcs7.data(), static_cast<uint32_t>(efi.pkcs7.size())), 0);
}

TEST_F(CertVerifyTest, EntryPointCases) {
    // One row sets up both key lists, the signature and its variable kind, and gives the expected
    // return value, 0 or -1.
    struct Case {
        const char* what;
        std::vector<Key> pk;
        std::vector<Key> kek;
        Signed signature;
        uint32_t kind;
        int expected;
    };
    // The altered modulus keeps its length and differs in one bit, so only a comparison of the
    // content can tell the two apart.
    Bytes pk_modulus = Modulus("PK");
    Bytes wrong_modulus = pk_modulus;
    wrong_modulus[100] ^= 1;
    // PK and KEK updates are matched against the PK list, and an empty PK list accepts them. For
    // db and dbx a match in either list is enough: the unrelated KEK row fails because both lists
    // hold only Other. With an empty KEK list the PK list decides, so cms_chain fails under PK but
    // passes when both lists are empty. Kind 0 needs no match, yet its signer must still meet the
    // algorithm, key size and certificate rules. Kinds above 4 are refused.
    const Case cases[] = {
        {"PK under the registered PK", {CertKey("PK")}, {}, Efitools("pk", "pk"), VAR_KIND_PK, 0},
        {"PK under an empty list", {}, {}, Efitools("pk", "pk"), VAR_KIND_PK, 0},
        {"PK under another PK", {CertKey("Other")}, {}, Efitools("pk", "pk"), VAR_KIND_PK, -1},
        {"PK entry of kind 2",
         {{KEY_KIND_RSA2048, pk_modulus}},
         {},
         Efitools("pk", "pk"),
         VAR_KIND_PK,
         0},
        {"PK entry of kind 2, other modulus",
         {{KEY_KIND_RSA2048, wrong_modulus}},
         {},
         Efitools("pk", "pk"),
         VAR_KIND_PK,
         -1},
        {"PK entry of another kind",
         {{5, Fixture("certs/PK.der")}},
         {},
         Efitools("pk", "pk"),
         VAR_KIND_PK,
         -1},
        {"KEK signed by KEK, PK appended",
         {CertKey("PK")},
         {},
         Efitools("kek_by_kek", "kek"),
         VAR_KIND_KEK,
         0},
        {"db under KEK and PK",
         {CertKey("PK")},
         {CertKey("KEK")},
         Efitools("db", "db"),
         VAR_KIND_DB,
         0},
        {"db under KEK alone", {}, {CertKey("KEK")}, Efitools("db", "db"), VAR_KIND_DB, 0},
        {"db under a KEK modulus",
         {CertKey("Other")},
         {{KEY_KIND_RSA2048, Modulus("KEK")}},
         Efitools("db", "db"),
         VAR_KIND_DB,
         0},
        {"db through an intermediate issued by KEK",
         {CertKey("Other")},
         {CertKey("KEK")},
         Cms("cms_chain"),
         VAR_KIND_DB,
         0},
        {"dbx through an intermediate issued by KEK",
         {CertKey("Other")},
         {CertKey("Other"), CertKey("KEK")},
         Cms("cms_chain_noattr"),
         VAR_KIND_DBX,
         0},
        {"db, empty KEK list, PK not the top",
         {CertKey("PK")},
         {},
         Cms("cms_chain"),
         VAR_KIND_DB,
         -1},
        {"db, empty KEK list, empty PK list", {}, {}, Cms("cms_chain"), VAR_KIND_DB, 0},
        {"db, empty KEK list, top matches PK",
         {CertKey("KEK")},
         {},
         Efitools("db", "db"),
         VAR_KIND_DB,
         0},
        {"db under an unrelated KEK",
         {CertKey("Other")},
         {CertKey("Other")},
         Efitools("db", "db"),
         VAR_KIND_DB,
         -1},
        {"kind 0: no match needed",
         {CertKey("Other")},
         {},
         Cms("cms_attr"),
         VAR_KIND_AUTHENTICATED,
         0},
        {"SHA-1 signer", {}, {}, Cms("cms_sha1"), VAR_KIND_AUTHENTICATED, -1},
        {"1024-bit signer", {}, {}, Cms("cms_1024"), VAR_KIND_AUTHENTICATED, -1},
        {"no certificates", {}, {}, Cms("cms_nocerts"), VAR_KIND_AUTHENTICATED, -1},
        {"five certificates", {}, {}, Cms("cms_five"), VAR_KIND_DB, -1},
        {"sbvarsign attributes",
         {CertKey("PK")},
         {CertKey("KEK")},
         {DescriptorSignedData(Fixture("sigs/db.sbvarsign")), {}},
         VAR_KIND_DB,
         -1},
        {"kind above 4", {}, {}, Cms("cms_attr"), 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists are replaced for each row, so nothing registered for the row before can
        // affect this one.
        RegisterPk(c.pk);
        RegisterKek(c.kek);
        EXPECT_EQ(Validate(c.signature, c.kind), c.expected);
        // A list that isn't empty costs one block for its entry array and one for each key. One PK
        // and one KEK make 2 + 2 = 4, two empty lists make 0. A higher count would mean that
        // validation kept a block, on success or on failure.
        EXPECT_EQ(tee_ctl_heap_live(),
                  static_cast<uint64_t>(c.pk.size() + c.kek.size() + (c.pk.empty() ? 0 : 1) +
                                        (c.kek.empty() ? 0 : 1)));
    }
}

// The key handed back is that of the certificate that signed the message, DbSigner, and not that
// of the KEK which anchors the chain.
TEST_F(CertVerifyTest, SignerKeyHandedBack) {
    RegisterKek({CertKey("KEK")});
    ASSERT_EQ(Validate(Cms("cms_chain"), VAR_KIND_DB), 0);
    const Bytes modulus = Modulus("DbSigner");
    ASSERT_EQ(key_length_, modulus.size());
    EXPECT_EQ(Bytes(key_.begin(), key_.begin() + key_length_), modulus);
    Bytes expected(32);
    unsigned int n;
    // The digest is SHA-256 over the modulus bytes alone, without the exponent.
    EVP_Digest(modulus.data(), modulus.size(), expected.data(), &n, EVP_sha256(), nullptr);
    EXPECT_EQ(Bytes(digest_, digest_ + 32), expected);

    // Too small a buffer: the length told, the first bytes copied, a failure.
    EXPECT_EQ(Validate(Cms("cms_chain"), VAR_KIND_DB, 100), -1);
    EXPECT_EQ(key_length_, modulus.size());
    EXPECT_EQ(Bytes(key_.begin(), key_.begin() + 100),
              Bytes(modulus.begin(), modulus.begin() + 100));
    // The filling right after the claimed capacity has to survive: exactly 100 bytes may be
    // written.
    EXPECT_EQ(key_[100], 0xEE);

    const Signed s = Cms("cms_attr");
    uint32_t length = 512;
    EXPECT_EQ(validate_pkcs7_and_get_public_key(s.pkcs7.data(), 0, s.message.data(), 1, 0,
                                                key_.data(), &length, digest_),
              -1);
    EXPECT_EQ(validate_pkcs7_and_get_public_key(s.pkcs7.data(), 10, s.message.data(), 1, 0, nullptr,
                                                &length, digest_),
              -1);
    // A tampered message.
    Signed tampered = Cms("cms_attr");
    // One changed bit in the message must fail even for the kind that needs no key match.
    tampered.message[0] ^= 1;
    EXPECT_EQ(Validate(tampered, VAR_KIND_AUTHENTICATED), -1);
}

// Hashes the to-be-signed part, found by its offset from the start of the certificate. The result
// is always 32 bytes: SHA-1 fills the first 20 and the rest stay zero.
Bytes TbsDigest(const Bytes& der, const CertInfo& cert, const EVP_MD* md) {
    Bytes out(32, 0);
    unsigned int n;
    EVP_Digest(der.data() + cert.tbs_offset, cert.tbs_length, out.data(), &n, md, nullptr);
    return out;
}

TEST_F(CertVerifyTest, UnitCertAgreesWithX509Verify) {
    struct Case {
        const char* subject;
        const char* issuer;
    };
    // Twelve pairs. Two name the wrong issuer (Leaf4096sha256 under Root3072, Leaf2048sha1 under
    // KEK) and three are refused by rule (both 1024-bit leaves and the MD5 one), which leaves
    // seven that verify.
    const Case cases[] = {
        {"Leaf2048sha1", "PK"},         {"DbDirect", "KEK"},
        {"Leaf3072sha256", "Root3072"}, {"Leaf3072sha1", "Root3072"},
        {"Leaf4096sha256", "Root4096"}, {"Leaf4096sha1", "Root4096"},
        {"Leaf4096sha256", "Root3072"}, {"Leaf2048sha1", "KEK"},
        {"Path1Mid", "Path1Top"},       {"Leaf1024sha256", "Root1024"},
        {"Leaf2048md5", "PK"},          {"Leaf1024sha1", "Root1024"},
    };
    int verified = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.subject) + " under " + c.issuer);
        const Bytes subject_der = Fixture(std::string("certs/") + c.subject + ".der");
        const Bytes issuer_der = Fixture(std::string("certs/") + c.issuer + ".der");
        CertList list{};
        list.certs[0] = Parse(subject_der);
        list.certs[1] = Parse(issuer_der);
        list.count = 2;
        uint8_t digests[4][32] = {};
        // Anything that isn't SHA-1 gets SHA-256, the MD5 row too; that row is expected to be
        // refused in any case.
        const EVP_MD* md = list.certs[0].sig_algorithm == pbl_secx509_sha1WithRSAEncryption_code
                               ? EVP_sha1()
                               : EVP_sha256();
        const Bytes d = TbsDigest(subject_der, list.certs[0], md);
        memcpy(digests[0], d.data(), 32);

        // d2i_X509 moves p past what it read, so p is set again before the issuer is parsed.
        const unsigned char* p = subject_der.data();
        X509* subject = d2i_X509(nullptr, &p, static_cast<long>(subject_der.size()));
        p = issuer_der.data();
        X509* issuer = d2i_X509(nullptr, &p, static_cast<long>(issuer_der.size()));
        const bool theirs = X509_verify(subject, X509_get0_pubkey(issuer)) == 1;
        X509_free(subject);
        X509_free(issuer);
        // The issuer's index comes before the subject's: certificate 1 checks certificate 0, using
        // the digest in slot 0.
        const int ours = VerifyUnitCert(&list, digests, 1, 0);
        // VerifyUnitCert is stricter than X509_verify: it refuses the 1024-bit issuer and MD5
        // signatures. These rows can't be compared with libcrypto's answer, so the refusal itself
        // is checked.
        const bool refused_here =
            std::string(c.issuer) == "Root1024" ||
            list.certs[0].sig_algorithm == pbl_secx509_md5WithRSAEncryption_code;
        if (refused_here) {
            EXPECT_EQ(ours, 1);
            continue;
        }
        EXPECT_EQ(ours == 0, theirs);
        verified += ours == 0;
        // A changed digest has to fail under the right issuer as well, which shows that the result
        // depends on the digest and not only on the padding.
        digests[0][5] ^= 1;
        EXPECT_EQ(VerifyUnitCert(&list, digests, 1, 0), 1);
    }
    // Agreement alone would also hold if both sides refused every pair; the exact count rules that
    // out.
    EXPECT_EQ(verified, 7);
    CertList list{};
    EXPECT_EQ(VerifyUnitCert(&list, nullptr, 1, 0), 1);
    uint8_t digests[4][32] = {};
    // Index 4 lies one past the four digest slots and has to be refused before it is used.
    EXPECT_EQ(VerifyUnitCert(&list, digests, 4, 0), 1);
    EXPECT_EQ(tee_ctl_heap_live(), 0u);
}

TEST_F(CertVerifyTest, ChainVerification) {
    // Joins the certificates in the order given, signer first and top last, then parses them one
    // after another. All bytes are appended before any parsing, because a growing vector may move
    // its storage and leave earlier records pointing at freed memory.
    auto chain_of = [](std::initializer_list<const char*> names, CertList* list, Bytes* der) {
        *list = CertList{};
        der->clear();
        for (const char* n : names) {
            const Bytes d = Fixture(std::string("certs/") + n + ".der");
            der->insert(der->end(), d.begin(), d.end());
        }
        // The records point into the chain bytes, parsed once they stay put.
        for (size_t offset = 0; offset < der->size();) {
            CertInfo& cert = list->certs[list->count++];
            EXPECT_EQ(pbl_secx509_parse_certificate(der->data() + offset, der->data() + der->size(),
                                                    &cert, nullptr),
                      X509_OK);
            // The length of the certificate just parsed leads to the start of the next.
            offset += cert.der_length;
        }
    };
    CertList list;
    Bytes der;
    chain_of({"DbSigner", "Intermediate", "KEK", "PK"}, &list, &der);
    // Success returns the record of the chain's top certificate, here the fourth, so a caller can
    // match it against the registered keys.
    EXPECT_EQ(VerifyCertificates(der.data(), &list), &list.certs[3]);
    chain_of({"Leaf2048md5", "PK"}, &list, &der);
    EXPECT_EQ(VerifyCertificates(der.data(), &list), nullptr);
    // Both path chains have three certificates; the first must be refused and the second accepted.
    chain_of({"Path0Leaf", "Path0Mid", "Path0Top"}, &list, &der);
    EXPECT_EQ(VerifyCertificates(der.data(), &list), nullptr);
    chain_of({"Path1Leaf", "Path1Mid", "Path1Top"}, &list, &der);
    EXPECT_NE(VerifyCertificates(der.data(), &list), nullptr);
    chain_of({"Unknown", "PK"}, &list, &der);
    // The change comes after parsing, so the record still looks right. The chain fails only
    // because the digest is computed from the bytes passed in.
    der[list.certs[0].tbs_offset + 20] ^= 1;  // a changed to-be-signed byte
    EXPECT_EQ(VerifyCertificates(der.data(), &list), nullptr);
    chain_of({"Leaf2048sha1"}, &list, &der);
    EXPECT_NE(VerifyCertificates(der.data(), &list), nullptr);  // the top's own signature unchecked
    EXPECT_EQ(VerifyCertificates(nullptr, &list), nullptr);
}

// Makes the first allocation fail, then the second, and so on, first while registering keys and
// then during validation. Each failure has to be reported as -1.
TEST_F(CertVerifyTest, FailingAllocations) {
    const std::vector<Key> kek = {CertKey("KEK"), CertKey("Other"), {2, Modulus("KEK")}};
    const Bytes kek_blob = Blob(kek);
    const Bytes pk_blob = Blob({CertKey("PK")});
    // Has no upper bound: it ends at the first n that the call doesn't reach, when nothing failed
    // and registration must succeed.
    for (uint64_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        CertVerifyResetForTesting();
        ASSERT_EQ(tee_ctl_heap_live(), 0u);
        tee_ctl_heap_fail_nth(n);
        const uint64_t calls = tee_ctl_heap_calls();
        const int r = register_kekkeys(kek_blob.data());
        if (tee_ctl_heap_calls() - calls < n) {
            EXPECT_EQ(r, 0);
            break;
        }
        EXPECT_EQ(r, -1);
        // Allocation 1 is the entry array and each later one is a key. With n = 3 the first key is
        // in place and the second fails, so the count is 1: keys loaded before the failure stay
        // registered.
        EXPECT_EQ(kek_keys.count, n >= 2 ? n - 2 : 0u);  // entries fully loaded
    }
    // One key takes two allocations, so n = 1 and n = 2 fail while n = 3 is never reached.
    for (uint64_t n = 1; n < 4; ++n) {
        CertVerifyResetForTesting();
        tee_ctl_heap_fail_nth(n);
        EXPECT_EQ(register_pkkey(pk_blob.data()), n <= 2 ? -1 : 0);
    }
    // Zero switches the failures off; the third allocation asked for in the last round never came,
    // and the setup below has to succeed.
    tee_ctl_heap_fail_nth(0);
    CertVerifyResetForTesting();
    ASSERT_EQ(register_pkkey(pk_blob.data()), 0);
    ASSERT_EQ(register_kekkeys(kek_blob.data()), 0);
    // The blocks owned by the two lists are the level that the heap has to return to after each
    // validation.
    const uint64_t registered = tee_ctl_heap_live();
    const Signed s = Cms("cms_chain");
    int failures = 0;
    for (uint64_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        tee_ctl_heap_fail_nth(n);
        const uint64_t calls = tee_ctl_heap_calls();
        const int r = Validate(s, VAR_KIND_DB);
        // Checked before the result is looked at, so a leak shows on the failing paths as well as
        // on the last, successful one.
        EXPECT_EQ(tee_ctl_heap_live(), registered);
        if (tee_ctl_heap_calls() - calls < n) {
            EXPECT_EQ(r, 0);
            break;
        }
        EXPECT_EQ(r, -1);
        ++failures;
    }
    tee_ctl_heap_fail_nth(0);
    // Shows that validation does allocate and that the sweep made it fail at least once.
    EXPECT_GE(failures, 1);
}

}  // namespace
