#include "snapshot/KeyValue.h"

#include <cstring>

namespace vendor::vantor_quorvel::displayoffload::implementation::util {
namespace {

void Set(KeyValue& pair, const char* type, std::string_view name, uint64_t value, int size) {
    pair.key = type;
    pair.key += ':';
    pair.key.append(name.data(), name.size());
    pair.value.resize(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
        pair.value[static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * (size - 1 - i)));
    }
}

}  // namespace

void setKeyValuePair(KeyValue& pair, std::string_view name, uint8_t value) {
    Set(pair, "uint8", name, value, 1);
}
void setKeyValuePair(KeyValue& pair, std::string_view name, uint16_t value) {
    Set(pair, "uint16", name, value, 2);
}
void setKeyValuePair(KeyValue& pair, std::string_view name, uint32_t value) {
    Set(pair, "uint32", name, value, 4);
}
void setKeyValuePair(KeyValue& pair, std::string_view name, uint64_t value) {
    Set(pair, "uint64", name, value, 8);
}
void setKeyValuePair(KeyValue& pair, std::string_view name, float value) {
    uint32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    Set(pair, "float", name, bits, 4);
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation::util
