// Random signature databases through the walker (with and without filters),
// the finder and the editor.
#include <cstdint>
#include <cstring>
#include <vector>

#include "SignatureDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the filters; the rest is the database, with room
    // behind it for the editor.
    const uint8_t mode = data[0];
    std::vector<uint8_t> db(data + 1, data + size);
    const uint32_t used = static_cast<uint32_t>(db.size());
    db.resize(db.size() + 512);

    SigDBContext* context = nullptr;
    if (OpenSigDBContext(db.data(), used, used, &context) != 0) return 0;
    EFI_GUID owner{}, type{};
    if (mode & 1) owner.Data1 = 0x11111111;
    if (mode & 2) type = gEfiCertSha256Guid;
    uint8_t signature[4096];
    uint32_t found = 0, count = 0;
    for (;;) {
        uint32_t length = mode & 4 ? 32 : 0;
        const int r =
            GetNextSignature(context, &owner, &type, signature, &length, sizeof signature);
        if (r == -3) continue;
        if (r != 0) break;
        found = length;
        if (++count > 100000) __builtin_trap();  // the walk must advance
    }
    CloseSigDBContext(context);
    if (found > 0) {
        uint32_t wanted = found;
        FindSignature(db.data(), used, nullptr, nullptr, signature, &wanted);
    }
    if (OpenSigDBContext(db.data(), used, static_cast<uint32_t>(db.size()), &context) == 0) {
        uint32_t newSize = 0;
        const uint8_t hash[32] = {1, 2, 3};
        const EFI_GUID o = {0x11111111, 0, 0, {0}};
        AddSignature(context, &o, &gEfiCertSha256Guid, hash, sizeof hash, &newSize);
        AddSignature(context, &o, &gEfiCertX509Guid, hash, 7, &newSize);
        CloseSigDBContext(context);
    }
    return 0;
}
