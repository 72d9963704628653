#include "NwClient.h"

#include <algorithm>
#include <cstring>

#include "RequestGate.h"
#include "UefiLib.h"
#include "VarServiceMessages.h"

namespace vaultra_test {

namespace {

using namespace varmsg;

constexpr uint32_t kGuidSize = sizeof(EFI_GUID);

// A request being laid out: the fixed words, then payloads appended at
// 4-byte boundaries.
class RequestBuilder {
  public:
    RequestBuilder(uint32_t command, uint32_t fixedSize) : bytes_(fixedSize, 0) {
        Set(kCommand, command);
    }
    void Set(uint32_t offset, uint32_t value) { WriteU32(bytes_.data() + offset, value); }
    uint32_t Append(const void* data, size_t size) {
        bytes_.resize(AlignUp4(bytes_.size()), 0);
        const uint32_t offset = static_cast<uint32_t>(bytes_.size());
        const auto* p = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
        return offset;
    }
    Bytes Finish() {
        Set(kLength, static_cast<uint32_t>(bytes_.size()));
        return bytes_;
    }

  private:
    Bytes bytes_;
};

uint32_t SizeOf(const Name16& name) { return static_cast<uint32_t>(name.size() * sizeof(CHAR16)); }

// The name and GUID pairs of GetVariable and SetVariable (+8 to +20).
void AppendKey(RequestBuilder& r, const Name16& name, const EFI_GUID& guid) {
    r.Set(kArg0, r.Append(name.data(), SizeOf(name)));
    r.Set(kArg1, SizeOf(name));
    r.Set(kArg2, r.Append(&guid, kGuidSize));
    r.Set(kArg3, kGuidSize);
}

}  // namespace

NwTransport GateTransport() {
    return [](uint8_t* request, size_t requestLength, uint8_t* response, size_t responseLength) {
        HandleVarServiceRequest(request, requestLength, response, responseLength);
    };
}

NwTransport LoaderTransport(tee_ta* ta) {
    return [ta](uint8_t* request, size_t requestLength, uint8_t* response, size_t responseLength) {
        tee_ta_request(ta, request, requestLength, response, responseLength);
    };
}

Bytes ParameterBlock(uint32_t version, uint32_t count, const std::vector<TableInfoEntry>& entries,
                     uint32_t policyFlags, uint32_t size) {
    if (size == 0) size = version == 0x10000 ? 128 : version == 0x10001 ? 132 : 180;
    Bytes block(std::max<size_t>(size, 8 + 24 * entries.size()), 0);
    WriteU32(block.data(), version);
    WriteU32(block.data() + 4, count);
    for (size_t i = 0; i < entries.size(); ++i) {
        memcpy(block.data() + 8 + 24 * i, &entries[i], sizeof(TableInfoEntry));
    }
    if (block.size() >= 180) WriteU32(block.data() + 176, policyFlags);
    block.resize(size);
    return block;
}

Bytes DefaultParameterBlock(uint32_t policyFlags) {
    std::vector<TableInfoEntry> entries;
    for (uint32_t i = 0; i < 7; ++i) entries.push_back(TableInfoEntry{3, EFI_GUID{}, i});
    return ParameterBlock(0x10002, 7, entries, policyFlags);
}

uint32_t NwReply::Word(size_t offset) const { return ReadU32(Response.data() + offset); }

uint64_t NwReply::Word64(size_t offset) const {
    return Word(offset) | static_cast<uint64_t>(Word(offset + 4)) << 32;
}

NwClient::NwClient(NwTransport transport) : transport_(std::move(transport)) {}

NwReply NwClient::Send(const Bytes& request, size_t responseLength) const {
    Bytes buffer(request.size() + responseLength, kCanary);
    std::copy(request.begin(), request.end(), buffer.begin());
    uint8_t* response = buffer.data() + request.size();
    transport_(buffer.data(), request.size(), response, responseLength);
    NwReply reply;
    reply.Request.assign(buffer.begin(), buffer.begin() + request.size());
    reply.Response.assign(buffer.begin() + request.size(), buffer.end());
    reply.Status = responseLength >= kHeaderSize ? reply.Word(kStatus) : 0;
    return reply;
}

Bytes NwClient::GetVariableRequest(const Name16& name, const EFI_GUID& guid, uint32_t capacity) {
    RequestBuilder r(kGetVariable, 28);
    AppendKey(r, name, guid);
    r.Set(kArg4, capacity);
    return r.Finish();
}

Bytes NwClient::SetVariableRequest(const Name16& name, const EFI_GUID& guid, uint32_t attributes,
                                   const Bytes& data) {
    RequestBuilder r(kSetVariable, 36);
    AppendKey(r, name, guid);
    r.Set(kArg4, attributes);
    r.Set(kArg5, r.Append(data.data(), data.size()));
    r.Set(kArg6, static_cast<uint32_t>(data.size()));
    return r.Finish();
}

Bytes NwClient::GetNextVariableNameRequest(const Name16& name, const EFI_GUID& guid,
                                           uint32_t nameSize) {
    RequestBuilder r(kGetNextVariableName, 24);
    r.Set(kArg0, r.Append(&guid, kGuidSize));
    r.Set(kArg1, kGuidSize);
    Name16 area(nameSize / sizeof(CHAR16), 0);
    std::copy_n(name.begin(), std::min(name.size(), area.size()), area.begin());
    r.Set(kArg2, r.Append(area.data(), nameSize));
    r.Set(kArg3, nameSize);
    return r.Finish();
}

Bytes NwClient::QueryVariableInfoRequest(uint32_t attributes) {
    return WordRequest(kQueryVariableInfo, attributes);
}

Bytes NwClient::InitializeRequest(const Bytes& block) {
    RequestBuilder r(kInitialize, 16);
    r.Set(kArg0, r.Append(block.data(), block.size()));
    r.Set(kArg1, static_cast<uint32_t>(block.size()));
    return r.Finish();
}

Bytes NwClient::WordRequest(uint32_t command, uint32_t argument) {
    RequestBuilder r(command, 12);
    r.Set(kArg0, argument);
    return r.Finish();
}

Bytes NwClient::BareRequest(uint32_t command) { return RequestBuilder(command, 8).Finish(); }

Bytes NwClient::PolicyRegisterRequest(const Bytes& entry) {
    RequestBuilder r(kPolicyRegister, 16);
    r.Set(kArg0, r.Append(entry.data(), entry.size()));
    r.Set(kArg1, static_cast<uint32_t>(entry.size()));
    return r.Finish();
}

Bytes NwClient::PolicyDumpRequest(uint32_t areaSize, uint32_t sizeWord) {
    RequestBuilder r(kPolicyDump, 24);
    uint8_t word[4];
    WriteU32(word, sizeWord);
    r.Set(kArg2, r.Append(word, sizeof word));
    r.Set(kArg3, sizeof word);
    r.Set(kArg0, r.Append(Bytes(areaSize, 0).data(), areaSize));
    r.Set(kArg1, areaSize);
    return r.Finish();
}

Bytes NwClient::PolicyIsEnabledRequest() {
    RequestBuilder r(kPolicyIsEnabled, 16);
    const uint8_t unset = 0xFF;
    r.Set(kArg0, r.Append(&unset, 1));
    r.Set(kArg1, 1);
    return r.Finish();
}

EFI_STATUS NwClient::GetVariable(const Name16& name, const EFI_GUID& guid, Bytes* data,
                                 uint32_t* attributes, uint32_t capacity) const {
    NwReply reply = Send(GetVariableRequest(name, guid, capacity), get::kData + capacity);
    if (reply.Status == EFI_SUCCESS && data != nullptr) {
        const uint32_t size = reply.Word(get::kDataSize);
        data->assign(reply.Response.begin() + get::kData,
                     reply.Response.begin() + get::kData + size);
    }
    if (attributes != nullptr) *attributes = reply.Word(get::kAttributes);
    return reply.Status;
}

EFI_STATUS NwClient::SetVariable(const Name16& name, const EFI_GUID& guid, uint32_t attributes,
                                 const Bytes& data, uint32_t* syncTableId) const {
    NwReply reply = Send(SetVariableRequest(name, guid, attributes, data), set::kResponseSize);
    if (syncTableId != nullptr) *syncTableId = reply.Word(set::kSyncTableId);
    return reply.Status;
}

EFI_STATUS NwClient::GetNextVariableName(Name16* name, EFI_GUID* guid) const {
    NwReply reply =
        Send(GetNextVariableNameRequest(*name, *guid, kNameCapacity), next::kName + kNameCapacity);
    if (reply.Status == EFI_SUCCESS) {
        const uint32_t size = reply.Word(next::kNameSize);
        name->assign(size / sizeof(CHAR16), 0);
        memcpy(name->data(), reply.Response.data() + next::kName, size);
        memcpy(guid, reply.Response.data() + next::kGuid, kGuidSize);
    }
    return reply.Status;
}

EFI_STATUS NwClient::QueryVariableInfo(uint32_t attributes, uint64_t* maximumStorage,
                                       uint64_t* remainingStorage,
                                       uint64_t* maximumVariable) const {
    NwReply reply = Send(QueryVariableInfoRequest(attributes), query::kResponseSize);
    if (maximumStorage != nullptr) *maximumStorage = reply.Word64(query::kMaximumStorage);
    if (remainingStorage != nullptr) *remainingStorage = reply.Word64(query::kRemainingStorage);
    if (maximumVariable != nullptr) *maximumVariable = reply.Word64(query::kMaximumVariableSize);
    return reply.Status;
}

EFI_STATUS NwClient::Initialize(const Bytes& block) const {
    return Send(InitializeRequest(block), kHeaderSize).Status;
}

EFI_STATUS NwClient::ExitBootServices() const {
    return Send(BareRequest(kExitBootServices), kHeaderSize).Status;
}

EFI_STATUS NwClient::SyncVarTables(uint32_t tableId) const {
    return Send(WordRequest(kSyncVarTables, tableId), kHeaderSize).Status;
}

EFI_STATUS NwClient::DumpLog(Bytes* log) const {
    constexpr uint32_t kLogSize = 4096;
    NwReply reply = Send(WordRequest(kDumpLog, kLogSize), dump::kLog + kLogSize);
    if (reply.Status == EFI_SUCCESS && log != nullptr) {
        log->assign(reply.Response.begin() + dump::kLog,
                    reply.Response.begin() + dump::kLog + reply.Word(dump::kLogSize));
    }
    return reply.Status;
}

EFI_STATUS NwClient::PolicyRegister(const Bytes& entry) const {
    return Send(PolicyRegisterRequest(entry), kHeaderSize).Status;
}

EFI_STATUS NwClient::PolicyDump(Bytes* policies) const {
    // The size word comes first in the request, the area after it.
    NwReply probe = Send(PolicyDumpRequest(0, 0), kHeaderSize);
    const uint32_t needed = ReadU32(probe.Request.data() + ReadU32(probe.Request.data() + kArg2));
    if (probe.Status != EFI_BUFFER_TOO_SMALL && probe.Status != EFI_SUCCESS) return probe.Status;
    NwReply reply = Send(PolicyDumpRequest(needed, needed), kHeaderSize);
    if (reply.Status == EFI_SUCCESS && policies != nullptr) {
        const uint32_t area = ReadU32(reply.Request.data() + kArg0);
        const uint32_t size = ReadU32(reply.Request.data() + ReadU32(reply.Request.data() + kArg2));
        policies->assign(reply.Request.begin() + area, reply.Request.begin() + area + size);
    }
    return reply.Status;
}

EFI_STATUS NwClient::PolicyIsEnabled(uint8_t* enabled) const {
    NwReply reply = Send(PolicyIsEnabledRequest(), kHeaderSize);
    if (enabled != nullptr) *enabled = reply.Request[ReadU32(reply.Request.data() + kArg0)];
    return reply.Status;
}

EFI_STATUS NwClient::PolicyLock() const {
    return Send(BareRequest(kPolicyLock), kHeaderSize).Status;
}

EFI_STATUS NwClient::PolicyDisable() const {
    return Send(BareRequest(kPolicyDisable), kHeaderSize).Status;
}

EFI_STATUS NwClient::Enumerate(std::vector<VariableId>* variables) const {
    variables->clear();
    Name16 name = {0};
    EFI_GUID guid{};
    for (;;) {
        EFI_STATUS status = GetNextVariableName(&name, &guid);
        if (status == EFI_NOT_FOUND) return EFI_SUCCESS;
        if (status != EFI_SUCCESS) return status;
        variables->push_back({name, guid});
    }
}

std::vector<std::string> LogLines(const Bytes& log) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 128; i < log.size(); ++i) {
        if (log[i] != 0) {
            line += static_cast<char>(log[i]);
        } else if (!line.empty()) {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace vaultra_test
