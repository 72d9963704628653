#include "SignatureDatabase.h"

#include "UefiLib.h"

const EFI_GUID gEfiCertSha256Guid = {
    0xc1c41626, 0x504c, 0x4092, {0xac, 0xa9, 0x41, 0xf9, 0x36, 0x93, 0x43, 0x28}};
const EFI_GUID gEfiCertSha1Guid = {
    0x826ca512, 0xcf10, 0x4ac9, {0xb1, 0x87, 0xbe, 0x01, 0x49, 0x66, 0x31, 0xbd}};
const EFI_GUID gEfiCertRsa2048Guid = {
    0x3c5766e8, 0x269c, 0x4e34, {0xaa, 0x14, 0xed, 0x77, 0x6e, 0x85, 0xb3, 0xb6}};
const EFI_GUID gEfiCertRsa2048Sha256Guid = {
    0xe2b36190, 0x879b, 0x4a3d, {0xad, 0x8d, 0xf2, 0xe7, 0xbb, 0xa3, 0x27, 0x84}};
const EFI_GUID gEfiCertX509Guid = {
    0xa5c059a1, 0x94e4, 0x4aa7, {0x87, 0xb5, 0xab, 0x15, 0x5c, 0x2b, 0xf0, 0x72}};

const SupportedSignatureType SupportedSignatureTypes[5] = {
    {&gEfiCertSha256Guid, 0, 48},   {&gEfiCertSha1Guid, 0, 36},
    {&gEfiCertRsa2048Guid, 0, 272}, {&gEfiCertRsa2048Sha256Guid, 0, 272},
    {&gEfiCertX509Guid, 0, 0},
};

namespace {

SigDBContext s_contexts[kSigDBContextCount];

EFI_SIGNATURE_LIST Header(const uint8_t* list) {
    EFI_SIGNATURE_LIST h;
    CopyMem(&h, list, sizeof h);
    return h;
}

bool IsFilterGuid(const EFI_GUID* guid) {
    if (guid == nullptr || IsZeroBuffer(guid, sizeof *guid)) return false;
    const auto* p = reinterpret_cast<const uint8_t*>(guid);
    for (size_t i = 0; i < sizeof *guid; ++i) {
        if (p[i] != 0xFF) return true;
    }
    return false;
}

// The list at `list` is whole and well formed inside the database: its
// signatures fill it exactly, so that one added at its end is walked.
int CheckList(const SigDBContext* context, const uint8_t* list) {
    const uint64_t remaining = static_cast<uint64_t>(context->End - list);
    if (remaining < kSignatureListHeadSize) return -2;
    const EFI_SIGNATURE_LIST h = Header(list);
    if (static_cast<uint64_t>(h.SignatureListSize) <
            static_cast<uint64_t>(kSignatureListHeadSize) + h.SignatureHeaderSize ||
        h.SignatureSize < kSignatureOwnerSize || h.SignatureListSize > remaining ||
        (h.SignatureListSize - kSignatureListHeadSize - h.SignatureHeaderSize) % h.SignatureSize !=
            0) {
        return -2;
    }
    return 0;
}

}  // namespace

void SignatureDatabaseResetForTesting() { SetMem(s_contexts, sizeof s_contexts, 0); }

int OpenSigDBContext(void* begin, uint32_t size, uint32_t capacity, SigDBContext** context) {
    if (begin == nullptr || context == nullptr) return -1;
    const auto start = reinterpret_cast<uintptr_t>(begin);
    if (start + size < start || start + capacity < start) return -3;
    for (SigDBContext& c : s_contexts) {
        if (c.InUse) continue;
        SetMem(&c, sizeof c, 0);
        c.InUse = 1;
        c.Begin = static_cast<uint8_t*>(begin);
        c.End = c.Begin + size;
        c.Capacity = capacity < size ? size : capacity;
        *context = &c;
        return 0;
    }
    return -2;
}

void ResetSigDBContext(SigDBContext* context) {
    if (context == nullptr) return;
    context->CurrentList = nullptr;
    context->CurrentSignature = nullptr;
    context->OwnerFiltered = 0;
    context->TypeFiltered = 0;
    context->SizeFilter = 0;
    context->Started = 0;
}

void CloseSigDBContext(SigDBContext* context) {
    if (context != nullptr) SetMem(context, sizeof *context, 0);
}

int GetNextList(SigDBContext* context) {
    if (context == nullptr) return -1;
    uint8_t* next = context->Begin;
    if (context->CurrentList != nullptr) {
        next = context->CurrentList + Header(context->CurrentList).SignatureListSize;
    }
    if (next >= context->End) return -1;
    if (CheckList(context, next) != 0) return -2;
    context->CurrentList = next;
    context->CurrentSignature = nullptr;
    return 0;
}

int GetNextListBySigType(SigDBContext* context, const EFI_GUID* type, uint32_t dataSize) {
    for (;;) {
        const int r = GetNextList(context);
        if (r != 0) return r;
        const EFI_SIGNATURE_LIST h = Header(context->CurrentList);
        if (CompareGuid(&h.SignatureType, type) &&
            (dataSize == 0 || h.SignatureSize - kSignatureOwnerSize == dataSize)) {
            return 0;
        }
    }
}

int GetNextSignatureInList(SigDBContext* context) {
    if (context == nullptr || context->CurrentList == nullptr) return -1;
    const EFI_SIGNATURE_LIST h = Header(context->CurrentList);
    const uint8_t* listEnd = context->CurrentList + h.SignatureListSize;
    uint8_t* next = context->CurrentSignature == nullptr
                        ? context->CurrentList + kSignatureListHeadSize + h.SignatureHeaderSize
                        : context->CurrentSignature + h.SignatureSize;
    if (next > listEnd || static_cast<uint64_t>(listEnd - next) < h.SignatureSize) return -1;
    context->CurrentSignature = next;
    return 0;
}

int GetNextSignatureByOwner(SigDBContext* context) {
    for (;;) {
        const int r = GetNextSignatureInList(context);
        if (r != 0) return r;
        EFI_GUID owner;
        CopyMem(&owner, context->CurrentSignature, sizeof owner);
        if (CompareGuid(&owner, &context->OwnerFilter)) return 0;
    }
}

int GetNextSignature(SigDBContext* context, EFI_GUID* owner, EFI_GUID* type, void* data,
                     uint32_t* size, uint32_t maximum) {
    if (context == nullptr || size == nullptr) return -1;
    if (!context->Started) {
        context->Started = 1;
        if (IsFilterGuid(owner)) {
            context->OwnerFiltered = 1;
            CopyGuid(&context->OwnerFilter, owner);
        }
        if (IsFilterGuid(type)) {
            context->TypeFiltered = 1;
            CopyGuid(&context->TypeFilter, type);
            context->SizeFilter = *size;
        }
    }
    for (;;) {
        if (context->CurrentList != nullptr) {
            const int r = context->OwnerFiltered ? GetNextSignatureByOwner(context)
                                                 : GetNextSignatureInList(context);
            if (r == 0) break;
        }
        const int r = context->TypeFiltered
                          ? GetNextListBySigType(context, &context->TypeFilter, context->SizeFilter)
                          : GetNextList(context);
        if (r != 0) return r;
    }
    const EFI_SIGNATURE_LIST h = Header(context->CurrentList);
    const uint32_t dataSize = h.SignatureSize - kSignatureOwnerSize;
    *size = dataSize;
    if (dataSize > maximum) return -3;
    if (owner != nullptr) CopyMem(owner, context->CurrentSignature, sizeof *owner);
    if (type != nullptr) CopyGuid(type, &h.SignatureType);
    if (data != nullptr) CopyMem(data, context->CurrentSignature + kSignatureOwnerSize, dataSize);
    return 0;
}

int FindSignature(const void* database, uint32_t databaseSize, const EFI_GUID* owner,
                  const EFI_GUID* type, const void* data, uint32_t* size) {
    if (database == nullptr || data == nullptr || size == nullptr) return -1;
    SigDBContext* context = nullptr;
    if (OpenSigDBContext(const_cast<void*>(database), databaseSize, databaseSize, &context) != 0) {
        return -1;
    }
    static uint8_t found[kFindSignatureBufferSize];
    EFI_GUID o = owner != nullptr ? *owner : EFI_GUID{};
    EFI_GUID t = type != nullptr ? *type : EFI_GUID{};
    int result = -1;
    for (;;) {
        uint32_t foundSize = *size;
        const int r = GetNextSignature(context, &o, &t, found, &foundSize, sizeof found);
        if (r == -3) continue;  // larger than the buffer: not this one
        if (r != 0) {
            result = r == -2 ? -2 : -1;
            break;
        }
        if (foundSize == *size && CompareMem(found, data, foundSize) == 0) {
            result = 0;
            break;
        }
    }
    CloseSigDBContext(context);
    return result;
}

int ValidateSignatureSize(const EFI_GUID* type, uint32_t size) {
    if (type == nullptr) return -1;
    for (const SupportedSignatureType& row : SupportedSignatureTypes) {
        if (!CompareGuid(row.Type, type)) continue;
        if (row.SignatureSize == 0) return size > 0 ? 0 : -2;
        return size == row.SignatureSize - kSignatureOwnerSize ? 0 : -2;
    }
    return -1;
}

uint8_t* AddSigList(SigDBContext* context, const EFI_GUID* type, uint32_t signatureSize) {
    const uint64_t used = static_cast<uint64_t>(context->End - context->Begin);
    if (used + kSignatureListHeadSize > context->Capacity) return nullptr;
    EFI_SIGNATURE_LIST h{};
    CopyGuid(&h.SignatureType, type);
    h.SignatureListSize = kSignatureListHeadSize;
    h.SignatureHeaderSize = 0;
    h.SignatureSize = signatureSize;
    uint8_t* list = context->End;
    CopyMem(list, &h, sizeof h);
    context->End += kSignatureListHeadSize;
    return list;
}

int AddSignatureToList(SigDBContext* context, uint8_t* list, const EFI_GUID* owner,
                       const void* data, uint32_t size) {
    EFI_SIGNATURE_LIST h = Header(list);
    const uint32_t added = kSignatureOwnerSize + size;
    const uint64_t used = static_cast<uint64_t>(context->End - context->Begin);
    if (added != h.SignatureSize || used + added > context->Capacity) return -1;
    uint8_t* at = list + h.SignatureListSize;
    CopyMem(at + added, at, static_cast<size_t>(context->End - at));
    CopyMem(at, owner, kSignatureOwnerSize);
    CopyMem(at + kSignatureOwnerSize, data, size);
    h.SignatureListSize += added;
    CopyMem(list, &h, sizeof h);
    context->End += added;
    return 0;
}

int AddSignature(SigDBContext* context, const EFI_GUID* owner, const EFI_GUID* type,
                 const void* data, uint32_t size, uint32_t* newSize) {
    if (context == nullptr || owner == nullptr || type == nullptr || data == nullptr ||
        newSize == nullptr || ValidateSignatureSize(type, size) != 0) {
        return -1;
    }
    const uint32_t signatureSize = kSignatureOwnerSize + size;
    ResetSigDBContext(context);
    uint8_t* list = nullptr;
    for (;;) {
        const int r = GetNextListBySigType(context, type, size);
        if (r == -2) return -1;
        if (r != 0) break;
        if (Header(context->CurrentList).SignatureSize == signatureSize) {
            list = context->CurrentList;
            break;
        }
    }
    ResetSigDBContext(context);
    if (list == nullptr) {
        const uint64_t used = static_cast<uint64_t>(context->End - context->Begin);
        if (used + kSignatureListHeadSize + signatureSize > context->Capacity) return -1;
        list = AddSigList(context, type, signatureSize);
        if (list == nullptr) return -1;
    }
    if (AddSignatureToList(context, list, owner, data, size) != 0) return -1;
    *newSize = static_cast<uint32_t>(context->End - context->Begin);
    return 0;
}

int GetSupportedSignatureTypes(EFI_GUID* out, uint32_t* length) {
    constexpr uint32_t kAll = sizeof(EFI_GUID) * 5;
    if (length == nullptr || (*length != 0 && out == nullptr)) return -4;
    if (*length < kAll) {
        *length = kAll;
        return -3;
    }
    for (uint32_t i = 0; i < 5; ++i) CopyGuid(&out[i], SupportedSignatureTypes[i].Type);
    *length = kAll;
    return 0;
}
