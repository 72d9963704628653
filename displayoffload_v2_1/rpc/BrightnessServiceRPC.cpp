/*
 * Sends brightness records to the MCU and asks it for the panel's current value. The setters only
 * write, so true means that the channel took the message, not that the MCU applied it. The fetch
 * alone waits for a reply, and therefore first discards what is left in the read buffer. With a
 * null channel each call logs an error and fails.
 */
#include "rpc/BrightnessServiceRPC.h"

#include <log/log.h>

#include <cstring>

namespace vendor::vantor_quorvel::displayoffload::implementation {
namespace {

// 2, command, two reserved bytes, then the record.
template <typename Record>
bool SendRecord(SolvaneChannel* channel, uint8_t command, const Record& record, const char* name) {
    if (channel == nullptr) {
        ALOGE("Failed to %s: no RPC channel", name);
        return false;
    }
    // The record's bytes go out as they lie in memory, so its struct layout is the wire format; a
    // 20-byte record makes a 24-byte message.
    uint8_t message[4 + sizeof(Record)] = {mcu::kBrightnessVersion, command, 0, 0};
    memcpy(message + 4, &record, sizeof(record));
    if (!channel->Write(message, sizeof(message))) {
        ALOGE("Failed to %s: command write failed", name);
        return false;
    }
    ALOGI("%s: successfully sent %d bytes", name, static_cast<int>(sizeof(message)));
    return true;
}

}  // namespace

bool BrightnessServiceRPC::SetBrightnessConfiguration(const BrightnessConfiguration& config) {
    return SendRecord(channel_, mcu::brightness::kSetBrightnessConfiguration, config,
                      "SetBrightnessConfiguration");
}

bool BrightnessServiceRPC::SetHBMConfiguration(const HBMConfiguration& config) {
    return SendRecord(channel_, mcu::brightness::kSetHBMConfiguration, config,
                      "SetHBMConfiguration");
}

int32_t BrightnessServiceRPC::FetchDisplayBrightness() {
    if (channel_ == nullptr) {
        ALOGE("Failed to FetchDisplayBrightness: no RPC channel");
        return -1;
    }
    // Done before the write, since draining afterwards could throw away the reply itself.
    const ssize_t stale = channel_->EmptyReadBuffer();
    if (stale > 0) {
        ALOGW("FetchDisplayBrightness: EmptyReadBuffer: %zd bytes read and discarded", stale);
    }
    const CommandHeader header{mcu::kBrightnessVersion, mcu::brightness::kFetchDisplayBrightness};
    if (!channel_->Write(&header, sizeof(header))) {
        ALOGE("Failed to FetchDisplayBrightness: command write failed");
        return -1;
    }
    uint8_t buffer[kSolvaneMessageMax] = {};
    const ssize_t count = channel_->Read(buffer, 0, -1, kSolvaneWaitMs, true);
    // Two header bytes and a 4-byte value; a read error or a short reply ends here too.
    if (count != 6) {
        ALOGE("Failed to FetchDisplayBrightness: num_bytes_read=%zd", count);
        return -1;
    }
    if (buffer[0] != mcu::kBrightnessVersion ||
        buffer[1] != mcu::brightness::kDisplayBrightnessReply) {
        ALOGE(
            "FetchDisplayBrightness: received invalid response: version=%d(expected=%d), "
            "cmd=%d (expected=%d)",
            buffer[0], mcu::kBrightnessVersion, buffer[1],
            mcu::brightness::kDisplayBrightnessReply);
        return -1;
    }
    int32_t dbv;
    // Copied out because offset 2 need not be aligned for an int32_t.
    memcpy(&dbv, buffer + 2, sizeof(dbv));
    return dbv;
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
