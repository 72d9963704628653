// SignedData bytes into the format check, the signer verification (content
// hashed, and a given digest), chain building and the verification entry
// point for every variable kind, with the fixture PK and KEK registered.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CertVerify.h"
#include "Pkcs7.h"

namespace {

std::vector<uint8_t> ReadFixture(const char* name) {
    std::string path = std::string(VAULTRA_FIXTURES) + "/certs/" + name;
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr) abort();
    std::vector<uint8_t> out;
    for (int c; (c = fgetc(f)) != EOF;) out.push_back(static_cast<uint8_t>(c));
    fclose(f);
    return out;
}

std::vector<uint8_t> Blob(const std::vector<uint8_t>& der) {
    std::vector<uint8_t> out = {1, 0, 0, 0, 1, 0, 0, 0};
    for (int s = 0; s < 32; s += 8) out.push_back(static_cast<uint8_t>(der.size() >> s));
    out.insert(out.end(), der.begin(), der.end());
    return out;
}

bool Setup() {
    if (register_pkkey(Blob(ReadFixture("PK.der")).data()) != 0 ||
        register_kekkeys(Blob(ReadFixture("KEK.der")).data()) != 0) {
        abort();
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = Setup();
    (void)ready;
    std::vector<uint8_t> pkcs7(data, data + size);
    const uint32_t length = static_cast<uint32_t>(pkcs7.size());
    if (check_pkcs7_format(pkcs7.data(), length) != 0) return 0;

    Pkcs7Context* context = nullptr;
    if (secpkcs7_new_ctx(&context) == PKCS7_OK &&
        secpkcs7_parse_buffer(context, pkcs7.data(), length) == PKCS7_OK) {
        secpkcs7_verify_si(context, 0, nullptr, 0);
        static CertList list;
        static uint8_t chain[PKCS7_CHAIN_BUFFER_SIZE];
        uint32_t total = 0;
        list = CertList{};
        secpkcs7_get_cert_chain_from_sig_index(context, 0, &list, chain, &total);
    }
    secpkcs7_delete_ctx(context);

    static const uint8_t message[] = "fuzzed message";
    for (uint32_t kind = 0; kind <= VAR_KIND_DBX; ++kind) {
        uint8_t key[512], digest[32];
        uint32_t key_length = sizeof key;
        validate_pkcs7_and_get_public_key(pkcs7.data(), length, message, sizeof message, kind, key,
                                          &key_length, digest);
    }
    return 0;
}
