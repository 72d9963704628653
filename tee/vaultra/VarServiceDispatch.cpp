#include "VarServiceDispatch.h"

#include <optional>

#include "AppLoad.h"
#include "BufferRange.h"
#include "InitParameterBlock.h"
#include "LogRing.h"
#include "SetVariable.h"
#include "TableSync.h"
#include "UefiLib.h"
#include "UnicodeVars.h"
#include "VarServiceMessages.h"
#include "VariableInitialize.h"
#include "VariablePolicy.h"
#include "VariableRead.h"
#include "VariableState.h"
#include "tvex/tvex.h"

namespace {

using namespace varmsg;

// The two buffers of one request.
struct Message {
    uint8_t* Request;
    size_t RequestLength;
    uint8_t* Response;
    size_t ResponseLength;

    uint32_t Arg(uint32_t offset) const { return ReadU32(Request + offset); }
    bool InRequest(uint32_t offset, uint32_t length) const {
        return CheckBufferRange(offset, length, Request, RequestLength) == EFI_SUCCESS;
    }
    bool InResponse(uint32_t offset, uint32_t length) const {
        return CheckBufferRange(offset, length, Response, ResponseLength) == EFI_SUCCESS;
    }
    void Put(uint32_t offset, uint32_t value) const { WriteU32(Response + offset, value); }
    void Put64(uint32_t offset, uint64_t value) const {
        WriteU32(Response + offset, static_cast<uint32_t>(value));
        WriteU32(Response + offset + 4, static_cast<uint32_t>(value >> 32));
    }
};

// A UCS-2 name inside a message may sit at an odd address, but the services
// read it in 16-bit units: such a name is worked on in an aligned copy that
// is written back when the service may have changed it.
class AlignedName {
  public:
    AlignedName(uint8_t* bytes, uint32_t size) : bytes_(bytes), size_(size) {
        if ((reinterpret_cast<uintptr_t>(bytes) & 1) == 0) {
            name_ = reinterpret_cast<CHAR16*>(bytes);
            return;
        }
        copy_ = static_cast<CHAR16*>(tvex_malloc(size == 0 ? 2 : size));
        if (copy_ != nullptr) CopyMem(copy_, bytes, size);
        name_ = copy_;
    }
    ~AlignedName() { tvex_free(copy_); }
    AlignedName(const AlignedName&) = delete;
    AlignedName& operator=(const AlignedName&) = delete;

    CHAR16* get() const { return name_; }
    void WriteBack() const {
        if (copy_ != nullptr) CopyMem(bytes_, copy_, size_);
    }

  private:
    uint8_t* bytes_;
    uint32_t size_;
    CHAR16* name_ = nullptr;
    CHAR16* copy_ = nullptr;
};

EFI_GUID GuidAt(const uint8_t* bytes) {
    EFI_GUID guid;
    CopyMem(&guid, bytes, sizeof guid);
    return guid;
}

// The name rule of GetVariable and SetVariable, read byte by byte.
EFI_STATUS CheckNameAndGuid(const uint8_t* name, uint32_t nameSize, uint32_t guidSize) {
    if (nameSize < 2 || (nameSize & 1) != 0) return EFI_INVALID_PARAMETER;
    if (ReadU16(name + nameSize - 2) != 0) return EFI_ABORTED;
    uint32_t units = 0;
    while (ReadU16(name + 2 * units) != 0) ++units;
    if (2 * (units + 1) != nameSize) return EFI_ABORTED;
    if (guidSize != sizeof(EFI_GUID)) return EFI_ABORTED;
    return EFI_SUCCESS;
}

// The name (+8, +12) and GUID (+16, +20) pairs of GetVariable and
// SetVariable.
class VariableKey {
  public:
    explicit VariableKey(const Message& m)
        : nameOffset_(m.Arg(kArg0)),
          nameSize_(m.Arg(kArg1)),
          guidOffset_(m.Arg(kArg2)),
          guidSize_(m.Arg(kArg3)),
          request_(m.Request) {
        inRange_ = m.InRequest(nameOffset_, nameSize_) && m.InRequest(guidOffset_, guidSize_);
    }
    bool InRange() const { return inRange_; }
    // The name rule, then the aligned name and the GUID; run after every
    // range check of the command has passed.
    EFI_STATUS Read() {
        EFI_STATUS status = CheckNameAndGuid(request_ + nameOffset_, nameSize_, guidSize_);
        if (status != EFI_SUCCESS) return status;
        name_.emplace(request_ + nameOffset_, nameSize_);
        if (name_->get() == nullptr) return EFI_OUT_OF_RESOURCES;
        guid_ = GuidAt(request_ + guidOffset_);
        return EFI_SUCCESS;
    }
    const CHAR16* Name() const { return name_->get(); }
    const EFI_GUID* Guid() const { return &guid_; }

  private:
    uint32_t nameOffset_, nameSize_, guidOffset_, guidSize_;
    uint8_t* request_;
    bool inRange_ = false;
    std::optional<AlignedName> name_;
    EFI_GUID guid_{};
};

EFI_STATUS RunGetVariable(const Message& m) {
    VariableKey key(m);
    const uint32_t capacity = m.Arg(kArg4);
    if (!key.InRange() || !m.InResponse(get::kData, capacity)) return EFI_ABORTED;
    EFI_STATUS status = key.Read();
    if (status != EFI_SUCCESS) return status;
    uint32_t attributes = 0, size = capacity;
    m.Put(get::kDataOffset, get::kData);
    status = TzGetVariable(key.Name(), key.Guid(), &attributes, &size,
                           capacity == 0 ? nullptr : m.Response + get::kData);
    m.Put(get::kAttributes, attributes);
    m.Put(get::kDataSize, size);
    m.Put(kLength, get::kData + size);
    return status;
}

EFI_STATUS RunSetVariable(const Message& m) {
    VariableKey key(m);
    const uint32_t attributes = m.Arg(kArg4);
    const uint32_t dataOffset = m.Arg(kArg5), dataSize = m.Arg(kArg6);
    if (!key.InRange() || !m.InRequest(dataOffset, dataSize)) return EFI_ABORTED;
    EFI_STATUS status = key.Read();
    if (status != EFI_SUCCESS) return status;
    uint32_t syncTableId = ReadU32(m.Response + set::kSyncTableId);
    uint32_t reserved = ReadU32(m.Response + set::kReserved);
    status = TzSetVariable(key.Name(), key.Guid(), attributes, dataSize, m.Request + dataOffset,
                           &syncTableId, &reserved, 0);
    m.Put(set::kSyncTableId, syncTableId);
    m.Put(set::kReserved, reserved);
    return status;
}

EFI_STATUS RunGetNextVariableName(const Message& m) {
    const uint32_t guidOffset = m.Arg(kArg0), guidSize = m.Arg(kArg1);
    const uint32_t nameOffset = m.Arg(kArg2), nameSize = m.Arg(kArg3);
    if (!m.InRequest(nameOffset, nameSize) || !m.InRequest(guidOffset, sizeof(EFI_GUID)) ||
        !m.InResponse(next::kGuid, sizeof(EFI_GUID)) || !m.InResponse(next::kName, nameSize)) {
        return EFI_ABORTED;
    }
    if (guidSize != sizeof(EFI_GUID)) return EFI_INVALID_PARAMETER;
    m.Put(next::kGuidOffset, next::kGuid);
    m.Put(next::kGuidSize, sizeof(EFI_GUID));
    m.Put(next::kNameOffset, next::kName);
    m.Put(next::kNameSize, nameSize);
    CopyMem(m.Response + next::kGuid, m.Request + guidOffset, sizeof(EFI_GUID));
    CopyMem(m.Response + next::kName, m.Request + nameOffset, nameSize);
    EFI_GUID guid = GuidAt(m.Response + next::kGuid);
    uint32_t size = nameSize;
    EFI_STATUS status;
    if (nameSize == 0) {
        CHAR16 empty = 0;
        status = TzGetNextVariableName(&size, &empty, &guid);
    } else {
        AlignedName name(m.Response + next::kName, nameSize);
        if (name.get() == nullptr) return EFI_OUT_OF_RESOURCES;
        status = TzGetNextVariableName(&size, name.get(), &guid);
        name.WriteBack();
    }
    CopyMem(m.Response + next::kGuid, &guid, sizeof guid);
    m.Put(next::kNameSize, size);
    m.Put(kLength, next::kName + size);
    return status;
}

EFI_STATUS RunQueryVariableInfo(const Message& m) {
    uint64_t maximumStorage = 0, remainingStorage = 0, maximumVariableSize = 0;
    EFI_STATUS status =
        TzQueryVariableInfo(m.Arg(kArg0), &maximumStorage, &remainingStorage, &maximumVariableSize);
    m.Put64(query::kMaximumStorage, maximumStorage);
    m.Put64(query::kRemainingStorage, remainingStorage);
    m.Put64(query::kMaximumVariableSize, maximumVariableSize);
    return status;
}

EFI_STATUS RunInitialize(const Message& m) {
    const uint32_t blockOffset = m.Arg(kArg0), blockSize = m.Arg(kArg1);
    if (blockSize < 4 || !m.InRequest(blockOffset, 4)) return EFI_ABORTED;
    const uint8_t* block = m.Request + blockOffset;
    const uint32_t needed = initblock::NeededSize(ReadU32(block + initblock::kVersion));
    if (needed == 0 || blockSize < needed || !m.InRequest(blockOffset, needed)) {
        return EFI_ABORTED;
    }
    // Nothing past the size the version needs is read.
    EFI_STATUS status = TzVariablePolicyInitialize(block, needed);
    if (status != EFI_SUCCESS) return status;
    return TzVariableInitialize(block);
}

EFI_STATUS RunExitBootServices(const Message&) {
    gExitBootServices = 1;
    TzVariablePolicyExitBootServices();
    return EFI_SUCCESS;
}

EFI_STATUS RunSyncVarTables(const Message& m) { return TzSyncVarTables(m.Arg(kArg0)); }

EFI_STATUS RunDumpLog(const Message& m) {
    uint32_t size = m.Arg(kArg0);
    if (!m.InResponse(dump::kLog, size)) return EFI_ABORTED;
    m.Put(dump::kLogOffset, dump::kLog);
    m.Put(dump::kLogSize, size);
    EFI_STATUS status = DumpLogBuffer(size == 0 ? nullptr : m.Response + dump::kLog, &size);
    m.Put(dump::kLogSize, size);
    m.Put(kLength, dump::kLog + size);
    return status;
}

EFI_STATUS RunUnsupported(const Message&) { return EFI_UNSUPPORTED; }

EFI_STATUS RunPolicyRegister(const Message& m) {
    const uint32_t entryOffset = m.Arg(kArg0), entrySize = m.Arg(kArg1);
    if (!m.InRequest(entryOffset, entrySize) || !m.InRequest(entryOffset, kPolicyEntryHeadSize)) {
        return EFI_ABORTED;
    }
    const uint8_t* entry = m.Request + entryOffset;
    if (entrySize < kPolicyEntryHeadSize || entrySize < ReadU16(entry + 4)) {
        return EFI_INVALID_PARAMETER;
    }
    return TzVariablePolicyRegister(entry);
}

EFI_STATUS RunPolicyDump(const Message& m) {
    const uint32_t areaOffset = m.Arg(kArg0), areaSize = m.Arg(kArg1);
    const uint32_t wordOffset = m.Arg(kArg2), wordSize = m.Arg(kArg3);
    if (!m.InRequest(areaOffset, areaSize) || !m.InRequest(wordOffset, wordSize)) {
        return EFI_ABORTED;
    }
    if (wordSize < 4) return EFI_ABORTED;
    uint32_t size = ReadU32(m.Request + wordOffset);
    if (areaSize < size) return EFI_ABORTED;
    EFI_STATUS status =
        TzVariablePolicyDump(areaSize == 0 ? nullptr : m.Request + areaOffset, &size);
    WriteU32(m.Request + wordOffset, size);
    return status;
}

EFI_STATUS RunPolicyIsEnabled(const Message& m) {
    const uint32_t byteOffset = m.Arg(kArg0), byteSize = m.Arg(kArg1);
    if (!m.InRequest(byteOffset, byteSize)) return EFI_ABORTED;
    return TzVariablePolicyIsEnabled(byteSize == 0 ? nullptr : m.Request + byteOffset);
}

EFI_STATUS RunPolicyLock(const Message&) { return TzVariablePolicyLock(); }
EFI_STATUS RunPolicyDisable(const Message&) { return TzVariablePolicyDisable(); }

struct CommandRow {
    uint32_t Command;
    uint32_t MinRequest;
    uint32_t MinResponse;  // also the size cleared before the command runs
    EFI_STATUS (*Run)(const Message&);
};

constexpr CommandRow kCommands[] = {
    {kGetVariable, 28, 24, RunGetVariable},
    {kSetVariable, 36, 20, RunSetVariable},
    {kGetNextVariableName, 24, 28, RunGetNextVariableName},
    {kQueryVariableInfo, 12, 40, RunQueryVariableInfo},
    {kInitialize, 16, 12, RunInitialize},
    {kExitBootServices, 8, 12, RunExitBootServices},
    {kSyncVarTables, 12, 12, RunSyncVarTables},
    {kDumpLog, 12, 20, RunDumpLog},
    {kUnsupported800D, 8, 12, RunUnsupported},
    {kUnsupported800E, 8, 12, RunUnsupported},
    {kPolicyRegister, 16, 12, RunPolicyRegister},
    {kPolicyDump, 24, 12, RunPolicyDump},
    {kPolicyIsEnabled, 16, 12, RunPolicyIsEnabled},
    {kPolicyLock, 8, 12, RunPolicyLock},
    {kPolicyDisable, 8, 12, RunPolicyDisable},
};

const CommandRow* FindCommand(uint32_t command) {
    for (const CommandRow& row : kCommands) {
        if (row.Command == command) return &row;
    }
    return nullptr;
}

}  // namespace

EFI_STATUS svc_uefi_var_entry(uint8_t* request, size_t requestLength, uint8_t* response,
                              size_t responseLength) {
    InitUniCodeVars();
    if (response == nullptr || responseLength < kHeaderSize) return EFI_ABORTED;
    if (IsReloadedFlag != 0) {
        WriteU32(response + kStatus, EFI_UNSUPPORTED);
        return EFI_UNSUPPORTED;
    }
    WriteU32(response + kStatus, EFI_ABORTED);
    if (request == nullptr || requestLength < 4) return EFI_ABORTED;
    const uint32_t command = ReadU32(request);
    const CommandRow* row = FindCommand(command);
    if (row == nullptr) return EFI_ABORTED;
    if (requestLength < row->MinRequest || responseLength < row->MinResponse) return EFI_ABORTED;
    SetMem(response, row->MinResponse, 0);
    WriteU32(response + kCommand, command);
    WriteU32(response + kLength, row->MinResponse);
    WriteU32(response + kStatus, EFI_ABORTED);
    const Message message{request, requestLength, response, responseLength};
    EFI_STATUS status = row->Run(message);
    WriteU32(response + kStatus, status);
    return status;
}
