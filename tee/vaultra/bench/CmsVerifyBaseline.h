// CMS_verify of an efitools SignedData over its message with the KEK in a
// store: the libcrypto peer the certificate and SetVariable benches stand
// beside.
#pragma once

#include <benchmark/benchmark.h>
#include <openssl/cms.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include "VaultraTestSupport.h"

namespace vaultra_bench {

inline void CmsVerifyLoop(benchmark::State& state, const tee_test::Bytes& pkcs7,
                          const tee_test::Bytes& message) {
    const tee_test::Bytes info = vaultra_test::WrapSignedData(pkcs7);
    const tee_test::Bytes kekDer = vaultra_test::Fixture("certs/KEK.der");
    const unsigned char* p = kekDer.data();
    X509* kek = d2i_X509(nullptr, &p, static_cast<long>(kekDer.size()));
    X509_STORE* store = X509_STORE_new();
    X509_STORE_add_cert(store, kek);
    X509_STORE_set_flags(store, X509_V_FLAG_PARTIAL_CHAIN);
    for (auto _ : state) {
        const unsigned char* q = info.data();
        CMS_ContentInfo* cms = d2i_CMS_ContentInfo(nullptr, &q, static_cast<long>(info.size()));
        BIO* content = BIO_new_mem_buf(message.data(), static_cast<int>(message.size()));
        if (CMS_verify(cms, nullptr, store, content, nullptr, CMS_BINARY | CMS_NO_ATTR_VERIFY) !=
            1) {
            state.SkipWithError("no verify");
        }
        BIO_free(content);
        CMS_ContentInfo_free(cms);
    }
    X509_STORE_free(store);
    X509_free(kek);
}

}  // namespace vaultra_bench
