/*
 * Lays out signed test images and leaves the digests, signatures and reference verification to the
 * openssl program, run as a child process. Data reaches it through files in a temporary directory
 * that belongs to one OpensslCli object, and results come back as output files, an exit status and
 * a log. BuildImage ties this together by filling a buffer with a pattern and writing the header
 * over it in the order the signature requires. Failures surface as std::runtime_error.
 */
#include "SignedImage.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

// POSIX leaves this declaration to the program; it lets the child inherit the environment.
extern char** environ;

namespace signature_test {
namespace {

std::string KeyName(Key key) { return key == Key::kBrelo ? "brelo" : "default"; }

std::string KeyDir() { return SIGNATURE_TEST_KEY_DIR; }

// Stream buffer iterators copy raw bytes, whereas istream_iterator would skip whitespace and
// damage binary data.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An xorshift generator with a fixed seed, so a given length yields the same bytes in each run.
// The seed must not be 0, which would stay 0 forever. Of 6143 bytes, 6136 come from the generator
// and the last 7 from the loop below.
void FillPattern(unsigned char* data, size_t size) {
    uint64_t x = 0x9e3779b97f4a7c15ull;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        memcpy(data + i, &x, 8);
    }
    for (; i < size; ++i) data[i] = static_cast<unsigned char>(i * 131);
}

}  // namespace

std::string PrivateKeyPath(Key key) { return KeyDir() + "/" + KeyName(key) + ".key.pem"; }
std::string PublicKeyPath(Key key) { return KeyDir() + "/" + KeyName(key) + ".pub.pem"; }

Bytes Modulus(Key key) {
    // PKCS#1 RSAPublicKey: 30 82 02 0a 02 82 02 01 00 <modulus> 02 03 <exponent>.
    Bytes der = ReadFile(KeyDir() + "/" + KeyName(key) + ".rsapub.der");
    // The size check stands in for parsing: 9 bytes before the modulus, 512 of modulus and 5 of
    // exponent make 526. Another key size would shift the offsets used below.
    if (der.size() != 526) throw std::runtime_error("unexpected RSAPublicKey encoding");
    return Bytes(der.begin() + 9, der.begin() + 9 + 512);
}

OpensslCli::OpensslCli() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/signature-test-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated buffer.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = buf.data();
}

OpensslCli::~OpensslCli() {
    std::error_code ignored;
    // The error_code form reports failure without throwing a filesystem_error out of the
    // destructor.
    std::filesystem::remove_all(dir_, ignored);
}

// File names are fixed per operation, so a later call overwrites the earlier file; calls on one
// object must not overlap.
std::string OpensslCli::Write(const std::string& name, const unsigned char* data, size_t size) {
    std::string path = dir_ + "/" + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (f == nullptr) throw std::runtime_error("cannot write " + path);
    size_t written = size == 0 ? 0 : fwrite(data, 1, size, f);
    // fclose comes first so that the file is closed even after a short write, and so that errors
    // in flushing buffered data are noticed.
    if (fclose(f) != 0 || written != size) throw std::runtime_error("cannot write " + path);
    return path;
}

int OpensslCli::Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = SIGNATURE_OPENSSL;
    argv.push_back(program.data());
    // argv needs mutable strings. The copy must not grow once its pointers are taken, and it has
    // to live until the spawn.
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::string log = dir_ + "/openssl.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // O_TRUNC leaves just the latest run in the log.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Actions run in the order added, so stdout must already point to the log when stderr is made
    // a copy of it.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself instead of setting errno.
    if (rc != 0) throw std::runtime_error("cannot start " + program + ": " + strerror(rc));
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    // Death by a signal also gives a nonzero status, as in a shell: signal 9 becomes 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void OpensslCli::RunOrThrow(const std::vector<std::string>& args) {
    int status = Run(args);
    if (status != 0) {
        std::string cmd = "openssl";
        for (const std::string& a : args) cmd += " " + a;
        Bytes log = ReadFile(dir_ + "/openssl.log");
        throw std::runtime_error(cmd + " exited " + std::to_string(status) + ": " +
                                 std::string(log.begin(), log.end()));
    }
}

Bytes OpensslCli::Sha256(const unsigned char* data, size_t size) {
    std::string in = Write("digest.in", data, size);
    RunOrThrow({"dgst", "-sha256", "-binary", "-out", dir_ + "/digest.out", in});
    Bytes digest = ReadFile(dir_ + "/digest.out");
    if (digest.size() != 32) throw std::runtime_error("openssl gave a short digest");
    return digest;
}

Bytes OpensslCli::Sign(Key key, const SignOptions& options, const unsigned char* data,
                       size_t size) {
    std::string in = Write("sign.in", data, size);
    std::vector<std::string> args = {"dgst",    "-" + options.digest,
                                     "-sign",   PrivateKeyPath(key),
                                     "-sigopt", "rsa_padding_mode:" + options.padding};
    // PKCS#1 v1.5 has no salt or mask function, so the Pkcs1v15 row's empty strings are not passed
    // on.
    if (options.padding == "pss") {
        args.insert(args.end(), {"-sigopt", "rsa_pss_saltlen:" + options.saltlen, "-sigopt",
                                 "rsa_mgf1_md:" + options.mgf1});
    }
    args.insert(args.end(), {"-out", dir_ + "/sign.out", in});
    RunOrThrow(args);
    Bytes signature = ReadFile(dir_ + "/sign.out");
    // An RSA signature is as long as the modulus, so 4096 bits give 512 bytes.
    if (signature.size() != kSignatureSize) throw std::runtime_error("unexpected signature size");
    return signature;
}

bool OpensslCli::VerifyImageSignature(Key key, const unsigned char* signature,
                                      const unsigned char* data, size_t size) {
    std::string sig = Write("verify.sig", signature, kSignatureSize);
    std::string in = Write("verify.in", data, size);
    // Uses Run, not RunOrThrow, because a refused signature is a normal answer here and exits
    // nonzero.
    int status = Run({"dgst", "-sha256", "-verify", PublicKeyPath(key), "-sigopt",
                      "rsa_padding_mode:pss", "-sigopt", "rsa_pss_saltlen:32", "-sigopt",
                      "rsa_mgf1_md:sha256", "-signature", sig, in});
    Bytes log = ReadFile(dir_ + "/openssl.log");
    bool ok = std::string(log.begin(), log.end()).find("Verified OK") != std::string::npos;
    if (ok != (status == 0))
        throw std::runtime_error("openssl -verify: exit status and output differ");
    return ok;
}

// Lowest byte first: 0x45524843 is stored as 43 48 52 45, which reads "CHRE". The image must reach
// at least offset + 4.
void PutLe32(Bytes& image, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

Bytes BuildImage(OpensslCli& openssl, const ImageSpec& spec) {
    Bytes image(spec.length);
    FillPattern(image.data(), image.size());
    if (!spec.header) return image;
    // Also keeps the unsigned subtractions below from wrapping. A length of exactly 4096 passes
    // and gives an empty body.
    if (spec.length < kHeaderSize) throw std::runtime_error("image shorter than its header");

    Bytes modulus = Modulus(spec.modulus);
    std::copy(modulus.begin(), modulus.end(), image.begin() + kModulusOffset);
    PutLe32(image, kMagicOffset, spec.magic);
    PutLe32(image, kGenerationOffset, spec.generation);
    // Signed arithmetic lets a negative delta work: 2048 with -1 gives 2047.
    PutLe32(image, kBodySizeOffset,
            static_cast<uint32_t>(static_cast<int64_t>(spec.length - kHeaderSize) +
                                  spec.body_size_delta));
    PutLe32(image, kFlagsOffset, spec.flags);
    // Covers the real body whatever size the header claims, and must be stored before signing
    // because it lies in the signed range.
    Bytes digest = openssl.Sha256(image.data() + kHeaderSize, spec.length - kHeaderSize);
    std::copy(digest.begin(), digest.end(), image.begin() + kBodyDigestOffset);
    // Any later write to bytes 512-4095 would make this signature invalid; storing it at 0-511
    // does not.
    Bytes signature =
        openssl.Sign(spec.signer, spec.sign, image.data() + kSignedOffset, kSignedSize);
    std::copy(signature.begin(), signature.end(), image.begin());
    return image;
}

}  // namespace signature_test
