#pragma once

// A typed metric value as the client receives it: key "<type>:<name>", value
// the bytes most significant first.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vendor::vantor_quorvel::displayoffload::implementation {

struct KeyValue {
    std::string key;
    std::vector<uint8_t> value;
    bool operator==(const KeyValue& o) const { return key == o.key && value == o.value; }
};

namespace util {
void setKeyValuePair(KeyValue& pair, std::string_view name, uint8_t value);
void setKeyValuePair(KeyValue& pair, std::string_view name, uint16_t value);
void setKeyValuePair(KeyValue& pair, std::string_view name, uint32_t value);
void setKeyValuePair(KeyValue& pair, std::string_view name, uint64_t value);
void setKeyValuePair(KeyValue& pair, std::string_view name, float value);
}  // namespace util

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
