// libbase's property calls over the host store. This library is linked ahead
// of Debian's libbase, so these definitions win over its host stubs.

#include <android-base/properties.h>

#include <cstdint>

#include "platform/host/properties.h"

namespace android::base {

// A property stored as an empty string is treated like a missing one, so the default is returned
// for both.
std::string GetProperty(const std::string& key, const std::string& default_value) {
    std::optional<std::string> value = platform::host::FindProperty(key);
    return value && !value->empty() ? *value : default_value;
}

// The default covers two cases: the property is not set, or its text is not a boolean the parser
// accepts.
bool GetBoolProperty(const std::string& key, bool default_value) {
    std::optional<std::string> value = platform::host::FindProperty(key);
    if (!value) return default_value;
    return platform::host::ParsePropertyBool(*value).value_or(default_value);
}

// The bounds go to the parser, and when it yields no number the caller gets default_value, which
// is not itself checked against min and max. The cast to T relies on the parsed number lying
// within the bounds. The template body is visible only here, so callers can link only to the types
// instantiated at the end of the file.
template <typename T>
T GetIntProperty(const std::string& key, T default_value, T min, T max) {
    std::optional<std::string> value = platform::host::FindProperty(key);
    if (!value) return default_value;
    std::optional<long long> parsed = platform::host::ParsePropertyInt(*value, min, max);
    return parsed ? static_cast<T>(*parsed) : default_value;
}

// Takes no minimum because zero is already the lowest value; otherwise it falls back like
// GetIntProperty.
template <typename T>
T GetUintProperty(const std::string& key, T default_value, T max) {
    std::optional<std::string> value = platform::host::FindProperty(key);
    if (!value) return default_value;
    std::optional<unsigned long long> parsed = platform::host::ParsePropertyUint(*value, max);
    return parsed ? static_cast<T>(*parsed) : default_value;
}

// After an empty value is stored, GetProperty answers with the caller's default again.
bool SetProperty(const std::string& key, const std::string& value) {
    return platform::host::StoreProperty(key, value);
}

// The widths libbase itself provides.
template int8_t GetIntProperty(const std::string&, int8_t, int8_t, int8_t);
template int16_t GetIntProperty(const std::string&, int16_t, int16_t, int16_t);
template int32_t GetIntProperty(const std::string&, int32_t, int32_t, int32_t);
template int64_t GetIntProperty(const std::string&, int64_t, int64_t, int64_t);
template uint8_t GetUintProperty(const std::string&, uint8_t, uint8_t);
template uint16_t GetUintProperty(const std::string&, uint16_t, uint16_t);
template uint32_t GetUintProperty(const std::string&, uint32_t, uint32_t);
template uint64_t GetUintProperty(const std::string&, uint64_t, uint64_t);

}  // namespace android::base
