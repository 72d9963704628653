#pragma once

// The host property store behind libbase's GetProperty/SetProperty family and
// cutils' property_get/property_set family. One store per process, seeded from
// the "name=value" file named by WV_PROPERTY_FILE; every successful set
// rewrites that file atomically (under a lock file), and reads pick up a file
// that another process rewrote. Without WV_PROPERTY_FILE the store lives in
// memory only.
//
// Rules: values hold at most 91 bytes and no line break; names are non-empty
// and hold no '=' or line break; a "ro." property is set once.

#include <map>
#include <optional>
#include <string>

namespace platform::host {

// The stored value, or nothing when the property is not set.
std::optional<std::string> FindProperty(const std::string& name);

// Every stored property, by name.
std::map<std::string, std::string> ListProperties();

// Stores a value under the rules above; false when refused.
bool StoreProperty(const std::string& name, const std::string& value);

// Parsers shared by both families. Booleans: "1", "y", "yes", "on", "true"
// and "0", "n", "no", "off", "false"; anything else has no value.
std::optional<bool> ParsePropertyBool(const std::string& text);
// Whole decimal or 0x-prefixed integers within [min, max]; else nothing.
std::optional<long long> ParsePropertyInt(const std::string& text, long long min, long long max);
std::optional<unsigned long long> ParsePropertyUint(const std::string& text,
                                                    unsigned long long max);

// Forgets every value held in memory; the next access seeds again.
void ResetPropertiesForTesting();

}  // namespace platform::host
