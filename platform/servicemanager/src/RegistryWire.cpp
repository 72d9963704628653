/*
 * Encodes and decodes the integers and strings of the registry messages and checks names. A Reader
 * moves its position only past what it has read, so a caller must stop at the first failed read.
 */
#include "RegistryWire.h"

namespace transport::registry {

bool isValidName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (char c : name) {
        // The cast keeps bytes from 0x80 up, as in UTF-8, from counting as negative and being
        // refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    return true;
}

void writeU32(std::vector<uint8_t>* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void writeString(std::vector<uint8_t>* out, const std::string& value) {
    writeU32(out, static_cast<uint32_t>(value.size()));
    out->insert(out->end(), value.begin(), value.end());
}

bool Reader::readU32(uint32_t* value) {
    // at_ never passes the size, so this subtraction cannot wrap.
    if (data_.size() - at_ < 4) return false;
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | data_[at_ + i];
    at_ += 4;
    *value = v;
    return true;
}

bool Reader::readU8(uint8_t* value) {
    if (at_ >= data_.size()) return false;
    *value = data_[at_++];
    return true;
}

bool Reader::readString(std::string* value) {
    uint32_t length;
    if (!readU32(&length) || length > data_.size() - at_) return false;
    value->assign(reinterpret_cast<const char*>(data_.data() + at_), length);
    at_ += length;
    return true;
}

}  // namespace transport::registry
