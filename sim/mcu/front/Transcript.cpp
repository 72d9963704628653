/*
 * Turns raw requests into readable lines on a stdio stream. Request picks a decoder by device and
 * then by the command in byte 1. Most commands give their line at once, but layout and framebuffer
 * packets are only collected or counted until a later command reports them. A layout is gathered
 * from Reset through its packets, and each render sync tries to finish it. The class has no lock
 * of its own, and the FUSE callbacks call it with their mutex held.
 */
#include "Transcript.h"

#include <pictra/LayoutStream.h>

#include <cinttypes>
#include <cstring>
#include <ctime>

namespace sim::mcu {
namespace {

// Copies with memcpy because fields inside a message need not be aligned. It reads sizeof(T) bytes
// in host order without a bounds check, so callers test the message length first.
template <typename T>
T Le(const uint8_t* p) {
    T v;
    memcpy(&v, p, sizeof(v));
    return v;
}

// Bytes outside 0x20 to 0x7e become dots, so a frame with newlines or binary data still fits on
// one transcript line.
std::string Printable(const uint8_t* d, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += (d[i] >= 0x20 && d[i] < 0x7f) ? char(d[i]) : '.';
    return s;
}

const char* ModeName(uint8_t mode) {
    static const char* kNames[] = {"On", "Idle", "Hbm", "Off", "Unknown"};
    return mode < 5 ? kNames[mode] : "?";
}

}  // namespace

void Transcript::Line(const std::string& text) {
    fprintf(out_, "mcu: %s\n", text.c_str());
    // Flushing after each line lets someone following the transcript see it while the mount is
    // still running.
    fflush(out_);
}

void Transcript::Request(Device device, const uint8_t* d, size_t n) {
    // The decoders read d[1] without checking, so shorter messages are dropped here and leave no
    // line.
    if (n < 2) return;
    char line[512];
    switch (device) {
        case Device::kRender:
            Render(d, n);
            return;
        case Device::kDisplay:
            Display(d, n);
            return;
        case Device::kBrightness:
            if (d[1] == 1)
                Line("brightness: configuration received (" + std::to_string(n) + " bytes)");
            if (d[1] == 2) Line("brightness: value asked for");
            // The fields printed lie at offsets 2, 6 and 18, all inside the 22 bytes required.
            if (d[1] == 4 && n >= 22) {
                snprintf(line, sizeof(line), "brightness: HBM entry %u lux, exit %u lux, enable %u",
                         Le<uint32_t>(d + 2), Le<uint32_t>(d + 6), d[18]);
                Line(line);
            }
            return;
        case Device::kDorvo:
            if (d[1] == 110) Line("side channel: version asked for");
            // The first six bytes are header, so a frame of exactly 6 bytes prints as 0 bytes with
            // an empty string.
            if (d[1] == 108 && n >= 6) {
                Line("side channel: frame of " + std::to_string(n - 6) + " bytes \"" +
                     Printable(d + 6, n - 6) + "\", echoed back");
            }
            return;
    }
}

void Transcript::Render(const uint8_t* d, size_t n) {
    char line[256];
    switch (d[1]) {
        case 1:
            // The 8-byte boot time at offset 2 and the 4-byte local time at offset 10 end at byte
            // 14. Local time counts milliseconds since midnight: 45296789 prints as 12:34:56.789.
            if (n >= 14) {
                const int64_t bootMs = Le<int64_t>(d + 2);
                const uint32_t ms = Le<uint32_t>(d + 10);
                const time_t boot = static_cast<time_t>(bootMs / 1000);
                tm utc{};
                gmtime_r(&boot, &utc);
                char when[64];
                strftime(when, sizeof(when), "%Y-%m-%d %H:%M:%S UTC", &utc);
                snprintf(line, sizeof(line),
                         "time sync: local time %02u:%02u:%02u.%03u (boot at %s)", ms / 3600000,
                         ms / 60000 % 60, ms / 1000 % 60, ms % 1000, when);
                Line(line);
            }
            break;
        case 8:
            if (n >= 6) Line("time sync: GMT offset " + std::to_string(Le<int32_t>(d + 2)) + " s");
            break;
        case 2:
            // Only the bytes after the two-byte header belong to the layout stream. Packets are
            // joined in arrival order, since the decoder needs one continuous buffer.
            layout_.insert(layout_.end(), d + 2, d + n);
            ++packets_;
            break;
        case 3:
            Line("render: Reset, a new layout follows");
            layout_.clear();
            packets_ = syncs_ = 0;
            // Arms FinishLayoutIfComplete, which stays idle until a Reset has been seen and again
            // once the layout has been printed.
            receiving_ = true;
            break;
        case 7:
            // Counted before the attempt, so the printed total includes the sync that completed
            // the layout.
            ++syncs_;
            FinishLayoutIfComplete();
            break;
        case 4:
            if (n >= 3 && d[2] == 0) Line("render: metric snapshot read");
            break;
        case 6:
            Line("render: render statistics read");
            break;
        case 9:
            Line("render: capability report asked for");
            break;
        case 10:
            Line("render: Pause");
            break;
        case 11:
            Line("render: Resume, the layout it holds is drawn again");
            break;
        default:
            break;
    }
}

void Transcript::FinishLayoutIfComplete() {
    if (!receiving_) return;
    std::vector<std::string> lines;
    std::string error;
    // A failed decode is taken to mean that more packets are coming. Its error text is dropped,
    // and the next sync tries again with the longer buffer.
    if (!pictra::stream::Decode(layout_.data(), layout_.size(), &lines, &error)) return;
    receiving_ = false;
    char line[256];
    snprintf(line, sizeof(line),
             "render: layout complete: %zu packets, %zu bytes, %zu render syncs", packets_,
             layout_.size(), syncs_);
    Line(line);
    for (const std::string& l : lines) fprintf(out_, "mcu:   | %s\n", l.c_str());
    fflush(out_);
}

void Transcript::Display(const uint8_t* d, size_t n) {
    char line[256];
    switch (d[1]) {
        case 0:
            Line("display: GiveControl, the panel goes back to the main processor");
            break;
        case 1:
            if (n >= 5) {
                snprintf(line, sizeof(line),
                         "display: TakeControl mode=%s rate=%u Hz brightness=%u", ModeName(d[2]),
                         d[3], d[4]);
                Line(line);
            }
            break;
        case 2:
            // Framebuffer packets are counted silently, and Reset reports the total. Clearing the
            // count keeps a second Reset from reporting the same transfer again.
            if (framebufferPackets_ > 0) {
                Line("display: framebuffer sent in " + std::to_string(framebufferPackets_) +
                     " packets");
                framebufferPackets_ = 0;
            }
            Line("display: Reset");
            break;
        case 3:
            framebufferPackets_ = 0;
            Line("display: framebuffer read-back starts");
            break;
        case 5:
            ++framebufferPackets_;
            break;
        default:
            break;
    }
}

void Transcript::FileWrite(const std::string& name, const std::string& value,
                           const std::vector<std::string>& history) {
    // Shell tools usually end a value with a newline, which would split the transcript line, so
    // the copies are trimmed while the stored content stays as written. Writes of "0\n" and then
    // "128\n" show 128 with the history "0 128".
    std::string v = value;
    while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
    std::string h;
    for (const auto& e : history) {
        std::string x = e;
        while (!x.empty() && x.back() == '\n') x.pop_back();
        h += (h.empty() ? "" : " ") + x;
    }
    Line(name + " <- \"" + v + "\" (history: " + h + ")");
}

}  // namespace sim::mcu
