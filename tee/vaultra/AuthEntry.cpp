#include "AuthEntry.h"

#include "BufferRange.h"
#include "CertVerify.h"
#include "UefiLib.h"
#include "tvex/tvex.h"

namespace {

constexpr uint32_t kFailed = 0xFFFFFFFFu;
constexpr uint32_t kUnknownCommand = 1;
constexpr uint32_t kHashAreaSize = 32;

bool PairInside(const uint8_t* request, size_t requestLength, uint32_t offset, uint32_t length) {
    return length != 0 && CheckBufferRange(offset, length, request, requestLength) == EFI_SUCCESS;
}

uint32_t CheckSignature(const uint8_t* request, size_t requestLength) {
    // Every field is read only when the request holds it.
    if (requestLength < authmsg::kCheckRequestSize) return kFailed;
    const uint32_t signatureOffset = ReadU32(request + 4), signatureLength = ReadU32(request + 8);
    const uint32_t messageOffset = ReadU32(request + 12), messageLength = ReadU32(request + 16);
    const uint32_t selector = ReadU32(request + 20);
    if (!PairInside(request, requestLength, signatureOffset, signatureLength) ||
        !PairInside(request, requestLength, messageOffset, messageLength)) {
        return kFailed;
    }
    auto* keyArea = static_cast<uint8_t*>(tvex_malloc(authmsg::kKeyAreaSize));
    if (keyArea == nullptr) return kFailed;
    uint32_t keyLength = authmsg::kKeyAreaSize;
    uint8_t hash[kHashAreaSize];
    int r = validate_pkcs7_and_get_public_key(request + signatureOffset, signatureLength,
                                              request + messageOffset, messageLength, selector,
                                              keyArea, &keyLength, hash);
    tvex_free(keyArea);
    return r == 0 ? 0 : kFailed;
}

}  // namespace

VAULTRA_EXPORT void svc_uefi_auth_entry(const uint8_t* request, size_t requestLength,
                                        uint8_t* response) {
    if (response == nullptr) return;
    uint32_t command = 0, result = kFailed;
    if (request != nullptr && requestLength >= 4) {
        command = ReadU32(request);
        if (command == authmsg::kCommandNoCheck) {
            result = 0;
        } else if (command == authmsg::kCommandCheck) {
            result = CheckSignature(request, requestLength);
        } else {
            result = kUnknownCommand;
        }
    }
    WriteU32(response, command);
    WriteU32(response + 4, result);
}
