#include "RequestGate.h"

#include <cstdint>

#include "VarServiceDispatch.h"

namespace {
constexpr size_t kMinimumLength = 4;
constexpr uint16_t kServiceCommandBit = 0x8000;
}  // namespace

void HandleVarServiceRequest(void* request, size_t requestLength, void* response,
                             size_t responseLength) {
    if (request == nullptr || response == nullptr) return;
    if (requestLength < kMinimumLength || responseLength < kMinimumLength) return;
    const uintptr_t req = reinterpret_cast<uintptr_t>(request);
    const uintptr_t resp = reinterpret_cast<uintptr_t>(response);
    if (req >= resp || resp - req < requestLength) return;
    if (resp + responseLength < resp) return;
    const auto* bytes = static_cast<const uint8_t*>(request);
    const uint16_t command = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    if ((command & kServiceCommandBit) == 0) return;
    svc_uefi_var_entry(static_cast<uint8_t*>(request), requestLength,
                       static_cast<uint8_t*>(response), responseLength);
}
