#pragma once

// Every method of the seven interfaces, from a table written by hand: its
// interface's descriptor, its code and flags, and a call of it on a proxy.

#include <functional>
#include <ostream>

#include "bt_testing.h"

namespace bt_test {

inline const std::array<uint8_t, 6> kMethodAddr = {1, 2, 3, 4, 5, 6};

struct MethodRow {
    const char* descriptor;
    const char* method;
    transaction_code_t code;
    binder_flags_t flags;
    std::function<ScopedAStatus(const Proxies&)> call;
};

inline void PrintTo(const MethodRow& row, std::ostream* os) { *os << row.method; }

inline std::vector<MethodRow> Methods() {
    const auto cb = std::shared_ptr<IBluetoothCccCallback>();
    return {
        {"vendor.vantor.bluetooth_ext.IBluetoothCcc", "registerForLmpEvents", 1, kTwoWay,
         [=](const Proxies& p) { return p.ccc->registerForLmpEvents(cb, kMethodAddr, {}); }},
        {"vendor.vantor.bluetooth_ext.IBluetoothCcc", "unregisterLmpEvents", 2, kTwoWay,
         [](const Proxies& p) { return p.ccc->unregisterLmpEvents(kMethodAddr); }},
        {"vendor.vantor.bluetooth_ext.IBluetoothCcc", "startPresenceReport", 3, kTwoWay,
         [=](const Proxies& p) { return p.ccc->startPresenceReport(cb, kMethodAddr, 1, 2, true); }},
        {"vendor.vantor.bluetooth_ext.IBluetoothCcc", "stopPresenceReport", 4, kTwoWay,
         [](const Proxies& p) { return p.ccc->stopPresenceReport(kMethodAddr, 1); }},
        {"vendor.vantor.bluetooth_ext.IBluetoothCcc", "startConfidenceReport", 5, kTwoWay,
         [=](const Proxies& p) { return p.ccc->startConfidenceReport(cb, 1, {}); }},
        {"vendor.vantor.bluetooth_ext.IBluetoothCcc", "stopConfidenceReport", 6, kTwoWay,
         [](const Proxies& p) { return p.ccc->stopConfidenceReport(1); }},
        {"vendor.vantor.bluetooth_ext.IBluetoothCccCallback", "onEventGenerated", 1, kTwoWay,
         [](const Proxies& p) {
             return p.cccCallback->onEventGenerated({}, kMethodAddr, Direction::TX,
                                                    LmpEventId::CONNECT_IND, u'a');
         }},
        {"vendor.vantor.bluetooth_ext.IBluetoothCccCallback", "onRegistered", 2, kTwoWay,
         [](const Proxies& p) { return p.cccCallback->onRegistered(true); }},
        {"vendor.vantor.bluetooth_ext.IBluetoothCccCallback", "onPresenceReportGenerated", 3,
         kTwoWay,
         [](const Proxies& p) {
             return p.cccCallback->onPresenceReportGenerated(kMethodAddr, 1,
                                                             PresenceReport::PRESENT);
         }},
        {"vendor.vantor.bluetooth_ext.IBluetoothCccCallback", "onConfidenceReportGenerated", 4,
         kTwoWay,
         [](const Proxies& p) {
             return p.cccCallback->onConfidenceReportGenerated(1, RssiConfidenceLevel::HIGH);
         }},
        {"vendor.vantor.bluetooth_ext.IBTChannelAvoidance", "setBluetoothChannelStatus", 1, kOneway,
         [](const Proxies& p) { return p.channelAvoidance->setBluetoothChannelStatus({}); }},
        {"vendor.vantor.bluetooth_ext.IBluetoothEwp", "enableEwp", 1, kOneway,
         [](const Proxies& p) { return p.ewp->enableEwp(u'x'); }},
        {"vendor.vantor.bluetooth_ext.IBluetoothEwp", "disableEwp", 2, kOneway,
         [](const Proxies& p) { return p.ewp->disableEwp(); }},
        {"vendor.vantor.bluetooth_ext.IBluetoothExt", "setBluetoothCmdPacket", 1, kTwoWay,
         [](const Proxies& p) {
             bool r = false;
             return p.ext->setBluetoothCmdPacket(u'x', {1}, &r);
         }},
        {"vendor.vantor.bluetooth_ext.IBluetoothFinder", "sendPrecomputedKeys", 1, kTwoWay,
         [](const Proxies& p) {
             return p.finder->sendPrecomputedKeys({1, 2});
         }},
        {"vendor.vantor.bluetooth_ext.IBluetoothFinder", "setPoweredOffMode", 2, kTwoWay,
         [](const Proxies& p) { return p.finder->setPoweredOffMode(true); }},
        {"vendor.vantor.bluetooth_ext.IBluetoothSar", "setBluetoothTxPowerCap", 1, kOneway,
         [](const Proxies& p) { return p.sar->setBluetoothTxPowerCap(1); }},
        {"vendor.vantor.bluetooth_ext.IBluetoothSar", "setBluetoothTechBasedTxPowerCap", 2, kOneway,
         [](const Proxies& p) { return p.sar->setBluetoothTechBasedTxPowerCap(1, 2, 3); }},
        {"vendor.vantor.bluetooth_ext.IBluetoothSar", "setBluetoothModeBasedTxPowerCap", 3, kOneway,
         [](const Proxies& p) { return p.sar->setBluetoothModeBasedTxPowerCap({}, {}, {}); }},
        {"vendor.vantor.bluetooth_ext.IBluetoothSar", "setBluetoothModeBasedTxPowerCapPlusHR", 4,
         kOneway,
         [](const Proxies& p) { return p.sar->setBluetoothModeBasedTxPowerCapPlusHR({}, {}, {}); }},
        {"vendor.vantor.bluetooth_ext.IBluetoothSar", "setBluetoothAreaCode", 5, kOneway,
         [](const Proxies& p) { return p.sar->setBluetoothAreaCode(1); }},
    };
}

}  // namespace bt_test
