/*
 * Converts between brightness fractions and panel DBV values by linear interpolation in two
 * constant tables, one for normal and one for doze mode. The public getters pick a table and leave
 * the search and the clamping to the two templates. initialize() just sets isValid from the test
 * switch; the conversions themselves do not look at it.
 */
#include "vendor/vantor/wearable/display/common/DisplayConfig.h"

#include <atomic>
#include <cmath>
#include <cstddef>

namespace vendor::vantor::wearable::display::common {
namespace {

struct Point {
    double brightness;
    double dbv;
};

// Panel tables: brightness fraction to DBV, increasing in both columns.
constexpr Point kNormal[] = {{0.0, 8}, {0.1, 120}, {0.5, 1100}, {0.8, 2600}, {1.0, 4095}};
constexpr Point kDoze[] = {{0.0, 4}, {0.5, 200}, {1.0, 800}};

template <size_t N>
double ToDbv(const Point (&table)[N], double brightness) {
    // With a plain <= test NaN would fail this and each later comparison, and come out as the
    // highest DBV.
    if (!(brightness > table[0].brightness)) return table[0].dbv;  // also NaN
    for (size_t i = 1; i < N; ++i) {
        if (brightness <= table[i].brightness) {
            const Point& a = table[i - 1];
            const Point& b = table[i];
            return a.dbv +
                   (brightness - a.brightness) * (b.dbv - a.dbv) / (b.brightness - a.brightness);
        }
    }
    return table[N - 1].dbv;
}

// The inverse search; it relies on DBV rising strictly, which also keeps the divisor from being
// zero.
template <size_t N>
double ToBrightness(const Point (&table)[N], double dbv) {
    if (dbv <= table[0].dbv) return table[0].brightness;
    for (size_t i = 1; i < N; ++i) {
        if (dbv <= table[i].dbv) {
            const Point& a = table[i - 1];
            const Point& b = table[i];
            return a.brightness + (dbv - a.dbv) * (b.brightness - a.brightness) / (b.dbv - a.dbv);
        }
    }
    return table[N - 1].brightness;
}

// Read on each initialize(), so a change leaves isValid as it was until the next call.
std::atomic<bool> gInitializeFails{false};

}  // namespace

DisplayConfig& DisplayConfig::getInstance() {
    static DisplayConfig* instance = new DisplayConfig();  // lives until process exit
    return *instance;
}

bool DisplayConfig::initialize() {
    isValid = !gInitializeFails.load();
    return isValid;
}

unsigned int DisplayConfig::getNormalDbv(double brightness) const {
    // Rounds to nearest because the cast alone would cut a result just below a whole number down
    // by one.
    return static_cast<unsigned int>(std::lround(ToDbv(kNormal, brightness)));
}

unsigned int DisplayConfig::getDozeDbv(double brightness) const {
    return static_cast<unsigned int>(std::lround(ToDbv(kDoze, brightness)));
}

double DisplayConfig::getNormalBrightness(unsigned int dbv) const {
    return ToBrightness(kNormal, static_cast<double>(dbv));
}

void DisplayConfig::setInitializeFailsForTesting(bool fails) { gInitializeFails = fails; }

}  // namespace vendor::vantor::wearable::display::common
