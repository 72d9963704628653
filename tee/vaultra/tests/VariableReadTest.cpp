// Lookup, GetVariable, GetNextVariableName and QueryVariableInfo over the six
// tables, before and after ExitBootServices.
#include <gtest/gtest.h>

#include <cstring>

#include "LogRing.h"
#include "UefiLib.h"
#include "VariableRead.h"
#include "VariableState.h"
#include "VaultraTestSupport.h"
#include "tvex/tee_control.h"

namespace {

using tee_test::Bytes;
using vaultra_test::G;
using vaultra_test::Name;

struct TableSetup {
    uint32_t id;
    uint32_t attributeClass;
    const char* names[2];
};

// Two variables per table; names say where they live.
constexpr TableSetup kTables[] = {
    {kTableRtNvS, 0x27, {"RtNvS1", "RtNvS2"}}, {kTableBsNvNs, 0x3, {"BsNvNs1", "BsNvNs2"}},
    {kTableBsVNs, 0x2, {"BsVNs1", "BsVNs2"}},  {kTableRtNvNs, 0x7, {"RtNvNs1", "RtNvNs2"}},
    {kTableRtVNs, 0x6, {"RtVNs1", "RtVNs2"}},  {kTableRtNvNsHr, 0xF, {"HwErr1", "HwErr2"}},
};

class VariableReadTest : public vaultra_test::VaultraTest {
  protected:
    VariableReadTest() {
        gTableCount = 7;
        for (const TableSetup& t : kTables) {
            VariableTableHandle*& table = gVariableTables[t.id];
            EXPECT_EQ(FormatTable(&table, nullptr, 1, t.attributeClass, 4096 + 64 * t.id),
                      EFI_SUCCESS);
            for (int i = 0; i < 2; ++i) {
                Bytes data(10 + i, static_cast<uint8_t>(t.id));
                // The second variable of each table under another GUID.
                EXPECT_EQ(SetVariableEx(table, Name(t.names[i]).data(), G(i == 0 ? 1 : 2),
                                        static_cast<uint32_t>(data.size()), data.data(), nullptr,
                                        nullptr),
                          EFI_SUCCESS);
            }
        }
    }

    std::vector<std::string> Enumerate() {
        std::vector<std::string> names;
        CHAR16 name[32] = {};
        EFI_GUID guid{};
        for (int i = 0; i < 100; ++i) {
            uint32_t size = sizeof name;
            EFI_STATUS status = TzGetNextVariableName(&size, name, &guid);
            if (status == EFI_NOT_FOUND) break;
            EXPECT_EQ(status, EFI_SUCCESS);
            EXPECT_EQ(size, StrSize(name));
            names.push_back(vaultra_test::Ascii(name));
        }
        return names;
    }
};

TEST_F(VariableReadTest, EnumerationOrderBeforeAndAfterExitBootServices) {
    EXPECT_EQ(Enumerate(), (std::vector<std::string>{"RtNvS1", "RtNvS2", "BsNvNs1", "BsNvNs2",
                                                     "BsVNs1", "BsVNs2", "RtNvNs1", "RtNvNs2",
                                                     "RtVNs1", "RtVNs2", "HwErr1", "HwErr2"}));
    gExitBootServices = 1;
    EXPECT_EQ(Enumerate(), (std::vector<std::string>{"RtNvS1", "RtNvS2", "RtNvNs1", "RtNvNs2",
                                                     "RtVNs1", "RtVNs2", "HwErr1", "HwErr2"}));
    gTableCount = 5;
    EXPECT_EQ(Enumerate(), (std::vector<std::string>{"RtNvS1", "RtNvS2", "RtNvNs1", "RtNvNs2",
                                                     "RtVNs1", "RtVNs2"}));
}

TEST_F(VariableReadTest, GetNextVariableNameArguments) {
    CHAR16 name[8] = {'B', 's', 'V', 'N', 's', '2', 0, 0};
    EFI_GUID guid = *G(2);
    uint32_t size = 3;
    EXPECT_EQ(TzGetNextVariableName(&size, name, &guid), EFI_INVALID_PARAMETER);
    size = 0;
    EXPECT_EQ(TzGetNextVariableName(&size, name, &guid), EFI_INVALID_PARAMETER);
    size = 12;  // no terminator within 12 bytes
    EXPECT_EQ(TzGetNextVariableName(&size, name, &guid), EFI_INVALID_PARAMETER);
    EXPECT_EQ(TzGetNextVariableName(nullptr, name, &guid), EFI_INVALID_PARAMETER);
    // Too small for the next name: the needed size comes back.
    size = 14;
    EXPECT_EQ(TzGetNextVariableName(&size, name, &guid), EFI_BUFFER_TOO_SMALL);
    EXPECT_EQ(size, 16u);  // "RtNvNs1", first of the next table
    CHAR16 small[4] = {'R', 't', 'V', 0};
    size = 8;
    EXPECT_EQ(TzGetNextVariableName(&size, small, &guid), EFI_NOT_FOUND);
    // The last variable of all: not found, name emptied.
    CHAR16 last[8] = {'H', 'w', 'E', 'r', 'r', '2', 0, 0};
    guid = *G(2);
    size = 16;
    EXPECT_EQ(TzGetNextVariableName(&size, last, &guid), EFI_NOT_FOUND);
    EXPECT_EQ(last[0], 0);
}

TEST_F(VariableReadTest, GetVariableGivesDataSizeAndClass) {
    for (const TableSetup& t : kTables) {
        SCOPED_TRACE(t.names[1]);
        uint32_t attributes = 0, size = 0;
        EXPECT_EQ(TzGetVariable(Name(t.names[1]).data(), G(2), &attributes, &size, nullptr),
                  EFI_BUFFER_TOO_SMALL);
        EXPECT_EQ(size, 11u);
        EXPECT_EQ(attributes, t.attributeClass);
        Bytes data(11);
        size = 11;
        EXPECT_EQ(TzGetVariable(Name(t.names[1]).data(), G(2), &attributes, &size, data.data()),
                  EFI_SUCCESS);
        EXPECT_EQ(data, Bytes(11, static_cast<uint8_t>(t.id)));
    }
    uint32_t attributes = 5, size = 4;
    VariableTableHandle* table = gVariableTables[0];
    Bytes data(4);
    EXPECT_EQ(FindVariable(Name("Nowhere").data(), G(1), &attributes, &size, data.data(), &table,
                           kFindForRead, nullptr, nullptr),
              EFI_NOT_FOUND);
    EXPECT_EQ(attributes, 0u);
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(TzGetVariable(nullptr, G(1), &attributes, &size, data.data()), EFI_INVALID_PARAMETER);
    EXPECT_EQ(TzGetVariable(Name("RtVNs1").data(), G(1), &attributes, nullptr, data.data()),
              EFI_INVALID_PARAMETER);
}

TEST_F(VariableReadTest, BootServiceVariablesAfterExitBootServices) {
    uint32_t attributes = 0, size = 16;
    Bytes data(16);
    ASSERT_EQ(TzGetVariable(Name("BsNvNs1").data(), G(1), &attributes, &size, data.data()),
              EFI_SUCCESS);
    EXPECT_EQ(attributes, 0x3u);
    gExitBootServices = 1;
    for (const char* name : {"BsNvNs1", "BsVNs1"}) {
        SCOPED_TRACE(name);
        size = 16;
        EXPECT_EQ(TzGetVariable(Name(name).data(), G(1), &attributes, &size, data.data()),
                  EFI_NOT_FOUND);
        EXPECT_EQ(attributes, 0u);
        // SetVariable's look-up still finds it, so it can refuse the write.
        VariableTableHandle* table = nullptr;
        size = 16;
        EXPECT_EQ(FindVariable(Name(name).data(), G(1), &attributes, &size, data.data(), &table,
                               kFindForSet, nullptr, nullptr),
                  EFI_BUFFER_TOO_SMALL);
        EXPECT_NE(table, nullptr);
        EXPECT_EQ(size, 10u);
    }
    size = 16;
    EXPECT_EQ(TzGetVariable(Name("RtNvS1").data(), G(1), &attributes, &size, data.data()),
              EFI_SUCCESS);
}

TEST_F(VariableReadTest, LookupsLogTooSmallAndNotFound) {
    Bytes before(kLogBufferSize);
    uint32_t dumpSize = kLogBufferSize;
    ASSERT_EQ(DumpLogBuffer(before.data(), &dumpSize), EFI_SUCCESS);
    uint32_t attributes = 0, size = 0;
    TzGetVariable(Name("RtVNs1").data(), G(1), &attributes, &size, nullptr);
    TzGetVariable(Name("Nowhere").data(), G(1), &attributes, &size, nullptr);
    Bytes log(kLogBufferSize);
    ASSERT_EQ(DumpLogBuffer(log.data(), &dumpSize), EFI_SUCCESS);
    std::string ring(reinterpret_cast<const char*>(log.data() + kLogBannerSize),
                     kLogBufferSize - kLogBannerSize);
    EXPECT_NE(ring.find(":FindVariable:"), std::string::npos);
    EXPECT_NE(ring.find("ERR:0x80000005\r\n"), std::string::npos);
    EXPECT_NE(ring.find("ERR:0x8000000e\r\n"), std::string::npos);
    EXPECT_EQ(logcount, 2u);
}

TEST_F(VariableReadTest, QueryVariableInfo) {
    uint64_t maximum = 0, remaining = 0, variable = 0;
    EXPECT_EQ(TzQueryVariableInfo(0x4, &maximum, &remaining, &variable), EFI_INVALID_PARAMETER);
    ASSERT_EQ(TzQueryVariableInfo(0x47, &maximum, &remaining, &variable), EFI_SUCCESS);
    uint64_t capacity = 4096 + 64 * kTableRtNvNs;
    uint64_t used = ReadU32(gVariableTables[kTableRtNvNs]->Image + 8);
    EXPECT_EQ(maximum, capacity);
    EXPECT_EQ(remaining, capacity - used);
    EXPECT_EQ(variable, capacity - used - 20);
    struct Case {
        uint32_t attributes;
        uint32_t tableCount;
        bool afterExit;
        EFI_STATUS status;
        uint32_t table;
    };
    const Case cases[] = {
        {0x27, 7, false, EFI_SUCCESS, kTableRtNvS},   {0x3, 7, false, EFI_SUCCESS, kTableBsNvNs},
        {0x2, 7, false, EFI_SUCCESS, kTableBsVNs},    {0x6, 7, false, EFI_SUCCESS, kTableRtVNs},
        {0xF, 6, false, EFI_SUCCESS, kTableRtNvNsHr}, {0x4F, 7, false, EFI_SUCCESS, kTableRtNvNsHr},
        {0xF, 5, false, EFI_UNSUPPORTED, 0},          {0x8, 5, false, EFI_UNSUPPORTED, 0},
        {0x8, 7, false, EFI_INVALID_PARAMETER, 0},    {0x1, 7, false, EFI_INVALID_PARAMETER, 0},
        {0x23, 7, false, EFI_INVALID_PARAMETER, 0},   {0x3, 7, true, EFI_INVALID_PARAMETER, 0},
        {0x2, 7, true, EFI_INVALID_PARAMETER, 0},     {0x7, 7, true, EFI_SUCCESS, kTableRtNvNs},
        {0x0, 7, false, EFI_INVALID_PARAMETER, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        gTableCount = c.tableCount;
        gExitBootServices = c.afterExit ? 1 : 0;
        EFI_STATUS status = TzQueryVariableInfo(c.attributes, &maximum, &remaining, &variable);
        ASSERT_EQ(status, c.status);
        if (status == EFI_SUCCESS) {
            EXPECT_EQ(maximum, 4096u + 64 * c.table);
        }
    }
}

TEST(VariableReadHelpers, CheckNullPresentAndHexDigits) {
    const CHAR16 name[] = {'A', 'B', 0, 'C'};
    EXPECT_EQ(CheckNullPresent(name, 6), EFI_SUCCESS);
    EXPECT_EQ(CheckNullPresent(name, 8), EFI_SUCCESS);
    EXPECT_EQ(CheckNullPresent(name, 4), EFI_INVALID_PARAMETER);  // no terminator in 4 bytes
    EXPECT_EQ(CheckNullPresent(name, 5), EFI_INVALID_PARAMETER);
    EXPECT_EQ(CheckNullPresent(name, 1), EFI_INVALID_PARAMETER);
    EXPECT_EQ(CheckNullPresent(nullptr, 6), EFI_INVALID_PARAMETER);
    for (CHAR16 c = 0; c < 0x100; ++c) {
        bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        EXPECT_EQ(VarCheckUefiIsHexaDecimalDigitCharacter(c) != 0, hex) << c;
    }
}

}  // namespace
