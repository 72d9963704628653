#include "lumorahealth/DeviceHealth.h"

#include "Journal.h"
#include "RecordEdit.h"

namespace hardware::vantor::lumora::health {

DeviceHealth::DeviceHealth() { internal::Journal("DeviceHealth()"); }

bool DeviceHealth::update(::aidl::android::hardware::health::HealthInfo* info) {
    internal::Journal(internal::CallWithRecord("DeviceHealth::update", *info));
    internal::EditRecord(1, info);
    return true;
}

}  // namespace hardware::vantor::lumora::health
