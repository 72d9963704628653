// Any bytes decoded as any message of the service's tables: the first two
// bytes pick the kind and the message, the rest is the body.

#include <jxm/codec.h>
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "jxm_vendor_service_v01.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const jxm_idl_service_object& service = jxm_vs_jxm_idl_service_object_v01;
    int kind = data[0] % JXM_IDL_NUM_MSG_TYPES;
    const jxm_idl_service_message_table_entry& entry =
        service.msgid_to_msg[kind][data[1] % service.n_msgs[kind]];
    jxm::MessageRef ref;
    if (!jxm::FindMessage(&service, kind, entry.msg_id, &ref)) __builtin_trap();
    std::vector<uint8_t> c_struct(ref.entry->c_struct_sz);
    if (jxm::Decode(ref, data + 2, size - 2, c_struct.data(), c_struct.size()) == JXM_NO_ERR) {
        // What decoded encodes again within the largest size.
        std::vector<uint8_t> body;
        if (jxm::Encode(ref, c_struct.data(), c_struct.size(), &body) != JXM_NO_ERR ||
            body.size() > entry.max_msg_len) {
            __builtin_trap();
        }
    }
    return 0;
}
