// The string kinds of binder_parcel_utils.h.

#include <android/binder_parcel_utils.h>

namespace ndk {

namespace {

// The length counts the terminator: a length of 6 resizes the string to 5 characters, and the
// sixth byte lands on the terminator slot that std::string keeps behind its data.
bool allocateString(void* data, int32_t length, char** buffer) {
    if (length < 1) return false;  // absent, or no room for the terminator
    auto* text = static_cast<std::string*>(data);
    text->resize(static_cast<size_t>(length) - 1);
    *buffer = text->data();
    return true;
}

// A negative length means an absent string and succeeds without setting a buffer, while 0 is
// refused because even an empty string needs its terminator.
bool allocateOptionalString(void* data, int32_t length, char** buffer) {
    auto* text = static_cast<std::optional<std::string>*>(data);
    if (length < 0) {
        text->reset();
        return true;
    }
    if (length < 1) return false;
    text->emplace(static_cast<size_t>(length) - 1, '\0');
    *buffer = text->value().data();
    return true;
}

}  // namespace

binder_status_t AParcel_writeData(AParcel* p, const std::string& v) {
    // Checked before the cast below, which could otherwise turn a huge size into a negative
    // length.
    if (v.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        return STATUS_BAD_VALUE;
    }
    return AParcel_writeString(p, v.data(), static_cast<int32_t>(v.size()));
}

binder_status_t AParcel_readData(const AParcel* p, std::string* v) {
    return AParcel_readString(p, v, allocateString);
}

binder_status_t AParcel_writeData(AParcel* p, const std::optional<std::string>& v) {
    // Null with length -1 keeps an absent string distinct from an empty one.
    if (!v.has_value()) return AParcel_writeString(p, nullptr, -1);
    return AParcel_writeData(p, *v);
}

binder_status_t AParcel_readData(const AParcel* p, std::optional<std::string>* v) {
    return AParcel_readString(p, v, allocateOptionalString);
}

}  // namespace ndk
