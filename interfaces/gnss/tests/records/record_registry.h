#pragma once

// The generated records by name, behind two operations the tests need.

#include <android/binder_parcel.h>

#include <map>
#include <string>

namespace gnss_records {

struct RecordOps {
    // Reads a framed record at the parcel's position into a fresh record and,
    // when that succeeded, writes it to `out`.
    binder_status_t (*readThenWrite)(const AParcel* in, AParcel* out);
    // Writes a default record.
    binder_status_t (*writeDefault)(AParcel* out);
    // Reads into a fresh record only.
    binder_status_t (*read)(const AParcel* in);
};

const std::map<std::string, RecordOps>& GeneratedRecords();

}  // namespace gnss_records
