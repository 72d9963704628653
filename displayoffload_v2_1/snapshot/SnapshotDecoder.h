#pragma once

// Turns the MCU's metric record into the key/value pairs a client reads, in
// the order and under the names the firmware's table fixes.

#include <vector>

#include "rpc/McuProtocol.h"
#include "snapshot/KeyValue.h"

namespace vendor::vantor_quorvel::displayoffload::implementation {

// Most pairs a record can give (every group present).
constexpr size_t kSnapshotPairsMax = 95;

void buildKeyValuePairs(const PackedDataBindingSnapshot& snapshot, std::vector<KeyValue>& pairs);

}  // namespace vendor::vantor_quorvel::displayoffload::implementation
