// What a reader refuses, and what it keeps as the framing rules say.

#include <android/binder_parcel_utils.h>
#include <gtest/gtest.h>

#include <functional>

#include "binder_ndk/testing/ITestNdk.h"
#include "wire_bytes.h"

namespace {

using aidl::binder_ndk::test::Inner;
using aidl::binder_ndk::test::Sample;
using binder_ndk_test::Bytes;
using binder_ndk_test::cat;
using binder_ndk_test::le32;
using binder_ndk_test::wireString;
using ndk::AParcel_readData;
using ndk::ScopedAParcel;

ScopedAParcel parcelOf(const Bytes& bytes) {
    ScopedAParcel parcel(AParcel_create());
    EXPECT_EQ(AParcel_unmarshal(parcel.get(), bytes.data(), bytes.size()), STATUS_OK);
    AParcel_setDataPosition(parcel.get(), 0);
    return parcel;
}

// Counts allocator calls; the count must stay 0 when a count is refused early.
int gAllocations = 0;
bool countingArrayAllocator(void*, int32_t, int32_t** buffer) {
    ++gAllocations;
    *buffer = nullptr;
    return false;
}
bool countingStringAllocator(void*, int32_t, char** buffer) {
    ++gAllocations;
    *buffer = nullptr;
    return false;
}
bool countingRecordAllocator(void*, int32_t) {
    ++gAllocations;
    return false;
}
binder_status_t neverReadElement(const AParcel*, void*, size_t) { return STATUS_OK; }

struct RefusalCase {
    const char* name;
    Bytes input;
    std::function<binder_status_t(const AParcel*)> read;
    binder_status_t expected;
};

TEST(ParcelRefusalTest, Table) {
    const Bytes huge = cat({le32(0x7fffffff), le32(0), le32(0)});  // 8 bytes after the count
    const RefusalCase cases[] = {
        {"read past the end",
         {1, 2},
         [](const AParcel* p) {
             int32_t v;
             return AParcel_readInt32(p, &v);
         },
         STATUS_NOT_ENOUGH_DATA},
        {"int64 past the end", le32(1),
         [](const AParcel* p) {
             int64_t v;
             return AParcel_readInt64(p, &v);
         },
         STATUS_NOT_ENOUGH_DATA},
        {"absent string where not nullable", le32(0xffffffff),
         [](const AParcel* p) {
             std::string v;
             return AParcel_readData(p, &v);
         },
         STATUS_UNEXPECTED_NULL},
        {"absent array where not nullable", le32(0xffffffff),
         [](const AParcel* p) {
             std::vector<int32_t> v;
             return AParcel_readData(p, &v);
         },
         STATUS_UNEXPECTED_NULL},
        {"absent record array where not nullable", le32(0xffffffff),
         [](const AParcel* p) {
             std::vector<Inner> v;
             return AParcel_readData(p, &v);
         },
         STATUS_UNEXPECTED_NULL},
        {"count below -1", le32(0xfffffffe),
         [](const AParcel* p) {
             std::optional<std::vector<int32_t>> v;
             return AParcel_readData(p, &v);
         },
         STATUS_BAD_VALUE},
        {"huge int array count", huge,
         [](const AParcel* p) {
             return AParcel_readInt32Array(p, nullptr, countingArrayAllocator);
         },
         STATUS_BAD_VALUE},
        {"huge string count", huge,
         [](const AParcel* p) { return AParcel_readString(p, nullptr, countingStringAllocator); },
         STATUS_BAD_VALUE},
        {"huge record array count", huge,
         [](const AParcel* p) {
             return AParcel_readParcelableArray(p, nullptr, countingRecordAllocator,
                                                neverReadElement);
         },
         STATUS_BAD_VALUE},
        {"huge byte array count", huge,
         [](const AParcel* p) {
             std::vector<uint8_t> v;
             return AParcel_readData(p, &v);
         },
         STATUS_BAD_VALUE},
        {"three int32 claimed, two sent", cat({le32(3), le32(1), le32(2)}),
         [](const AParcel* p) {
             std::vector<int32_t> v;
             return AParcel_readData(p, &v);
         },
         STATUS_BAD_VALUE},
        {"byte[6] with 5", cat({le32(5), {1, 2, 3, 4, 5, 0, 0, 0}}),
         [](const AParcel* p) {
             std::array<uint8_t, 6> v;
             return AParcel_readData(p, &v);
         },
         STATUS_BAD_VALUE},
        {"byte[6] with 7", cat({le32(7), {1, 2, 3, 4, 5, 6, 7, 0}}),
         [](const AParcel* p) {
             std::array<uint8_t, 6> v;
             return AParcel_readData(p, &v);
         },
         STATUS_BAD_VALUE},
        {"lone surrogate", cat({le32(1), {0x00, 0xd8, 0, 0}}),
         [](const AParcel* p) {
             std::string v;
             return AParcel_readData(p, &v);
         },
         STATUS_BAD_VALUE},
        {"string without its terminator", cat({le32(1), {0x41, 0, 0x41, 0}}),
         [](const AParcel* p) {
             std::string v;
             return AParcel_readData(p, &v);
         },
         STATUS_BAD_VALUE},
        {"record size 0", cat({le32(1), le32(0), le32(0), le32(0)}),
         [](const AParcel* p) {
             Inner v;
             return AParcel_readData(p, &v);
         },
         STATUS_BAD_VALUE},
        {"record size 3", cat({le32(1), le32(3), le32(0), le32(0)}),
         [](const AParcel* p) {
             Inner v;
             return AParcel_readData(p, &v);
         },
         STATUS_BAD_VALUE},
        {"record size overflowing", cat({le32(1), le32(0x7fffffff), le32(0), le32(0)}),
         [](const AParcel* p) {
             Inner v;
             return AParcel_readData(p, &v);
         },
         STATUS_BAD_VALUE},
        {"marker 0", cat({le32(0), le32(12), le32(1), le32(2)}),
         [](const AParcel* p) {
             Inner v;
             return AParcel_readData(p, &v);
         },
         STATUS_UNEXPECTED_NULL},
        {"binder index outside the parcel", cat({le32(0), le32(0), le32(0xffffffff)}),
         [](const AParcel* p) {
             AIBinder* b = nullptr;
             return AParcel_readStrongBinder(p, &b);
         },
         STATUS_BAD_VALUE},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        gAllocations = 0;
        ScopedAParcel parcel = parcelOf(c.input);
        EXPECT_EQ(c.read(parcel.get()), c.expected);
        EXPECT_EQ(gAllocations, 0);
    }
}

TEST(ParcelRefusalTest, InvalidUtf8IsNotWritten) {
    const char* invalid[] = {"\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xff"};
    for (const char* text : invalid) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        ScopedAParcel parcel(AParcel_create());
        EXPECT_EQ(AParcel_writeString(parcel.get(), text, static_cast<int32_t>(strlen(text))),
                  STATUS_BAD_VALUE);
        EXPECT_EQ(AParcel_getDataSize(parcel.get()), 0);
    }
}

// Reads an Inner record after a leading marker and checks what follows it.
struct FramingCase {
    const char* name;
    Bytes record;  // after the marker
    Inner expected;
    int32_t next;  // the int32 that follows the record
};

TEST(ParcelRefusalTest, FramingKeepsWhatThePartsSay) {
    const FramingCase cases[] = {
        {"size 4: all defaults", le32(4), Inner{}, 99},
        {"size after the first field", cat({le32(8), le32(5)}), Inner{5, 0}, 99},
        {"two extra int32 skipped", cat({le32(20), le32(5), le32(6), le32(77), le32(78)}),
         Inner{5, 6}, 99},
    };
    for (const FramingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedAParcel parcel = parcelOf(cat({le32(1), c.record, le32(99)}));
        Inner value;
        ASSERT_EQ(AParcel_readData(parcel.get(), &value), STATUS_OK);
        EXPECT_TRUE(value == c.expected);
        int32_t next = 0;
        ASSERT_EQ(AParcel_readInt32(parcel.get(), &next), STATUS_OK);
        EXPECT_EQ(next, c.next);
    }
    // Any non-zero marker is present.
    ScopedAParcel marked = parcelOf(cat({le32(2), le32(12), le32(1), le32(2)}));
    Inner value;
    ASSERT_EQ(AParcel_readData(marked.get(), &value), STATUS_OK);
    EXPECT_TRUE(value == (Inner{1, 2}));
    // A short record leaves the fields it lacks as they were.
    ScopedAParcel shortRecord = parcelOf(cat({le32(1), le32(8), le32(5)}));
    Inner kept{0, 42};
    ASSERT_EQ(AParcel_readData(shortRecord.get(), &kept), STATUS_OK);
    EXPECT_TRUE(kept == (Inner{5, 42}));
}

TEST(ParcelRefusalTest, ValidCountsStillRead) {
    // Exactly as many bytes as the count needs.
    ScopedAParcel parcel = parcelOf(cat({le32(2), le32(7), le32(8), wireString("ok")}));
    std::vector<int32_t> values;
    std::string text;
    ASSERT_EQ(AParcel_readData(parcel.get(), &values), STATUS_OK);
    ASSERT_EQ(AParcel_readData(parcel.get(), &text), STATUS_OK);
    EXPECT_EQ(values, (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(text, "ok");
}

}  // namespace
