// A normal-world client of the variable service for tests and host
// programs: builds each command's request, lays request and response out in
// one buffer [request | response] with the response filled with a canary,
// passes both to a transport (the request gate by default) and reads the
// reply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "EfiTypes.h"
#include "TableInfo.h"
#include "tvex/ta_loader.h"

namespace vaultra_test {

using Bytes = std::vector<uint8_t>;
using Name16 = std::vector<CHAR16>;  // UCS-2 with its terminator

// Delivers one request; the two buffers lie in one allocation, the request
// first.
using NwTransport = std::function<void(uint8_t* request, size_t requestLength, uint8_t* response,
                                       size_t responseLength)>;

// The request gate of the application linked into this program.
NwTransport GateTransport();
// The application object of an application the TEE stand-in's loader
// brought up.
NwTransport LoaderTransport(tee_ta* ta);

// An Initialize parameter block: version, count, the entries, and for
// blocks of 180 bytes or more the policy flags at 176; `size` bytes long
// (0: the size the version needs).
Bytes ParameterBlock(uint32_t version, uint32_t count, const std::vector<TableInfoEntry>& entries,
                     uint32_t policyFlags = 0, uint32_t size = 0);
// A version 0x10002 block of seven entries {3, zero GUID, i}.
Bytes DefaultParameterBlock(uint32_t policyFlags = 0);

struct NwReply {
    EFI_STATUS Status = 0;
    Bytes Response;  // the whole response area after the call
    Bytes Request;   // the request area after the call (0x8015, 0x8016 write there)
    uint32_t Word(size_t offset) const;
    uint64_t Word64(size_t offset) const;
};

class NwClient {
  public:
    static constexpr uint8_t kCanary = 0xA5;
    // Room the parsed calls give a variable's data, a name or the log.
    static constexpr uint32_t kDataCapacity = 0x10000;
    static constexpr uint32_t kNameCapacity = 1024;

    explicit NwClient(NwTransport transport = GateTransport());

    // Any request bytes and a canary response of `responseLength` bytes.
    // The status is the word at response +8 (the canary when not written).
    NwReply Send(const Bytes& request, size_t responseLength) const;

    // Requests of each command, payload after the fixed words.
    static Bytes GetVariableRequest(const Name16& name, const EFI_GUID& guid, uint32_t capacity);
    static Bytes SetVariableRequest(const Name16& name, const EFI_GUID& guid, uint32_t attributes,
                                    const Bytes& data);
    static Bytes GetNextVariableNameRequest(const Name16& name, const EFI_GUID& guid,
                                            uint32_t nameSize);
    static Bytes QueryVariableInfoRequest(uint32_t attributes);
    static Bytes InitializeRequest(const Bytes& block);
    static Bytes WordRequest(uint32_t command, uint32_t argument);  // 0x800B, 0x800C
    static Bytes BareRequest(uint32_t command);                     // 0x800A, 0x8017, ...
    static Bytes PolicyRegisterRequest(const Bytes& entry);
    static Bytes PolicyDumpRequest(uint32_t areaSize, uint32_t sizeWord);
    static Bytes PolicyIsEnabledRequest();

    // Parsed calls.
    EFI_STATUS GetVariable(const Name16& name, const EFI_GUID& guid, Bytes* data,
                           uint32_t* attributes = nullptr, uint32_t capacity = kDataCapacity) const;
    EFI_STATUS SetVariable(const Name16& name, const EFI_GUID& guid, uint32_t attributes,
                           const Bytes& data, uint32_t* syncTableId = nullptr) const;
    // `name` and `guid` in: the previous variable (empty name to start);
    // out: the next.
    EFI_STATUS GetNextVariableName(Name16* name, EFI_GUID* guid) const;
    EFI_STATUS QueryVariableInfo(uint32_t attributes, uint64_t* maximumStorage,
                                 uint64_t* remainingStorage, uint64_t* maximumVariable) const;
    EFI_STATUS Initialize(const Bytes& block) const;
    EFI_STATUS ExitBootServices() const;
    EFI_STATUS SyncVarTables(uint32_t tableId) const;
    EFI_STATUS DumpLog(Bytes* log) const;
    EFI_STATUS PolicyRegister(const Bytes& entry) const;
    EFI_STATUS PolicyDump(Bytes* policies) const;
    EFI_STATUS PolicyIsEnabled(uint8_t* enabled) const;
    EFI_STATUS PolicyLock() const;
    EFI_STATUS PolicyDisable() const;

    // Every (name, GUID) pair in enumeration order.
    struct VariableId {
        Name16 Name;
        EFI_GUID Guid;
    };
    EFI_STATUS Enumerate(std::vector<VariableId>* variables) const;

  private:
    NwTransport transport_;
};

// The lines of a DumpLog area: the ring after the 128-byte banner, split at
// the zero bytes that end each line.
std::vector<std::string> LogLines(const Bytes& log);

}  // namespace vaultra_test
