/*
 * Gives EditRecord an empty body that ignores the step and never dereferences the record pointer.
 */
#include "RecordEdit.h"

namespace hardware::vantor::lumora::health::internal {

void EditRecord(int, ::aidl::android::hardware::health::HealthInfo*) {}

}  // namespace hardware::vantor::lumora::health::internal
