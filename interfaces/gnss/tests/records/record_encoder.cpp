#include "record_encoder.h"

#include <cstring>

#include "wire_bytes.h"

namespace gnss_records {

void putInt32(Bytes* out, int32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

void putInt64(Bytes* out, int64_t v) {
    for (int i = 0; i < 8; ++i) out->push_back(uint8_t(uint64_t(v) >> (8 * i)));
}

int32_t int32At(const Bytes& bytes, size_t offset) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(bytes.at(offset + i)) << (8 * i);
    return int32_t(v);
}

void setInt32At(Bytes* bytes, size_t offset, int32_t v) {
    for (int i = 0; i < 4; ++i) bytes->at(offset + i) = uint8_t(uint32_t(v) >> (8 * i));
}

Bytes RecordEncoder::encode(const std::string& name, const Fill& fill,
                            std::vector<size_t>* fieldEnds) {
    counter_ = 0;
    Bytes out;
    record(Record(name), fill, 0, &out, fieldEnds);
    return out;
}

void RecordEncoder::record(const RecordSpec& spec, const Fill& fill, int depth, Bytes* out,
                           std::vector<size_t>* fieldEnds) {
    const size_t start = out->size();
    putInt32(out, 0);
    for (size_t i = 0; i < spec.fields.size(); ++i) {
        const bool filled = fill.filled && (depth > 0 || i < fill.cutoff);
        field(spec.fields[i], filled, fill, depth, out);
        if (fieldEnds != nullptr) fieldEnds->push_back(out->size() - start);
    }
    setInt32At(out, start, int32_t(out->size() - start));
}

void RecordEncoder::field(const FieldSpec& f, bool filled, const Fill& fill, int depth,
                          Bytes* out) {
    const uint32_t n = filled ? next() : 0;
    const bool negative = n % 2 == 1;
    switch (f.kind) {
        case kBool:
            putInt32(out, filled ? 1 : 0);
            break;
        case kByte: {
            // Negative bytes go sign-extended.
            const int8_t v = filled ? int8_t(negative ? -int(n % 100 + 1) : int(n % 100 + 1)) : 0;
            putInt32(out, v);
            break;
        }
        case kInt:
            putInt32(out, filled ? (negative ? -1 : 1) * int32_t(1000 + n) : 0);
            break;
        case kLong:
            putInt64(out, filled ? (negative ? -1 : 1) * ((int64_t(n) << 33) + n) : 0);
            break;
        case kFloat: {
            const float v = filled ? 1.5f + float(n) : 0.0f;
            uint32_t bits;
            std::memcpy(&bits, &v, 4);
            putInt32(out, int32_t(bits));
            break;
        }
        case kDouble: {
            const double v = filled ? -2.25 - double(n) : 0.0;
            uint64_t bits;
            std::memcpy(&bits, &v, 8);
            putInt64(out, int64_t(bits));
            break;
        }
        case kString: {
            const std::string text = filled ? "é" + std::to_string(n) + "日本" : "";
            Bytes s = binder_ndk_test::wireString(text);
            out->insert(out->end(), s.begin(), s.end());
            break;
        }
        case kBytes: {
            Bytes v = filled ? Bytes{uint8_t(n), uint8_t(n + 1), 0xff} : Bytes{};
            putInt32(out, int32_t(v.size()));
            out->insert(out->end(), v.begin(), v.end());
            while (out->size() % 4 != 0) out->push_back(0);
            break;
        }
        case kNullableLongs:
            if (!filled || !fill.nullablePresent) {
                putInt32(out, -1);  // absent, also the default
            } else {
                putInt32(out, 2);
                putInt64(out, int64_t(n));
                putInt64(out, -int64_t(n) - 1);
            }
            break;
        case kRecord:
            putInt32(out, 1);
            record(Record(f.record), Fill{filled, fill.nullablePresent}, depth + 1, out, nullptr);
            break;
        case kRecordArray: {
            // Two elements at the top, one deeper: nested lists stay small.
            const int count = filled ? (depth == 0 ? 2 : 1) : 0;
            putInt32(out, count);
            for (int i = 0; i < count; ++i) {
                putInt32(out, 1);
                record(Record(f.record), Fill{true, fill.nullablePresent}, depth + 1, out, nullptr);
            }
            break;
        }
        case kNullableRecordArray:
            if (!filled || !fill.nullablePresent) {
                putInt32(out, -1);
            } else {
                // [present, absent]
                putInt32(out, 2);
                putInt32(out, 1);
                record(Record(f.record), Fill{true, fill.nullablePresent}, depth + 1, out, nullptr);
                putInt32(out, 0);
            }
            break;
    }
}

}  // namespace gnss_records
