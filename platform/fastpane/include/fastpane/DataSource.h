#pragma once

// The library's value entry. The same entry type lists a layout's values and
// is embedded in element records, so its layout binds: 12 bytes on the
// device's 32-bit ABI (id, type code, value type, size, value address).

#include <cstddef>
#include <cstdint>

namespace vendor::wlx::hardware::fastpane {

struct DataSource {
    uint32_t id;
    // What the value block holds (DataSourceType).
    uint8_t type;
    // 0 in list entries except glyph tables; in operand references the
    // binding's value type.
    uint8_t valueType;
    // Bytes in the value block.
    uint16_t size;
    void* value;
};

// Type codes of DataSource::type.
enum DataSourceType : uint8_t {
    kTypeInt32 = 0,
    kTypeUint32 = 1,
    kTypeFloat = 2,
    kTypeMetricName = 4,
    kTypeOperation = 5,
    kTypeGlyphTable = 10,
    kTypeMetric = 11,
    kTypeNumberFormat = 12,
    kTypeMeasuredElement = 13,
    kTypeWide = 14,
};

// Value type of a glyph table entry.
inline constexpr uint8_t kValueTypeGlyphTable = 6;

// One glyph of a glyph table value block.
struct Glyph {
    uint32_t id;
    float x;
    float y;
};
static_assert(sizeof(Glyph) == 12);

// Where a record or node refers to a value: the data source's type code, the
// value type, the size and the value address (8 bytes on the device).
struct OperandRef {
    uint8_t type;
    uint8_t valueType;
    uint16_t size;
    const void* value;
};

enum NodeKind : uint32_t { kNodeUnary = 0, kNodeBinary = 1, kNodeTernary = 2 };

// Value block of a kTypeOperation data source (32 bytes on the device).
struct OperationNode {
    uint32_t kind;
    uint32_t op;
    OperandRef operands[3];
};

static_assert(offsetof(DataSource, type) == 4 && offsetof(DataSource, valueType) == 5 &&
              offsetof(DataSource, size) == 6 && offsetof(DataSource, value) == 8);
static_assert(offsetof(OperandRef, size) == 2 && offsetof(OperandRef, value) == sizeof(void*));
static_assert(offsetof(OperationNode, operands) == 8);
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(DataSource) == 12 && sizeof(OperandRef) == 8 && sizeof(OperationNode) == 32);
#endif

}  // namespace vendor::wlx::hardware::fastpane
