// Request and response bytes into the request gate of an initialised store.
// Each input is a fresh boot over blank storage: the load step, Initialize
// with the default block, then the input: its first two bytes give the
// response length (up to 8 KB), the rest is the request. Both buffers are
// allocated to their exact sizes, one after the other in one block.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "NwClient.h"
#include "RequestGate.h"
#include "VaultraTestSupport.h"
#include "tvex/tee_control.h"

namespace {

constexpr size_t kMaxResponse = 8192;
const uint8_t kZeroGuid[16] = {};

void Boot() {
    static const std::string dir = [] {
        char path[] = "/tmp/vaultra-dispatch-fuzz-XXXXXX";
        if (mkdtemp(path) == nullptr) abort();
        tee_ctl_set_dir(path);
        return std::string(path);
    }();
    vaultra_test::LoadApplication(true);
    for (uint32_t id : {2u, 3u, 4u, 6u}) {
        char path[512];
        tee_ctl_partition_path(3, kZeroGuid, id, path, sizeof path);
        unlink(path);
    }
    static const vaultra_test::Bytes init =
        vaultra_test::NwClient::InitializeRequest(vaultra_test::DefaultParameterBlock());
    if (vaultra_test::NwClient().Send(init, 12).Status != EFI_SUCCESS) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    Boot();
    const size_t responseLength = (data[0] | data[1] << 8) % (kMaxResponse + 1);
    const size_t requestLength = size - 2;
    auto* buffer = new uint8_t[requestLength + responseLength];
    memcpy(buffer, data + 2, requestLength);
    memset(buffer + requestLength, 0xA5, responseLength);
    HandleVarServiceRequest(buffer, requestLength, buffer + requestLength, responseLength);
    delete[] buffer;
    return 0;
}
