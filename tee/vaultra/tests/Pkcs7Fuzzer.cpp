// SignedData bytes into the format check, the signer verification (content
// hashed, and a given digest), chain building and the verification entry
// point for every variable kind, with the fixture PK and KEK registered.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "CertVerify.h"
#include "Pkcs7.h"
#include "VaultraTestSupport.h"

namespace {

bool Setup() {
    using vaultra_test::Fixture;
    if (register_pkkey(
            vaultra_test::KeyListBlob({{KEY_KIND_CERT, Fixture("certs/PK.der")}}).data()) != 0 ||
        register_kekkeys(
            vaultra_test::KeyListBlob({{KEY_KIND_CERT, Fixture("certs/KEK.der")}}).data()) != 0) {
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
