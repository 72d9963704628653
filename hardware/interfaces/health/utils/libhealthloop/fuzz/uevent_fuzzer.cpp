// The uevent walk over any message the loop would accept (shorter than 2048
// bytes), with exactly the two extra bytes the loop's buffer has.

#include <cstdint>
#include <cstring>
#include <memory>

#include "../uevent_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using android::hardware::health::kUeventMsgLen;
    if (size == 0 || size >= kUeventMsgLen) return 0;
    auto msg = std::make_unique<char[]>(size + 2);
    std::memcpy(msg.get(), data, size);
    android::hardware::health::IsPowerSupplyUevent(msg.get(), size);
    return 0;
}
