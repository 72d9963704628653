// Helpers for tests over the TEE stand-in: a private TEE directory, files,
// hex, and the openssl command-line tool as an oracle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tee_test {

using Bytes = std::vector<uint8_t>;

// A fresh temporary directory, removed with its files at destruction.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Resets the stand-in and points it at a fresh directory for one test.
class TeeSandbox {
  public:
    TeeSandbox();
    ~TeeSandbox();
    const TempDir& dir() const { return dir_; }

  private:
    TempDir dir_;
};

Bytes ReadFile(const std::string& path);
void WriteFile(const std::string& path, const Bytes& data);
std::string Hex(const Bytes& data);
Bytes FromHex(const std::string& hex);
Bytes RandomBytes(size_t size, uint32_t seed);

// Runs the openssl tool with `args` (a shell word list); answers its exit
// status, its standard output in `out`.
int Openssl(const std::string& args, std::string* out = nullptr);
// Runs a shell command line the same way.
int Run(const std::string& command, std::string* out = nullptr);

// The RSA test key of `bits` (2048 or 4096) made at configure time.
std::string TestKeyPath(int bits);
// Its modulus and public exponent, big-endian.
Bytes TestKeyModulus(int bits);
Bytes TestKeyExponent(int bits);

// Runs `body` in a forked child; answers its exit status (or 128 + signal),
// -1 when it cannot be started or is killed after two minutes.
int RunInChild(void (*body)(void*), void* arg);

}  // namespace tee_test
