// EFI signature databases (sequences of EFI_SIGNATURE_LIST): the walker over
// lists and signatures with owner and type filters, the finder, and the
// editor that adds a signature to its list or to a new one. Eight contexts
// in a static pool.
//
// A list whose size is below 28 + its header size, whose signature size is
// below 16, or whose signatures do not fill it exactly, is malformed: the
// walk ends with an error (-2) instead of never advancing, running off its
// list, or passing over a signature added behind a partial one.
#pragma once

#include "EfiTypes.h"

struct EFI_SIGNATURE_LIST {
    EFI_GUID SignatureType;
    uint32_t SignatureListSize;
    uint32_t SignatureHeaderSize;
    uint32_t SignatureSize;
};
static_assert(sizeof(EFI_SIGNATURE_LIST) == 28, "signature list header is 28 bytes");

constexpr uint32_t kSignatureListHeadSize = 28;
constexpr uint32_t kSignatureOwnerSize = 16;
constexpr uint32_t kSigDBContextCount = 8;
constexpr uint32_t kFindSignatureBufferSize = 2048;

extern const EFI_GUID gEfiCertSha256Guid;
extern const EFI_GUID gEfiCertSha1Guid;
extern const EFI_GUID gEfiCertRsa2048Guid;
extern const EFI_GUID gEfiCertRsa2048Sha256Guid;
extern const EFI_GUID gEfiCertX509Guid;

struct SupportedSignatureType {
    const EFI_GUID* Type;
    uint32_t HeaderSize;
    uint32_t SignatureSize;  // 0: any
};
extern const SupportedSignatureType SupportedSignatureTypes[5];

struct SigDBContext {
    uint8_t* CurrentList;
    uint8_t* CurrentSignature;
    EFI_GUID OwnerFilter;
    uint32_t OwnerFiltered;
    EFI_GUID TypeFilter;
    uint32_t TypeFiltered;
    uint32_t SizeFilter;  // data bytes of a signature; 0: any
    uint8_t* Begin;
    uint8_t* End;
    uint32_t Capacity;
    uint32_t InUse;
    uint32_t Started;
};

// Results: 0 found or done, -1 end (or no such thing), -2 malformed, -3 data
// larger than the maximum.
int OpenSigDBContext(void* begin, uint32_t size, uint32_t capacity, SigDBContext** context);
void ResetSigDBContext(SigDBContext* context);
void CloseSigDBContext(SigDBContext* context);
int GetNextList(SigDBContext* context);
int GetNextListBySigType(SigDBContext* context, const EFI_GUID* type, uint32_t dataSize);
int GetNextSignatureInList(SigDBContext* context);
int GetNextSignatureByOwner(SigDBContext* context);
// `size` in: the type filter's data size (0: any); out: the data size found.
int GetNextSignature(SigDBContext* context, EFI_GUID* owner, EFI_GUID* type, void* data,
                     uint32_t* size, uint32_t maximum);
// A signature larger than kFindSignatureBufferSize counts as not found.
int FindSignature(const void* database, uint32_t databaseSize, const EFI_GUID* owner,
                  const EFI_GUID* type, const void* data, uint32_t* size);

// Editor: answers 0 or -1 and the new database size.
int AddSignature(SigDBContext* context, const EFI_GUID* owner, const EFI_GUID* type,
                 const void* data, uint32_t size, uint32_t* newSize);
uint8_t* AddSigList(SigDBContext* context, const EFI_GUID* type, uint32_t signatureSize);
int AddSignatureToList(SigDBContext* context, uint8_t* list, const EFI_GUID* owner,
                       const void* data, uint32_t size);
int ValidateSignatureSize(const EFI_GUID* type, uint32_t size);
int GetSupportedSignatureTypes(EFI_GUID* out, uint32_t* length);

// Tests only: the state of a fresh load.
void SignatureDatabaseResetForTesting();
