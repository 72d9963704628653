#pragma once

// The fields of every record of the package, in wire order, with the wire
// offsets and fixed size words the package's record tables give: data,
// independent of the generated code, that drives the tests' own encoder.

#include <string>
#include <vector>

namespace gnss_records {

enum FieldKind {
    kBool,
    kByte,
    kInt,
    kLong,
    kFloat,
    kDouble,
    kString,
    kBytes,                // byte[]
    kNullableLongs,        // @nullable long[]
    kRecord,               // a record field: marker 1 and the framed record
    kRecordArray,          // count, then marker and framed record per element
    kNullableRecordArray,  // count (-1 absent), then marker 0 or marker 1 and record
};

struct FieldSpec {
    const char* name;
    FieldKind kind;
    const char* record;  // the record of kRecord and the array kinds
    int offset;          // from the size word; -1 where it depends on content
};

struct RecordSpec {
    const char* name;
    int fixedSize;  // the size word of a record of fixed width, else -1
    std::vector<FieldSpec> fields;
};

// All 63 records.
const std::vector<RecordSpec>& RecordTable();
const RecordSpec& Record(const std::string& name);

}  // namespace gnss_records
