// Verify on fuzzed input, under both keys: it answers 1 or 2 (a forged
// signature is out of reach) and writes the outputs only for 1.
//
// Each input is tried as it is, and XORed over an image of at least 6144 bytes
// whose header passes every check but the signature (default test key's
// modulus, magic, generation, body size, flags): input byte 0 picks whether the
// body digest is fixed up afterwards, the rest is XORed in from offset 1024 on.
// So every check down to the signature gets reached.

#include <android/log.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "SignedImage.h"
#include "signature/tnv/ImageVerifier.h"

using android::signature::tnv::ImageVerifier;

namespace {

constexpr size_t kMinLength = 6144;
constexpr size_t kFieldsOffset = 1024;

void Check(ImageVerifier& verifier, const uint8_t* data, size_t size) {
    unsigned int offset = 1, body = 1;
    int32_t result = verifier.Verify(data, static_cast<unsigned int>(size), &offset, &body);
    bool outputs_ok = result == 1 ? offset == 0 && body == size : offset == 1 && body == 1;
    if ((result != 1 && result != 2) || !outputs_ok) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ImageVerifier* verifiers[2] = {nullptr, nullptr};
    static signature_test::Bytes modulus;
    if (verifiers[0] == nullptr) {
        __android_log_set_logger([](const __android_logger_data*, const char*) {});
        modulus = signature_test::Modulus(signature_test::Key::kDefault);
        verifiers[0] = new ImageVerifier;
        verifiers[1] = new ImageVerifier;
        verifiers[1]->InitForBrelo();
        if (!verifiers[0]->Initialize() || !verifiers[1]->Initialize()) abort();
    }

    signature_test::Bytes image(std::max(kMinLength, kFieldsOffset + size), 0);
    std::copy(modulus.begin(), modulus.end(), image.begin() + signature_test::kModulusOffset);
    signature_test::PutLe32(image, signature_test::kMagicOffset, signature_test::kMagic);
    signature_test::PutLe32(image, signature_test::kGenerationOffset, 1);
    signature_test::PutLe32(image, signature_test::kBodySizeOffset,
                            static_cast<uint32_t>(image.size() - signature_test::kHeaderSize));
    signature_test::PutLe32(image, signature_test::kFlagsOffset, signature_test::kValidFlags);
    for (size_t i = 1; i < size; ++i) image[kFieldsOffset + i - 1] ^= data[i];
    if (size > 0 && (data[0] & 1)) {
        SHA256(image.data() + signature_test::kHeaderSize,
               image.size() - signature_test::kHeaderSize,
               image.data() + signature_test::kBodyDigestOffset);
    }
    for (ImageVerifier* verifier : verifiers) {
        Check(*verifier, data, size);
        Check(*verifier, image.data(), image.size());
    }
    return 0;
}
