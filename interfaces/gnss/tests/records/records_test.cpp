// Every record of the package against the record table and the tests' own
// encoder: wire offsets and size words, round trips of filled records, and
// the framing rules (short, long and bad size words).

#include <android/binder_parcel_utils.h>
#include <gtest/gtest.h>

#include "binder_ndk/testing/BinderAccess.h"
#include "record_encoder.h"
#include "record_registry.h"
#include "record_table.h"

namespace gnss_records {
namespace {

// Copies the bytes into a new parcel and rewinds it, so the next read starts at byte 0. Empty
// input skips the unmarshal and yields an empty parcel.
ndk::ScopedAParcel parcelOf(const Bytes& bytes) {
    ndk::ScopedAParcel p(AParcel_create());
    if (!bytes.empty()) AParcel_unmarshal(p.get(), bytes.data(), bytes.size());
    AParcel_setDataPosition(p.get(), 0);
    return p;
}

// Generated read of `bytes`, then generated write: the bytes written.
binder_status_t readThenWrite(const std::string& name, const Bytes& bytes, Bytes* written,
                              int32_t* end = nullptr) {
    ndk::ScopedAParcel in = parcelOf(bytes);
    ndk::ScopedAParcel out(AParcel_create());
    // The input and output parcels are separate, so the position of `in` afterwards tells only how
    // far the reader got. Both `*end` and `*written` are filled even when the status is a failure,
    // so callers check the status first.
    binder_status_t status = GeneratedRecords().at(name).readThenWrite(in.get(), out.get());
    if (end != nullptr) *end = AParcel_getDataPosition(in.get());
    *written = binder_ndk::testing::parcelBytes(out.get());
    return status;
}

Bytes generatedDefault(const std::string& name) {
    ndk::ScopedAParcel out(AParcel_create());
    EXPECT_EQ(GeneratedRecords().at(name).writeDefault(out.get()), STATUS_OK);
    return binder_ndk::testing::parcelBytes(out.get());
}

// Bytes a scalar takes in a parcel: 4 is the smallest slot, so a byte field also fills a whole
// word, while longs and doubles take 8.
int Width(FieldKind kind) { return kind == kLong || kind == kDouble ? 8 : 4; }

// Depends on the declaration order of FieldKind: a kind declared after kDouble counts as
// non-scalar and is checked by its leading word only.
bool IsScalar(FieldKind kind) { return kind <= kDouble; }

class RecordTest : public testing::TestWithParam<std::string> {
  protected:
    const RecordSpec& spec() const { return Record(GetParam()); }
    RecordEncoder encoder_;
};

TEST_P(RecordTest, DefaultsMatchTheEncoderAndTheFixedSizeWord) {
    Bytes expected = encoder_.encode(GetParam(), Fill{});
    EXPECT_EQ(generatedDefault(GetParam()), expected);
    // Records whose fixedSize is not positive have no constant to compare with, so only the byte
    // comparison above covers them.
    if (spec().fixedSize > 0) {
        EXPECT_EQ(int32At(expected, 0), spec().fixedSize);
    }
}

// Fills one scalar at a time and looks for changes outside its slot. A long at offset 12, for
// example, may alter bytes 12 to 19 and no others; a writer that is off by one word fails on the
// neighbouring bytes.
TEST_P(RecordTest, EachFixedFieldFillsExactlyItsSlotAtItsOffset) {
    const Bytes base = generatedDefault(GetParam());
    for (size_t k = 0; k < spec().fields.size(); ++k) {
        const FieldSpec& f = spec().fields[k];
        // A negative offset means the table gives no fixed position, so there is no slot to check.
        if (f.offset < 0) continue;
        SCOPED_TRACE(f.name);
        if (!IsScalar(f.kind)) {
            // Its leading word sits there: a record's marker (and its own
            // size word), a count, or -1 for an absent array.
            const int32_t lead = f.kind == kRecord                                            ? 1
                                 : f.kind == kNullableLongs || f.kind == kNullableRecordArray ? -1
                                                                                              : 0;
            EXPECT_EQ(int32At(base, size_t(f.offset)), lead);
            if (f.kind == kRecord && Record(f.record).fixedSize > 0) {
                EXPECT_EQ(int32At(base, size_t(f.offset) + 4), Record(f.record).fixedSize);
            }
            continue;
        }
        // Only field k set: the encoder's value for it, defaults around it.
        // Every earlier field has a fixed width, so putting the default
        // bytes back before the offset leaves field k the only one set.
        Bytes only = encoder_.encode(GetParam(), Fill{true, true, k + 1});
        // The copy starts at byte 0 and so also puts back the default size word. It still fits,
        // because the fields before and at k have fixed widths and those after k hold defaults.
        for (size_t i = 0; i < size_t(f.offset); ++i) only[i] = base[i];
        Bytes written;
        ASSERT_EQ(readThenWrite(GetParam(), only, &written), STATUS_OK);
        // Has to hold before the loop below, which indexes both buffers by the length of `base`.
        ASSERT_EQ(written.size(), base.size());
        for (size_t i = 0; i < base.size(); ++i) {
            const bool inSlot = i >= size_t(f.offset) && i < size_t(f.offset + Width(f.kind));
            if (!inSlot) {
                EXPECT_EQ(written[i], base[i]) << "byte " << i;
            }
        }
        const int32_t low = int32At(written, size_t(f.offset));
        // Either half of an 8-byte value may be zero on its own: the double 1.0 is
        // 0x3ff0000000000000, whose low word is 0. Combining both words with OR avoids a false
        // failure.
        EXPECT_NE(Width(f.kind) == 8 ? low | int32At(written, size_t(f.offset) + 4) : low, 0);
        if (f.kind == kByte) {
            // A negative byte fills its slot sign-extended, a positive one zero-extended.
            EXPECT_TRUE(low >= -128 && low <= 127) << low;
        }
    }
}

// Equal bytes alone would not show how much input was consumed, so the end position must also
// match the full length.
TEST_P(RecordTest, FilledRecordsRoundTripByteForByte) {
    for (bool present : {true, false}) {
        SCOPED_TRACE(present ? "nullable present" : "nullable absent");
        Bytes expected = encoder_.encode(GetParam(), Fill{true, present});
        Bytes written;
        int32_t end = 0;
        ASSERT_EQ(readThenWrite(GetParam(), expected, &written, &end), STATUS_OK);
        EXPECT_EQ(written, expected);
        EXPECT_EQ(end, int32_t(expected.size()));
    }
}

// Shortens only the size word and leaves the later fields' filled bytes in the parcel. If the
// first field ends at byte 8, a size of 8 must stop the reader there, and the rewritten record
// holds that field plus defaults. A reader that ignores the size would pick up the leftover values
// and fail.
TEST_P(RecordTest, ASizeEndingAfterAnyFieldLeavesTheRestAtDefaults) {
    std::vector<size_t> ends;
    Bytes full = encoder_.encode(GetParam(), Fill{true}, &ends);
    for (size_t k = 0; k < ends.size(); ++k) {
        SCOPED_TRACE(spec().fields[k].name);
        Bytes cut = full;
        setInt32At(&cut, 0, int32_t(ends[k]));
        Bytes written;
        int32_t end = 0;
        ASSERT_EQ(readThenWrite(GetParam(), cut, &written, &end), STATUS_OK);
        EXPECT_EQ(end, int32_t(ends[k]));
        EXPECT_EQ(written, encoder_.encode(GetParam(), Fill{true, true, k + 1}));
    }
}

TEST_P(RecordTest, ExtraInt32sInsideTheSizeAreSkipped) {
    Bytes record = encoder_.encode(GetParam(), Fill{true});
    Bytes longer = record;
    putInt32(&longer, 0x11111111);
    putInt32(&longer, 0x22222222);
    setInt32At(&longer, 0, int32_t(longer.size()));
    // Copied after the size word was raised by 8, so the word appended next lies outside the
    // record.
    Bytes parcel = longer;
    putInt32(&parcel, 0x5a5a5a5a);  // the next value

    ndk::ScopedAParcel in = parcelOf(parcel);
    ndk::ScopedAParcel out(AParcel_create());
    ASSERT_EQ(GeneratedRecords().at(GetParam()).readThenWrite(in.get(), out.get()), STATUS_OK);
    EXPECT_EQ(binder_ndk::testing::parcelBytes(out.get()), record);
    int32_t next = 0;
    // The reader must have moved to the end given by the size word. Had it stopped after the last
    // field it knows, this read would return 0x11111111.
    ASSERT_EQ(AParcel_readInt32(in.get(), &next), STATUS_OK);
    EXPECT_EQ(next, 0x5a5a5a5a);
}

TEST_P(RecordTest, BadSizeWordsAreRefused) {
    Bytes record = encoder_.encode(GetParam(), Fill{true});
    // The size counts its own 4 bytes, so 4 is the smallest possible value and both of these fall
    // below it.
    for (int32_t size : {0, 3}) {
        Bytes bad = record;
        setInt32At(&bad, 0, size);
        ndk::ScopedAParcel in = parcelOf(bad);
        EXPECT_EQ(GeneratedRecords().at(GetParam()).read(in.get()), STATUS_BAD_VALUE) << size;
    }
    // Reaching past the largest int32 from where it starts.
    Bytes overflowing;
    // The leading word moves the record to position 4, where 4 + 0x7fffffff exceeds the int32
    // range. At position 0 the same size would just reach the maximum without overflowing.
    putInt32(&overflowing, 0);
    overflowing.insert(overflowing.end(), record.begin(), record.end());
    setInt32At(&overflowing, 4, 0x7fffffff);
    ndk::ScopedAParcel in = parcelOf(overflowing);
    AParcel_setDataPosition(in.get(), 4);
    EXPECT_EQ(GeneratedRecords().at(GetParam()).read(in.get()), STATUS_BAD_VALUE);
}

std::vector<std::string> AllRecords() {
    std::vector<std::string> names;
    for (const RecordSpec& r : RecordTable()) names.push_back(r.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(All, RecordTest, testing::ValuesIn(AllRecords()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // gtest accepts only letters, digits and underscores in a parameter
                             // name and requires the names to be unique, so record names have to
                             // meet both conditions.
                             return info.param;
                         });

TEST(RecordTableTest, CoversThePackage) {
    EXPECT_EQ(RecordTable().size(), 63u);
    EXPECT_EQ(GeneratedRecords().size(), 63u);
    int fixed = 0;
    for (const RecordSpec& r : RecordTable()) {
        EXPECT_EQ(GeneratedRecords().count(r.name), 1u) << r.name;
        // The comparison adds 0 or 1, which counts the records with a fixed size; the other 21 of
        // the 63 have none.
        fixed += r.fixedSize > 0;
    }
    EXPECT_EQ(fixed, 42);
    EXPECT_EQ(int32At(RecordEncoder().encode("WlxSystemStatusReports", Fill{}), 0), 60);
}

}  // namespace
}  // namespace gnss_records
