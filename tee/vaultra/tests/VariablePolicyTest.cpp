// The variable policy engine: entry checks, exact and wildcard matching, lock
// types, dump, and the lock / disable / ExitBootServices switches.
#include <gtest/gtest.h>

#include <cstring>

#include "UefiLib.h"
#include "UnicodeVars.h"
#include "VariablePolicy.h"
#include "VariableRead.h"
#include "VariableState.h"
#include "VaultraTestSupport.h"
#include "tvex/tee_control.h"

// Policies are written as partial aggregates: omitted fields keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using tee_test::Bytes;
using vaultra_test::G;
using vaultra_test::Name;

// The defaults describe a policy that restricts nothing: any size, no attribute demands, no lock.
// A test spells out only the fields it cares about, in this order, so inserting a field would
// shift the positional initialisers.
struct PolicySpec {
    std::string name;  // empty: a namespace policy
    const EFI_GUID* guid = G(1);
    uint32_t minSize = 0;
    uint32_t maxSize = 0xFFFFFFFF;
    uint32_t mustHave = 0;
    uint32_t mustNot = 0;
    uint8_t lockType = 0;
    // The three state fields matter only for lock type 3; MakeEntry ignores them otherwise.
    const EFI_GUID* stateGuid = G(2);
    uint8_t stateValue = 0;
    std::string stateName;
    uint32_t version = 0x10000;
};

// Overwrites bytes that already exist; the buffer must reach beyond the offset, since nothing here
// grows it.
void Put16(Bytes& b, size_t at, uint16_t v) { WriteU16(b.data() + at, v); }
void Put32(Bytes& b, size_t at, uint32_t v) { WriteU32(b.data() + at, v); }

// Appends UTF-16 with the low byte first. The terminator is included, so "S" adds 4 bytes.
void AppendName(Bytes& b, const std::string& ascii) {
    for (CHAR16 c : Name(ascii)) {
        b.push_back(static_cast<uint8_t>(c));
        b.push_back(static_cast<uint8_t>(c >> 8));
    }
}

// Serialises a policy: version at 0, total size at 4, name offset at 6, GUID at 8, size limits at
// 24 and 28, attribute masks at 32 and 36, lock type at 40. The name follows the 44-byte header,
// or the state block if there is one.
Bytes MakeEntry(const PolicySpec& p) {
    Bytes b(44, 0);
    Put32(b, 0, p.version);
    std::memcpy(b.data() + 8, p.guid, 16);
    Put32(b, 24, p.minSize);
    Put32(b, 28, p.maxSize);
    Put32(b, 32, p.mustHave);
    Put32(b, 36, p.mustNot);
    b[40] = p.lockType;
    // Lock on state inserts 18 bytes (GUID, value, one zero byte) and the state name before the
    // policy name. With state name "Gate" the policy name starts at 62 + 10 = 72.
    if (p.lockType == 3) {
        b.resize(62, 0);
        std::memcpy(b.data() + 44, p.stateGuid, 16);
        b[60] = p.stateValue;
        AppendName(b, p.stateName);
    }
    // Taken before the name is appended, when the length is exactly where the name will start. For
    // a namespace policy nothing follows, so offset and total size are equal.
    Put16(b, 6, static_cast<uint16_t>(b.size()));
    if (!p.name.empty()) AppendName(b, p.name);
    // Must come last, once the entry has its full length.
    Put16(b, 4, static_cast<uint16_t>(b.size()));
    return b;
}

class VariablePolicyTest : public vaultra_test::VariableStoreTest {
  protected:
    // Built with at least 180 bytes so that the flags word at 176 can always be written, then cut
    // to the requested size. Sizes 128 and 179 thereby lose all or part of that word.
    static Bytes Block(uint32_t version, size_t size, uint32_t flags) {
        Bytes b(std::max<size_t>(size, 180), 0);
        Put32(b, 0, version);
        Put32(b, 176, flags);
        b.resize(size);
        return b;
    }

    // The reset comes first so that policies, locks and switches from an earlier round do not
    // carry over.
    static void Reinitialise(uint32_t version, size_t size, uint32_t flags) {
        VariablePolicyResetForTesting();
        Bytes block = Block(version, size, flags);
        ASSERT_EQ(TzVariablePolicyInitialize(block.data(), static_cast<uint32_t>(size)),
                  EFI_SUCCESS);
    }

    static EFI_STATUS Register(const PolicySpec& p) {
        return TzVariablePolicyRegister(MakeEntry(p).data());
    }

    static EFI_STATUS Check(const std::string& name, uint32_t attributes = 0x7, uint32_t size = 4,
                            const EFI_GUID* guid = G(1)) {
        return TzVariablePolicyCheck(Name(name).data(), guid, attributes, size);
    }

    // Writes straight into the runtime volatile table, past the policy check, so a test can create
    // a variable even where a policy would refuse it.
    static void SetVolatile(const std::string& name, const Bytes& data, const EFI_GUID* guid) {
        ASSERT_EQ(SetVariableEx(gVariableTables[kTableRtVNs], Name(name).data(), guid,
                                static_cast<uint32_t>(data.size()), data.data(), nullptr, nullptr),
                  EFI_SUCCESS);
    }

    static uint8_t ReadByte(CHAR16* name) {
        // 0xEE is neither of the values the callers expect, so a read that leaves the byte
        // untouched is noticed.
        uint8_t byte = 0xEE;
        uint32_t size = 1;
        uint32_t attributes = 0;
        EXPECT_EQ(TzGetVariable(name, &gEfiGlobalVariableGuid, &attributes, &size, &byte),
                  EFI_SUCCESS);
        EXPECT_EQ(attributes, 0x6u);
        return byte;
    }
};

TEST_F(VariablePolicyTest, EntryChecksAtRegistration) {
    struct Case {
        const char* what;
        PolicySpec spec;
        // Applied to the finished bytes, to reach malformed entries that MakeEntry cannot produce,
        // such as a wrong size or a missing terminator.
        void (*edit)(Bytes&);
        EFI_STATUS expected;
    };
    auto none = [](Bytes&) {};
    const Case cases[] = {
        {"plain named", {"Name1"}, none, EFI_SUCCESS},
        {"namespace", {"", G(3)}, none, EFI_SUCCESS},
        {"wildcard", {"Boot####"}, none, EFI_SUCCESS},
        {"short wildcard may end in hex", {"A#1"}, none, EFI_SUCCESS},
        {"version",
         {"V", G(1), 0, 1, 0, 0, 0, G(2), 0, "", 0x10001},
         none,
         EFI_INCOMPATIBLE_VERSION},
        {"size below 44", {"S"}, [](Bytes& b) { Put16(b, 4, 43); }, EFI_INVALID_PARAMETER},
        {"name offset past size", {"S"}, [](Bytes& b) { Put16(b, 6, 100); }, EFI_INVALID_PARAMETER},
        {"name offset not 44", {"S"}, [](Bytes& b) { Put16(b, 6, 46); }, EFI_INVALID_PARAMETER},
        {"max below min", {"S", G(1), 5, 4}, none, EFI_INVALID_PARAMETER},
        {"max zero", {"S", G(1), 0, 0}, none, EFI_INVALID_PARAMETER},
        {"lock type 4", {"S"}, [](Bytes& b) { b[40] = 4; }, EFI_INVALID_PARAMETER},
        {"513 bytes",
         {std::string(233, 'x')},
         [](Bytes& b) {
             // 233 characters and the terminator take 468 bytes, and with the header 512. One more
             // byte goes past that limit, and the answer is out of resources rather than invalid.
             b.push_back(0);
             Put16(b, 4, 513);
         },
         EFI_OUT_OF_RESOURCES},
        {"name above 128 bytes", {std::string(64, 'x')}, none, EFI_OUT_OF_RESOURCES},
        {"name of 128 bytes", {std::string(63, 'x')}, none, EFI_SUCCESS},
        {"odd name",
         {"S"},
         [](Bytes& b) {
             // The name part becomes 5 bytes, which cannot be whole 16-bit characters.
             b.push_back(0);
             Put16(b, 4, static_cast<uint16_t>(b.size()));
         },
         EFI_INVALID_PARAMETER},
        {"unterminated name",
         {"S"},
         [](Bytes& b) { b[b.size() - 2] = 'x'; },
         EFI_INVALID_PARAMETER},
        {"empty name",
         {"S"},
         [](Bytes& b) {
             // Leaves a name that is nothing but its terminator. That differs from a namespace
             // policy, which has no name bytes at all, and is refused.
             b[44] = 0;
             b[45] = 0;
             b.resize(46);
             Put16(b, 4, 46);
         },
         EFI_INVALID_PARAMETER},
        {"hex in the last four of a wildcard", {"Boot###A"}, none, EFI_INVALID_PARAMETER},
        {"lock on state", {"L", G(1), 0, 1, 0, 0, 3, G(2), 1, "State"}, none, EFI_SUCCESS},
        {"state name empty", {"L", G(1), 0, 1, 0, 0, 3, G(2), 1, ""}, none, EFI_INVALID_PARAMETER},
        {"state name with #",
         {"L", G(1), 0, 1, 0, 0, 3, G(2), 1, "St#"},
         none,
         EFI_INVALID_PARAMETER},
        {"state name above 128 bytes",
         {"L", G(1), 0, 1, 0, 0, 3, G(2), 1, std::string(64, 's')},
         none,
         EFI_OUT_OF_RESOURCES},
        {"state name unterminated",
         {"L", G(1), 0, 1, 0, 0, 3, G(2), 1, "State"},
         [](Bytes& b) { b[60 + 2 + 10] = 'x'; },
         EFI_INVALID_PARAMETER},
    };
    // All cases register into the same engine, and accepted ones stay there. Names of accepted
    // cases must differ, and the duplicate checks after the loop depend on "Name1" and the G(3)
    // namespace having been accepted.
    for (const Case& c : cases) {
        Bytes entry = MakeEntry(c.spec);
        c.edit(entry);
        EXPECT_EQ(TzVariablePolicyRegister(entry.data()), c.expected) << c.what;
    }
    EXPECT_EQ(TzVariablePolicyRegister(nullptr), EFI_INVALID_PARAMETER);
    // The same key twice.
    EXPECT_EQ(Register({"Name1"}), EFI_ALREADY_STARTED);
    EXPECT_EQ(Register({"", G(3)}), EFI_ALREADY_STARTED);
    // The GUID is part of the key, so the same name under another GUID is a new policy.
    EXPECT_EQ(Register({"Name1", G(4)}), EFI_SUCCESS);
}

TEST_F(VariablePolicyTest, WildcardMatchesOnlyHexTails) {
    // Locking at once turns a match into a visible refusal: write-protected means the policy
    // applied, success means it did not.
    ASSERT_EQ(Register({"Boot####", G(1), 0, 0xFFFFFFFF, 0, 0, kPolicyLockNow}), EFI_SUCCESS);
    EXPECT_EQ(Check("Boot000A"), EFI_WRITE_PROTECTED);
    EXPECT_EQ(Check("Boot12FF"), EFI_WRITE_PROTECTED);
    // "Next" is not four hex digits, so the name does not fall under "Boot####".
    EXPECT_EQ(Check("BootNext"), EFI_SUCCESS);
    EXPECT_EQ(Check("Boot000a"), EFI_SUCCESS);  // lower case is no hex digit here
    EXPECT_EQ(Check("Boot000A", 0x7, 4, G(2)), EFI_SUCCESS);
    // Names of four characters or fewer are never rewritten.
    ASSERT_EQ(Register({"A###", G(1), 0, 0xFFFFFFFF, 0, 0, kPolicyLockNow}), EFI_SUCCESS);
    EXPECT_EQ(Check("A123"), EFI_SUCCESS);
    // The literal name still finds the policy by exact comparison, although "A123" is too short to
    // be turned into a pattern.
    EXPECT_EQ(Check("A###"), EFI_WRITE_PROTECTED);
    // An exact policy is asked first and its answer is final.
    ASSERT_EQ(Register({"Boot0001"}), EFI_SUCCESS);
    // The wildcard above would refuse this name. The exact policy has no lock, and the search ends
    // with it.
    EXPECT_EQ(Check("Boot0001"), EFI_SUCCESS);
    // The namespace policy catches the rest of its GUID.
    ASSERT_EQ(Register({"", G(1), 2, 8, 0x4, 0x40}), EFI_SUCCESS);
    EXPECT_EQ(Check("Other", 0x7, 4), EFI_SUCCESS);
    EXPECT_EQ(Check("Other", 0x7, 0), EFI_SUCCESS);  // a delete passes the minimum
    EXPECT_EQ(Check("Other", 0x7, 1), EFI_WRITE_PROTECTED);
    EXPECT_EQ(Check("Other", 0x7, 9), EFI_WRITE_PROTECTED);
    EXPECT_EQ(Check("Other", 0x3, 4), EFI_WRITE_PROTECTED);
    EXPECT_EQ(Check("Other", 0x47, 4), EFI_WRITE_PROTECTED);
    EXPECT_EQ(Check("Other", 0x7, 4, G(5)), EFI_SUCCESS);
    EXPECT_EQ(TzVariablePolicyCheck(nullptr, G(1), 0, 0), EFI_INVALID_PARAMETER);
    EXPECT_EQ(TzVariablePolicyCheck(Name("x").data(), nullptr, 0, 0), EFI_INVALID_PARAMETER);
    // 64 characters and the terminator make 130 bytes, over the 128-byte limit that also holds at
    // registration.
    EXPECT_EQ(Check(std::string(64, 'n')), EFI_OUT_OF_RESOURCES);
}

TEST_F(VariablePolicyTest, LockTypes) {
    ASSERT_EQ(Register({"Free", G(1), 0, 0xFFFFFFFF, 0, 0, kPolicyLockNone}), EFI_SUCCESS);
    ASSERT_EQ(Register({"Now", G(1), 0, 0xFFFFFFFF, 0, 0, kPolicyLockNow}), EFI_SUCCESS);
    ASSERT_EQ(Register({"Once", G(1), 0, 0xFFFFFFFF, 0, 0, kPolicyLockOnCreate}), EFI_SUCCESS);
    // Locks "Gated" once the variable "Gate" under G(2) holds the single byte 7.
    ASSERT_EQ(
        Register({"Gated", G(1), 0, 0xFFFFFFFF, 0, 0, kPolicyLockOnVarState, G(2), 7, "Gate"}),
        EFI_SUCCESS);
    EXPECT_EQ(Check("Free"), EFI_SUCCESS);
    EXPECT_EQ(Check("Now"), EFI_WRITE_PROTECTED);
    // A create lock lets the first write through; it closes only when the variable exists,
    // whatever its contents.
    EXPECT_EQ(Check("Once"), EFI_SUCCESS);
    SetVolatile("Once", Bytes(5, 1), G(1));
    EXPECT_EQ(Check("Once"), EFI_WRITE_PROTECTED);

    struct GateCase {
        const char* what;
        Bytes gate;  // empty: no state variable
        EFI_STATUS expected;
    };
    // Order matters: the first case needs "Gate" to be absent, and the later ones overwrite it.
    // The lock closes only on exactly one byte equal to 7, so {7, 7} leaves it open, as does a
    // missing variable.
    const GateCase gates[] = {
        {"no state variable", {}, EFI_SUCCESS},
        {"state value", {7}, EFI_WRITE_PROTECTED},
        {"other value", {6}, EFI_SUCCESS},
        {"two bytes", {7, 7}, EFI_SUCCESS},
    };
    for (const GateCase& g : gates) {
        if (!g.gate.empty()) SetVolatile("Gate", g.gate, G(2));
        EXPECT_EQ(Check("Gated"), g.expected) << g.what;
    }
    // A wildcard on-create lock reads the variable's own name.
    ASSERT_EQ(Register({"Drv####", G(1), 0, 0xFFFFFFFF, 0, 0, kPolicyLockOnCreate}), EFI_SUCCESS);
    EXPECT_EQ(Check("Drv0001"), EFI_SUCCESS);
    // Creating Drv0001 locks that name only; Drv0002 matches the same wildcard but does not exist
    // yet.
    SetVolatile("Drv0001", Bytes(3, 0), G(1));
    EXPECT_EQ(Check("Drv0001"), EFI_WRITE_PROTECTED);
    EXPECT_EQ(Check("Drv0002"), EFI_SUCCESS);
    // A state variable that is missing or has an unexpected size is a normal answer and must not
    // raise an error flag.
    EXPECT_EQ(VariablePolicyErrorFlags(), 0);
}

TEST_F(VariablePolicyTest, DumpGivesExactTableFirst) {
    // Exact and wildcard policies are registered alternately, so a dump in plain registration
    // order would fail the comparison.
    const PolicySpec specs[] = {{"Boot####"}, {"Exact1"}, {"", G(9)}, {"Exact2", G(3)}};
    Bytes exact, wildcard;
    for (const PolicySpec& s : specs) {
        ASSERT_EQ(Register(s), EFI_SUCCESS);
        Bytes e = MakeEntry(s);
        // A namespace policy has no '#', yet it is kept and dumped with the wildcards. Within each
        // group the registration order holds.
        Bytes& to = (s.name.empty() || s.name.find('#') != std::string::npos) ? wildcard : exact;
        to.insert(to.end(), e.begin(), e.end());
    }
    Bytes expected = exact;
    expected.insert(expected.end(), wildcard.begin(), wildcard.end());

    // A null buffer with size 0 is the way to ask for the needed size. A null buffer with a
    // nonzero size, tried at the end, is refused as invalid.
    uint32_t size = 0;
    EXPECT_EQ(TzVariablePolicyDump(nullptr, &size), EFI_BUFFER_TOO_SMALL);
    EXPECT_EQ(size, expected.size());
    Bytes buffer(expected.size() + 10, 0xCC);
    size = static_cast<uint32_t>(expected.size() - 1);
    EXPECT_EQ(TzVariablePolicyDump(buffer.data(), &size), EFI_BUFFER_TOO_SMALL);
    EXPECT_EQ(size, expected.size());
    size = static_cast<uint32_t>(buffer.size());
    ASSERT_EQ(TzVariablePolicyDump(buffer.data(), &size), EFI_SUCCESS);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + size), expected);
    // Ten spare bytes were filled with 0xCC; the first one past the reported size must be
    // untouched.
    EXPECT_EQ(buffer[size], 0xCC);
    EXPECT_EQ(TzVariablePolicyDump(nullptr, nullptr), EFI_INVALID_PARAMETER);
    size = 4;
    EXPECT_EQ(TzVariablePolicyDump(nullptr, &size), EFI_INVALID_PARAMETER);
}

TEST_F(VariablePolicyTest, LockDisableAndExitBootServicesInEveryOrder) {
    enum Step { kLock, kDisable, kExit };
    const Step orders[][3] = {{kLock, kDisable, kExit}, {kLock, kExit, kDisable},
                              {kDisable, kLock, kExit}, {kDisable, kExit, kLock},
                              {kExit, kLock, kDisable}, {kExit, kDisable, kLock}};
    for (const auto& order : orders) {
        Reinitialise(0x10002, 180, 0);
        // The two flags model the engine: lock and exit both set locked, and disable takes effect
        // only while it is clear. With the order lock, disable, exit the engine therefore stays
        // enabled.
        bool locked = false;
        bool enabled = true;
        for (Step step : order) {
            switch (step) {
                case kLock:
                    EXPECT_EQ(TzVariablePolicyLock(), EFI_SUCCESS);
                    // Locking twice is no error, unlike disabling twice.
                    EXPECT_EQ(TzVariablePolicyLock(), EFI_SUCCESS);
                    locked = true;
                    break;
                case kExit:
                    EXPECT_EQ(TzVariablePolicyExitBootServices(), EFI_SUCCESS);
                    locked = true;
                    break;
                case kDisable:
                    EXPECT_EQ(TzVariablePolicyDisable(),
                              locked ? EFI_WRITE_PROTECTED : EFI_SUCCESS);
                    if (!locked) enabled = false;
                    break;
            }
            // 9 is neither answer, so the call has to write the byte itself.
            uint8_t on = 9;
            EXPECT_EQ(TzVariablePolicyIsEnabled(&on), EFI_SUCCESS);
            EXPECT_EQ(on, enabled ? 1 : 0);
            // The step number makes the name new within this order, so a refusal can only come
            // from the lock and not from a duplicate.
            PolicySpec after{"After" + std::to_string(step)};
            EXPECT_EQ(Register(after), locked ? EFI_WRITE_PROTECTED : EFI_SUCCESS);
        }
        EXPECT_NE(VariablePolicyStateFlags() & kPolicyLocked, 0);
    }
    EXPECT_EQ(TzVariablePolicyIsEnabled(nullptr), EFI_INVALID_PARAMETER);
    // Disabled twice.
    Reinitialise(0x10002, 180, 0);
    EXPECT_EQ(TzVariablePolicyDisable(), EFI_SUCCESS);
    EXPECT_EQ(TzVariablePolicyDisable(), EFI_ALREADY_STARTED);
    // A disabled engine allows what its policies refuse.
    EXPECT_EQ(Check("Anything"), EFI_SUCCESS);
}

TEST_F(VariablePolicyTest, PolicyFlagsWordAndDisableSwitches) {
    struct Case {
        uint32_t version;
        size_t size;
        uint32_t flags;
        bool secureBootOff;
        bool privAuthOff;
    };
    // 0x2 and 0x4 each release one protection. The word counts only from version 0x10002 on and
    // only if the block holds all 180 bytes; at 179 or with 0x10001 the flags are ignored.
    const Case cases[] = {
        {0x10002, 180, 0x2, true, false},  {0x10002, 180, 0x4, false, true},
        {0x10002, 180, 0x6, true, true},   {0x10003, 180, 0x6, true, true},
        {0x10002, 179, 0x6, false, false}, {0x10001, 180, 0x6, false, false},
        {0x10000, 128, 0x6, false, false},
    };
    for (const Case& c : cases) {
        Reinitialise(c.version, c.size, c.flags);
        // The flags alone change nothing; they take effect when the engine is disabled.
        EXPECT_FALSE(TzVariablePolicyIsSecureBootDisabled());
        EXPECT_FALSE(TzVariablePolicyIsPrivAuthVarProtectionDisabled());
        EXPECT_EQ(TzVariablePolicyDisable(), EFI_SUCCESS);
        EXPECT_EQ(TzVariablePolicyIsSecureBootDisabled(), c.secureBootOff) << c.version;
        EXPECT_EQ(TzVariablePolicyIsPrivAuthVarProtectionDisabled(), c.privAuthOff) << c.version;
    }
    EXPECT_EQ(TzVariablePolicyInitialize(nullptr, 0), EFI_INVALID_PARAMETER);
}

TEST_F(VariablePolicyTest, DisableUnderSecureBootFlagWritesSetupMode) {
    Reinitialise(0x10002, 180, 0x2);
    // Starts from the opposite of what is expected, in the globals as well as in the variables, so
    // each of the four checks below proves a change.
    SecureBootEnabled = 1;
    SetupModeEnabled = 0;
    SetVolatile("SetupMode", {0}, &gEfiGlobalVariableGuid);
    SetVolatile("SecureBoot", {1}, &gEfiGlobalVariableGuid);
    ASSERT_EQ(TzVariablePolicyDisable(), EFI_SUCCESS);
    EXPECT_EQ(SecureBootEnabled, 0);
    EXPECT_EQ(SetupModeEnabled, 1);
    EXPECT_EQ(ReadByte(gSetupModeName), 1);
    EXPECT_EQ(ReadByte(gSecureBootName), 0);

    // Without the flag nothing is written.
    Reinitialise(0x10002, 180, 0x4);
    // Puts back the 0 that the first half changed to 1; without this the final check would read
    // the earlier result.
    SetVolatile("SetupMode", {0}, &gEfiGlobalVariableGuid);
    ASSERT_EQ(TzVariablePolicyDisable(), EFI_SUCCESS);
    EXPECT_EQ(ReadByte(gSetupModeName), 0);
}

TEST_F(VariablePolicyTest, FailedAllocationsAtInitialisation) {
    // Fails the first allocation, then the second and so on, until initialisation succeeds because
    // it makes fewer than n allocations.
    for (uint64_t n = 1;; ++n) {
        VariablePolicyResetForTesting();
        // Taken after the reset, so the engine holds nothing yet; a failed initialisation must
        // return to this count and leak nothing.
        uint64_t live = tee_ctl_heap_live();
        tee_ctl_heap_fail_nth(n);
        Bytes block = Block(0x10002, 180, 0);
        EFI_STATUS status = TzVariablePolicyInitialize(block.data(), 180);
        tee_ctl_heap_fail_nth(0);
        if (status == EFI_SUCCESS) break;
        EXPECT_EQ(status, EFI_OUT_OF_RESOURCES) << n;
        EXPECT_EQ(tee_ctl_heap_live(), live) << n;
        EXPECT_EQ(Register({"X"}), EFI_NOT_READY);
        // Stops the loop if initialisation never succeeds.
        ASSERT_LT(n, 20u);
    }
    EXPECT_EQ(Register({"X"}), EFI_SUCCESS);
}

}  // namespace
