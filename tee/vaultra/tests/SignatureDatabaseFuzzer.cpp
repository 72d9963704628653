// Random signature databases through the walker (with and without filters),
// the finder, the editor, the key-list former and the append merge of a
// random new database into a random stored one.
#include <cstdint>
#include <cstring>
#include <vector>

#include "AuthenticatedVariable.h"
#include "SignatureDatabase.h"
#include "UefiLib.h"
#include "VariableTable.h"

namespace {

constexpr uint32_t kWorkSize = 0x10000;

// Counts the signatures of a database; -1 when the walk ends in an error.
int64_t CountSignatures(uint8_t* db, uint32_t size) {
    SigDBContext* context = nullptr;
    if (OpenSigDBContext(db, size, size, &context) != 0) __builtin_trap();
    int64_t count = 0;
    for (;;) {
        uint32_t length = 0;
        const int r = GetNextSignature(context, nullptr, nullptr, nullptr, &length, 0xFFFFFFFF);
        if (r != 0) {
            if (r != -1) count = -1;
            break;
        }
        if (++count > 100000) __builtin_trap();  // the walk must advance
    }
    CloseSigDBContext(context);
    return count;
}

void WalkFindAndEdit(uint8_t mode, const uint8_t* data, size_t size) {
    std::vector<uint8_t> db(data, data + size);
    const uint32_t used = static_cast<uint32_t>(db.size());
    db.resize(db.size() + 512);

    SigDBContext* context = nullptr;
    if (OpenSigDBContext(db.data(), used, used, &context) != 0) __builtin_trap();
    EFI_GUID owner{}, type{};
    if (mode & 1) owner.Data1 = 0x11111111;
    if (mode & 2) type = gEfiCertSha256Guid;
    uint8_t signature[4096];
    uint32_t found = 0, count = 0;
    for (;;) {
        uint32_t length = mode & 4 ? 32 : 0;
        const int r =
            GetNextSignature(context, &owner, &type, signature, &length, sizeof signature);
        if (r == -3) continue;
        if (r != 0) break;
        found = length;
        if (++count > 100000) __builtin_trap();  // the walk must advance
    }
    CloseSigDBContext(context);
    if (found > 0) {
        uint32_t wanted = found;
        FindSignature(db.data(), used, nullptr, nullptr, signature, &wanted);
    }
    if (OpenSigDBContext(db.data(), used, static_cast<uint32_t>(db.size()), &context) == 0) {
        uint32_t newSize = 0;
        const uint8_t hash[32] = {1, 2, 3};
        const EFI_GUID o = {0x11111111, 0, 0, {0}};
        AddSignature(context, &o, &gEfiCertSha256Guid, hash, sizeof hash, &newSize);
        AddSignature(context, &o, &gEfiCertX509Guid, hash, 7, &newSize);
        CloseSigDBContext(context);
    }
}

// The key list of a well-formed database holds one record per signature,
// inside the work area.
void FormKeyList(uint8_t* work, const uint8_t* data, size_t size) {
    std::vector<uint8_t> db(data, data + size);
    const uint32_t dbSize = static_cast<uint32_t>(db.size());
    uint32_t used = 0;
    uint8_t* keyList = work + 64;
    const EFI_STATUS status = FormatSigDB(db.data(), dbSize, keyList, &used, work, kWorkSize);
    if (status != EFI_SUCCESS) return;
    if (used < 4 || used > kWorkSize - 64) __builtin_trap();
    const int64_t signatures = CountSignatures(db.data(), dbSize);
    if (signatures < 0 || ReadU32(keyList) != static_cast<uint64_t>(signatures)) {
        __builtin_trap();
    }
}

// The merge of a new database into a stored one: on success every new
// signature that the finder can compare is in the merge, which walks to its
// end when the stored one did.
void Merge(VariableTableHandle* table, uint8_t* work, const uint8_t* stored, size_t storedSize,
           const uint8_t* incoming, size_t incomingSize) {
    static const CHAR16 kName[] = {'d', 'b', 0};
    static const EFI_GUID kGuid = {0xD719B2CB, 0x3D3A, 0x4596, {0xA3, 0xBC, 0xDA, 0xD0}};
    DeleteVariableEx(table, kName, &kGuid);
    if (storedSize == 0 || SetVariableEx(table, kName, &kGuid, static_cast<uint32_t>(storedSize),
                                         stored, nullptr, nullptr) != EFI_SUCCESS) {
        return;
    }
    std::vector<uint8_t> newData(incoming, incoming + incomingSize);
    const uint32_t newSize = static_cast<uint32_t>(newData.size());
    uint32_t size = kWorkSize;
    uint8_t appended = 0xAA;
    const EFI_STATUS status =
        AppendSignatureDB(table, kName, &kGuid, newSize, newData.data(), work, &size, &appended);
    if (status != EFI_SUCCESS) return;
    if (size < storedSize || size > storedSize + newSize || appended > 1 ||
        (appended == 0 && size != storedSize)) {
        __builtin_trap();
    }
    std::vector<uint8_t> merged(work, work + size);
    std::vector<uint8_t> storedCopy(stored, stored + storedSize);
    if (CountSignatures(storedCopy.data(), static_cast<uint32_t>(storedSize)) >= 0 &&
        CountSignatures(merged.data(), size) < 0) {
        __builtin_trap();
    }
    SigDBContext* context = nullptr;
    if (OpenSigDBContext(newData.data(), newSize, newSize, &context) != 0) __builtin_trap();
    for (;;) {
        uint32_t length = 0;
        if (GetNextSignature(context, nullptr, nullptr, nullptr, &length, 0xFFFFFFFF) != 0) break;
        if (length > kFindSignatureBufferSize) continue;
        EFI_GUID owner, type;
        CopyMem(&owner, context->CurrentSignature, sizeof owner);
        CopyMem(&type, context->CurrentList, sizeof type);
        uint32_t wanted = length;
        if (FindSignature(merged.data(), size, &owner, &type,
                          context->CurrentSignature + kSignatureOwnerSize, &wanted) != 0) {
            __builtin_trap();
        }
    }
    CloseSigDBContext(context);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // The first byte picks the filters, the second where the input splits
    // into a stored and a new database.
    static uint8_t* work = new uint8_t[kWorkSize];
    static VariableTableHandle* table = [] {
        VariableTableHandle* t = nullptr;
        if (FormatTable(&t, nullptr, 1, 0x27, 0x20000) != EFI_SUCCESS) __builtin_trap();
        return t;
    }();
    const uint8_t mode = data[0];
    const size_t body = size - 2;
    const size_t split = body * data[1] / 255;
    const uint8_t* dbs = data + 2;
    WalkFindAndEdit(mode, dbs, body);
    FormKeyList(work, dbs, body);
    Merge(table, work, dbs, split, dbs + split, body - split);
    return 0;
}
