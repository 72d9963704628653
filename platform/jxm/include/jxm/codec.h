#pragma once

// Encoder and decoder of message bodies by a service's description tables
// (<jxm/jxm_idl_lib.h>). Results are JXM_* codes of <jxm/jxm_client.h>.
//
// Encoding writes TLVs in descriptor order; an optional TLV only when its
// presence byte is 1; a variable array as its count (one byte when the bound
// is below 256, else two) and that many elements.
// Decoding clears the structure first, takes TLVs by id in any order and
// skips unknown ids; a missing mandatory TLV, a length that does not fit the
// descriptor, a count above the bound or a truncated body fails.

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "jxm/jxm_idl_lib.h"

namespace jxm {

struct MessageRef {
    const jxm_idl_type_table_object* table = nullptr;
    const jxm_idl_message_table_entry* entry = nullptr;
    uint16_t max_msg_len = 0;
};

// The message of `kind` and `msg_id`; false when the service has none.
bool FindMessage(jxm_idl_service_object_type service, int kind, uint16_t msg_id, MessageRef* ref);

int Encode(const MessageRef& message, const void* c_struct, size_t c_struct_len,
           std::vector<uint8_t>* body);

int Decode(const MessageRef& message, const uint8_t* body, size_t body_len, void* c_struct,
           size_t c_struct_len);

// The largest body the message can be encoded to, or -1 for a descriptor the
// codec cannot walk.
long MaxEncodedLength(const MessageRef& message);

}  // namespace jxm
