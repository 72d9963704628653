/*
 * Keeps a process-wide table of record edits keyed by step number, which tests fill and EditRecord
 * consults. A step without an entry leaves the record alone.
 */
#include <map>
#include <mutex>

#include "../src/RecordEdit.h"
#include "lumorahealth/testing/RecordEdit.h"

namespace hardware::vantor::lumora::health {
namespace {

std::mutex gMutex;
std::map<int, testing::RecordEdit>& edits() {
    // Never deleted, so the map stays usable while other statics are being destroyed.
    static auto* map = new std::map<int, testing::RecordEdit>;
    return *map;
}

}  // namespace

namespace testing {

void SetRecordEdit(PointerStep step, RecordEdit edit) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (edit) {
        edits()[static_cast<int>(step)] = std::move(edit);
    } else {
        edits().erase(static_cast<int>(step));
    }
}

void ClearRecordEdits() {
    std::lock_guard<std::mutex> lock(gMutex);
    edits().clear();
}

}  // namespace testing

namespace internal {

void EditRecord(int step, ::aidl::android::hardware::health::HealthInfo* info) {
    testing::RecordEdit edit;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        auto it = edits().find(step);
        if (it == edits().end()) return;
        // Copied so that the call runs outside the lock: an edit may itself set or clear edits
        // without deadlocking on gMutex.
        edit = it->second;
    }
    edit(info);
}

}  // namespace internal
}  // namespace hardware::vantor::lumora::health
