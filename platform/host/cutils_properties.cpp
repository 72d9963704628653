// cutils' property calls over the host store (Debian's libcutils has none).

#include <cutils/properties.h>

#include <cstring>
#include <limits>

#include "platform/host/properties.h"

namespace {

// Always terminates the text, so out must have room for PROPERTY_VALUE_MAX bytes. Longer text is
// cut, and the returned length is that of the copy: with a limit of 92, 100 characters come back
// as 91.
int CopyOut(char* out, const std::string& text) {
    size_t n = std::min(text.size(), static_cast<size_t>(PROPERTY_VALUE_MAX - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<int>(n);
}

// The limits of T serve as the parser's bounds, so an accepted number fits the cast.
template <typename T>
T GetInt(const char* key, T default_value) {
    if (!key) return default_value;
    std::optional<std::string> value = platform::host::FindProperty(key);
    if (!value) return default_value;
    std::optional<long long> parsed = platform::host::ParsePropertyInt(
        *value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    return parsed ? static_cast<T>(*parsed) : default_value;
}

}  // namespace

extern "C" {

// An empty stored value falls through to default_value; without a default, the buffer becomes an
// empty string and the length is 0.
int property_get(const char* key, char* value, const char* default_value) {
    std::optional<std::string> stored = key ? platform::host::FindProperty(key) : std::nullopt;
    if (stored && !stored->empty()) return CopyOut(value, *stored);
    if (default_value) return CopyOut(value, default_value);
    value[0] = '\0';
    return 0;
}

// A null value is stored as an empty string, while a null key is refused.
int property_set(const char* key, const char* value) {
    if (!key) return -1;
    return platform::host::StoreProperty(key, value ? value : "") ? 0 : -1;
}

// A parsed value becomes 1 or 0, but the default is returned as given, so a caller can pass -1 to
// detect an unset property.
int8_t property_get_bool(const char* key, int8_t default_value) {
    if (!key) return default_value;
    std::optional<std::string> value = platform::host::FindProperty(key);
    if (!value) return default_value;
    std::optional<bool> parsed = platform::host::ParsePropertyBool(*value);
    return parsed ? static_cast<int8_t>(*parsed) : default_value;
}

int32_t property_get_int32(const char* key, int32_t default_value) {
    return GetInt<int32_t>(key, default_value);
}

int64_t property_get_int64(const char* key, int64_t default_value) {
    return GetInt<int64_t>(key, default_value);
}

int property_list(void (*propfn)(const char* key, const char* value, void* cookie), void* cookie) {
    if (!propfn) return -1;
    for (const auto& [name, value] : platform::host::ListProperties()) {
        // The pointers refer to strings owned by the list, so propfn must copy what it wants to
        // keep.
        propfn(name.c_str(), value.c_str(), cookie);
    }
    return 0;
}

}  // extern "C"
