// The exported message-description tables of the "JXM VS" service: one type
// table per API, the service's own (empty) table whose referenced tables are
// the service's table list, the three id lists and the service object.
// Layouts of messages the client never builds or reads are empty (their
// responses carry TLV 0x02 only).

#include <stddef.h>

#include "jxm_vendor_service_v01.h"

// Declared only: a descriptor value that does not fit its byte(s) is not a
// constant, which stops the build.
uint8_t DescriptorValueOutOfRange();

namespace {

// Narrows a size to one byte only if it fits. In a constexpr table 255 becomes 0xFF, while 256
// would select the call to a function that is not constexpr, so the build stops instead of the
// offset wrapping to 0.
constexpr uint8_t U8(size_t v) {
    return v <= 0xFF ? static_cast<uint8_t>(v) : DescriptorValueOutOfRange();
}
// Low byte of a 16-bit value. The range check covers the whole value, because masking alone would
// hide an overflow: 4104 (0x1008) gives 0x08, and 65536 is refused.
constexpr uint8_t Lo(size_t v) {
    return v <= 0xFFFF ? static_cast<uint8_t>(v & 0xFF) : DescriptorValueOutOfRange();
}
// High byte of the same value, so 4104 gives 0x10. A value under 256 gives 0, and that zero byte
// must still be written wherever a two-byte form is flagged.
constexpr uint8_t Hi(size_t v) { return v <= 0xFFFF ? U8(v >> 8) : DescriptorValueOutOfRange(); }
// Distance from a presence flag or element count forward to its field. Comparing first keeps the
// unsigned subtraction from wrapping, so the flag or count must come before the field in the
// struct. The mask is the upper limit because OPT stores the distance in the low bits of a byte
// that also holds flags.
constexpr uint8_t Back(size_t value, size_t presence) {
    return value > presence && value - presence <= JXM_IDL_TLV_LOW_MASK
               ? static_cast<uint8_t>(value - presence)
               : DescriptorValueOutOfRange();
}

// Only the start of the field has to lie below 256, not its end: the 4096-byte report of the debug
// indication starts at 69 and still uses this form.
#define OFF1(T, f) U8(offsetof(T, f))
// Expands to two table bytes, low byte first. It must be paired with O2 in the element byte, or
// the bytes after it would be read one position out of step.
#define OFF2(T, f) Lo(offsetof(T, f)), Hi(offsetof(T, f))
// First byte of an optional TLV. Its low bits hold the distance to the presence flag, so the TLV
// id cannot sit there as it does for a mandatory TLV and has to follow as a byte of its own.
#define OPT(T, valid, f) static_cast<uint8_t>(JXM_IDL_TLV_OPTIONAL | Back(offsetof(T, f), offsetof(T, valid)))
#define OPT_LAST(T, valid, f) static_cast<uint8_t>(JXM_IDL_TLV_LAST | OPT(T, valid, f))
// Marks the final TLV of a layout. A message table entry holds just a struct size and a pointer,
// so this flag is what tells a reader where the bytes end; when a TLV is appended, the flag has to
// move to it.
#define LAST(id) static_cast<uint8_t>(JXM_IDL_TLV_LAST | (id))
// Closing byte of a variable array: how far before the elements their count lies. With a uint32_t
// count directly in front of the data, as in the metrics response, this is 4.
#define COUNT_BACK(T, count, f) Back(offsetof(T, f), offsetof(T, count))

// Element widths as sent, which may be narrower than the struct member: the response record uses
// E2 for members declared uint32_t.
constexpr uint8_t E1 = JXM_IDL_ELEM_1_BYTE;
constexpr uint8_t E2 = JXM_IDL_ELEM_2_BYTE;
constexpr uint8_t E4 = JXM_IDL_ELEM_4_BYTE;
// Nested record: the offset is followed by a type index and a table index, in that order.
constexpr uint8_t AGG = JXM_IDL_ELEM_AGGREGATE;
// Fixed array. A one-byte bound follows the offset, so 255 elements is the limit of this form, and
// no element count is sent.
constexpr uint8_t ARR = JXM_IDL_FLAG_ARRAY;
// Fixed array whose bound takes two bytes, low byte first, as needed for the 512-byte names and
// 4096-byte data blocks.
constexpr uint8_t ARR2 = JXM_IDL_FLAG_ARRAY | JXM_IDL_FLAG_BOUND_2;
// Variable array: after the bound comes one more byte, the COUNT_BACK distance to the member
// holding the number of elements in use.
constexpr uint8_t VAR = JXM_IDL_FLAG_ARRAY | JXM_IDL_FLAG_VAR_ARRAY;
constexpr uint8_t VAR2 = VAR | JXM_IDL_FLAG_BOUND_2;
// Says that the offset takes two bytes. It depends on where the field starts, not on its size, so
// it combines freely with the array flags.
constexpr uint8_t O2 = JXM_IDL_FLAG_OFFSET_2;

// Every table refers to the common table first (aggregate table index 0),
// then to itself.
constexpr uint8_t kCommon = 0;
// Position in common_types_v01; that record has to stay first there.
constexpr uint8_t kResponseType = 0;  // type index of the response record

// Leading TLV of a response that has more to say. It needs a member named resp and sets no end
// flag, so another TLV must follow; generic_resp_v01 spells out the same bytes with LAST because
// it stops here.
#define RESP_TLV(T) 0x02, AGG, OFF1(T, resp), kResponseType, kCommon

// ---- common ----------------------------------------------------------------

constexpr uint8_t response_type_v01[] = {E2, OFF1(jxm_response_type_v01, result), E2,
                                         OFF1(jxm_response_type_v01, error),
                                         JXM_IDL_AGGREGATE_END};

// Also used by the hidden menu table. That works because the table index in it is 0, and the
// common table comes first in the reference list of either table.
constexpr uint8_t generic_resp_v01[] = {LAST(0x02), AGG, OFF1(jxm_vs_generic_resp_msg_v01, resp),
                                        kResponseType, kCommon};
// The simplest layout, byte by byte: last TLV with id 1, array of one-byte elements, struct offset
// 0, four elements. The listed length of command 0 is 7, which is 3 bytes of TLV header plus these
// 4.
constexpr uint8_t ping_req_v01[] = {LAST(0x01), ARR | E1, OFF1(jxm_ping_req_msg_v01, ping), 4};
// pong_valid lies at offset 8, after the two 32-bit response members, and pong at 9, so the stored
// distance is 1. The listed length 14 is 7 for the response record plus 3 + 4 for the optional
// TLV.
constexpr uint8_t ping_resp_v01[] = {RESP_TLV(jxm_ping_resp_msg_v01),
                                     OPT_LAST(jxm_ping_resp_msg_v01, pong_valid, pong), 0x10,
                                     ARR | E1, OFF1(jxm_ping_resp_msg_v01, pong), 4};
constexpr uint8_t ping_ind_v01[] = {LAST(0x01), ARR | E1, OFF1(jxm_ping_ind_msg_v01, ping), 5};
constexpr uint8_t logging_enable_req_v01[] = {LAST(0x01), ARR | E1,
                                              OFF1(jxm_logging_enable_req_msg_v01, module), 64};
// 255 is the largest bound that fits the one-byte form; a longer text would need ARR2 and a second
// bound byte.
constexpr uint8_t modem_text_ind_v01[] = {LAST(0x01), ARR | E1,
                                          OFF1(jxm_modem_text_ind_msg_v01, text), 255};
// Shared by the responses to commands 6, 12341 and 12343, so a change here alters all three.
constexpr uint8_t value_resp_v01[] = {RESP_TLV(jxm_vs_value_resp_msg_v01), LAST(0x03), E4,
                                      OFF1(jxm_vs_value_resp_msg_v01, value)};

const jxm_idl_type_table_entry common_types_v01[] = {
    {sizeof(jxm_response_type_v01), response_type_v01},
};

// The position of an entry is the second argument of REF in the service lists. Inserting or
// reordering entries would silently point existing ids at other layouts, so new ones belong at the
// end.
const jxm_idl_message_table_entry common_messages_v01[] = {
    {sizeof(jxm_vs_generic_resp_msg_v01), generic_resp_v01},         // 0
    {sizeof(jxm_vs_empty_msg_v01), nullptr},                         // 1
    {sizeof(jxm_ping_req_msg_v01), ping_req_v01},                    // 2
    {sizeof(jxm_ping_resp_msg_v01), ping_resp_v01},                  // 3
    {sizeof(jxm_ping_ind_msg_v01), ping_ind_v01},                    // 4
    {sizeof(jxm_logging_enable_req_msg_v01), logging_enable_req_v01},  // 5
    {sizeof(jxm_modem_text_ind_msg_v01), modem_text_ind_v01},        // 6
    {sizeof(jxm_vs_value_resp_msg_v01), value_resp_v01},             // 7
};

// ---- metrics ---------------------------------------------------------------

using MetricsReq = jxm_metrics_get_data_req_msg_v01;
using MetricsResp = jxm_metrics_get_data_resp_msg_v01;
using AtomsResp = jxm_statsatom_get_atoms_resp_msg_v01;
using AtomReq = jxm_statsatom_get_data_req_msg_v01;
using AtomResp = jxm_statsatom_get_data_resp_msg_v01;

constexpr uint8_t metrics_req_v01[] = {OPT_LAST(MetricsReq, flag_valid, flag), 0x10, E1,
                                       OFF1(MetricsReq, flag)};
// The bound 1000 (0x03E8) is written as 0xE8, 0x03. The listed length 1012 is 7 for the response,
// 3 for the TLV header, 2 for the element count and 1000 for the data.
constexpr uint8_t metrics_resp_v01[] = {RESP_TLV(MetricsResp),
                                        LAST(0x03),
                                        VAR2 | E1,
                                        OFF1(MetricsResp, data),
                                        Lo(JXM_VS_METRICS_LEN_V01),
                                        Hi(JXM_VS_METRICS_LEN_V01),
                                        COUNT_BACK(MetricsResp, data_len, data)};
// The bound of 100 counts elements, not bytes. It fits the one-byte form, and so does the count
// sent with it: 7 + 3 + 1 + 100 * 4 gives the listed 411.
constexpr uint8_t atoms_resp_v01[] = {RESP_TLV(AtomsResp),   LAST(0x03),
                                      VAR | E4,              OFF1(AtomsResp, atoms),
                                      JXM_VS_ATOMS_LEN_V01,  COUNT_BACK(AtomsResp, atoms_len, atoms)};
constexpr uint8_t atom_req_v01[] = {0x01, E4, OFF1(AtomReq, atom), OPT_LAST(AtomReq, flag_valid, flag),
                                    0x10, E1, OFF1(AtomReq, flag)};
// The count distance is taken from data_len, not from value, although both are 32-bit members
// ahead of the data. The longest form is 7 + 7 + 3 + 2 + 4096 = 4115.
constexpr uint8_t atom_resp_v01[] = {RESP_TLV(AtomResp),
                                     0x03,
                                     E4,
                                     OFF1(AtomResp, value),
                                     LAST(0x04),
                                     VAR2 | E1,
                                     OFF1(AtomResp, data),
                                     Lo(JXM_VS_DATA_LEN_V01),
                                     Hi(JXM_VS_DATA_LEN_V01),
                                     COUNT_BACK(AtomResp, data_len, data)};

const jxm_idl_message_table_entry metrics_messages_v01[] = {
    {sizeof(MetricsReq), metrics_req_v01},  // 0
    {sizeof(MetricsResp), metrics_resp_v01},  // 1
    {sizeof(AtomsResp), atoms_resp_v01},  // 2
    {sizeof(AtomReq), atom_req_v01},  // 3
    {sizeof(AtomResp), atom_resp_v01},  // 4
};

// ---- device state ----------------------------------------------------------

using Activity = jxm_brisa_activity_input_req_msg_v01;
using DeviceState = jxm_device_state_update_req_msg_v01;
using Mcc = jxm_brisa_mcc_input_req_msg_v01;

// Each value is a uint16_t aligned to an even offset, so its flag is 2 bytes before it rather than
// 1. Ids 0x12 and 0x13 carry activity_d and then activity_c, in struct order and not
// alphabetically.
constexpr uint8_t brisa_activity_req_v01[] = {
    OPT(Activity, activity_a_valid, activity_a),      0x10, E2, OFF1(Activity, activity_a),
    OPT(Activity, activity_b_valid, activity_b),      0x11, E2, OFF1(Activity, activity_b),
    OPT(Activity, activity_d_valid, activity_d),      0x12, E2, OFF1(Activity, activity_d),
    OPT_LAST(Activity, activity_c_valid, activity_c), 0x13, E2, OFF1(Activity, activity_c)};
// Ten optional TLVs for thirteen values: s7_10 sends four bytes under one id and one presence
// flag. With everything present that is 9 * (3 + 1) + (3 + 4) = 43, the length listed for command
// 3.
constexpr uint8_t device_state_req_v01[] = {
    OPT(DeviceState, s0_valid, s0),        0x10, E1,      OFF1(DeviceState, s0),
    OPT(DeviceState, s1_valid, s1),        0x11, E1,      OFF1(DeviceState, s1),
    OPT(DeviceState, s2_valid, s2),        0x12, E1,      OFF1(DeviceState, s2),
    OPT(DeviceState, s3_valid, s3),        0x13, E1,      OFF1(DeviceState, s3),
    OPT(DeviceState, s4_valid, s4),        0x14, E1,      OFF1(DeviceState, s4),
    OPT(DeviceState, s5_valid, s5),        0x15, E1,      OFF1(DeviceState, s5),
    OPT(DeviceState, s6_valid, s6),        0x16, E1,      OFF1(DeviceState, s6),
    OPT(DeviceState, s7_10_valid, s7_10),  0x17, ARR | E1, OFF1(DeviceState, s7_10), 4,
    OPT(DeviceState, s11_valid, s11),      0x18, E1,      OFF1(DeviceState, s11),
    OPT_LAST(DeviceState, s12_valid, s12), 0x19, E1,      OFF1(DeviceState, s12)};
// One flag covers all four values, so they are sent together or not at all. The array is aligned
// to 4, which puts it 4 bytes after its flag.
constexpr uint8_t brisa_mcc_req_v01[] = {OPT_LAST(Mcc, mcc_valid, mcc), 0x10, ARR | E4,
                                         OFF1(Mcc, mcc), 4};

const jxm_idl_message_table_entry device_state_messages_v01[] = {
    {sizeof(Activity), brisa_activity_req_v01},  // 0
    {sizeof(DeviceState), device_state_req_v01},  // 1
    {sizeof(Mcc), brisa_mcc_req_v01},  // 2
};

// ---- device configuration --------------------------------------------------

using ConfigReq = jxm_config_req_msg_v01;
using UpdateReq = jxm_config_update_req_msg_v01;
using VersionResp = jxm_config_version_resp_msg_v01;
using ReadReq = jxm_config_read_req_msg_v01;
using ReadResp = jxm_config_read_resp_msg_v01;
using WriteReq = jxm_config_write_req_msg_v01;
using MsimReq = jxm_msim_config_version_req_msg_v01;

// Mandatory name as TLV 1. The name has to start below offset 256, and its 512 bytes are a fixed
// array, so a short name does not shorten the message.
#define NAME_TLV(T) 0x01, ARR2 | E1, OFF1(T, name), Lo(JXM_VS_NAME_LEN_V01), Hi(JXM_VS_NAME_LEN_V01)
// Fixed 4096-byte block for a struct with a member named data. The id is a parameter so that a
// caller can pass LAST(...) when the block closes the message. The offset is always two bytes,
// even where it would fit in one.
#define DATA_TLV(id, T) \
    id, O2 | ARR2 | E1, OFF2(T, data), Lo(JXM_VS_DATA_LEN_V01), Hi(JXM_VS_DATA_LEN_V01)

constexpr uint8_t config_req_v01[] = {LAST(0x01), E4, OFF1(ConfigReq, action)};
// The 512-byte name pushes the rest past one-byte offsets: value is at 512, length at 516 and data
// at 520 (0x0208). Nothing here ties length to data, which is sent at full size: 515 + 7 + 7 +
// 4099 = 4628.
constexpr uint8_t config_update_req_v01[] = {NAME_TLV(UpdateReq),
                                             0x02, O2 | E4, OFF2(UpdateReq, value),
                                             0x03, O2 | E4, OFF2(UpdateReq, length),
                                             DATA_TLV(LAST(0x04), UpdateReq)};
// Used for the responses to both version commands, 11 and 23.
constexpr uint8_t version_resp_v01[] = {RESP_TLV(VersionResp), LAST(0x03), ARR | E1,
                                        OFF1(VersionResp, version), JXM_VS_VERSION_LEN_V01};
constexpr uint8_t config_read_req_v01[] = {NAME_TLV(ReadReq), 0x02, O2 | E4, OFF2(ReadReq, a),
                                           LAST(0x03), O2 | E4, OFF2(ReadReq, b)};
// The data starts at offset 8, so this uses the one-byte offset instead of DATA_TLV. The length
// member comes after the block at 4104 and does need two bytes.
constexpr uint8_t config_read_resp_v01[] = {
    RESP_TLV(ReadResp), 0x03, ARR2 | E1, OFF1(ReadResp, data), Lo(JXM_VS_DATA_LEN_V01),
    Hi(JXM_VS_DATA_LEN_V01), LAST(0x04), O2 | E4, OFF2(ReadResp, length)};
// Same first four TLVs as the update request, then the trailer at offset 4616. The end flag
// therefore sits on id 5, not on id 4, and the maximum grows by 7 to 4635.
constexpr uint8_t config_write_req_v01[] = {NAME_TLV(WriteReq),
                                            0x02, O2 | E4, OFF2(WriteReq, value),
                                            0x03, O2 | E4, OFF2(WriteReq, length),
                                            DATA_TLV(0x04, WriteReq),
                                            LAST(0x05), O2 | E4, OFF2(WriteReq, trailer)};
constexpr uint8_t msim_version_req_v01[] = {LAST(0x01), E4, OFF1(MsimReq, slot)};

const jxm_idl_message_table_entry device_config_messages_v01[] = {
    {sizeof(ConfigReq), config_req_v01},  // 0
    {sizeof(UpdateReq), config_update_req_v01},  // 1
    {sizeof(VersionResp), version_resp_v01},  // 2
    {sizeof(ReadReq), config_read_req_v01},  // 3
    {sizeof(ReadResp), config_read_resp_v01},  // 4
    {sizeof(WriteReq), config_write_req_v01},  // 5
    {sizeof(MsimReq), msim_version_req_v01},  // 6
};

// ---- debug -----------------------------------------------------------------

using StatReq = jxm_logging_enable_stat_report_req_msg_v01;
using DebugInd = jxm_debug_report_ind_msg_v01;
using ExtendedInd = jxm_logging_extended_msg_ind_msg_v01;

// The struct is longer than 255 bytes, but its last field starts at 137, so one-byte offsets are
// enough. The listed 273 is 131 + 4 + 7 + 131.
constexpr uint8_t stat_report_req_v01[] = {0x01, ARR | E1, OFF1(StatReq, name), 128,
                                           OPT(StatReq, v_valid, v), 0x10, E1, OFF1(StatReq, v),
                                           OPT(StatReq, t_valid, t), 0x11, E4, OFF1(StatReq, t),
                                           OPT_LAST(StatReq, extra_valid, extra), 0x12, ARR | E1,
                                           OFF1(StatReq, extra), 128};
// Padding makes the flag distances differ: a_valid is at 1 and a at 4 (distance 3), b is 4 after
// its flag, and c only 1, because text happens to end just before an aligned offset. Taking them
// from offsetof keeps them right when a member is added. The longest form is 4171 bytes.
constexpr uint8_t debug_report_ind_v01[] = {
    0x01, E1, OFF1(DebugInd, report_type),
    OPT(DebugInd, a_valid, a), 0x10, E4, OFF1(DebugInd, a),
    OPT(DebugInd, b_valid, b), 0x11, E4, OFF1(DebugInd, b),
    OPT(DebugInd, text_valid, text), 0x12, ARR | E1, OFF1(DebugInd, text), 30,
    OPT(DebugInd, c_valid, c), 0x13, E4, OFF1(DebugInd, c),
    OPT(DebugInd, d_valid, d), 0x14, E4, OFF1(DebugInd, d),
    OPT(DebugInd, file_position_valid, file_position), 0x15, E4, OFF1(DebugInd, file_position),
    OPT_LAST(DebugInd, report_valid, report), 0x16, ARR2 | E1, OFF1(DebugInd, report),
    Lo(JXM_VS_DATA_LEN_V01), Hi(JXM_VS_DATA_LEN_V01)};
// data starts at 16 and is stored as 0x10, 0x00, because DATA_TLV writes two offset bytes.
// data_len is a plain value in a later TLV, not an array count, so the block has its full size
// whatever data_len says.
constexpr uint8_t extended_log_ind_v01[] = {0x01, ARR | E1, OFF1(ExtendedInd, log_name), 16,
                                            DATA_TLV(0x02, ExtendedInd),
                                            LAST(0x03), O2 | E4, OFF2(ExtendedInd, data_len)};

const jxm_idl_message_table_entry debug_messages_v01[] = {
    {sizeof(StatReq), stat_report_req_v01},  // 0
    {sizeof(DebugInd), debug_report_ind_v01},  // 1
    {sizeof(ExtendedInd), extended_log_ind_v01},  // 2
};

// ---- hidden menu -----------------------------------------------------------

const jxm_idl_message_table_entry hidden_menu_messages_v01[] = {
    {sizeof(jxm_vs_empty_msg_v01), nullptr},  // 0
    {sizeof(jxm_vs_generic_resp_msg_v01), generic_resp_v01},  // 1
};

// ---- coex ------------------------------------------------------------------

constexpr uint8_t coex_channl_ind_v01[] = {LAST(0x01), ARR | E1,
                                           OFF1(jxm_coex_channl_ind_msg_v01, payload), 10};

const jxm_idl_message_table_entry coex_messages_v01[] = {
    {sizeof(jxm_coex_channl_ind_msg_v01), coex_channl_ind_v01},  // 0
};

// ---- data service ----------------------------------------------------------

using TrafficReq = jxm_vs_ps_traffic_stats_req_msg_v01;
using ValidationReq = jxm_vs_ps_validation_req_msg_v01;
using TrafficInd = jxm_ps_traffic_stats_ind_msg_v01;
using QueryInd = jxm_ps_query_last_network_validation_ind_msg_v01;

// Three mandatory TLVs, then four optional ones starting at id 0x10. An IPv4 and an IPv6 address
// have separate flags, so the layout allows either, both or neither. The listed 52 is 4 + 7 + 4 +
// 7 + 7 + 19 + 4.
constexpr uint8_t traffic_stats_req_v01[] = {
    0x01, E1, OFF1(TrafficReq, iface),
    0x02, E4, OFF1(TrafficReq, trigger_type),
    0x03, E1, OFF1(TrafficReq, monitor_time_sec),
    OPT(TrafficReq, ip_type_valid, ip_type), 0x10, E4, OFF1(TrafficReq, ip_type),
    OPT(TrafficReq, ipv4_addr_valid, ipv4_addr), 0x11, ARR | E1, OFF1(TrafficReq, ipv4_addr), 4,
    OPT(TrafficReq, ipv6_addr_valid, ipv6_addr), 0x12, ARR | E1, OFF1(TrafficReq, ipv6_addr), 16,
    OPT_LAST(TrafficReq, is_pkt_dump_needed_valid, is_pkt_dump_needed), 0x13, E1,
    OFF1(TrafficReq, is_pkt_dump_needed)};
constexpr uint8_t validation_req_v01[] = {0x01, E1, OFF1(ValidationReq, seq_num), LAST(0x02), E4,
                                          OFF1(ValidationReq, validation_result)};
// The dump is a fixed 150-byte array and dump_size a separate value that the layout does not
// connect with it, so the listed length stays 177 however little of the dump is used.
constexpr uint8_t traffic_stats_ind_v01[] = {0x01, E1, OFF1(TrafficInd, iface_id),
                                             0x02, E2, OFF1(TrafficInd, seq_num),
                                             0x03, E4, OFF1(TrafficInd, ip_direction),
                                             0x04, E1, OFF1(TrafficInd, total_count),
                                             0x05, E1, OFF1(TrafficInd, dump_size),
                                             LAST(0x06), ARR | E1, OFF1(TrafficInd, packet_dump),
                                             150};
constexpr uint8_t validation_query_ind_v01[] = {LAST(0x01), E1, OFF1(QueryInd, seq_num)};

const jxm_idl_message_table_entry data_service_messages_v01[] = {
    {sizeof(TrafficReq), traffic_stats_req_v01},  // 0
    {sizeof(ValidationReq), validation_req_v01},  // 1
    {sizeof(TrafficInd), traffic_stats_ind_v01},  // 2
    {sizeof(QueryInd), validation_query_ind_v01},  // 3
};

// ---- auto test -------------------------------------------------------------

using AutoReq = jxm_auto_test_req_msg_v01;

constexpr uint8_t auto_test_req_v01[] = {0x01, E1, OFF1(AutoReq, type), LAST(0x02), E4,
                                         OFF1(AutoReq, value)};

const jxm_idl_message_table_entry auto_test_messages_v01[] = {
    {sizeof(AutoReq), auto_test_req_v01},  // 0
};

// Referenced tables of the common table, and of every other (the common one
// first, then the table itself).
const jxm_idl_type_table_object* const common_refs_v01[] = {
    &common_vs_jxm_idl_type_table_object_v01};
// Builds the two-entry list that gives the table index in a layout its meaning: 0 is the common
// table, 1 the table itself. The tables are defined further down; the header's declarations are
// enough to take their addresses here.
#define REFS(name, table)                                           \
    const jxm_idl_type_table_object* const name[] = {               \
        &common_vs_jxm_idl_type_table_object_v01, &table}
REFS(metrics_refs_v01, jxm_vs_metrics_api_jxm_idl_type_table_object_v01);
REFS(device_state_refs_v01, jxm_vs_device_state_api_jxm_idl_type_table_object_v01);
REFS(device_config_refs_v01, jxm_vs_device_config_api_jxm_idl_type_table_object_v01);
REFS(debug_refs_v01, jxm_vs_debug_api_jxm_idl_type_table_object_v01);
REFS(hidden_menu_refs_v01, jxm_vs_hidden_menu_api_jxm_idl_type_table_object_v01);
REFS(coex_refs_v01, jxm_vs_coex_jxm_idl_type_table_object_v01);
REFS(data_service_refs_v01, jxm_vs_data_service_jxm_idl_type_table_object_v01);
REFS(auto_test_refs_v01, jxm_vs_auto_test_api_jxm_idl_type_table_object_v01);

// Takes the element count from the array type, so adding an entry to a list updates its count with
// it. A pointer does not match the parameter and fails to compile.
template <typename T, size_t N>
constexpr uint16_t Count(const T (&)[N]) {
    return N;
}

}  // namespace

// For a table without record types of its own, hence the zero count and the null type pointer.
// Layouts in such a table can nest only records reached through its references, as RESP_TLV does
// with the common table.
#define TABLE(name, messages, refs) \
    const jxm_idl_type_table_object name = {0, Count(messages), Count(refs), nullptr, messages, refs, nullptr}

extern "C" {

// Written out because it is the one table with a type list, which TABLE cannot express. Its
// reference list holds itself at index 0, so layouts using kCommon resolve the same way here as in
// the other tables.
const jxm_idl_type_table_object common_vs_jxm_idl_type_table_object_v01 = {
    Count(common_types_v01), Count(common_messages_v01), Count(common_refs_v01), common_types_v01,
    common_messages_v01,     common_refs_v01,            nullptr};
TABLE(jxm_vs_metrics_api_jxm_idl_type_table_object_v01, metrics_messages_v01, metrics_refs_v01);
TABLE(jxm_vs_device_state_api_jxm_idl_type_table_object_v01, device_state_messages_v01,
      device_state_refs_v01);
TABLE(jxm_vs_device_config_api_jxm_idl_type_table_object_v01, device_config_messages_v01,
      device_config_refs_v01);
TABLE(jxm_vs_debug_api_jxm_idl_type_table_object_v01, debug_messages_v01, debug_refs_v01);
TABLE(jxm_vs_hidden_menu_api_jxm_idl_type_table_object_v01, hidden_menu_messages_v01,
      hidden_menu_refs_v01);
TABLE(jxm_vs_coex_jxm_idl_type_table_object_v01, coex_messages_v01, coex_refs_v01);
TABLE(jxm_vs_data_service_jxm_idl_type_table_object_v01, data_service_messages_v01,
      data_service_refs_v01);
TABLE(jxm_vs_auto_test_api_jxm_idl_type_table_object_v01, auto_test_messages_v01,
      auto_test_refs_v01);

}  // extern "C"

namespace {

// The service's table list: 0 its own table, 1 metrics, 2 common, 3 device
// configuration, 4 device state, 5 debug, 6 hidden menu, 7 coex, 8 data
// service, 9 auto test.
extern const jxm_idl_type_table_object jxm_vs_jxm_idl_type_table_object_v01;
// The order is fixed by the index constants below; moving an entry without changing them would
// redirect the message references of that table. The forward declaration above is needed because
// this list contains the table that in turn points to this list.
const jxm_idl_type_table_object* const service_tables_v01[] = {
    &jxm_vs_jxm_idl_type_table_object_v01,
    &jxm_vs_metrics_api_jxm_idl_type_table_object_v01,
    &common_vs_jxm_idl_type_table_object_v01,
    &jxm_vs_device_config_api_jxm_idl_type_table_object_v01,
    &jxm_vs_device_state_api_jxm_idl_type_table_object_v01,
    &jxm_vs_debug_api_jxm_idl_type_table_object_v01,
    &jxm_vs_hidden_menu_api_jxm_idl_type_table_object_v01,
    &jxm_vs_coex_jxm_idl_type_table_object_v01,
    &jxm_vs_data_service_jxm_idl_type_table_object_v01,
    &jxm_vs_auto_test_api_jxm_idl_type_table_object_v01,
};
// Has no types or messages; it exists to hand the list above to the service object, whose message
// references are resolved through it.
const jxm_idl_type_table_object jxm_vs_jxm_idl_type_table_object_v01 = {
    0, 0, Count(service_tables_v01), nullptr, nullptr, service_tables_v01, nullptr};

// Indexes into service_tables_v01, not into the short lists made by REFS. That is why the common
// table is 2 here but 0 (kCommon) inside the layouts.
constexpr uint16_t kMetrics = 1, kCommonT = 2, kConfig = 3, kState = 4, kDebug = 5, kHidden = 6,
                   kCoex = 7, kData = 8, kAuto = 9;
// Takes a table index and then a message index within that table: REF(kConfig, 5) is the sixth
// entry of device_config_messages_v01, the write request.
#define REF JXM_IDL_TABLE_REF
// Message 1 of the common table, which has a null layout; its entries carry a maximum length of 0.
#define EMPTY REF(kCommonT, 1)
#define GENERIC REF(kCommonT, 0)
// A hidden menu request has no body, and its response is just the result record: 3 bytes of TLV
// header plus two 16-bit values make 7.
#define HIDDEN_REQ(id) {id, REF(kHidden, 0), 0}
#define HIDDEN_RESP(id) {id, REF(kHidden, 1), 7}

// Each entry is message id, layout reference and longest encoded body. The lengths are typed by
// hand and must be recomputed when a layout changes. For command 26 that is 7 for the atom plus 4
// for the optional flag, 11. Ids ascend and are decimal here but hexadecimal in the header, so
// 12341 is 0x3035. Ids 18 and 24 are absent because they are indications.
const jxm_idl_service_message_table_entry jxm_vs_service_command_messages_v01[] = {
    {0, REF(kCommonT, 2), 7},   {1, REF(kCommonT, 5), 67}, {2, REF(kState, 0), 20},
    {3, REF(kState, 1), 43},    {4, EMPTY, 0},             {5, REF(kConfig, 0), 7},
    {6, REF(kConfig, 1), 4628}, {7, REF(kMetrics, 0), 4},  {8, EMPTY, 0},
    {9, EMPTY, 0},              {10, REF(kState, 2), 19},  {11, EMPTY, 0},
    {12, EMPTY, 0},             {13, REF(kDebug, 0), 273}, {14, EMPTY, 0},
    {15, EMPTY, 0},             {16, EMPTY, 0},            {17, EMPTY, 0},
    {19, EMPTY, 0},             {20, EMPTY, 0},            {21, REF(kConfig, 3), 529},
    {22, REF(kConfig, 5), 4635}, {23, REF(kConfig, 6), 7}, {25, EMPTY, 0},
    {26, REF(kMetrics, 3), 11}, HIDDEN_REQ(12288),         HIDDEN_REQ(12289),
    HIDDEN_REQ(12292),          HIDDEN_REQ(12293),         HIDDEN_REQ(12294),
    HIDDEN_REQ(12295),          HIDDEN_REQ(12296),         HIDDEN_REQ(12297),
    HIDDEN_REQ(12304),          HIDDEN_REQ(12305),         HIDDEN_REQ(12306),
    HIDDEN_REQ(12307),          HIDDEN_REQ(12308),         HIDDEN_REQ(12309),
    HIDDEN_REQ(12310),          HIDDEN_REQ(12311),         HIDDEN_REQ(12312),
    HIDDEN_REQ(12321),          HIDDEN_REQ(12322),         HIDDEN_REQ(12323),
    HIDDEN_REQ(12324),          HIDDEN_REQ(12325),         HIDDEN_REQ(12326),
    HIDDEN_REQ(12327),          HIDDEN_REQ(12328),         HIDDEN_REQ(12329),
    HIDDEN_REQ(12336),          HIDDEN_REQ(12337),         HIDDEN_REQ(12338),
    HIDDEN_REQ(12339),          HIDDEN_REQ(12340),         {12341, REF(kData, 0), 52},
    {12343, REF(kData, 1), 11}, {12345, REF(kAuto, 0), 11},
};

// Carries the same ids in the same order as the command list, so a new command needs an entry in
// both. An id does not imply similar replies: command 6 (update) returns a value besides the
// result, while command 22 (write) returns the result alone.
const jxm_idl_service_message_table_entry jxm_vs_service_response_messages_v01[] = {
    {0, REF(kCommonT, 3), 14},    {1, GENERIC, 7},              {2, GENERIC, 7},
    {3, GENERIC, 7},              {4, GENERIC, 7},              {5, GENERIC, 7},
    {6, REF(kCommonT, 7), 14},    {7, REF(kMetrics, 1), 1012},  {8, GENERIC, 7},
    {9, GENERIC, 7},              {10, GENERIC, 7},             {11, REF(kConfig, 2), 138},
    {12, GENERIC, 7},             {13, GENERIC, 7},             {14, GENERIC, 7},
    {15, GENERIC, 7},             {16, GENERIC, 7},             {17, GENERIC, 7},
    {19, GENERIC, 7},             {20, GENERIC, 7},             {21, REF(kConfig, 4), 4113},
    {22, GENERIC, 7},             {23, REF(kConfig, 2), 138},   {25, REF(kMetrics, 2), 411},
    {26, REF(kMetrics, 4), 4115}, HIDDEN_RESP(12288),           HIDDEN_RESP(12289),
    HIDDEN_RESP(12292),           HIDDEN_RESP(12293),           HIDDEN_RESP(12294),
    HIDDEN_RESP(12295),           HIDDEN_RESP(12296),           HIDDEN_RESP(12297),
    HIDDEN_RESP(12304),           HIDDEN_RESP(12305),           HIDDEN_RESP(12306),
    HIDDEN_RESP(12307),           HIDDEN_RESP(12308),           HIDDEN_RESP(12309),
    HIDDEN_RESP(12310),           HIDDEN_RESP(12311),           HIDDEN_RESP(12312),
    HIDDEN_RESP(12321),           HIDDEN_RESP(12322),           HIDDEN_RESP(12323),
    HIDDEN_RESP(12324),           HIDDEN_RESP(12325),           HIDDEN_RESP(12326),
    HIDDEN_RESP(12327),           HIDDEN_RESP(12328),           HIDDEN_RESP(12329),
    HIDDEN_RESP(12336),           HIDDEN_RESP(12337),           HIDDEN_RESP(12338),
    HIDDEN_RESP(12339),           HIDDEN_RESP(12340),           {12341, REF(kCommonT, 7), 14},
    {12343, REF(kCommonT, 7), 14}, {12345, GENERIC, 7},
};

// Ids here are separate from the command ids: 15 is an empty request above but the debug report
// here. The lengths follow the same sum, such as 19 + 4099 + 7 = 4125 for id 18.
const jxm_idl_service_message_table_entry jxm_vs_service_indication_messages_v01[] = {
    {0, REF(kCommonT, 4), 8},    {1, REF(kCommonT, 6), 258},  {4, EMPTY, 0},
    {5, EMPTY, 0},               {15, REF(kDebug, 1), 4171},  {17, EMPTY, 0},
    {18, REF(kDebug, 2), 4125},  {24, REF(kCoex, 0), 13},     {12342, REF(kData, 2), 177},
    {12344, REF(kData, 3), 4},
};

}  // namespace

extern "C" {

// Ties everything together: the three counts and the three lists must stay in the same order,
// commands, responses, indications, since the position selects the kind of message. The longest
// body in those lists is 4635 bytes, for command 22.
const jxm_idl_service_object jxm_vs_jxm_idl_service_object_v01 = {
    JXM_VS_V01_IDL_TOOL_VERS,
    JXM_VS_V01_IDL_MAJOR_VERS,
    JXM_VS_SERVICE_ID_V01,
    7355,
    {Count(jxm_vs_service_command_messages_v01), Count(jxm_vs_service_response_messages_v01),
     Count(jxm_vs_service_indication_messages_v01)},
    {jxm_vs_service_command_messages_v01, jxm_vs_service_response_messages_v01,
     jxm_vs_service_indication_messages_v01},
    &jxm_vs_jxm_idl_type_table_object_v01,
    JXM_VS_V01_IDL_MINOR_VERS,
    nullptr,
};

// Compares for equality, not for a minimum, so (1, 2, 6) is refused just like (2, 1, 6). The
// struct layouts are shared between caller and tables, and a caller built against other version
// constants is turned away here.
jxm_idl_service_object_type jxm_vs_get_service_object_internal_v01(int32_t idl_maj_version,
                                                                   int32_t idl_min_version,
                                                                   int32_t library_version) {
    if (idl_maj_version != JXM_VS_V01_IDL_MAJOR_VERS ||
        idl_min_version != JXM_VS_V01_IDL_MINOR_VERS ||
        library_version != JXM_VS_V01_IDL_TOOL_VERS) {
        // A caller has to test for null before using the result.
        return nullptr;
    }
    // Points to a constant with static storage: each successful call returns the same address, and
    // there is nothing to release.
    return &jxm_vs_jxm_idl_service_object_v01;
}

}  // extern "C"
