/*
 * Keeps the calls made on the recording interface and the scripted state that decides their
 * answers. A test sets answers, brightness and metrics, runs the code under test, then reads back
 * copies of the calls. Record() is the way in for a call: it appends a line to an optional file,
 * stores the call and picks the code to return. One mutex guards the stored calls and scripted
 * state, so recording and reading may happen on different threads.
 */
#include "fastpane/testing/Recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "RecordingInterface.h"
#include "fastpane/UiManager.h"

namespace vendor::wlx::hardware::fastpane::testing {

namespace {

// One line a call, written with one append so lines of threads never mix.
void AppendToRecordFile(const Call& call) {
    // Read anew on each call; unset or empty turns the file off.
    const char* path = getenv("FASTPANE_RECORD_FILE");
    if (path == nullptr || *path == '\0') return;
    std::ostringstream line;
    line << OpName(call.op);
    for (double a : call.args) line << ' ' << a;
    if (!call.text.empty()) line << ' ' << call.text;
    line << '\n';
    const std::string text = line.str();
    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    // A file that cannot be opened costs just the line; Record() still stores the call in memory.
    if (fd < 0) return;
    ssize_t ignored = write(fd, text.data(), text.size());
    (void)ignored;
    close(fd);
}

}  // namespace

const char* OpName(Op op) {
    // Indexed by the enum's value, so the names must stay in the order of Op's enumerators and a
    // new enumerator needs its name at the same position.
    static const char* const kNames[] = {
        "resetLayoutFirst", "resetLayoutSecond",   "setBrightnessCurves",
        "readBrightness",   "setTtbConfiguration", "resetLayoutFinal",
        "applyLayout",      "acquireDisplay",      "releaseDisplay",
        "addShapeElement",  "addTextElement",      "addGroupNode",
        "addFont",          "findNumberFormat",    "addNumberFormat",
        "findMetric",       "setRootId",           "setOrientation"};
    return kNames[static_cast<int>(op)];
}

// Reads the first four bytes in the host's byte order; memcpy avoids an unaligned access. Fewer
// than four bytes give 0, so a zero alone does not show that a value was there.
uint32_t Operand::Word() const {
    uint32_t w = 0;
    if (bytes.size() >= sizeof(w)) std::memcpy(&w, bytes.data(), sizeof(w));
    return w;
}

float Operand::Float() const {
    float f = 0;
    if (bytes.size() >= sizeof(f)) std::memcpy(&f, bytes.data(), sizeof(f));
    return f;
}

Recorder& Recorder::Instance() {
    // Never deleted, so calls made while static objects are being destroyed still find it.
    static Recorder* instance = new Recorder();
    return *instance;
}

// Returns a copy, so the caller can walk it without the lock while other threads go on recording.
std::vector<Call> Recorder::Calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<Call> Recorder::CallsOf(Op op) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Call> out;
    for (const Call& c : calls_) {
        if (c.op == op) out.push_back(c);
    }
    return out;
}

std::vector<Op> Recorder::Ops() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Op> out;
    for (const Call& c : calls_) out.push_back(c.op);
    return out;
}

// Resets calls and scripted state together. The interface pointer set by SetInterfacePresent() and
// the record file are left as they are.
void Recorder::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
    answers_.clear();
    metrics_.clear();
    formats_.clear();
    brightness_ = 0;
}

// Holds for each later call of this operation until replaced or cleared, not just for the next
// one.
void Recorder::SetAnswer(Op op, int code) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[op] = code;
}

void Recorder::SetBrightness(uint16_t brightness) {
    std::lock_guard<std::mutex> lock(mutex_);
    brightness_ = brightness;
}

void Recorder::AddMetric(const std::string& key, uint32_t word) {
    std::lock_guard<std::mutex> lock(mutex_);
    metrics_[key] = word;
}

void Recorder::SetInterfacePresent(bool present) {
    // getInstance() runs init() on first use, which attaches the interface; assigning afterwards
    // makes a null pointer stick.
    UiManager::getInstance()->interface = present ? &RecordingInterface::Instance() : nullptr;
}

// A scripted answer wins over defaultCode: after SetAnswer(Op::addFont, 3) each addFont returns 3,
// without it the 0 its caller passes.
int Recorder::Record(Call call, int defaultCode) {
    // Done before taking the lock, so file access does not hold up other threads; lines of
    // concurrent calls may therefore stand in another order than in calls_.
    AppendToRecordFile(call);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = answers_.find(call.op);
    calls_.push_back(std::move(call));
    return it != answers_.end() ? it->second : defaultCode;
}

uint16_t Recorder::brightness() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return brightness_;
}

std::optional<uint32_t> Recorder::FindMetric(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = metrics_.find(key);
    if (it == metrics_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> Recorder::FindNumberFormat(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = formats_.find(name);
    if (it == formats_.end()) return std::nullopt;
    return it->second;
}

void Recorder::RememberNumberFormat(const NumberFormat& format) {
    std::lock_guard<std::mutex> lock(mutex_);
    formats_[format.first] = format.second;
}

}  // namespace vendor::wlx::hardware::fastpane::testing
