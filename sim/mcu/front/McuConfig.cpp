/*
 * Reads the simulator's settings from a text file, one keyword per line, and encodes part of them
 * into the bytes the MCU sends. LoadMcuConfig fills the struct line by line and hands typed
 * snapshot values to Put, which places them in the fixed-size image. CapabilityReport later turns
 * the three value lists into tagged varints, so it has to run after loading. Loading stops at the
 * first bad line, and what earlier lines set stays in the struct.
 */
#include "McuConfig.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace sim::mcu {
namespace {

// Seven bits go out at a time, lowest first, with the top bit set while more follow: 300 becomes
// AC 02. The do-while makes 0 produce one zero byte instead of none.
void Varint(Bytes& out, uint64_t v) {
    do {
        uint8_t b = v & 0x7f;
        v >>= 7;
        out.push_back(v ? (b | 0x80) : b);
    } while (v);
}

// Stores in little-endian order whatever the host uses: a u16 of 0x1234 at offset 4 puts 34 at 4
// and 12 at 5. Text that is not a number throws, which LoadMcuConfig catches.
bool Put(std::array<uint8_t, kSnapshotSize>& s, const std::string& type, size_t offset,
         const std::string& value) {
    size_t size;
    uint64_t bits;
    if (type == "f32") {
        const float f = std::stof(value);
        uint32_t w;
        memcpy(&w, &f, 4);
        bits = w;
        size = 4;
    } else {
        bits = std::stoull(value, nullptr, 0);
        size = type == "u8" ? 1 : type == "u16" ? 2 : type == "u32" ? 4 : type == "u64" ? 8 : 0;
    }
    if (size == 0 || offset + size > s.size()) return false;
    for (size_t i = 0; i < size; ++i) s[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
    return true;
}

}  // namespace

Bytes McuConfig::CapabilityReport() const {
    Bytes out;
    const std::pair<int, const std::vector<uint32_t>*> fields[] = {
        {1, &generic}, {2, &oem}, {3, &custom}};
    for (const auto& [field, values] : fields) {
        for (uint32_t v : *values) {
            // The low three bits stay 0, the protobuf varint wire type, so fields 1, 2 and 3 get
            // tags 08, 10 and 18.
            out.push_back(static_cast<uint8_t>(field << 3));  // varint
            Varint(out, v);
        }
    }
    return out;
}

bool LoadMcuConfig(const std::string& path, McuConfig* config, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    config->snapshot.fill(0);
    // Set before parsing, so a snapshot line covering offset 0 can still replace it.
    config->snapshot[0] = 14;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string key;
        if (!(words >> key)) continue;
        bool ok = true;
        try {
            if (key == "capability") {
                std::string kind;
                words >> kind;
                auto* list = kind == "generic"  ? &config->generic
                             : kind == "oem"    ? &config->oem
                             : kind == "custom" ? &config->custom
                                                : nullptr;
                uint32_t v;
                ok = list != nullptr;
                while (ok && words >> v) list->push_back(v);
            } else if (key == "dorvo-version") {
                ok = bool(words >> config->dorvoVersion);
            } else if (key == "brightness-dbv") {
                ok = bool(words >> config->brightnessDbv);
            } else if (key == "panel") {
                ok = bool(words >> config->panelState);
            } else if (key == "backlight") {
                ok = bool(words >> config->backlight);
            } else if (key == "snapshot") {
                std::string type, offset, value;
                ok = bool(words >> type >> offset >> value) &&
                     Put(config->snapshot, type, std::stoul(offset, nullptr, 0), value);
            } else {
                ok = false;
            }
        } catch (const std::exception&) {
            ok = false;
        }
        if (!ok) {
            *error = path + ":" + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace sim::mcu
