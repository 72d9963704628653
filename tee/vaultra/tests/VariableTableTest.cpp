// VAR2 tables: open, format, validation, edits, enumeration, the pool.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "StoragePartition.h"
#include "UefiLib.h"
#include "UnicodeVars.h"
#include "VariableTable.h"
#include "VaultraTestSupport.h"
#include "tvex/tee_control.h"

namespace {

using tee_test::Bytes;
using vaultra_test::Entry;
using vaultra_test::G;
using vaultra_test::Name;

constexpr uint32_t kBuffer = 126 * 512;

// A VAR2 image laid out by hand: header, one group, entries.
struct RawImage {
    Bytes bytes = Bytes(20, 0);

    RawImage() {
        WriteU32(bytes.data(), 0x32524156);
        WriteU32(bytes.data() + 4, 0x00010002);
        WriteU32(bytes.data() + 12, kBuffer);
        WriteU32(bytes.data() + 16, 7);
    }
    size_t Group(uint8_t guid) {
        size_t at = bytes.size();
        bytes.resize(at + 20);
        memcpy(bytes.data() + at + 4, G(guid), 16);
        return at;
    }
    // Entry with a name of `units` characters (plus terminator) and data.
    size_t Add(size_t group, uint32_t units, uint32_t dataSize, uint32_t meta = 0) {
        size_t at = bytes.size();
        uint32_t nameSize = 2 * (units + 1);
        uint32_t size = 20 + ((nameSize + 3) & ~3u) + ((dataSize + 3) & ~3u) + meta;
        bytes.resize(at + size);
        WriteU32(bytes.data() + at, size);
        WriteU32(bytes.data() + at + 12, dataSize);
        WriteU16(bytes.data() + at + 16, static_cast<uint16_t>(nameSize));
        for (uint32_t i = 0; i < units; ++i) WriteU16(bytes.data() + at + 18 + 2 * i, 'a' + i);
        WriteU32(bytes.data() + group, static_cast<uint32_t>(bytes.size() - group));
        return at;
    }
    Bytes Finish() {
        WriteU32(bytes.data() + 8, static_cast<uint32_t>(bytes.size()));
        return bytes;
    }
};

class VariableTableTest : public vaultra_test::VaultraTest {
  protected:
    TableInfoEntry entry_ = Entry(3, 0, 4);

    // Puts raw image bytes on the partition as a synchronisation would.
    void Store(Bytes image) {
        StorageHandle* h = nullptr;
        ASSERT_EQ(FormatStoragePartition(&h, &entry_), EFI_SUCCESS);
        uint32_t sectors = static_cast<uint32_t>((image.size() + 511) / 512);
        image.resize(sectors * 512);
        ASSERT_EQ(SyncStoragePartition(h, sectors, image.data()), EFI_SUCCESS);
        ReleaseStoragePartition(h);
    }

    EFI_STATUS Set(VariableTableHandle* t, const std::string& name, uint8_t guid, size_t size,
                   uint8_t fill = 0x11, const Bytes& meta = {}) {
        Bytes data(size, fill);
        uint32_t metaSize = static_cast<uint32_t>(meta.size());
        return SetVariableEx(t, Name(name).data(), G(guid), static_cast<uint32_t>(size),
                             data.data(), meta.empty() ? nullptr : meta.data(), &metaSize);
    }

    VariableTableHandle* Volatile(uint32_t size = 4096) {
        VariableTableHandle* t = nullptr;
        EXPECT_EQ(FormatTable(&t, nullptr, 1, 6, size), EFI_SUCCESS);
        return t;
    }
};

TEST_F(VariableTableTest, ImageValidation) {
    struct Case {
        const char* what;
        std::function<void(RawImage&)> damage;
        EFI_STATUS status;
        uint32_t detail;
    };
    auto at = [](RawImage& r, size_t offset, uint32_t v) { WriteU32(r.bytes.data() + offset, v); };
    auto at16 = [](RawImage& r, size_t offset, uint16_t v) {
        WriteU16(r.bytes.data() + offset, v);
    };
    // Header 0-19, group at 20, entries at 40 (name 3 units, data 5: 36
    // bytes) and 76 (name 2 units, data 4, 8 metadata bytes: 40 bytes);
    // used 116. Each case damages one field after the used size is set.
    const Case cases[] = {
        {"valid", [](RawImage&) {}, EFI_SUCCESS, 0},
        {"blank", [](RawImage& r) { r.bytes.assign(r.bytes.size(), 0); }, EFI_VOLUME_CORRUPTED,
         262},
        {"magic", [&](RawImage& r) { at(r, 0, 0x32524157); }, EFI_VOLUME_CORRUPTED, 263},
        {"version 0x10003", [&](RawImage& r) { at(r, 4, 0x00010003); }, EFI_VOLUME_CORRUPTED, 263},
        {"version 0x10000", [&](RawImage& r) { at(r, 4, 0x00010000); }, EFI_SUCCESS, 0},
        {"capacity above the buffer", [&](RawImage& r) { at(r, 12, kBuffer + 4); },
         EFI_VOLUME_CORRUPTED, 263},
        {"used above capacity", [&](RawImage& r) { at(r, 12, 112); }, EFI_VOLUME_CORRUPTED, 263},
        {"used below the header", [&](RawImage& r) { at(r, 8, 12); }, EFI_VOLUME_CORRUPTED, 263},
        {"used needs more sectors than the buffer", [&](RawImage& r) { at(r, 8, kBuffer + 1); },
         EFI_VOLUME_CORRUPTED, 263},
        {"group size 0", [&](RawImage& r) { at(r, 20, 0); }, EFI_VOLUME_CORRUPTED, 263},
        {"group under 20 bytes", [&](RawImage& r) { at(r, 20, 12); }, EFI_VOLUME_CORRUPTED, 263},
        {"group past the used end", [&](RawImage& r) { at(r, 20, 100); }, EFI_VOLUME_CORRUPTED,
         263},
        {"entry size 0", [&](RawImage& r) { at(r, 76, 0); }, EFI_VOLUME_CORRUPTED, 263},
        {"entry under 20 bytes", [&](RawImage& r) { at(r, 40, 16); }, EFI_VOLUME_CORRUPTED, 263},
        {"entry past its group", [&](RawImage& r) { at(r, 76, 44); }, EFI_VOLUME_CORRUPTED, 263},
        {"data size above the entry", [&](RawImage& r) { at(r, 40 + 12, 9); }, EFI_VOLUME_CORRUPTED,
         263},
        {"name size above the entry", [&](RawImage& r) { at16(r, 40 + 16, 12); },
         EFI_VOLUME_CORRUPTED, 263},
        {"odd name size", [&](RawImage& r) { at16(r, 40 + 16, 7); }, EFI_VOLUME_CORRUPTED, 263},
        {"name size 0", [&](RawImage& r) { at16(r, 40 + 16, 0); }, EFI_VOLUME_CORRUPTED, 263},
        {"name not terminated", [&](RawImage& r) { at16(r, 40 + 18 + 6, 'x'); },
         EFI_VOLUME_CORRUPTED, 263},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawImage raw;
        size_t group = raw.Group(1);
        ASSERT_EQ(raw.Add(group, 3, 5), 40u);
        ASSERT_EQ(raw.Add(group, 2, 4, 8), 76u);
        raw.Finish();
        ASSERT_EQ(raw.bytes.size(), 116u);
        c.damage(raw);
        Store(raw.bytes);
        VariableTableHandle* t = nullptr;
        gStorageDetail = 0;
        uint64_t live = tee_ctl_heap_live();
        ASSERT_EQ(OpenTable(&t, &entry_), c.status);
        if (c.status != EFI_SUCCESS) {
            EXPECT_EQ(gStorageDetail, c.detail);
            EXPECT_EQ(t, nullptr);
            EXPECT_EQ(tee_ctl_heap_live(), live);
            continue;
        }
        EXPECT_EQ(t->Volatile, 0u);
        EXPECT_EQ(t->BufferEnd - t->Image, kBuffer);
        EXPECT_EQ(vaultra_test::UsedImage(t), Bytes(raw.bytes.begin(), raw.bytes.begin() + 116));
        ReleaseTable(&t);
    }
}

TEST_F(VariableTableTest, EntryLayoutFollowsTheNameLength) {
    VariableTableHandle* t = Volatile();
    ASSERT_EQ(Set(t, "abc", 1, 5, 0xA5), EFI_SUCCESS);  // 3 characters: data at 28
    ASSERT_EQ(Set(t, "ab", 1, 4, 0x5A, Bytes(8, 0xEE)), EFI_SUCCESS);
    const uint8_t* group = t->Image + 20;
    const uint8_t* first = group + 20;
    EXPECT_EQ(ReadU32(first), 20u + 8 + 8);
    EXPECT_EQ(ReadU32(first + 12), 5u);
    EXPECT_EQ(ReadU16(first + 16), 8);
    EXPECT_EQ(first[28], 0xA5);
    EXPECT_EQ(first[32], 0xA5);
    EXPECT_EQ(Bytes(first + 33, first + 36), Bytes(3, 0));  // padding
    EXPECT_EQ(Bytes(first + 4, first + 12), Bytes(8, 0));   // reserved
    const uint8_t* second = first + ReadU32(first);
    // 2 characters: data at 24, metadata at 28, 4 spare bytes at the end.
    EXPECT_EQ(ReadU32(second), 20u + 8 + 4 + 8);
    EXPECT_EQ(second[24], 0x5A);
    EXPECT_EQ(second[28], 0xEE);
    EXPECT_EQ(second[35], 0xEE);
    EXPECT_EQ(Bytes(second + 36, second + 40), Bytes(4, 0));
    EXPECT_EQ(ReadU32(group), 20u + 36 + 40);
    EXPECT_EQ(ReadU32(t->Image + 8), 20u + 96);

    uint32_t size = 8;
    Bytes data(8, 0), meta(8, 0);
    uint32_t metaSize = 8;
    ASSERT_EQ(GetVariableEx(t, Name("ab").data(), G(1), &size, data.data(), meta.data(), &metaSize),
              EFI_SUCCESS);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(metaSize, 8u);
    EXPECT_EQ(meta, Bytes(8, 0xEE));
    metaSize = 4;
    EXPECT_EQ(GetVariableEx(t, Name("ab").data(), G(1), &size, data.data(), meta.data(), &metaSize),
              EFI_BUFFER_TOO_SMALL);
    EXPECT_EQ(metaSize, 8u);
    size = 0;
    EXPECT_EQ(GetVariableEx(t, Name("abc").data(), G(1), &size, nullptr, nullptr, nullptr),
              EFI_BUFFER_TOO_SMALL);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(GetVariableEx(t, Name("abd").data(), G(1), &size, data.data(), nullptr, nullptr),
              EFI_NOT_FOUND);
    EXPECT_EQ(GetVariableEx(t, Name("abc").data(), G(2), &size, data.data(), nullptr, nullptr),
              EFI_NOT_FOUND);
    size = 4;
    EXPECT_EQ(GetVariableEx(t, Name("abc").data(), G(1), &size, nullptr, nullptr, nullptr),
              EFI_INVALID_PARAMETER);
}

TEST_F(VariableTableTest, GroupsComeAndGoWithTheirVariables) {
    VariableTableHandle* t = Volatile();
    ASSERT_EQ(Set(t, "One", 1, 4), EFI_SUCCESS);
    ASSERT_EQ(Set(t, "Two", 1, 4), EFI_SUCCESS);
    ASSERT_EQ(Set(t, "Other", 2, 4), EFI_SUCCESS);
    // Two groups: {One, Two} (32-byte entries) and {Other} (36 bytes).
    EXPECT_EQ(ReadU32(t->Image + 8), 20u + (20 + 32 + 32) + (20 + 36));
    ASSERT_EQ(DeleteVariableEx(t, Name("One").data(), G(1)), EFI_SUCCESS);
    EXPECT_EQ(ReadU32(t->Image + 20), 20u + 32);
    ASSERT_EQ(DeleteVariableEx(t, Name("Two").data(), G(1)), EFI_SUCCESS);
    // The group of GUID 1 is gone; GUID 2's group moved down to offset 20.
    EXPECT_EQ(ReadU32(t->Image + 8), 20u + 20 + 36);
    EXPECT_EQ(memcmp(t->Image + 24, G(2), 16), 0);
    EXPECT_TRUE(IsZeroBuffer(t->UsedEnd, 4096 - ReadU32(t->Image + 8)));
    EXPECT_EQ(DeleteVariableEx(t, Name("Two").data(), G(1)), EFI_NOT_FOUND);
    EXPECT_EQ(DeleteVariableEx(t, nullptr, G(1)), EFI_INVALID_PARAMETER);
}

TEST_F(VariableTableTest, SpaceChecksFitExactly) {
    // Capacity 200: header 20, group 20, then 160 bytes for entries.
    VariableTableHandle* t = Volatile(200);
    // Name of 4 characters (10 bytes, 12 with padding): entry = 20 + 12 + data.
    EXPECT_EQ(Set(t, "Full", 1, 129), EFI_OUT_OF_RESOURCES);
    ASSERT_EQ(Set(t, "Full", 1, 128), EFI_SUCCESS);  // exactly the capacity
    EXPECT_EQ(ReadU32(t->Image + 8), 200u);
    EXPECT_EQ(t->UsedEnd, t->CapacityEnd);
    EXPECT_EQ(Set(t, "Full", 1, 129), EFI_OUT_OF_RESOURCES);
    // Replacing needs free + old size; a smaller one frees room.
    ASSERT_EQ(Set(t, "Full", 1, 64), EFI_SUCCESS);
    ASSERT_EQ(Set(t, "Odd", 1, 32), EFI_SUCCESS);  // 20 + 8 + 32 = 60 of the 64 freed
    EXPECT_EQ(ReadU32(t->Image + 8), 196u);
    EXPECT_EQ(Set(t, "Full", 1, 69), EFI_OUT_OF_RESOURCES);
    ASSERT_EQ(Set(t, "Full", 1, 68), EFI_SUCCESS);  // free 4 + old 96 = new 100
    EXPECT_EQ(ReadU32(t->Image + 8), 200u);
    // A new GUID needs its group head too.
    ASSERT_EQ(DeleteVariableEx(t, Name("Odd").data(), G(1)), EFI_SUCCESS);
    EXPECT_EQ(Set(t, "Odd", 2, 16), EFI_OUT_OF_RESOURCES);  // 44 + 20 > 60 free
    ASSERT_EQ(Set(t, "Odd", 2, 12), EFI_SUCCESS);           // 40 + 20 = 60
    uint64_t capacity = 0, remaining = 0, maximum = 0;
    ASSERT_EQ(GetTableStat(t, &capacity, &remaining, &maximum), EFI_SUCCESS);
    EXPECT_EQ(capacity, 200u);
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(maximum, 0u);
}

TEST_F(VariableTableTest, RefusedWritesLeaveTheImage) {
    VariableTableHandle* t = Volatile();
    ASSERT_EQ(Set(t, "Keep", 1, 10), EFI_SUCCESS);
    Bytes before(t->Image, t->BufferEnd);
    EXPECT_EQ(Set(t, "New", 2, 10, 0, Bytes(6, 1)), EFI_INVALID_PARAMETER);  // metadata not x4
    EXPECT_EQ(Set(t, "New", 2, 0), EFI_INVALID_PARAMETER);
    EXPECT_EQ(Set(t, "New", 2, 5000), EFI_OUT_OF_RESOURCES);
    uint32_t metaSize = 4;
    uint8_t data = 1;
    EXPECT_EQ(SetVariableEx(t, Name("New").data(), G(2), 1, &data, nullptr, &metaSize),
              EFI_INVALID_PARAMETER);
    EXPECT_EQ(Bytes(t->Image, t->BufferEnd), before);
    t->UsedEnd += 4;
    EXPECT_EQ(Set(t, "New", 2, 4), EFI_VOLUME_CORRUPTED);
    uint32_t size = 0;
    EXPECT_EQ(GetVariableEx(t, Name("Keep").data(), G(1), &size, nullptr, nullptr, nullptr),
              EFI_VOLUME_CORRUPTED);
}

TEST_F(VariableTableTest, EnumerationWalksGroupsAndEndsEmpty) {
    VariableTableHandle* t = Volatile();
    uint32_t size = 64;
    CHAR16 name[32] = {};
    EFI_GUID guid{};
    EXPECT_EQ(GetNextVariableNameEx(t, &size, name, &guid), EFI_NOT_FOUND);
    ASSERT_EQ(Set(t, "A1", 1, 4), EFI_SUCCESS);
    ASSERT_EQ(Set(t, "A2", 1, 4), EFI_SUCCESS);
    ASSERT_EQ(Set(t, "LongerName", 2, 4), EFI_SUCCESS);
    std::vector<std::string> seen;
    for (;;) {
        size = 64;
        EFI_STATUS status = GetNextVariableNameEx(t, &size, name, &guid);
        if (status == EFI_NOT_FOUND) break;
        ASSERT_EQ(status, EFI_SUCCESS);
        EXPECT_EQ(size, StrSize(name));
        seen.push_back(vaultra_test::Ascii(name) + "/" +
                       std::to_string(memcmp(&guid, G(1), 16) == 0 ? 1 : 2));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A1/1", "A2/1", "LongerName/2"}));
    EXPECT_EQ(name[0], 0);  // past the last: empty name

    // Too small for the next name (in the next group): its size, the name emptied.
    std::vector<CHAR16> a2 = Name("A2");
    memcpy(name, a2.data(), 6);
    guid = *G(1);
    size = 64;
    ASSERT_EQ(GetNextVariableNameEx(t, &size, name, &guid), EFI_SUCCESS);  // -> LongerName
    memcpy(name, a2.data(), 6);
    guid = *G(1);
    size = 20;
    EXPECT_EQ(GetNextVariableNameEx(t, &size, name, &guid), EFI_BUFFER_TOO_SMALL);
    EXPECT_EQ(size, 22u);
    // Only the low 16 bits of the capacity count.
    size = 0x10000 | 64;
    memcpy(name, a2.data(), 6);
    guid = *G(1);
    EXPECT_EQ(GetNextVariableNameEx(t, &size, name, &guid), EFI_SUCCESS);
    // An unknown name or GUID leaves the name.
    std::vector<CHAR16> unknown = Name("Zz");
    memcpy(name, unknown.data(), 6);
    size = 64;
    EXPECT_EQ(GetNextVariableNameEx(t, &size, name, &guid), EFI_NOT_FOUND);
    EXPECT_EQ(name[0], 'Z');
}

TEST_F(VariableTableTest, OpenFormatAndSyncRefusals) {
    VariableTableHandle* t = nullptr;
    EXPECT_EQ(FormatTable(nullptr, &entry_, 0, 7, 0), EFI_INVALID_PARAMETER);
    EXPECT_EQ(FormatTable(&t, &entry_, 0, 0, 0), EFI_INVALID_PARAMETER);
    EXPECT_EQ(FormatTable(&t, nullptr, 0, 7, 0), EFI_INVALID_PARAMETER);
    EXPECT_EQ(FormatTable(&t, nullptr, 1, 7, 0), EFI_INVALID_PARAMETER);
    // A blank partition: the storage detail tells initialisation to format.
    EXPECT_EQ(OpenTable(&t, &entry_), EFI_VOLUME_CORRUPTED);
    EXPECT_EQ(gStorageDetail, 256u);
    ASSERT_EQ(FormatTable(&t, &entry_, 0, 7, 0), EFI_SUCCESS);
    EXPECT_EQ(ReadU32(t->Image + 12), kBuffer);
    EXPECT_EQ(ReadU32(t->Image + 16), 7u);
    EXPECT_EQ(OpenTable(&t, &entry_), EFI_OUT_OF_RESOURCES);  // slot taken
    uint32_t used = 0;
    ASSERT_EQ(GetTableSize(&t, &used), EFI_SUCCESS);
    EXPECT_EQ(used, 20u);
    ReleaseTable(&t);
    EXPECT_EQ(t, nullptr);

    VariableTableHandle* v = Volatile(100);
    EXPECT_EQ(SyncTable(v), EFI_SUCCESS);
    EXPECT_EQ(tee_ctl_journal_count(), 0u);
    EXPECT_EQ(SyncTable(nullptr), EFI_INVALID_PARAMETER);
    uint64_t remaining = 0, maximum = 0;
    ASSERT_EQ(GetTableStat(v, nullptr, &remaining, &maximum), EFI_SUCCESS);
    EXPECT_EQ(remaining, 80u);
    EXPECT_EQ(maximum, 60u);
    EXPECT_EQ(GetTableStat(v, nullptr, nullptr, &maximum), EFI_INVALID_PARAMETER);
    WriteU32(v->Image + 8, 120);
    EXPECT_EQ(GetTableStat(v, nullptr, &remaining, &maximum), EFI_VOLUME_CORRUPTED);
    EXPECT_EQ(GetTableSize(&v, &used), EFI_VOLUME_CORRUPTED);

    tee_ctl_set_partition(3, nullptr, 4, 0, TEE_PARTITION_WRITES_FAIL);
    ASSERT_EQ(FormatTable(&t, &entry_, 0, 7, 0), EFI_SUCCESS);
    EXPECT_EQ(SyncTable(t), EFI_DEVICE_ERROR);
}

TEST_F(VariableTableTest, EachFailedAllocationLeavesAnEmptySlotAndNoLeak) {
    // A stored table to open.
    VariableTableHandle* t = nullptr;
    ASSERT_EQ(FormatTable(&t, &entry_, 0, 7, 0), EFI_SUCCESS);
    ASSERT_EQ(Set(t, "Var", 1, 1000), EFI_SUCCESS);
    ASSERT_EQ(SyncTable(t), EFI_SUCCESS);
    ReleaseTable(&t);
    uint64_t live = tee_ctl_heap_live();
    struct Op {
        const char* what;
        std::function<EFI_STATUS(VariableTableHandle**)> run;
        uint64_t allocations;
    };
    const Op ops[] = {
        {"open", [&](VariableTableHandle** h) { return OpenTable(h, &entry_); }, 4},
        {"format", [&](VariableTableHandle** h) { return FormatTable(h, &entry_, 0, 7, 0); }, 4},
        {"format volatile",
         [&](VariableTableHandle** h) { return FormatTable(h, nullptr, 1, 2, 512); }, 1},
    };
    for (const Op& op : ops) {
        for (uint64_t n = 1; n <= op.allocations + 1; ++n) {
            SCOPED_TRACE(std::string(op.what) + " failing allocation " + std::to_string(n));
            tee_ctl_heap_fail_nth(n);
            EFI_STATUS status = op.run(&t);
            tee_ctl_heap_fail_nth(0);
            if (n > op.allocations) {
                EXPECT_EQ(status, EFI_SUCCESS);
                ReleaseTable(&t);
            } else {
                EXPECT_EQ(status, EFI_OUT_OF_RESOURCES);
                EXPECT_EQ(t, nullptr);
            }
            EXPECT_EQ(tee_ctl_heap_live(), live);
        }
    }
}

TEST_F(VariableTableTest, SixteenHandles) {
    VariableTableHandle* tables[16] = {};
    for (auto& t : tables) ASSERT_EQ(FormatTable(&t, nullptr, 1, 2, 64), EFI_SUCCESS);
    VariableTableHandle* extra = nullptr;
    EXPECT_EQ(FormatTable(&extra, nullptr, 1, 2, 64), EFI_OUT_OF_RESOURCES);
    EXPECT_EQ(OpenTable(&extra, &entry_), EFI_OUT_OF_RESOURCES);
    ReleaseTable(&tables[5]);
    EXPECT_EQ(FormatTable(&extra, nullptr, 1, 2, 64), EFI_SUCCESS);
}

}  // namespace

namespace {

class UnicodeVarsTest : public vaultra_test::VaultraTest {};

TEST_F(UnicodeVarsTest, NamesAreBuiltOncePerLoad) {
    InitUniCodeVars();
    ASSERT_NE(gMemoryOverwriteRequestControlName, nullptr);
    EXPECT_EQ(vaultra_test::Ascii(gPKName), "PK");
    EXPECT_EQ(vaultra_test::Ascii(gSetupModeName), "SetupMode");
    EXPECT_EQ(vaultra_test::Ascii(gVaultraLoadAddrName), "VaultraLoadAddr");
    EXPECT_EQ(vaultra_test::Ascii(gMemoryOverwriteRequestControlName),
              "MemoryOverwriteRequestControl");
    CHAR16* pk = gPKName;
    uint64_t calls = tee_ctl_heap_calls();
    InitUniCodeVars();
    EXPECT_EQ(gPKName, pk);
    EXPECT_EQ(tee_ctl_heap_calls(), calls);

    EXPECT_EQ(AnsciToUnicode(nullptr), nullptr);
    tee_ctl_heap_fail_nth(1);
    EXPECT_EQ(AnsciToUnicode("db"), nullptr);
    CHAR16* db = AnsciToUnicode("db");
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(StrSize(db), 6u);
    tvex_free(db);
}

}  // namespace
