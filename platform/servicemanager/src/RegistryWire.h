#pragma once

// Calls on the service manager's registry object and on registration
// listeners. Strings are a u32 little-endian length and the bytes; the
// references travel in Message::objects.
//
//   kAdd        data: name            objects: [service]   -> status
//   kCheck      data: name                                 -> objects: [service or null]
//   kList       data: [name after]                         -> data: u32 count, names, u8 more
//               One page of the sorted names after `after` (all names
//               without it); `more` 1 when names follow the page.
//   kRegisterForNotifications data: name objects: [listener] -> status
//   kOnRegistration (oneway, to a listener) data: name, u8 preexisting

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace transport::registry {

enum Code : uint32_t {
    kAdd = 1,
    kCheck = 2,
    kList = 3,
    kRegisterForNotifications = 4,
};
inline constexpr uint32_t kOnRegistration = 1;

inline constexpr size_t kMaxNameLength = 256;

bool isValidName(const std::string& name);

void writeString(std::vector<uint8_t>* out, const std::string& value);
void writeU32(std::vector<uint8_t>* out, uint32_t value);

// Reads in order from a byte buffer; every read fails cleanly past the end.
class Reader {
  public:
    explicit Reader(const std::vector<uint8_t>& data) : data_(data) {}
    bool readU32(uint32_t* value);
    bool readU8(uint8_t* value);
    bool readString(std::string* value);
    bool atEnd() const { return at_ == data_.size(); }

  private:
    const std::vector<uint8_t>& data_;
    size_t at_ = 0;
};

}  // namespace transport::registry
