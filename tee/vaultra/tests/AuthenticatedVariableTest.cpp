// Authenticated writes with efitools payloads: enrolment of PK, KEK, db and
// dbx, stamps, the db append merge and the signed delete of PK.
#include <gtest/gtest.h>

#include "AuthenticatedVariable.h"
#include "SetVariable.h"
#include "UefiLib.h"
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
    const char* kinds[] = {"size0", "size27", "sigsize0", "sigsize15"};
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
