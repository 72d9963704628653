// Authenticated writes with efitools payloads: enrolment of PK, KEK, db and
// dbx, stamps, the db and dbx append merges, the signed delete of PK,
// signatures by openssl cms, and variables bound to their signer.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "AuthenticatedVariable.h"
#include "SetVariable.h"
#include "UefiLib.h"
#include "VariablePolicy.h"
#include "VariableState.h"
#include "VariableTable.h"
#include "VaultraTestSupport.h"
#include "tvex/tee_control.h"

namespace {

using tee_test::Bytes;
using vaultra_test::Fixture;

const EFI_GUID* Global() { return &gEfiGlobalVariableGuid; }
const EFI_GUID* Db() { return &gEfiImageSecurityDatabaseGuid; }

class AuthenticatedVariableTest : public vaultra_test::VariableStoreTest {
  protected:
    uint8_t SetupMode() {
        Bytes mode;
        EXPECT_EQ(Get("SetupMode", Global(), &mode), EFI_SUCCESS);
        return mode.empty() ? 0xFF : mode[0];
    }
    Bytes Value(const std::string& name, const EFI_GUID* guid) {
        Bytes data;
        EXPECT_EQ(Get(name, guid, &data), EFI_SUCCESS) << name;
        return data;
    }
    void Enrol() {
        ASSERT_EQ(Set("PK", Global(), 0x27, Fixture("sigs/PK.auth")), EFI_SUCCESS);
        ASSERT_EQ(Set("KEK", Global(), 0x27, Fixture("sigs/KEK.auth")), EFI_SUCCESS);
        ASSERT_EQ(Set("db", Db(), 0x27, Fixture("sigs/db.auth")), EFI_SUCCESS);
        ASSERT_EQ(Set("dbx", Db(), 0x27, Fixture("sigs/dbx.auth")), EFI_SUCCESS);
    }
};

TEST_F(AuthenticatedVariableTest, EnrolmentReadsBackEachList) {
    EXPECT_EQ(SetupMode(), 1);
    ASSERT_EQ(Set("PK", Global(), 0x27, Fixture("sigs/PK.auth")), EFI_SUCCESS);
    EXPECT_EQ(SetupMode(), 0);
    EXPECT_EQ(SetupModeEnabled, 0);
    EXPECT_EQ(Value("PK", Global()), Fixture("sigs/PK.esl"));
    ASSERT_EQ(Set("KEK", Global(), 0x27, Fixture("sigs/KEK.auth")), EFI_SUCCESS);
    EXPECT_EQ(Value("KEK", Global()), Fixture("sigs/KEK.esl"));
    ASSERT_EQ(Set("db", Db(), 0x27, Fixture("sigs/db.auth")), EFI_SUCCESS);
    EXPECT_EQ(Value("db", Db()), Fixture("sigs/db.esl"));
    ASSERT_EQ(Set("dbx", Db(), 0x27, Fixture("sigs/dbx.auth")), EFI_SUCCESS);
    EXPECT_EQ(Value("dbx", Db()), Fixture("sigs/dbx.esl"));
}

TEST_F(AuthenticatedVariableTest, WrongSignersAndStampsAreRefused) {
    ASSERT_NO_FATAL_FAILURE(Enrol());
    const Bytes db = Value("db", Db());
    EXPECT_EQ(Set("db", Db(), 0x27, Fixture("sigs/db_unknown.auth")), EFI_SECURITY_VIOLATION);
    EXPECT_EQ(Set("KEK", Global(), 0x27, Fixture("sigs/kek_by_kek.auth")), EFI_SECURITY_VIOLATION);
    EXPECT_EQ(Set("db", Db(), 0x27, Fixture("sigs/db.auth")), EFI_SECURITY_VIOLATION);
    EXPECT_EQ(Set("db", Db(), 0x27, Fixture("sigs/db_older.auth")), EFI_SECURITY_VIOLATION);
    // Without the time-based bit a special variable is refused outright.
    EXPECT_EQ(Set("db", Db(), 0x7, Fixture("sigs/db.esl")), EFI_INVALID_PARAMETER);
    EXPECT_EQ(Value("db", Db()), db);
}

TEST_F(AuthenticatedVariableTest, AppendMergesAndKeepsLaterStamp) {
    ASSERT_NO_FATAL_FAILURE(Enrol());
    // What db holds already leaves it byte-identical.
    ASSERT_EQ(Set("db", Db(), 0x67, Fixture("sigs/db_append_same.auth")), EFI_SUCCESS);
    EXPECT_EQ(Value("db", Db()), Fixture("sigs/db.esl"));
    ASSERT_EQ(Set("db", Db(), 0x67, Fixture("sigs/db_append.auth")), EFI_SUCCESS);
    Bytes merged = Fixture("sigs/db.esl");
    Bytes other = Fixture("sigs/other.esl");
    merged.insert(merged.end(), other.begin(), other.end());
    EXPECT_EQ(Value("db", Db()), merged);
    // An append of an equal or older stamp succeeds and keeps the stored
    // stamp: a replace under the first stamp is still refused.
    ASSERT_EQ(Set("db", Db(), 0x67, Fixture("sigs/db_append.auth")), EFI_SUCCESS);
    ASSERT_EQ(Set("db", Db(), 0x67, Fixture("sigs/db_append_same.auth")), EFI_SUCCESS);
    EXPECT_EQ(Value("db", Db()), merged);
    EXPECT_EQ(Set("db", Db(), 0x27, Fixture("sigs/db.auth")), EFI_SECURITY_VIOLATION);
}

TEST_F(AuthenticatedVariableTest, SignedDeleteOfPkBringsBackSetupMode) {
    ASSERT_NO_FATAL_FAILURE(Enrol());
    EXPECT_EQ(SetupMode(), 0);
    ASSERT_EQ(Set("PK", Global(), 0x27, Fixture("sigs/PK_delete.auth")), EFI_SUCCESS);
    EXPECT_EQ(Get("PK", Global(), nullptr), EFI_NOT_FOUND);
    EXPECT_EQ(SetupMode(), 1);
    EXPECT_EQ(SetupModeEnabled, 1);
}

TEST_F(AuthenticatedVariableTest, MessageEqualsSignEfiSigListOutput) {
    // The message built over a payload equals what sign-efi-sig-list -o wrote,
    // replace and append.
    SetupModeEnabled = 0;
    struct Case {
        const char* auth;
        const char* message;
        const char* list;
        uint32_t attributes;
    };
    const Case cases[] = {
        {"sigs/db.auth", "sigs/db.message", "sigs/db.esl", 0x27},
        {"sigs/db_append.auth", "sigs/db_append.message", "sigs/other.esl", 0x67}};
    for (const Case& c : cases) {
        const Bytes auth = Fixture(c.auth);
        Bytes work(0x10000);
        uint32_t descriptor = 0;
        AuthenticationRecord record{};
        std::vector<CHAR16> name = vaultra_test::Name("db");
        AuthenticateVariable(name.data(), Db(), c.attributes, static_cast<uint32_t>(auth.size()),
                             auth.data(), work.data(), static_cast<uint32_t>(work.size()),
                             &descriptor, &record);
        const Bytes message = Fixture(c.message);
        EXPECT_EQ(Bytes(work.begin(), work.begin() + message.size()), message) << c.auth;
        EXPECT_EQ(descriptor + Fixture(c.list).size(), auth.size()) << c.auth;
    }
}

}  // namespace

namespace {

TEST_F(AuthenticatedVariableTest, RefusedKeyListsLeaveImageAndSetupMode) {
    const VariableTableHandle* secure = gVariableTables[kTableRtNvS];
    const Bytes before = vaultra_test::UsedImage(secure);
    for (const char* auth : {"sigs/PK_two.auth", "sigs/PK_sha256.auth"}) {
        EXPECT_EQ(Set("PK", Global(), 0x27, Fixture(auth)), EFI_DEVICE_ERROR) << auth;
        EXPECT_EQ(vaultra_test::UsedImage(secure), before) << auth;
        EXPECT_EQ(SetupMode(), 1) << auth;
        EXPECT_EQ(SetupModeEnabled, 1) << auth;
    }
}

TEST_F(AuthenticatedVariableTest, MalformedListsAreRefused) {
    const char* kinds[] = {"size0", "size27", "sigsize0", "sigsize15", "partial"};
    for (const char* kind : kinds) {
        const std::string pk = std::string("sigs/bad_") + kind + "_pk.auth";
        const Bytes before = vaultra_test::UsedImage(gVariableTables[kTableRtNvS]);
        EXPECT_NE(Set("PK", Global(), 0x27, Fixture(pk)), EFI_SUCCESS) << kind;
        EXPECT_EQ(vaultra_test::UsedImage(gVariableTables[kTableRtNvS]), before) << kind;
        EXPECT_EQ(SetupMode(), 1) << kind;
    }
    ASSERT_NO_FATAL_FAILURE(Enrol());
    for (const char* kind : kinds) {
        const std::string db = std::string("sigs/bad_") + kind + "_db.auth";
        const Bytes before = vaultra_test::UsedImage(gVariableTables[kTableRtNvS]);
        EXPECT_EQ(Set("db", Db(), 0x67, Fixture(db)), EFI_INVALID_PARAMETER) << kind;
        EXPECT_EQ(vaultra_test::UsedImage(gVariableTables[kTableRtNvS]), before) << kind;
    }
}

}  // namespace

namespace {

TEST_F(AuthenticatedVariableTest, SbvarsignUpdateIsAccepted) {
    ASSERT_EQ(Set("PK", Global(), 0x27, Fixture("sigs/PK.auth")), EFI_SUCCESS);
    ASSERT_EQ(Set("KEK", Global(), 0x27, Fixture("sigs/KEK.auth")), EFI_SUCCESS);
    ASSERT_EQ(Set("db", Db(), 0x27, Fixture("sigs/db.sbvarsign")), EFI_SUCCESS);
    EXPECT_EQ(Value("db", Db()), Fixture("sigs/db.esl"));
}

TEST_F(AuthenticatedVariableTest, FailedAllocationsInASignedAppend) {
    ASSERT_NO_FATAL_FAILURE(Enrol());
    const Bytes before = vaultra_test::UsedImage(gVariableTables[kTableRtNvS]);
    const Bytes append = Fixture("sigs/db_append.auth");
    for (uint64_t n = 1;; ++n) {
        tee_ctl_heap_fail_nth(n);
        EFI_STATUS status = Set("db", Db(), 0x67, append);
        tee_ctl_heap_fail_nth(0);
        if (status == EFI_SUCCESS) break;
        EXPECT_EQ(vaultra_test::UsedImage(gVariableTables[kTableRtNvS]), before) << n;
        ASSERT_LT(n, 200u);
    }
    EXPECT_NE(vaultra_test::UsedImage(gVariableTables[kTableRtNvS]), before);
}

}  // namespace

namespace {

TEST_F(AuthenticatedVariableTest, RefusedKekListLeavesImageKeysAndMode) {
    // A KEK of SHA-256 hashes, first where there is none, then over the
    // enrolled one: refused, nothing written, and the old KEK still signs.
    ASSERT_EQ(Set("PK", Global(), 0x27, Fixture("sigs/PK.auth")), EFI_SUCCESS);
    for (bool enrolled : {false, true}) {
        SCOPED_TRACE(enrolled ? "over a KEK" : "no KEK");
        if (enrolled) {
            ASSERT_EQ(Set("KEK", Global(), 0x27, Fixture("sigs/KEK.auth")), EFI_SUCCESS);
        }
        const Bytes before = vaultra_test::UsedImage(gVariableTables[kTableRtNvS]);
        EXPECT_EQ(Set("KEK", Global(), 0x27, Fixture("sigs/KEK_sha256.auth")), EFI_DEVICE_ERROR);
        EXPECT_EQ(vaultra_test::UsedImage(gVariableTables[kTableRtNvS]), before);
        EXPECT_EQ(SetupMode(), 0);
        EXPECT_EQ(SetupModeEnabled, 0);
    }
    EXPECT_EQ(Value("KEK", Global()), Fixture("sigs/KEK.esl"));
    EXPECT_EQ(Set("db", Db(), 0x27, Fixture("sigs/db.auth")), EFI_SUCCESS);
}

TEST_F(AuthenticatedVariableTest, AppendBehindAPartialSignatureIsRefused) {
    // Setup mode stores any db under a parseable signature; an append to a
    // list that ends in a partial signature would not be walked, so it is
    // refused and db stays as it was.
    ASSERT_EQ(Set("db", Db(), 0x27, Fixture("sigs/bad_partial_store.auth")), EFI_SUCCESS);
    const Bytes stored = Value("db", Db());
    EXPECT_EQ(stored, Fixture("sigs/bad_partial.esl"));
    EXPECT_EQ(Set("db", Db(), 0x67, Fixture("sigs/db_append_hashes.auth")), EFI_INVALID_PARAMETER);
    EXPECT_EQ(Value("db", Db()), stored);
}

TEST_F(AuthenticatedVariableTest, OpensslCmsSignaturesJoinedBySignEfiSigList) {
    // sign-efi-sig-list -i embeds openssl cms's DER as it stands: a
    // ContentInfo, not the bare SignedData efitools signs itself.
    const uint8_t signedDataOid[] = {0x06, 0x09, 0x2A, 0x86, 0x48, 0x86,
                                     0xF7, 0x0D, 0x01, 0x07, 0x02};
    for (const char* auth : {"sigs/db_cms.auth", "sigs/db_append_cms.auth"}) {
        const Bytes pkcs7 = vaultra_test::DescriptorSignedData(Fixture(auth));
        ASSERT_GT(pkcs7.size(), 4 + sizeof signedDataOid);
        EXPECT_EQ(Bytes(pkcs7.begin() + 4, pkcs7.begin() + 4 + sizeof signedDataOid),
                  Bytes(signedDataOid, signedDataOid + sizeof signedDataOid))
            << auth;
    }
    ASSERT_EQ(Set("PK", Global(), 0x27, Fixture("sigs/PK.auth")), EFI_SUCCESS);
    ASSERT_EQ(Set("KEK", Global(), 0x27, Fixture("sigs/KEK.auth")), EFI_SUCCESS);
    ASSERT_EQ(Set("db", Db(), 0x27, Fixture("sigs/db_cms.auth")), EFI_SUCCESS);
    EXPECT_EQ(Value("db", Db()), Fixture("sigs/db.esl"));
    ASSERT_EQ(Set("db", Db(), 0x67, Fixture("sigs/db_append_cms.auth")), EFI_SUCCESS);
    Bytes merged = Fixture("sigs/db.esl");
    const Bytes other = Fixture("sigs/other.esl");
    merged.insert(merged.end(), other.begin(), other.end());
    EXPECT_EQ(Value("db", Db()), merged);
    // The same signature again is an equal stamp: refused as a replace.
    EXPECT_EQ(Set("db", Db(), 0x27, Fixture("sigs/db_cms.auth")), EFI_SECURITY_VIOLATION);
}

TEST_F(AuthenticatedVariableTest, MergedListsHoldTheUnionOfTheirInputs) {
    // What sig-list-to-certs reads out of db and dbx after the appends is the
    // union of what it reads out of the enrolled list and each appended one:
    // every owner, certificate and hash once.
    ASSERT_NO_FATAL_FAILURE(Enrol());
    using Seen = std::tuple<std::string, bool, Bytes>;
    const std::string dir = sandbox_.dir().path();
    auto read = [&](const Bytes& list) {
        std::vector<vaultra_test::Signature> seen;
        EXPECT_TRUE(vaultra_test::SigListToCerts(list, dir, &seen));
        std::multiset<Seen> out;
        for (const vaultra_test::Signature& s : seen) out.emplace(s.owner, s.x509, s.data);
        return out;
    };
    struct Case {
        const char* name;
        const char* enrolled;
        std::vector<std::pair<const char*, const char*>> appends;  // payload, its list
    };
    const Case cases[] = {
        {"db",
         "sigs/db.esl",
         {{"sigs/db_append.auth", "sigs/other.esl"},
          {"sigs/db_append_mixed.auth", "sigs/db_mixed.esl"}}},
        {"dbx", "sigs/dbx.esl", {{"sigs/dbx_append.auth", "sigs/dbx_more.esl"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::multiset<Seen> inputs = read(Fixture(c.enrolled));
        for (const auto& append : c.appends) {
            ASSERT_EQ(Set(c.name, Db(), 0x67, Fixture(append.first)), EFI_SUCCESS);
            const std::multiset<Seen> more = read(Fixture(append.second));
            inputs.insert(more.begin(), more.end());
        }
        const std::set<Seen> expected(inputs.begin(), inputs.end());
        EXPECT_LT(expected.size(), inputs.size()) << "the inputs overlap";
        const std::multiset<Seen> merged = read(Value(c.name, Db()));
        EXPECT_EQ(merged, std::multiset<Seen>(expected.begin(), expected.end()));
    }
}

// "Private" signed under its own GUID by DbSigner, and later by Other (a
// second key) or again by DbSigner.
const EFI_GUID kPrivateGuid = {
    0x99999999, 0x8888, 0x7777, {0x66, 0x66, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

Bytes Text(const char* text) { return Bytes(text, text + strlen(text)); }

TEST_F(AuthenticatedVariableTest, SignedVariableStaysBoundToItsSigner) {
    ASSERT_EQ(Set("Private", &kPrivateGuid, 0x27, Fixture("sigs/private_a.auth")), EFI_SUCCESS);
    EXPECT_EQ(Value("Private", &kPrivateGuid), Text("private value one"));
    EXPECT_EQ(Set("Private", &kPrivateGuid, 0x27, Fixture("sigs/private_b.auth")),
              EFI_SECURITY_VIOLATION);
    EXPECT_EQ(Value("Private", &kPrivateGuid), Text("private value one"));
    EXPECT_EQ(Set("Private", &kPrivateGuid, 0x27, Fixture("sigs/private_a_later.auth")),
              EFI_SUCCESS);
    EXPECT_EQ(Value("Private", &kPrivateGuid), Text("private value two"));
}

class PrivateProtectionSwitchTest : public vaultra_test::VariableStoreTest {
  protected:
    PrivateProtectionSwitchTest() : VariableStoreTest(7, 0x4) {}
};

TEST_F(PrivateProtectionSwitchTest, AnotherSignerOnlyOnceThePoliciesAreOff) {
    ASSERT_EQ(Set("Private", &kPrivateGuid, 0x27, Fixture("sigs/private_a.auth")), EFI_SUCCESS);
    // The switch acts only with the policies disabled.
    EXPECT_EQ(Set("Private", &kPrivateGuid, 0x27, Fixture("sigs/private_b.auth")),
              EFI_SECURITY_VIOLATION);
    ASSERT_EQ(TzVariablePolicyDisable(), EFI_SUCCESS);
    EXPECT_TRUE(TzVariablePolicyIsPrivAuthVarProtectionDisabled());
    EXPECT_FALSE(TzVariablePolicyIsSecureBootDisabled());
    EXPECT_EQ(Set("Private", &kPrivateGuid, 0x27, Fixture("sigs/private_b.auth")), EFI_SUCCESS);
    Bytes value;
    ASSERT_EQ(Get("Private", &kPrivateGuid, &value), EFI_SUCCESS);
    EXPECT_EQ(value, Text("private value two"));
}

}  // namespace
