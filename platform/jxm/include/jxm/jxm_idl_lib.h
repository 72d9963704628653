#pragma once

// Message-description tables of a modem messaging service, as a service
// library exports them for the client library's encoder and decoder.
//
// Descriptor bytes, one TLV after another:
//   head     0x80 last TLV; 0x40 optional: the next byte is the TLV id and the
//            low six bits say how many bytes before the value its presence
//            byte sits; without 0x40 the low six bits are the TLV id
//   element  low four bits: 0 one byte, 1 two, 2 four, 3 eight, 7 aggregate;
//            0x80 two-byte offset, 0x40 array, 0x20 two-byte bound,
//            0x10 variable-length array
//   offset   in the in-memory structure, one or two bytes little-endian
//   [aggregate: type index, referenced-table index]
//   [array: bound, one or two bytes]
//   [variable array: how many bytes before the array its u32 count sits]
// An aggregate type's descriptor lists element byte and offset pairs and ends
// with JXM_IDL_AGGREGATE_END.

#include <stddef.h>
#include <stdint.h>

#define JXM_IDL_TLV_LAST 0x80
#define JXM_IDL_TLV_OPTIONAL 0x40
#define JXM_IDL_TLV_LOW_MASK 0x3F

#define JXM_IDL_ELEM_1_BYTE 0x00
#define JXM_IDL_ELEM_2_BYTE 0x01
#define JXM_IDL_ELEM_4_BYTE 0x02
#define JXM_IDL_ELEM_8_BYTE 0x03
#define JXM_IDL_ELEM_AGGREGATE 0x07
#define JXM_IDL_ELEM_SIZE_MASK 0x0F
#define JXM_IDL_FLAG_OFFSET_2 0x80
#define JXM_IDL_FLAG_ARRAY 0x40
#define JXM_IDL_FLAG_BOUND_2 0x20
#define JXM_IDL_FLAG_VAR_ARRAY 0x10
#define JXM_IDL_AGGREGATE_END 0x20

// Message kinds: index of the service object's id lists and of the frame kind.
#define JXM_IDL_REQUEST 0
#define JXM_IDL_RESPONSE 1
#define JXM_IDL_INDICATION 2
#define JXM_IDL_NUM_MSG_TYPES 3

// One type or message: its in-memory structure size and its descriptor
// (null: an empty body).
typedef struct {
    uint32_t c_struct_sz;
    const uint8_t* p_encoded_type_data;
} jxm_idl_type_table_entry;

typedef jxm_idl_type_table_entry jxm_idl_message_table_entry;

struct jxm_idl_type_table_object;
typedef struct jxm_idl_type_table_object jxm_idl_type_table_object;

struct jxm_idl_type_table_object {
    uint16_t n_types;
    uint16_t n_messages;
    uint8_t n_referenced_tables;
    const jxm_idl_type_table_entry* p_types;
    const jxm_idl_message_table_entry* p_messages;
    const jxm_idl_type_table_object* const* p_referenced_tables;
    const void* p_ranges;
};

// Id list entry: top four bits of table_ref index the service's table list,
// the low twelve the message in that table.
typedef struct {
    uint16_t msg_id;
    uint16_t table_ref;
    uint16_t max_msg_len;
} jxm_idl_service_message_table_entry;

#define JXM_IDL_TABLE_REF(table, message) ((uint16_t)(((table) << 12) | (message)))

struct jxm_idl_service_object;
typedef struct jxm_idl_service_object jxm_idl_service_object;
typedef const jxm_idl_service_object* jxm_idl_service_object_type;

struct jxm_idl_service_object {
    uint32_t library_version;
    uint32_t idl_version;
    uint32_t service_id;
    uint32_t max_msg_len;
    uint16_t n_msgs[JXM_IDL_NUM_MSG_TYPES];
    const jxm_idl_service_message_table_entry* msgid_to_msg[JXM_IDL_NUM_MSG_TYPES];
    const jxm_idl_type_table_object* p_type_table;
    uint32_t idl_minor_version;
    const jxm_idl_service_object* parent_service_obj;
};

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(jxm_idl_service_object) == 48, "service object layout");
static_assert(sizeof(jxm_idl_type_table_object) == 24, "type table object layout");
#endif
static_assert(sizeof(jxm_idl_service_message_table_entry) == 6, "id list entry layout");
