/*
 * Walks the strings from the front, stopping at the first match or the first empty string.
 */
#include "uevent_message.h"

#include <cstring>

namespace android::hardware::health {

bool IsPowerSupplyUevent(char* msg, size_t len) {
    msg[len] = '\0';
    // After an unterminated last string, the step past its end lands on this zero and stops the
    // walk.
    msg[len + 1] = '\0';
    for (const char* cp = msg; *cp;) {
        if (!strcmp(cp, "SUBSYSTEM=power_supply")) return true;
        cp += strlen(cp) + 1;
    }
    return false;
}

}  // namespace android::hardware::health
