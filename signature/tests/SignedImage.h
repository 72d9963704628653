#pragma once

// Signed images for tests and benchmarks. Every cryptographic value in them
// (keys, body digest, signature) is made by the openssl command-line tool;
// this code only lays the header bytes out around them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace signature_test {

using Bytes = std::vector<unsigned char>;

// The two test key pairs the build generated and embedded in the library.
enum class Key { kBrelo, kDefault };

std::string PrivateKeyPath(Key key);
std::string PublicKeyPath(Key key);
// The key's 512-byte big-endian modulus, as openssl wrote it.
Bytes Modulus(Key key);

// `openssl dgst` signing options: -<digest> -sigopt rsa_padding_mode:<padding>,
// and for PSS rsa_pss_saltlen:<saltlen> and rsa_mgf1_md:<mgf1>.
struct SignOptions {
    std::string digest = "sha256";
    std::string padding = "pss";
    std::string saltlen = "32";
    std::string mgf1 = "sha256";
};

// Runs the openssl CLI on files in a private temporary directory.
class OpensslCli {
  public:
    OpensslCli();
    ~OpensslCli();
    OpensslCli(const OpensslCli&) = delete;
    OpensslCli& operator=(const OpensslCli&) = delete;

    Bytes Sha256(const unsigned char* data, size_t size);
    Bytes Sign(Key key, const SignOptions& options, const unsigned char* data, size_t size);
    // `openssl dgst -verify` with the image signing parameters (SHA-256, PSS,
    // salt length 32, MGF1 with SHA-256); true when it prints "Verified OK".
    bool VerifyImageSignature(Key key, const unsigned char* signature, const unsigned char* data,
                              size_t size);

  private:
    std::string Write(const std::string& name, const unsigned char* data, size_t size);
    // Exit status of openssl with these arguments; output goes to a log file
    // that a failure message quotes.
    int Run(const std::vector<std::string>& args);
    void RunOrThrow(const std::vector<std::string>& args);

    std::string dir_;
};

// Header layout and what the tests put there.
constexpr size_t kHeaderSize = 4096;
constexpr size_t kSignatureSize = 512;
constexpr size_t kModulusOffset = 512;
constexpr size_t kSignedOffset = 512;
constexpr size_t kSignedSize = kHeaderSize - kSignedOffset;
constexpr size_t kMagicOffset = 1024;
constexpr size_t kGenerationOffset = 1028;
constexpr size_t kBodySizeOffset = 1036;
constexpr size_t kFlagsOffset = 1040;
constexpr size_t kBodyDigestOffset = 1056;
constexpr uint32_t kMagic = 0x45524843;    // "CHRE"
constexpr uint32_t kValidFlags = 2u << 9;  // key algorithm 0, key size 2, padding 0

struct ImageSpec {
    size_t length = 6144;
    bool header = true;           // false: only pattern bytes, no header at all
    Key modulus = Key::kDefault;  // whose modulus the header carries
    Key signer = Key::kDefault;
    uint32_t magic = kMagic;
    uint32_t generation = 1;
    int64_t body_size_delta = 0;  // header body size minus (length - 4096)
    uint32_t flags = kValidFlags;
    SignOptions sign;
};

// Header fields first, then the body digest, then the signature over bytes
// 512-4095. The body is a fixed pseudo-random pattern.
Bytes BuildImage(OpensslCli& openssl, const ImageSpec& spec);

void PutLe32(Bytes& image, size_t offset, uint32_t value);

}  // namespace signature_test
