#pragma once

// What the stand-in did, for tests: one line per construction, call and
// destruction, appended to the file named by WV_LUMORA_JOURNAL.

#include <aidl/android/hardware/health/HealthInfo.h>

#include <string>

namespace hardware::vantor::lumora::health::internal {

// Appends `line` and a newline in one write; nothing when the variable is unset.
void Journal(const std::string& line);
// `text` in double quotes.
std::string Quoted(const char* text);
// "<call>(<record in its text form>)".
std::string CallWithRecord(const char* call,
                           const ::aidl::android::hardware::health::HealthInfo& info);

}  // namespace hardware::vantor::lumora::health::internal
