// Parcel encoding and decoding beside the copies and conversions they stand
// against: memcpy of the same bytes (there and back), iconv of the same text.

#include <android/binder_parcel_utils.h>
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <string.h>

#include <array>
#include <string>
#include <vector>

namespace {

using ndk::AParcel_readData;
using ndk::AParcel_writeData;

// 98304 bytes, which makes 24576 int32 values.
constexpr size_t kArrayBytes = 96 * 1024;

// One parcel serves all iterations. Rewinding before the write makes each pass overwrite the last;
// without it the parcel would grow with every iteration. The second rewind puts the reader at the
// start of what was just written.
void BM_Int32Array96K_WriteRead(benchmark::State& state) {
    std::vector<int32_t> values(kArrayBytes / 4, 7);
    std::vector<int32_t> back;
    ndk::ScopedAParcel parcel(AParcel_create());
    for (auto _ : state) {
        AParcel_setDataPosition(parcel.get(), 0);
        AParcel_writeData(parcel.get(), values);
        AParcel_setDataPosition(parcel.get(), 0);
        AParcel_readData(parcel.get(), &back);
        benchmark::DoNotOptimize(back.data());
    }
    // Counts the array once per iteration although it is written and read. The memcpy benchmark
    // counts the same way, so the two throughputs compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kArrayBytes));
}
BENCHMARK(BM_Int32Array96K_WriteRead);

void BM_Memcpy96K_ThereAndBack(benchmark::State& state) {
    std::vector<int32_t> values(kArrayBytes / 4, 7);
    // Four extra bytes stand in for the array's length word, so the payload starts at the same
    // offset of 4 as in the parcel.
    std::vector<uint8_t> buffer(kArrayBytes + 4);
    std::vector<int32_t> back(kArrayBytes / 4);
    for (auto _ : state) {
        memcpy(buffer.data() + 4, values.data(), kArrayBytes);
        // Forces the intermediate buffer to really be filled; otherwise the compiler could merge
        // the two copies or drop one.
        benchmark::DoNotOptimize(buffer.data());
        memcpy(back.data(), buffer.data() + 4, kArrayBytes);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kArrayBytes));
}
BENCHMARK(BM_Memcpy96K_ThereAndBack);

// A framed record of 232 bytes on the wire: the size word and 57 int32 fields.
struct Wide {
    std::array<int32_t, 57> fields{};
    // The first failure sticks: the loop runs on but writes nothing more, and the record is closed
    // only if every field went in.
    binder_status_t writeToParcel(AParcel* parcel) const {
        ndk::FramedRecordWriter record;
        binder_status_t status = record.begin(parcel);
        for (int32_t f : fields) {
            if (status == STATUS_OK) status = AParcel_writeData(parcel, f);
        }
        return status == STATUS_OK ? record.end(parcel) : status;
    }
    // A record that ends early is accepted, and the fields it lacks keep the values they had. With
    // 10 fields present, fields[0] to fields[9] are replaced and the other 47 stay as they were.
    // finish is reached only after all 57 have been read.
    binder_status_t readFromParcel(const AParcel* parcel) {
        ndk::FramedRecordReader record;
        binder_status_t status = record.begin(parcel);
        if (status != STATUS_OK) return status;
        for (int32_t& f : fields) {
            if (record.atEnd(parcel)) return STATUS_OK;
            if ((status = AParcel_readData(parcel, &f)) != STATUS_OK) return status;
        }
        return record.finish(parcel);
    }
};

void BM_FramedRecord232_WriteRead(benchmark::State& state) {
    Wide value;
    // Fills the fields with 0 to 56.
    for (size_t i = 0; i < value.fields.size(); ++i) value.fields[i] = static_cast<int32_t>(i);
    ndk::ScopedAParcel parcel(AParcel_create());
    Wide back;
    for (auto _ : state) {
        AParcel_setDataPosition(parcel.get(), 0);
        value.writeToParcel(parcel.get());
        AParcel_setDataPosition(parcel.get(), 0);
        back.readFromParcel(parcel.get());
        benchmark::DoNotOptimize(back.fields.data());
    }
}
BENCHMARK(BM_FramedRecord232_WriteRead);

void BM_Memcpy232_ThereAndBack(benchmark::State& state) {
    Wide value;
    // The 228 bytes of fields go in at offset 4, leaving room for the size word: 4 + 57 * 4 = 232.
    uint8_t buffer[232];
    Wide back;
    for (auto _ : state) {
        memcpy(buffer + 4, value.fields.data(), 228);
        benchmark::DoNotOptimize(buffer);
        memcpy(back.fields.data(), buffer + 4, 228);
        benchmark::DoNotOptimize(back.fields.data());
    }
}
BENCHMARK(BM_Memcpy232_ThereAndBack);

// Builds 16 strings of 32 bytes each. The ASCII ones start at a different letter per string and
// wrap after z: the first runs from a to z and then a to f. The others take 16 rounds of a
// two-byte character, so they become 16 UTF-16 units where the ASCII ones become 32.
std::vector<std::string> texts(bool ascii) {
    std::vector<std::string> out;
    for (int i = 0; i < 16; ++i) {
        std::string s;
        while (s.size() < 32) {
            if (ascii) {
                s += static_cast<char>('a' + (i + s.size()) % 26);
            } else {
                s += "\xc3\xa9";  // 2 bytes, one unit
            }
        }
        out.push_back(s);
    }
    return out;
}

void BM_Strings16x32_WriteRead(benchmark::State& state) {
    const std::vector<std::string> in = texts(state.range(0) != 0);
    // Sized to match the input, because the read loop takes one string from the parcel per
    // element, in the order written.
    std::vector<std::string> back(in.size());
    ndk::ScopedAParcel parcel(AParcel_create());
    for (auto _ : state) {
        AParcel_setDataPosition(parcel.get(), 0);
        for (const std::string& s : in) AParcel_writeData(parcel.get(), s);
        AParcel_setDataPosition(parcel.get(), 0);
        for (std::string& s : back) AParcel_readData(parcel.get(), &s);
        benchmark::DoNotOptimize(back.data());
    }
}
// The argument picks the text: 1 for ASCII, 0 for the two-byte characters.
BENCHMARK(BM_Strings16x32_WriteRead)->ArgName("ascii")->Arg(1)->Arg(0);

void BM_Iconv16x32_Utf8ToUtf16(benchmark::State& state) {
    const std::vector<std::string> in = texts(state.range(0) != 0);
    // Opened once outside the timed loop, so only conversion is measured. Naming the byte order
    // means no byte order mark is written.
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    // Ample for one string: the longest result is 32 units, or 64 bytes.
    char out[256];
    for (auto _ : state) {
        for (const std::string& s : in) {
            // iconv takes a non-const input pointer but does not write to the text.
            char* src = const_cast<char*>(s.data());
            size_t srcLeft = s.size();
            // iconv advances both pointers and lowers both counts, so all four are set anew for
            // each string, and each result overwrites the last.
            char* dst = out;
            size_t dstLeft = sizeof(out);
            iconv(cd, &src, &srcLeft, &dst, &dstLeft);
            benchmark::DoNotOptimize(out);
        }
    }
    iconv_close(cd);
}
BENCHMARK(BM_Iconv16x32_Utf8ToUtf16)->ArgName("ascii")->Arg(1)->Arg(0);

}  // namespace
