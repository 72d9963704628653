#include "lumorahealth/Chargevane.h"

#include <string>

#include "Journal.h"
#include "RecordEdit.h"

namespace hardware::vantor::lumora::health {

using internal::Journal;
using internal::Quoted;

Chargevane::Chargevane(const char* wlc_name, const char* start_level_path,
                       const char* stop_level_path, int age_seconds, int default_limit,
                       bool verbose) {
    Journal("Chargevane(" + Quoted(wlc_name) + ", " + Quoted(start_level_path) + ", " +
            Quoted(stop_level_path) + ", " + std::to_string(age_seconds) + ", " +
            std::to_string(default_limit) + ", " + (verbose ? "true" : "false") + ")");
}

Chargevane::~Chargevane() { Journal("~Chargevane()"); }

void Chargevane::setWirelessNotSupported() { Journal("Chargevane::setWirelessNotSupported()"); }

bool Chargevane::update(::aidl::android::hardware::health::HealthInfo* info) {
    Journal(internal::CallWithRecord("Chargevane::update", *info));
    internal::EditRecord(5, info);
    return true;
}

}  // namespace hardware::vantor::lumora::health
