/*
 * Turns the kernel's power_supply files into battery and charger values, a log line and a text
 * dump. init must run first: it keeps the config pointer that later calls use, scans the supplies,
 * fills the empty paths in that shared config and remembers charger names. updateValues then
 * rebuilds the HealthInfo snapshot from those paths. logValues formats the snapshot, getProperty
 * and the charge status and policy getters read files afresh, and dumpState mixes both. A file
 * that is absent or unreadable mostly becomes 0, a default or an unknown value rather than an
 * error.
 */
#include "healthd/BatteryMonitor.h"

#include <android-base/file.h>
#include <android-base/properties.h>
#include <android-base/strings.h>
#include <cutils/klog.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "healthd/battery_status_text.h"
#include "platform/host/sys_path.h"

namespace android {

namespace {

using ::aidl::android::hardware::health::BatteryCapacityLevel;
using ::aidl::android::hardware::health::BatteryChargingPolicy;
using ::aidl::android::hardware::health::BatteryChargingState;
using ::aidl::android::hardware::health::BatteryHealth;
using ::aidl::android::hardware::health::BatteryHealthData;
using ::aidl::android::hardware::health::BatteryStatus;
using HealthInfo = BatteryMonitor::HealthInfo;

constexpr const char* kPowerSupplySubsystem = "/sys/class/power_supply";
constexpr size_t kSummarySize = 256;
constexpr size_t kDumpLineSize = 128;

// Reads a file whole; false when it cannot be opened or read (a directory, a
// dangling link). A read shorter than asked for ends the file, as it does for
// regular and sysfs files, which saves the extra read at the end.
bool readWhole(const char* path, std::string* buf) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char chunk[4096];
    bool ok = true;
    while (true) {
        // The macro repeats a read interrupted by a signal, so EINTR does not count as a failure.
        const ssize_t n = TEMP_FAILURE_RETRY(read(fd, chunk, sizeof(chunk)));
        if (n < 0) {
            ok = false;
            break;
        }
        // Bytes are appended, so the caller must pass an empty string. After a later read error
        // the earlier bytes stay in it.
        buf->append(chunk, static_cast<size_t>(n));
        // A file of exactly 4096 bytes fills the chunk and needs a second read, which returns 0
        // and ends the loop here.
        if (static_cast<size_t>(n) < sizeof(chunk)) break;
    }
    close(fd);
    return ok;
}

// Reads a file whole with white space trimmed at both ends; false when it
// cannot be read (an empty file reads).
bool readTrimmed(const String8& path, std::string* buf) {
    buf->clear();
    // An empty path counts as unreadable. Callers depend on this when they pass config paths that
    // init never filled. Clearing again on failure drops bytes read before an error.
    if (path.isEmpty() || !readWhole(path.c_str(), buf)) {
        buf->clear();
        return false;
    }
    *buf = android::base::Trim(*buf);
    return true;
}

// The trimmed text; its length is the result (0 when the file cannot be read).
size_t readFromFile(const String8& path, std::string* buf) {
    // The result can be ignored because a failed read leaves the string empty. Callers therefore
    // cannot tell an empty file from an unreadable one.
    readTrimmed(path, buf);
    return buf->size();
}

// Whether the file reads at all (an empty file does; a directory does not).
bool isReadable(const String8& path) {
    // Opening is not proof enough: a directory opens read-only but fails on read, and a sysfs file
    // can open and still return an error.
    std::string ignored;
    return readWhole(path.c_str(), &ignored);
}

// A signed 32-bit number, decimal or 0x/0X hexadecimal; 0 for anything empty,
// partly numeric or out of range.
int parseIntField(const std::string& buf) {
    if (buf.empty()) return 0;
    const char* p = buf.c_str();
    const char* digits = p;
    if (*digits == '-' || *digits == '+') ++digits;
    // The base is chosen by hand so that a leading zero does not mean octal: "010" is 10, "0x1F"
    // is 31 and "-0x10" is -16.
    const int base = (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) ? 16 : 10;
    // A prefix with nothing or a sign after it is not a number, so "0x" and "0x-5" give 0.
    // digits[2] can be read because digits[1] is an x, so the terminator comes no earlier than
    // there.
    if (base == 16 && (digits[2] == '\0' || digits[2] == '-' || digits[2] == '+')) return 0;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // spoil the check below.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(p, &end, base);
    // The whole text must be one number within int. "12 mV" stops at the space and gives 0, and
    // "2147483648" is one too large and gives 0, not INT_MAX.
    if (end == p || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return 0;
    }
    return static_cast<int>(value);
}

// The number in a file (leading white space allowed); 0 when it cannot be read.
int getIntField(const String8& path) {
    std::string buf;
    // A failed read leaves the string empty, which parses as 0, so a missing file and a file
    // holding 0 look the same here.
    readTrimmed(path, &buf);
    return parseIntField(buf);
}

// The number in a file, or `fallback` when the file cannot be read.
int getIntFieldOr(const String8& path, int fallback) {
    std::string buf;
    // The fallback stands in for an unreadable file alone. A file that reads but is empty or not
    // numeric still gives 0.
    return readTrimmed(path, &buf) ? parseIntField(buf) : fallback;
}

String8 supplyFile(const String8& dir, const char* name, const char* file) {
    return String8::format("%s/%s/%s", dir.c_str(), name, file);
}

// One row of a lookup table for mapText. The text is not owned; the tables here use string
// literals.
template <typename T>
struct TextValue {
    const char* text;
    T value;
};

// The value of `text` in `map`, or nothing.
template <typename T>
std::optional<T> mapText(const std::string& text, std::initializer_list<TextValue<T>> map) {
    // The comparison is exact and case-sensitive, so the text must already be trimmed. Callers
    // name T themselves, as it cannot be deduced from nested braces.
    for (const TextValue<T>& entry : map) {
        if (text == entry.text) return entry.value;
    }
    return std::nullopt;
}

// Reduces the kernel's type names to the few kinds tracked here. Most USB charger variants count
// as AC: "USB_PD" gives AC, while "USB" and "USB_PD_DRP" stay USB. An absent or empty file is
// UNKNOWN without a warning; an unlisted name is UNKNOWN with one.
BatteryMonitor::PowerSupplyType readPowerSupplyType(const String8& path) {
    std::string buf;
    if (readFromFile(path, &buf) == 0) return BatteryMonitor::ANDROID_POWER_SUPPLY_TYPE_UNKNOWN;
    auto type = mapText<BatteryMonitor::PowerSupplyType>(
        buf, {{"Unknown", BatteryMonitor::ANDROID_POWER_SUPPLY_TYPE_UNKNOWN},
              {"Battery", BatteryMonitor::ANDROID_POWER_SUPPLY_TYPE_BATTERY},
              {"UPS", BatteryMonitor::ANDROID_POWER_SUPPLY_TYPE_AC},
              {"Mains", BatteryMonitor::ANDROID_POWER_SUPPLY_TYPE_AC},
              {"USB", BatteryMonitor::ANDROID_POWER_SUPPLY_TYPE_USB},
              {"USB_DCP", BatteryMonitor::ANDROID_POWER_SUPPLY_TYPE_AC},
              {"USB_HVDCP", BatteryMonitor::ANDROID_POWER_SUPPLY_TYPE_AC},
              {"USB_CDP", BatteryMonitor::ANDROID_POWER_SUPPLY_TYPE_AC},
              {"USB_ACA", BatteryMonitor::ANDROID_POWER_SUPPLY_TYPE_AC},
              {"USB_C", BatteryMonitor::ANDROID_POWER_SUPPLY_TYPE_AC},
              {"USB_PD", BatteryMonitor::ANDROID_POWER_SUPPLY_TYPE_AC},
              {"USB_PD_DRP", BatteryMonitor::ANDROID_POWER_SUPPLY_TYPE_USB},
              {"Wireless", BatteryMonitor::ANDROID_POWER_SUPPLY_TYPE_WIRELESS},
              {"Dock", BatteryMonitor::ANDROID_POWER_SUPPLY_TYPE_DOCK}});
    if (!type) {
        KLOG_WARNING("healthd", "Unknown power supply type '%s'\n", buf.c_str());
        return BatteryMonitor::ANDROID_POWER_SUPPLY_TYPE_UNKNOWN;
    }
    return *type;
}

// Callers pass text that is not empty, so the warning is about an unlisted word and not about a
// missing file.
BatteryStatus getBatteryStatus(const std::string& text) {
    auto status = BatteryStatusFromText(text);
    if (!status) {
        KLOG_WARNING("healthd", "Unknown battery status '%s'\n", text.c_str());
        return BatteryStatus::UNKNOWN;
    }
    return *status;
}

// The text form of health, which updateValues uses when it has no health-status number above 0.
// Names must match in full, including the space in "Over voltage".
BatteryHealth getBatteryHealth(const std::string& text) {
    auto health = mapText<BatteryHealth>(
        text, {{"Unknown", BatteryHealth::UNKNOWN},
               {"Good", BatteryHealth::GOOD},
               {"Overheat", BatteryHealth::OVERHEAT},
               {"Dead", BatteryHealth::DEAD},
               {"Over voltage", BatteryHealth::OVER_VOLTAGE},
               {"Unspecified failure", BatteryHealth::UNSPECIFIED_FAILURE},
               {"Cold", BatteryHealth::COLD},
               // Kernel texts of the finer JEITA ranges.
               {"Warm", BatteryHealth::GOOD},
               {"Cool", BatteryHealth::GOOD},
               {"Hot", BatteryHealth::OVERHEAT},
               {"Calibration required", BatteryHealth::CALIBRATION_REQUIRED}});
    if (!health) {
        KLOG_WARNING("healthd", "Unknown battery health '%s'\n", text.c_str());
        return BatteryHealth::UNKNOWN;
    }
    return *health;
}

// The health-status number; above 5 there is no finer answer.
BatteryHealth getBatteryHealthStatus(int status) {
    switch (status) {
        case 1:
            return BatteryHealth::FAIR;
        case 2:
            return BatteryHealth::DEAD;
        case 3:
            return BatteryHealth::UNSPECIFIED_FAILURE;
        case 4:
            return BatteryHealth::NOT_AVAILABLE;
        case 5:
            return BatteryHealth::CALIBRATION_REQUIRED;
        // Also catches 0 and negative numbers, though updateValues calls this with positive ones.
        default:
            return BatteryHealth::UNKNOWN;
    }
}

BatteryCapacityLevel getBatteryCapacityLevel(const std::string& text) {
    auto level = mapText<BatteryCapacityLevel>(text, {{"Unknown", BatteryCapacityLevel::UNKNOWN},
                                                      {"Critical", BatteryCapacityLevel::CRITICAL},
                                                      {"Low", BatteryCapacityLevel::LOW},
                                                      {"Normal", BatteryCapacityLevel::NORMAL},
                                                      {"High", BatteryCapacityLevel::HIGH},
                                                      {"Full", BatteryCapacityLevel::FULL}});
    if (!level) {
        KLOG_WARNING("healthd", "Unsupported battery capacity level '%s'\n", text.c_str());
        // An unlisted word gives UNSUPPORTED, which stays distinct from UNKNOWN, the answer when
        // the kernel itself says "Unknown".
        return BatteryCapacityLevel::UNSUPPORTED;
    }
    return *level;
}

// Compares digits as text and not as a number, so "01" matches no row. Anything unlisted becomes
// DEFAULT without a warning, while "0" is a listed value and gives INVALID.
BatteryChargingPolicy getBatteryChargingPolicy(const std::string& text) {
    return mapText<BatteryChargingPolicy>(text, {{"0", BatteryChargingPolicy::INVALID},
                                                 {"1", BatteryChargingPolicy::DEFAULT},
                                                 {"2", BatteryChargingPolicy::LONG_LIFE},
                                                 {"3", BatteryChargingPolicy::ADAPTIVE}})
        .value_or(BatteryChargingPolicy::DEFAULT);
}

// Works like the policy lookup, but an unlisted text gives NORMAL.
BatteryChargingState getBatteryChargingState(const std::string& text) {
    return mapText<BatteryChargingState>(text, {{"0", BatteryChargingState::INVALID},
                                                {"1", BatteryChargingState::NORMAL},
                                                {"2", BatteryChargingState::TOO_COLD},
                                                {"3", BatteryChargingState::TOO_HOT},
                                                {"4", BatteryChargingState::LONG_LIFE},
                                                {"5", BatteryChargingState::ADAPTIVE}})
        .value_or(BatteryChargingState::NORMAL);
}

// "ro.boot.fake_battery" as a decimal number; 0 when unset or not one.
long fakeBatteryProperty() {
    const std::string text = android::base::GetProperty("ro.boot.fake_battery", "");
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a decimal number: "1x" stops at the x and gives 0. init just asks
    // whether the result is non-zero.
    if (text.empty() || *end != '\0' || errno == ERANGE) return 0;
    return value;
}

BatteryHealthData& healthData(HealthInfo* info) {
    // Created on first use, so the optional stays empty unless one of the files that feed it was
    // found. Later calls in the same update add to the same object.
    if (!info->batteryHealthData.has_value()) info->batteryHealthData = BatteryHealthData{};
    return *info->batteryHealthData;
}

// Appends to a bounded line as snprintf would, never past its end.
class LineBuilder {
  public:
    // The buffer belongs to the caller and must outlive the builder. size must be at least 1,
    // because the terminator is written at once and later checks compute size_ - 1.
    LineBuilder(char* buf, size_t size) : buf_(buf), size_(size) { buf_[0] = '\0'; }

    // In a member function the hidden this is argument 1, so the format is argument 2 and its
    // values start at 3.
    void add(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        if (len_ >= size_ - 1) return;
        va_list args;
        va_start(args, fmt);
        const int n = std::vsnprintf(buf_ + len_, size_ - len_, fmt, args);
        va_end(args);
        // vsnprintf returns the length it wanted, not what it wrote. With size 256, len_ 250 and a
        // 20-character piece, the sum 270 is cut to 255, which keeps the next write inside the
        // buffer. A negative result leaves the length as it was.
        if (n > 0) len_ = std::min(size_ - 1, len_ + static_cast<size_t>(n));
    }

  private:
    char* buf_;
    size_t size_;
    // Text length without the terminator, never above size_ - 1.
    size_t len_ = 0;
};

void writeLine(int fd, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void writeLine(int fd, const char* fmt, ...) {
    char line[kDumpLineSize];
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(line, sizeof(line), fmt, args);
    va_end(args);
    if (n <= 0) return;
    // A line longer than the buffer is cut to 127 characters, which would lose its newline, so
    // formats have to stay short.
    const size_t len = std::min(sizeof(line) - 1, static_cast<size_t>(n));
    if (write(fd, line, len) < 0) {
        // A dump to a closed reader is lost; nothing else to do.
    }
}

}  // namespace

// The snapshot exists from the start, so getHealthInfo may be called before updateValues and then
// returns default values.
BatteryMonitor::BatteryMonitor() : mHealthInfo(std::make_unique<HealthInfo>()) {}

BatteryMonitor::~BatteryMonitor() = default;

// The reference stays valid for the monitor's lifetime, but updateValues overwrites the object in
// place. A caller that needs old values must copy them.
const BatteryMonitor::HealthInfo& BatteryMonitor::getHealthInfo() const { return *mHealthInfo; }

// The pointer is kept, so the config must outlive the monitor. Names are appended to mChargerNames
// without clearing it first, so call this once. The config is both input and output: ignored names
// and preset paths are read, and empty paths are filled.
void BatteryMonitor::init(struct healthd_config* hc) {
    mHealthdConfig = hc;
    const String8 dir(platform::host::SysPath(kPowerSupplySubsystem).c_str());
    struct CloseDir {
        void operator()(DIR* d) const { closedir(d); }
    };
    // unique_ptr skips its deleter for a null pointer, so closedir does not run when opendir
    // fails.
    std::unique_ptr<DIR, CloseDir> supplies(opendir(dir.c_str()));
    if (supplies == nullptr) {
        // Not fatal: the code below then takes the branch for no battery, and the fake battery
        // property is still honoured.
        KLOG_ERROR("healthd", "Could not open %s\n", dir.c_str());
    } else {
        while (struct dirent* entry = readdir(supplies.get())) {
            const char* name = entry->d_name;
            if (!strcmp(name, ".") || !strcmp(name, "..")) continue;
            bool ignored = false;
            for (const String8& skip : hc->ignoredSupplyNames) {
                if (skip == name) ignored = true;
            }
            if (ignored) continue;

            switch (readPowerSupplyType(supplyFile(dir, name, "type"))) {
                case ANDROID_POWER_SUPPLY_TYPE_AC:
                case ANDROID_POWER_SUPPLY_TYPE_USB:
                case ANDROID_POWER_SUPPLY_TYPE_WIRELESS:
                case ANDROID_POWER_SUPPLY_TYPE_DOCK:
                    // updateValues decides by this file whether a charger is connected, so a
                    // supply without a readable one is not listed.
                    if (isReadable(supplyFile(dir, name, "online"))) {
                        mChargerNames.push_back(String8(name));
                    }
                    break;
                case ANDROID_POWER_SUPPLY_TYPE_BATTERY: {
                    // A peripheral's battery (a stylus, say) is not the device's.
                    std::string scope;
                    // A missing scope file gives length 0 and the supply counts as the device's
                    // own battery; the text "Device" alone excludes it.
                    if (readFromFile(supplyFile(dir, name, "scope"), &scope) > 0 &&
                        scope == "Device") {
                        // Inside the switch this continues the directory loop, so the is_dock
                        // check below is skipped as well.
                        continue;
                    }
                    mBatteryDevicePresent = true;
                    // The first battery found wins each file.
                    auto take = [&](String8* field, std::initializer_list<const char*> files) {
                        // A path already set is left alone, whether it came from the caller's
                        // config or from an earlier battery. Each file is decided separately: if
                        // the first battery has no "temp", a second battery can supply it.
                        if (!field->isEmpty()) return;
                        for (const char* file : files) {
                            const String8 path = supplyFile(dir, name, file);
                            if (isReadable(path)) {
                                *field = path;
                                return;
                            }
                        }
                    };
                    take(&hc->batteryStatusPath, {"status"});
                    take(&hc->batteryHealthPath, {"health"});
                    take(&hc->batteryPresentPath, {"present"});
                    take(&hc->batteryCapacityPath, {"capacity"});
                    take(&hc->batteryVoltagePath, {"voltage_now"});
                    take(&hc->batteryFullChargePath, {"charge_full"});
                    take(&hc->batteryCurrentNowPath, {"current_now"});
                    take(&hc->batteryCycleCountPath, {"cycle_count"});
                    take(&hc->batteryCapacityLevelPath, {"capacity_level"});
                    take(&hc->batteryChargeTimeToFullNowPath, {"time_to_full_now"});
                    take(&hc->batteryFullChargeDesignCapacityUahPath, {"charge_full_design"});
                    take(&hc->batteryCurrentAveragePath, {"current_avg"});
                    take(&hc->batteryChargeCounterPath, {"charge_counter"});
                    take(&hc->batteryTemperaturePath, {"temp"});
                    take(&hc->batteryTechnologyPath, {"technology"});
                    // Names are tried in order, so health_index is used when state_of_health
                    // cannot be read.
                    take(&hc->batteryStateOfHealthPath, {"state_of_health", "health_index"});
                    take(&hc->batteryHealthStatusPath, {"health_status"});
                    take(&hc->batteryManufacturingDatePath, {"manufacturing_date"});
                    take(&hc->batteryFirstUsageDatePath, {"first_usage_date"});
                    take(&hc->chargingStatePath, {"charging_state"});
                    take(&hc->chargingPolicyPath, {"charging_policy"});
                    break;
                }
                case ANDROID_POWER_SUPPLY_TYPE_UNKNOWN:
                    break;
            }
            // A dock may call itself anything; its is_dock file says what it is.
            if (isReadable(supplyFile(dir, name, "is_dock")) &&
                isReadable(supplyFile(dir, name, "online"))) {
                // A supply of UNKNOWN type enters the list only here. updateValues looks for its
                // is_dock file again and reports it as a dock.
                mChargerNames.push_back(String8(name));
            }
        }
    }

    if (mBatteryDevicePresent) {
        // A missing path just logs a warning; the getters cope with empty paths. Average current
        // and charge counter are looked up above but are not listed, so their absence goes
        // unlogged.
        const std::pair<const String8*, const char*> required[] = {
            {&hc->batteryStatusPath, "BatteryStatusPath not found"},
            {&hc->batteryHealthPath, "BatteryHealthPath not found"},
            {&hc->batteryPresentPath, "BatteryPresentPath not found"},
            {&hc->batteryCapacityPath, "BatteryCapacityPath not found"},
            {&hc->batteryVoltagePath, "BatteryVoltagePath not found"},
            {&hc->batteryTemperaturePath, "BatteryTemperaturePath not found"},
            {&hc->batteryTechnologyPath, "BatteryTechnologyPath not found"},
            {&hc->batteryCurrentNowPath, "BatteryCurrentNowPath not found"},
            {&hc->batteryFullChargePath, "BatteryFullChargePath not found"},
            {&hc->batteryCycleCountPath, "BatteryCycleCountPath not found"},
            {&hc->batteryCapacityLevelPath, "batteryCapacityLevelPath not found"},
            {&hc->batteryChargeTimeToFullNowPath, "batteryChargeTimeToFullNowPath. not found"},
            {&hc->batteryFullChargeDesignCapacityUahPath,
             "batteryFullChargeDesignCapacityUahPath. not found"},
            {&hc->batteryStateOfHealthPath, "batteryStateOfHealthPath not found"},
            {&hc->batteryHealthStatusPath, "batteryHealthStatusPath not found"},
            {&hc->batteryManufacturingDatePath, "batteryManufacturingDatePath not found"},
            {&hc->batteryFirstUsageDatePath, "batteryFirstUsageDatePath not found"},
            {&hc->chargingStatePath, "chargingStatePath not found"},
            {&hc->chargingPolicyPath, "chargingPolicyPath not found"},
        };
        for (const auto& [path, text] : required) {
            if (path->isEmpty()) KLOG_WARNING("healthd", "%s\n", text);
        }
    } else {
        KLOG_WARNING("healthd", "No battery devices found\n");
        // Replaces whatever intervals the caller configured. This branch is also reached when the
        // supply directory could not be opened.
        hc->fastPollSeconds = -1;
        hc->slowPollSeconds = -1;
    }

    if (fakeBatteryProperty() != 0) {
        // updateValues uses these in place of the capacity and temperature files: level 42 and 424
        // tenths, or 42.4 degrees Celsius. getProperty does not look at them and still reads the
        // capacity file.
        mBatteryFixedCapacity = 42;
        mBatteryFixedTemperature = 424;
    }
}

// Rebuilds the snapshot from the files as they are now. It starts from a default HealthInfo so
// that a value whose file has become unreadable is not carried over from the previous update. It
// needs the config and charger names that init stored.
void BatteryMonitor::updateValues() {
    *mHealthInfo = HealthInfo{};
    HealthInfo& info = *mHealthInfo;
    const healthd_config& hc = *mHealthdConfig;
    std::string buf;

    if (!hc.batteryPresentPath.isEmpty()) {
        // The first character decides: "1" is present and "0" is absent. If the file was found
        // earlier but is now empty or unreadable, the battery counts as absent; the scan result is
        // used just when there is no path.
        info.batteryPresent = readFromFile(hc.batteryPresentPath, &buf) > 0 && buf[0] != '0';
    } else {
        info.batteryPresent = mBatteryDevicePresent;
    }
    // Zero means that no fixed capacity is set.
    info.batteryLevel = mBatteryFixedCapacity ? mBatteryFixedCapacity
                                              : getIntField(hc.batteryCapacityPath);
    // The file is in microvolts. Integer division drops the rest, so 4123456 becomes 4123 mV.
    info.batteryVoltageMillivolts = getIntField(hc.batteryVoltagePath) / 1000;

    // With no path the field keeps its default from HealthInfo. With a path that fails to read, it
    // becomes 0.
    if (!hc.batteryCurrentNowPath.isEmpty()) {
        info.batteryCurrentMicroamps = getIntField(hc.batteryCurrentNowPath);
    }
    if (!hc.batteryFullChargePath.isEmpty()) {
        info.batteryFullChargeUah = getIntField(hc.batteryFullChargePath);
    }
    if (!hc.batteryCycleCountPath.isEmpty()) {
        info.batteryCycleCount = getIntField(hc.batteryCycleCountPath);
    }
    if (!hc.batteryChargeCounterPath.isEmpty()) {
        info.batteryChargeCounterUah = getIntField(hc.batteryChargeCounterPath);
    }
    if (!hc.batteryCurrentAveragePath.isEmpty()) {
        info.batteryCurrentAverageMicroamps = getIntField(hc.batteryCurrentAveragePath);
    }
    if (!hc.batteryChargeTimeToFullNowPath.isEmpty()) {
        info.batteryChargeTimeToFullNowSeconds = getIntField(hc.batteryChargeTimeToFullNowPath);
    }
    if (!hc.batteryFullChargeDesignCapacityUahPath.isEmpty()) {
        info.batteryFullChargeDesignCapacityUah =
            getIntField(hc.batteryFullChargeDesignCapacityUahPath);
    }
    if (!hc.batteryHealthStatusPath.isEmpty()) {
        // Held in a member, unlike the other readings. If the file later fails to read, this
        // becomes 0 and the text form of health is used below.
        mBatteryHealthStatus = getIntField(hc.batteryHealthStatusPath);
    }
    if (!hc.batteryStateOfHealthPath.isEmpty()) {
        // This and the two date fields below bring batteryHealthData into being, so it is absent
        // when none of the three files was found.
        healthData(&info).batteryStateOfHealth = getIntField(hc.batteryStateOfHealthPath);
    }
    if (!hc.batteryManufacturingDatePath.isEmpty()) {
        healthData(&info).batteryManufacturingDateSeconds =
            getIntField(hc.batteryManufacturingDatePath);
    }
    if (!hc.batteryFirstUsageDatePath.isEmpty()) {
        healthData(&info).batteryFirstUsageSeconds = getIntField(hc.batteryFirstUsageDatePath);
    }

    info.batteryTemperatureTenthsCelsius = mBatteryFixedTemperature
                                               ? mBatteryFixedTemperature
                                               : getIntField(hc.batteryTemperaturePath);

    // No check for an empty path is needed from here on, as readFromFile returns 0 for one. An
    // empty or unreadable file leaves the default in place.
    if (readFromFile(hc.batteryCapacityLevelPath, &buf) > 0) {
        info.batteryCapacityLevel = getBatteryCapacityLevel(buf);
    }
    if (readFromFile(hc.batteryStatusPath, &buf) > 0) {
        info.batteryStatus = getBatteryStatus(buf);
    }
    // The number wins over the text. Status 5 gives CALIBRATION_REQUIRED, and 7 gives UNKNOWN
    // without consulting the health file.
    if (mBatteryHealthStatus > 0) {
        info.batteryHealth = getBatteryHealthStatus(mBatteryHealthStatus);
    } else if (readFromFile(hc.batteryHealthPath, &buf) > 0) {
        info.batteryHealth = getBatteryHealth(buf);
    }
    if (readFromFile(hc.batteryTechnologyPath, &buf) > 0) info.batteryTechnology = buf;
    if (readFromFile(hc.chargingPolicyPath, &buf) > 0) {
        info.chargingPolicy = getBatteryChargingPolicy(buf);
    }
    if (readFromFile(hc.chargingStatePath, &buf) > 0) {
        info.chargingState = getBatteryChargingState(buf);
    }

    const String8 dir(platform::host::SysPath(kPowerSupplySubsystem).c_str());
    // Tracks the strongest charger seen so far, in watts. Chargers are combined: several online
    // flags can be set together, but the current and voltage limits come from a single supply.
    double bestPower = 0;
    for (const String8& charger : mChargerNames) {
        const char* name = charger.c_str();
        // Zero, an unreadable file and text that is not a number all count as offline.
        if (getIntField(supplyFile(dir, name, "online")) == 0) continue;
        // The type is read again on each update, so a port whose type file changes after init is
        // reported under its new kind.
        switch (readPowerSupplyType(supplyFile(dir, name, "type"))) {
            case ANDROID_POWER_SUPPLY_TYPE_AC:
                info.chargerAcOnline = true;
                break;
            case ANDROID_POWER_SUPPLY_TYPE_USB:
                info.chargerUsbOnline = true;
                break;
            case ANDROID_POWER_SUPPLY_TYPE_WIRELESS:
                info.chargerWirelessOnline = true;
                break;
            case ANDROID_POWER_SUPPLY_TYPE_DOCK:
                info.chargerDockOnline = true;
                break;
            // Reached for an UNKNOWN type, such as a dock with its own type name, and for a supply
            // that now calls itself a battery.
            default:
                if (isReadable(supplyFile(dir, name, "is_dock"))) {
                    info.chargerDockOnline = true;
                } else {
                    KLOG_WARNING("healthd", "%s: Unknown power supply type\n", name);
                }
        }
        const int current = getIntFieldOr(supplyFile(dir, name, "current_max"), 0);
        // A charger that does not state its voltage is taken to give 5 V.
        const int voltage = getIntFieldOr(supplyFile(dir, name, "voltage_max"), 5000000);
        // Computed in floating point because the product of the raw integers would overflow int.
        // 3000000 uA at 9000000 uV is 3.0 * 9.0 = 27 W, which beats 500000 uA at 5 V, or 2.5 W.
        const double power = (current / 1000000.0) * (voltage / 1000000.0);
        // The strict comparison keeps the first of two equal chargers. A supply without
        // current_max has 0 W and never sets the limits.
        if (power > bestPower) {
            info.maxChargingCurrentMicroamps = current;
            info.maxChargingVoltageMicrovolts = voltage;
            bestPower = power;
        }
    }
}

// Formats the snapshot of the last updateValues without reading a file. LineBuilder cuts the line
// if it outgrows the buffer.
void BatteryMonitor::logValues() {
    const HealthInfo& info = *mHealthInfo;
    const healthd_config& hc = *mHealthdConfig;
    char line[kSummarySize];
    LineBuilder out(line, sizeof(line));
    if (info.batteryPresent) {
        // The sign is printed separately because division loses it: -5 tenths has the whole part
        // 0, and this prints "-0.5". A reading of 424 prints "42.4".
        const int temp = info.batteryTemperatureTenthsCelsius;
        out.add("battery l=%d v=%d t=%s%d.%d h=%d st=%d", info.batteryLevel,
                info.batteryVoltageMillivolts, temp < 0 ? "-" : "", abs(temp / 10),
                abs(temp % 10), static_cast<int>(info.batteryHealth),
                static_cast<int>(info.batteryStatus));
        // Optional values are shown when their file was found, so a missing file is not logged as
        // a reading of 0.
        if (!hc.batteryCurrentNowPath.isEmpty()) out.add(" c=%d", info.batteryCurrentMicroamps);
        if (!hc.batteryFullChargePath.isEmpty()) out.add(" fc=%d", info.batteryFullChargeUah);
        if (!hc.batteryCycleCountPath.isEmpty()) out.add(" cc=%d", info.batteryCycleCount);
    } else {
        out.add("battery none");
    }
    // One letter for each connected kind: AC with wireless gives "chg=aw", and no charger leaves
    // "chg=" empty.
    out.add(" chg=%s%s%s%s", info.chargerAcOnline ? "a" : "", info.chargerUsbOnline ? "u" : "",
            info.chargerWirelessOnline ? "w" : "", info.chargerDockOnline ? "d" : "");
    KLOG_WARNING("healthd", "%s\n", line);
}

// Reads the status file at the time of the call, so the answer can be newer than the status in the
// snapshot.
int BatteryMonitor::getChargeStatus() {
    std::string buf;
    if (readFromFile(mHealthdConfig->batteryStatusPath, &buf) > 0) {
        return static_cast<int>(getBatteryStatus(buf));
    }
    return static_cast<int>(BatteryStatus::UNKNOWN);
}

status_t BatteryMonitor::setChargingPolicy(int value) {
    if (mHealthdConfig->chargingPolicyPath.isEmpty()) return NAME_NOT_FOUND;
    // Written as decimal text, the form getBatteryChargingPolicy reads back: 3 is ADAPTIVE. The
    // snapshot shows the change after the next updateValues.
    if (!android::base::WriteStringToFile(std::to_string(value),
                                          mHealthdConfig->chargingPolicyPath.c_str())) {
        KLOG_WARNING("healthd", "setChargingPolicy fail\n");
        return BAD_VALUE;
    }
    return OK;
}

int BatteryMonitor::getChargingPolicy() {
    std::string buf;
    // An unset path, an unreadable file and an empty one all end in the DEFAULT below, so the
    // caller gets no error.
    if (readFromFile(mHealthdConfig->chargingPolicyPath, &buf) > 0) {
        return static_cast<int>(getBatteryChargingPolicy(buf));
    }
    return static_cast<int>(BatteryChargingPolicy::DEFAULT);
}

status_t BatteryMonitor::getProperty(int id, struct BatteryProperty* val) {
    const healthd_config& hc = *mHealthdConfig;
    // This stays in place when the call ends in NAME_NOT_FOUND for an unset path or in BAD_VALUE
    // for an unlisted id.
    val->valueInt64 = INT32_MIN;
    // An unset path is an error, but a path that no longer reads gives 0 with OK.
    auto fromPath = [&](const String8& path) {
        if (path.isEmpty()) return NAME_NOT_FOUND;
        val->valueInt64 = getIntField(path);
        return OK;
    };
    // Unlike fromPath, a missing file is no error here: the caller gets 0 with OK.
    auto fromOptionalPath = [&](const String8& path) {
        val->valueInt64 = path.isEmpty() ? 0 : getIntField(path);
        return OK;
    };
    switch (id) {
        case BATTERY_PROP_CHARGE_COUNTER:
            return fromPath(hc.batteryChargeCounterPath);
        case BATTERY_PROP_CURRENT_NOW:
            return fromPath(hc.batteryCurrentNowPath);
        case BATTERY_PROP_CURRENT_AVG:
            return fromPath(hc.batteryCurrentAveragePath);
        case BATTERY_PROP_CAPACITY:
            return fromPath(hc.batteryCapacityPath);
        case BATTERY_PROP_ENERGY_COUNTER:
            // The energy counter has no file here. The config may carry a function for it, whose
            // status is returned unchanged.
            if (hc.energyCounterReader == nullptr) return NAME_NOT_FOUND;
            return hc.energyCounterReader(&val->valueInt64);
        case BATTERY_PROP_BATTERY_STATUS:
            val->valueInt64 = getChargeStatus();
            return OK;
        case BATTERY_PROP_MANUFACTURING_DATE:
            return fromOptionalPath(hc.batteryManufacturingDatePath);
        case BATTERY_PROP_FIRST_USAGE_DATE:
            return fromOptionalPath(hc.batteryFirstUsageDatePath);
        case BATTERY_PROP_CHARGING_POLICY:
            val->valueInt64 = getChargingPolicy();
            return OK;
        case BATTERY_PROP_STATE_OF_HEALTH:
            return fromOptionalPath(hc.batteryStateOfHealthPath);
        case BATTERY_PROP_PART_STATUS:
            val->valueInt64 = 0;
            return OK;
        default:
            return BAD_VALUE;
    }
}

status_t BatteryMonitor::getSerialNumber(std::optional<std::string>* out) {
    // OK with an empty optional tells the caller there is no serial number, so the optional must
    // be tested before use.
    out->reset();
    return OK;
}

// Prints the last snapshot plus three values read afresh through getProperty. Status and health
// appear as the numbers of their enums.
void BatteryMonitor::dumpState(int fd) {
    const HealthInfo& info = *mHealthInfo;
    const healthd_config& hc = *mHealthdConfig;
    writeLine(fd, "ac: %d usb: %d wireless: %d dock: %d current_max: %d voltage_max: %d\n",
              info.chargerAcOnline, info.chargerUsbOnline, info.chargerWirelessOnline,
              info.chargerDockOnline, info.maxChargingCurrentMicroamps,
              info.maxChargingVoltageMicrovolts);
    writeLine(fd, "status: %d health: %d present: %d\n", static_cast<int>(info.batteryStatus),
              static_cast<int>(info.batteryHealth), info.batteryPresent);
    writeLine(fd, "level: %d voltage: %d temp: %d\n", info.batteryLevel,
              info.batteryVoltageMillivolts, info.batteryTemperatureTenthsCelsius);
    BatteryProperty value;
    if (!hc.batteryCurrentNowPath.isEmpty()) {
        // The status can be ignored: the path was just checked, and for this id an unset path is
        // the one failure. The same holds for the two calls below.
        getProperty(BATTERY_PROP_CURRENT_NOW, &value);
        writeLine(fd, "current now: %" PRId64 "\n", value.valueInt64);
    }
    if (!hc.batteryCurrentAveragePath.isEmpty()) {
        getProperty(BATTERY_PROP_CURRENT_AVG, &value);
        writeLine(fd, "current avg: %" PRId64 "\n", value.valueInt64);
    }
    if (!hc.batteryChargeCounterPath.isEmpty()) {
        getProperty(BATTERY_PROP_CHARGE_COUNTER, &value);
        writeLine(fd, "charge counter: %" PRId64 "\n", value.valueInt64);
    }
    if (!hc.batteryCurrentNowPath.isEmpty()) {
        // The same label as above, but this is the value from the last updateValues, while the
        // earlier one was read during the dump, so the two can differ.
        writeLine(fd, "current now: %d\n", info.batteryCurrentMicroamps);
    }
    if (!hc.batteryCycleCountPath.isEmpty()) {
        writeLine(fd, "cycle count: %d\n", info.batteryCycleCount);
    }
    if (!hc.batteryFullChargePath.isEmpty()) {
        writeLine(fd, "Full charge: %d\n", info.batteryFullChargeUah);
    }
}

}  // namespace android
