// The coexistence channel mask: cached from the modem's indications and sent
// to the Bluetooth channel-avoidance service when Bluetooth is (or comes) on.

#include <hardware/vantor/bluetooth/bt_channel_avoidance/1.0/IBTChannelAvoidance.h>
#include <string.h>

#include <mutex>

#include "jxm_vs_log.h"
#include "jxm_vs_service.h"

namespace vendor::vantor::radioext::V1_0::implementation {
namespace {

using ::hardware::vantor::bluetooth::bt_channel_avoidance::V1_0::IBTChannelAvoidance;

constexpr size_t kPayloadLength = 10;
constexpr uint8_t kNoNewState = 255;
constexpr uint8_t kBluetoothOn = 1;

// The indication thread and the outside service's threads both come here:
// one lock around the whole call, so masks are whole and leave in the order
// decided.
std::mutex g_coex_lock;
uint8_t g_cached_payload[kPayloadLength];
bool g_cached = false;
uint8_t g_last_state = 0xFF;

}  // namespace

void jxm_vs_handle_coex_info(const uint8_t* payload, V1_1::State state) {
    std::lock_guard<std::mutex> guard(g_coex_lock);
    const uint8_t new_state = static_cast<uint8_t>(state);
    const uint8_t effective = new_state == kNoNewState ? g_last_state : new_state;
    bool send = false;
    if (payload != nullptr) {
        RLOGI("JXM_COEX_CHANNL_IND_V01");
        memcpy(g_cached_payload, payload, kPayloadLength);
        g_cached = true;
        send = true;
    } else {
        send = new_state == kBluetoothOn && g_cached && g_last_state != kBluetoothOn;
    }
    if (send && effective == kBluetoothOn) {
        RLOGI("Sending updated AFH mask");
        ::android::sp<IBTChannelAvoidance> service = IBTChannelAvoidance::getService("default");
        if (service == nullptr) {
            RLOGE("No IBTChannelAvoidance implementation\n");
            return;  // the last state stays, so the next state 1 tries again
        }
        ::android::hardware::hidl_array<uint8_t, kPayloadLength> map;
        memcpy(map.data(), g_cached_payload, kPayloadLength);
        service->setBluetoothChannelMap(map).isOk();
        if (new_state != kNoNewState) g_last_state = new_state;
    } else if (new_state != kNoNewState) {
        g_last_state = new_state;
    }
}

}  // namespace vendor::vantor::radioext::V1_0::implementation
