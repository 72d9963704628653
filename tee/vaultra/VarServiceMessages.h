// Commands of the variable service and the layouts of their messages. All
// words are u32 little-endian; offsets count from the start of the buffer
// that holds them. Every response begins with the command, its length and
// its status.
#pragma once

#include <cstdint>

namespace varmsg {

enum Command : uint32_t {
    kGetVariable = 0x8000,
    kSetVariable = 0x8001,
    kGetNextVariableName = 0x8002,
    kQueryVariableInfo = 0x8003,
    kInitialize = 0x8006,
    kExitBootServices = 0x800A,
    kSyncVarTables = 0x800B,
    kDumpLog = 0x800C,
    kUnsupported800D = 0x800D,
    kUnsupported800E = 0x800E,
    kPolicyRegister = 0x8014,
    kPolicyDump = 0x8015,
    kPolicyIsEnabled = 0x8016,
    kPolicyLock = 0x8017,
    kPolicyDisable = 0x8018,
};

// Response header.
constexpr uint32_t kCommand = 0;
constexpr uint32_t kLength = 4;
constexpr uint32_t kStatus = 8;
constexpr uint32_t kHeaderSize = 12;

// Request words after the command (+0) and an unused length (+4).
constexpr uint32_t kArg0 = 8;
constexpr uint32_t kArg1 = 12;
constexpr uint32_t kArg2 = 16;
constexpr uint32_t kArg3 = 20;
constexpr uint32_t kArg4 = 24;
constexpr uint32_t kArg5 = 28;
constexpr uint32_t kArg6 = 32;

// GetVariable request: name offset, name size, GUID offset, GUID size, data
// capacity. Response: attributes, data offset, data size, data.
namespace get {
constexpr uint32_t kAttributes = 12;
constexpr uint32_t kDataOffset = 16;
constexpr uint32_t kDataSize = 20;
constexpr uint32_t kData = 24;
}  // namespace get

// SetVariable request: name offset, name size, GUID offset, GUID size,
// attributes, data offset, data size. Response: table to synchronise, 0.
namespace set {
constexpr uint32_t kSyncTableId = 12;
constexpr uint32_t kReserved = 16;
constexpr uint32_t kResponseSize = 20;
}  // namespace set

// GetNextVariableName request: GUID offset, GUID size, name offset, name
// size. Response: GUID offset, GUID size, name offset, name size, GUID, name.
namespace next {
constexpr uint32_t kGuidOffset = 12;
constexpr uint32_t kGuidSize = 16;
constexpr uint32_t kNameOffset = 20;
constexpr uint32_t kNameSize = 24;
constexpr uint32_t kGuid = 28;
constexpr uint32_t kName = 44;
}  // namespace next

// QueryVariableInfo request: attributes. Response: 0, then three u64:
// maximum storage, remaining storage, maximum variable size.
namespace query {
constexpr uint32_t kZero = 12;
constexpr uint32_t kMaximumStorage = 16;
constexpr uint32_t kRemainingStorage = 24;
constexpr uint32_t kMaximumVariableSize = 32;
constexpr uint32_t kResponseSize = 40;
}  // namespace query

// DumpLog request: log area size. Response: log offset, log size, log.
namespace dump {
constexpr uint32_t kLogOffset = 12;
constexpr uint32_t kLogSize = 16;
constexpr uint32_t kLog = 20;
}  // namespace dump

}  // namespace varmsg
