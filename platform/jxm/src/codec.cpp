/*
 * Converts C structures to TLV bodies and back by interpreting descriptor bytes at run time.
 * FindMessage resolves a message id to a MessageRef, which the encoder, the decoder and the size
 * calculation hand to ParseDescriptor. That function expands the descriptor into a bounded list on
 * the stack and checks that each value fits the structure, and the copying loops rely on those
 * checks. Aggregates are expanded once more for each element copied. No state is kept between
 * calls.
 */
#include "jxm/codec.h"

#include <string.h>

#include "jxm/jxm_client.h"

// Nothing below swaps bytes: a 16-bit 0x1234 is 34 12 in memory and goes out the same way.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "structures are copied as little-endian");

namespace jxm {
namespace {

// One TLV of a message descriptor.
struct TlvDesc {
    uint8_t id;
    bool optional;
    // Counted back from `offset`: with offset 4 and a distance of 1, the presence byte is byte 3
    // of the structure.
    size_t presence_back;
    uint8_t size_code;
    size_t offset;
    // Null for scalars, which is how the encoder and decoder choose between a plain copy and a
    // copy member by member.
    const jxm_idl_type_table_entry* type;  // aggregate
    bool array;
    bool variable;
    // 1 when the TLV is no array, so single values and arrays share the same size arithmetic.
    size_t bound;
    size_t count_back;
    // The two sizes differ for an aggregate with padding: a byte at offset 0 and a u32 at offset 4
    // take 8 bytes in memory but 5 on the wire.
    size_t elem_mem;   // bytes of one element in memory
    size_t elem_wire;  // bytes of one element on the wire
};

// Returns 0 for a code that is not a scalar, the aggregate code included; callers treat that as a
// descriptor they cannot walk.
size_t ScalarSize(uint8_t code) {
    switch (code) {
        case JXM_IDL_ELEM_1_BYTE: return 1;
        case JXM_IDL_ELEM_2_BYTE: return 2;
        case JXM_IDL_ELEM_4_BYTE: return 4;
        case JXM_IDL_ELEM_8_BYTE: return 8;
        default: return 0;
    }
}

// An aggregate's scalar members: (offset, size) pairs.
struct Member {
    size_t offset;
    size_t size;
};

// The end marker uses up one step of the walk, so an aggregate can have at most 31 members.
constexpr size_t kMaxMembers = 32;
struct Members {
    Member at[kMaxMembers];  // the first `count` are set
    size_t count;
};

// Lists the members in descriptor order, which is also their wire order, and sums their sizes into
// `wire`. Running out of steps before the end marker fails.
bool AggregateMembers(const jxm_idl_type_table_entry& type, Members* members, size_t* wire) {
    const uint8_t* p = type.p_encoded_type_data;
    if (p == nullptr) return false;
    *wire = 0;
    members->count = 0;
    for (size_t guard = 0; guard < kMaxMembers; ++guard) {
        uint8_t elem = *p++;
        if (elem == JXM_IDL_AGGREGATE_END) return true;
        size_t size = ScalarSize(elem & JXM_IDL_ELEM_SIZE_MASK);
        // Members must be plain scalars; a nested aggregate has scalar size 0 and is refused here
        // along with arrays.
        if (size == 0 || (elem & (JXM_IDL_FLAG_ARRAY | JXM_IDL_FLAG_VAR_ARRAY))) return false;
        size_t offset = *p++;
        if (elem & JXM_IDL_FLAG_OFFSET_2) offset |= static_cast<size_t>(*p++) << 8;
        // Keeps each member inside its own element, so a bound on whole elements is enough for the
        // copies later.
        if (offset + size > type.c_struct_sz) return false;
        members->at[members->count++] = {offset, size};
        *wire += size;
    }
    return false;
}

// Also sizes the decoder's `seen` array, which is indexed by position in this list. The last-TLV
// flag must come by the 64th entry or parsing fails.
constexpr size_t kMaxTlvs = 64;
struct Tlvs {
    TlvDesc at[kMaxTlvs];  // the first `count` are set
    size_t count;
    bool empty() const { return count == 0; }
    size_t size() const { return count; }
    const TlvDesc& operator[](size_t i) const { return at[i]; }
    const TlvDesc* begin() const { return at; }
    const TlvDesc* end() const { return at + count; }
};

// The TLVs of a message descriptor; false for one the codec cannot walk.
bool ParseDescriptor(const MessageRef& message, Tlvs* tlvs) {
    const uint8_t* p = message.entry->p_encoded_type_data;
    tlvs->count = 0;
    if (p == nullptr) return true;  // empty body
    for (size_t guard = 0; guard < kMaxTlvs; ++guard) {
        TlvDesc t{};
        t.bound = 1;
        uint8_t head = *p++;
        // For example, head 0x41 followed by 0x10 means TLV id 0x10, optional, with its presence
        // byte one byte before the value.
        if (head & JXM_IDL_TLV_OPTIONAL) {
            t.optional = true;
            t.presence_back = head & JXM_IDL_TLV_LOW_MASK;
            t.id = *p++;
        } else {
            t.id = head & JXM_IDL_TLV_LOW_MASK;
        }
        uint8_t elem = *p++;
        t.size_code = elem & JXM_IDL_ELEM_SIZE_MASK;
        t.offset = *p++;
        if (elem & JXM_IDL_FLAG_OFFSET_2) t.offset |= static_cast<size_t>(*p++) << 8;
        if (t.size_code == JXM_IDL_ELEM_AGGREGATE) {
            uint8_t type_index = *p++;
            uint8_t table_index = *p++;
            // The table index counts in the referenced tables of the message's own table, not in
            // those of the service.
            const jxm_idl_type_table_object* table = message.table;
            if (table_index >= table->n_referenced_tables) return false;
            table = table->p_referenced_tables[table_index];
            if (table == nullptr || type_index >= table->n_types) return false;
            t.type = &table->p_types[type_index];
            Members members;
            // The member list is discarded; the call is made to validate the aggregate and to get
            // its wire size. PutElement and GetElement depend on this having succeeded.
            if (!AggregateMembers(*t.type, &members, &t.elem_wire)) return false;
            t.elem_mem = t.type->c_struct_sz;
        } else {
            t.elem_mem = t.elem_wire = ScalarSize(t.size_code);
            if (t.elem_mem == 0) return false;
        }
        if (elem & JXM_IDL_FLAG_ARRAY) {
            t.array = true;
            t.bound = *p++;
            if (elem & JXM_IDL_FLAG_BOUND_2) t.bound |= static_cast<size_t>(*p++) << 8;
            if (elem & JXM_IDL_FLAG_VAR_ARRAY) {
                t.variable = true;
                t.count_back = *p++;
                // The offsets are unsigned, so a distance larger than the offset would wrap when
                // subtracted. The presence byte gets the same check below.
                if (t.count_back > t.offset) return false;
            }
        }
        if (t.optional && t.presence_back > t.offset) return false;
        // An array must fit at its full bound, not just at its current count: eight 2-byte
        // elements at offset 4 need a structure of at least 20 bytes.
        if (t.offset + t.bound * t.elem_mem > message.entry->c_struct_sz) return false;
        tlvs->at[tlvs->count++] = t;
        if (head & JXM_IDL_TLV_LAST) return true;
    }
    return false;
}

// A bound of 255 gives a one-byte count and 256 a two-byte one; a TLV without a count gives 0.
size_t CountBytes(const TlvDesc& t) { return !t.variable ? 0 : t.bound < 256 ? 1 : 2; }

// Needs an aggregate `t` that ParseDescriptor accepted, so the result of the expansion is not
// tested again. Only members are written; padding never reaches the wire.
void PutElement(const TlvDesc& t, const uint8_t* mem, std::vector<uint8_t>* out) {
    Members members;
    size_t wire = 0;
    AggregateMembers(*t.type, &members, &wire);
    for (size_t i = 0; i < members.count; ++i) {
        const Member& m = members.at[i];
        out->insert(out->end(), mem + m.offset, mem + m.offset + m.size);
    }
}

// The reverse of PutElement: reads the members back to back and spreads them to their offsets.
// Padding keeps the zeros from Decode's clearing.
void GetElement(const TlvDesc& t, const uint8_t* wire, uint8_t* mem) {
    Members members;
    size_t size = 0;
    AggregateMembers(*t.type, &members, &size);
    for (size_t i = 0; i < members.count; ++i) {
        memcpy(mem + members.at[i].offset, wire, members.at[i].size);
        wire += members.at[i].size;
    }
}

}  // namespace

// The first entry with the id decides: if its table reference does not resolve, the search fails
// without trying later entries. `ref` is written only on success.
bool FindMessage(jxm_idl_service_object_type service, int kind, uint16_t msg_id, MessageRef* ref) {
    if (service == nullptr || kind < 0 || kind >= JXM_IDL_NUM_MSG_TYPES) return false;
    const jxm_idl_service_message_table_entry* list = service->msgid_to_msg[kind];
    for (uint16_t i = 0; list != nullptr && i < service->n_msgs[kind]; ++i) {
        if (list[i].msg_id != msg_id) continue;
        const jxm_idl_type_table_object* own = service->p_type_table;
        // For example, 0x1003 refers to message 3 of referenced table 1.
        unsigned table_index = list[i].table_ref >> 12;
        unsigned message_index = list[i].table_ref & 0x0FFF;
        if (own == nullptr || table_index >= own->n_referenced_tables) return false;
        const jxm_idl_type_table_object* table = own->p_referenced_tables[table_index];
        if (table == nullptr || message_index >= table->n_messages) return false;
        ref->table = table;
        ref->entry = &table->p_messages[message_index];
        ref->max_msg_len = list[i].max_msg_len;
        return true;
    }
    return false;
}

// An error can leave part of the message in `body`, so its contents count only with JXM_NO_ERR.
int Encode(const MessageRef& message, const void* c_struct, size_t c_struct_len,
           std::vector<uint8_t>* body) {
    body->clear();
    Tlvs tlvs;
    if (!ParseDescriptor(message, &tlvs)) return JXM_ENCODE_ERR;
    // A message without TLVs succeeds before the structure is looked at, so a null structure is
    // fine for it.
    if (tlvs.empty()) return JXM_NO_ERR;
    // Only a capacity hint; the vector still grows when the message needs more.
    body->reserve(message.max_msg_len);
    if (c_struct == nullptr || c_struct_len < message.entry->c_struct_sz) return JXM_ENCODE_ERR;
    const uint8_t* base = static_cast<const uint8_t*>(c_struct);
    for (const TlvDesc& t : tlvs) {
        if (t.optional && base[t.offset - t.presence_back] != 1) continue;
        size_t count = t.bound;
        if (t.variable) {
            uint32_t n;
            memcpy(&n, base + t.offset - t.count_back, sizeof n);
            // The count comes from the caller's structure, and a larger one would read past the
            // array.
            if (n > t.bound) return JXM_ENCODE_ERR;
            count = n;
        }
        // The length covers the count field too: three 2-byte elements of a variable array with
        // bound 8 give 1 + 6 = 7.
        size_t length = CountBytes(t) + count * t.elem_wire;
        if (length > 0xFFFF) return JXM_ENCODE_ERR;
        body->push_back(t.id);
        body->push_back(length & 0xFF);
        body->push_back(length >> 8);
        if (t.variable) {
            body->push_back(count & 0xFF);
            if (CountBytes(t) == 2) body->push_back(count >> 8);
        }
        if (t.type == nullptr) {  // scalars: the wire holds the memory as it is
            body->insert(body->end(), base + t.offset, base + t.offset + count * t.elem_mem);
        } else {
            for (size_t i = 0; i < count; ++i) PutElement(t, base + t.offset + i * t.elem_mem, body);
        }
    }
    return JXM_NO_ERR;
}

int Decode(const MessageRef& message, const uint8_t* body, size_t body_len, void* c_struct,
           size_t c_struct_len) {
    Tlvs tlvs;
    if (!ParseDescriptor(message, &tlvs)) return JXM_DECODE_ERR;
    // Checked before the clearing below, which writes all `c_struct_len` bytes. Unlike in Encode,
    // a null structure fails even for a message without TLVs.
    if (c_struct == nullptr || c_struct_len < message.entry->c_struct_sz) return JXM_DECODE_ERR;
    if (body == nullptr && body_len != 0) return JXM_DECODE_ERR;
    uint8_t* base = static_cast<uint8_t*>(c_struct);
    memset(base, 0, c_struct_len);
    bool seen[kMaxTlvs] = {};
    size_t pos = 0;
    while (pos < body_len) {
        if (body_len - pos < 3) return JXM_DECODE_ERR;
        uint8_t id = body[pos];
        size_t length = body[pos + 1] | static_cast<size_t>(body[pos + 2]) << 8;
        pos += 3;
        // Compared with what is left, not by adding to `pos`, so the test cannot overflow.
        if (length > body_len - pos) return JXM_DECODE_ERR;
        const uint8_t* value = body + pos;
        // Moved past the value before the id is looked up, so skipping an unknown TLV needs no
        // further step.
        pos += length;
        size_t k = 0;
        while (k < tlvs.size() && tlvs[k].id != id) ++k;
        if (k == tlvs.size()) continue;  // unknown TLV
        const TlvDesc& t = tlvs[k];
        size_t count = t.bound;
        if (t.variable) {
            size_t count_bytes = CountBytes(t);
            if (length < count_bytes) return JXM_DECODE_ERR;
            count = value[0] | (count_bytes == 2 ? static_cast<size_t>(value[1]) << 8 : 0);
            if (count > t.bound) return JXM_DECODE_ERR;
            value += count_bytes;
            length -= count_bytes;
            uint32_t n = static_cast<uint32_t>(count);
            memcpy(base + t.offset - t.count_back, &n, sizeof n);
        }
        // The length must match exactly. As `count` is at most the bound, and the full bound fits
        // the structure, the copies below stay inside it.
        if (length != count * t.elem_wire) return JXM_DECODE_ERR;
        if (t.type == nullptr) {
            memcpy(base + t.offset, value, length);
        } else {
            for (size_t i = 0; i < count; ++i) {
                GetElement(t, value + i * t.elem_wire, base + t.offset + i * t.elem_mem);
            }
        }
        // Set only once the value was accepted. A TLV that occurs again is decoded over the
        // earlier one.
        if (t.optional) base[t.offset - t.presence_back] = 1;
        seen[k] = true;
    }
    for (size_t k = 0; k < tlvs.size(); ++k) {
        // An optional TLV that did not come is no error; its presence byte is still 0 from the
        // clearing.
        if (!tlvs[k].optional && !seen[k]) return JXM_DECODE_ERR;
    }
    return JXM_NO_ERR;
}

long MaxEncodedLength(const MessageRef& message) {
    Tlvs tlvs;
    if (!ParseDescriptor(message, &tlvs)) return -1;
    long total = 0;
    for (const TlvDesc& t : tlvs) {
        // Counts optional TLVs as present and arrays as full, with 3 bytes for id and length. A
        // u32 takes 3 + 4 = 7, and a variable array of up to eight 2-byte elements 3 + 1 + 16 =
        // 20.
        total += 3 + static_cast<long>(CountBytes(t) + t.bound * t.elem_wire);
    }
    return total;
}

}  // namespace jxm
