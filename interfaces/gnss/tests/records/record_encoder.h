#pragma once

// The tests' own encoder of framed records, driven by the record table and
// written from the wire form alone (little-endian words, UTF-16 strings by
// iconv): what the generated readers must accept and the writers give back.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "record_table.h"

namespace gnss_records {

using Bytes = std::vector<uint8_t>;

struct Fill {
    bool filled = false;          // distinct non-default values, else every default
    bool nullablePresent = true;  // filled nullable arrays present, else absent
    // Top-level fields after this many keep their defaults.
    size_t cutoff = std::numeric_limits<size_t>::max();
};

class RecordEncoder {
  public:
    // The framed record of `name` (size word first, no presence marker).
    // `fieldEnds`, if given, gets the offset after each top-level field.
    Bytes encode(const std::string& name, const Fill& fill,
                 std::vector<size_t>* fieldEnds = nullptr);

  private:
    void record(const RecordSpec& spec, const Fill& fill, int depth, Bytes* out,
                std::vector<size_t>* fieldEnds);
    void field(const FieldSpec& f, bool filled, const Fill& fill, int depth, Bytes* out);
    uint32_t next() { return ++counter_; }

    uint32_t counter_ = 0;
};

void putInt32(Bytes* out, int32_t v);
void putInt64(Bytes* out, int64_t v);
// Reads the int32 at `offset`.
int32_t int32At(const Bytes& bytes, size_t offset);
void setInt32At(Bytes* bytes, size_t offset, int32_t v);

}  // namespace gnss_records
