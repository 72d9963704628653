// Certificate bytes into the parser, the issuer and chain checks, and the
// back-to-back buffer parser.
#include <cstdint>
#include <cstring>
#include <vector>

#include "X509.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input, so reading past it is caught.
    std::vector<uint8_t> der(data, data + size);
    static CertList list;
    memset(&list, 0, sizeof list);
    CertAttestInfo attest{};
    const uint8_t* end = der.data() + der.size();
    if (pbl_secx509_parse_certificate(der.data(), end, &list.certs[0], &attest) == X509_OK) {
        list.certs[1] = list.certs[0];
        list.count = 2;
        pbl_secx509_check_issued(&list.certs[0], &list.certs[0]);
        pbl_secx509_check_cert_list(&list, 0, CERT_PURPOSE_CHAIN);
    }
    CertSelection none{0, 0, 0};
    pbl_secx509_parse_cert_buffer(der.data(), static_cast<int32_t>(der.size()), &list, &none);
    CertSelection roots{1, 1, 2};
    pbl_secx509_parse_cert_buffer(der.data(), static_cast<int32_t>(der.size()), &list, &roots);
    return 0;
}
