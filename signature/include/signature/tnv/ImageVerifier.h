#pragma once

// Verifier for signed images: a 4096-byte header (RSA-4096 PSS signature over
// header bytes 512-4095, the signer's modulus, magic "CHRE", generation, body
// size, flags, SHA-256 of the body) followed by the body.

#include <cstdint>

typedef struct evp_pkey_st EVP_PKEY;

namespace android::signature::tnv {

class __attribute__((visibility("default"))) ImageVerifier {
  public:
    ImageVerifier();
    ~ImageVerifier();
    ImageVerifier(const ImageVerifier&) = delete;
    ImageVerifier& operator=(const ImageVerifier&) = delete;

    // Selects the Brelo key; call it before Initialize to take effect.
    void InitForBrelo();

    // Builds the public key for the selected kind of device. True when the key
    // is ready, also when it already was.
    bool Initialize();

    // 0: a signed image whose signature and body digest are valid; outputs set
    //    to 4096 and length - 4096.
    // 1: not a signed image (length out of range, or no magic); outputs set to
    //    0 and length.
    // 2: a signed image that fails a check; outputs unchanged.
    // 3: an output pointer is null; outputs unchanged.
    int32_t Verify(const unsigned char* image, unsigned int length, unsigned int* body_offset,
                   unsigned int* body_size);

  private:
    EVP_PKEY* public_key_;
    bool brelo_;
};

}  // namespace android::signature::tnv
