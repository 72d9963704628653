#include "lumorahealth/ChargerDetect.h"

#include "Journal.h"
#include "RecordEdit.h"

namespace hardware::vantor::lumora::health {

using internal::Journal;

void ChargerDetect::populateTcpmPsyName(std::string* name) {
    // This host has no USB-C port controller: the name stays as given.
    Journal("ChargerDetect::populateTcpmPsyName(" + internal::Quoted(name->c_str()) + ")");
}

bool ChargerDetect::onlineUpdate(::aidl::android::hardware::health::HealthInfo* info) {
    Journal(internal::CallWithRecord("ChargerDetect::onlineUpdate", *info));
    internal::EditRecord(4, info);
    return true;
}

}  // namespace hardware::vantor::lumora::health
