#pragma once

// What an AParcel holds, and the raw slot access the wire routines share.

#include <android-base/unique_fd.h>
#include <android/binder_parcel.h>
#include <string.h>
#include <utils/StrongPointer.h>

#include <optional>
#include <string>
#include <vector>

#include "ibinder_internal.h"

struct AParcel {
    std::vector<uint8_t> data;
    mutable size_t position = 0;
    std::vector<android::sp<AIBinder>> binders;  // entries may be null
    std::vector<android::base::unique_fd> fds;
    // The binder a request was prepared for (null for other parcels).
    const AIBinder* preparedFor = nullptr;

    size_t bytesLeft() const { return position < data.size() ? data.size() - position : 0; }

    // Room for `size` bytes at the position (the gap to it zero-filled); the
    // position moves past them.
    uint8_t* writeSlot(size_t size) {
        size_t end = position + size;
        if (end > data.size()) data.resize(end);
        uint8_t* slot = data.data() + position;
        position = end;
        return slot;
    }
    void writeBytes(const void* bytes, size_t size) {
        if (position == data.size()) {
            const auto* p = static_cast<const uint8_t*>(bytes);
            data.insert(data.end(), p, p + size);
            position += size;
        } else {
            memcpy(writeSlot(size), bytes, size);
        }
    }
    // The next `size` bytes, or null (position unchanged) when fewer are left.
    const uint8_t* readSlot(size_t size) const {
        if (bytesLeft() < size) return nullptr;
        const uint8_t* slot = data.data() + position;
        position += size;
        return slot;
    }
};

namespace binder_ndk {

inline constexpr size_t padTo4(size_t size) { return (size + 3) & ~size_t{3}; }

// A string that may be absent.
binder_status_t readOptionalString(const AParcel* parcel, std::optional<std::string>* out);
// Writes the class descriptor of a request (the token).
binder_status_t writeInterfaceToken(AParcel* parcel, const std::string& descriptor);
// Reads the token and compares it with `descriptor`: STATUS_BAD_TYPE when it
// differs or is absent, the read's error when there is none.
binder_status_t checkInterfaceToken(const AParcel* parcel, const std::string& descriptor);

}  // namespace binder_ndk
