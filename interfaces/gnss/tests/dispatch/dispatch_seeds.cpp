// Writes the dispatch fuzzer's seeds into a folder: per method of the
// catalogue its interface byte, its code byte and the request body its
// proxy sends with default arguments; per interface one request of each
// meta code.

#include <cstdio>
#include <string>
#include <vector>

#include "binder_ndk/testing/TransactionRecorder.h"
#include "dispatch_targets.h"
#include "gnss_defaults.h"

namespace {

using namespace ::aidl::vendor::wlx::gnss;  // NOLINT: the package's types
using Bytes = std::vector<uint8_t>;

// The index of interface `name` among the dispatch targets.
uint8_t targetIndex(const std::string& name) {
    const auto& targets = gnss_test::dispatchTargets();
    for (size_t i = 0; i < targets.size(); ++i) {
        if (name == targets[i].name) return uint8_t(i);
    }
    return 0xFF;
}

bool writeSeed(const std::string& path, uint8_t target, uint8_t code, const Bytes& body) {
    Bytes bytes{target, code};
    bytes.insert(bytes.end(), body.begin(), body.end());
    FILE* f = std::fopen(path.c_str(), "wb");
    const bool ok = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f != nullptr) std::fclose(f);
    if (!ok) std::perror(path.c_str());
    return ok;
}

// The body proxy `P` of `I` sends for `method` with default arguments.
template <typename P, typename I, typename Method>
Bytes requestBody(const std::shared_ptr<ndk::ICInterface>& stub, Method method) {
    auto proxy = ndk::SharedRefBase::make<P>(stub->asBinder());
    binder_ndk::testing::TransactionRecorder recorder;
    gnss_test::callWithDefaults<I>(proxy.get(), method);
    auto sent = recorder.transactions();
    return sent.empty() ? Bytes{} : sent[0].body;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gnss_dispatch_seeds <dir>\n");
        return 2;
    }
    const std::string dir = argv[1];
    const auto& targets = gnss_test::dispatchTargets();
    bool ok = true;
#define GNSS_METHOD_SEED(B, m, c, signature)                                  \
    {                                                                         \
        const uint8_t t = targetIndex(#B);                                    \
        ok &= writeSeed(dir + "/" #B "-" #m, t, c,                            \
                        requestBody<Bp##B, I##B>(targets[t].stub, &I##B::m)); \
    }
    GNSS_CATALOGUE(GNSS_METHOD_SEED)
#undef GNSS_METHOD_SEED
    for (size_t t = 0; t < targets.size(); ++t) {
        const size_t n = targets[t].codes.size();
        ok &= writeSeed(dir + "/" + targets[t].name + "-version", uint8_t(t), uint8_t(n - 2), {});
        ok &= writeSeed(dir + "/" + targets[t].name + "-hash", uint8_t(t), uint8_t(n - 1), {});
    }
    return ok ? 0 : 1;
}
