// libFuzzer target over the readers of all 63 records: the first byte picks
// the record, the rest is read as its framed form (and written back when it
// reads). Seeds: gnss_records_seeds <dir> writes default and filled ones.

#include <android/binder_parcel_utils.h>

#include <cstddef>
#include <cstdint>

#include "record_registry.h"
#include "record_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const auto& table = gnss_records::RecordTable();
    const auto& ops = gnss_records::GeneratedRecords().at(table[data[0] % table.size()].name);
    ndk::ScopedAParcel in(AParcel_create());
    if (size > 1) AParcel_unmarshal(in.get(), data + 1, size - 1);
    AParcel_setDataPosition(in.get(), 0);
    ndk::ScopedAParcel out(AParcel_create());
    ops.readThenWrite(in.get(), out.get());
    return 0;
}
