/*
 * Gives callers and the description tables one shared view of each message. A message id selects
 * an entry in the service's lists, which leads to a layout whose offsets are taken from the
 * structures here, so those structures are what gets encoded from or decoded into. Optional
 * members follow a flag named with _valid, and variable arrays follow their element count; both
 * must stay close in front of their field, because the layouts store that short distance. Callers
 * obtain the service object through the macro at the end, which passes the version numbers defined
 * here.
 */
#pragma once

// Messages of the vendor-specific modem service "JXM VS" (service id 0xE7):
// ids, the in-memory structures the tables describe, and the exported
// description tables (jxm_vendor_service_v01.cpp).

#include <jxm/jxm_idl_lib.h>
#include <stdint.h>

#define JXM_VS_SERVICE_ID_V01 0xE7
#define JXM_VS_V01_IDL_MAJOR_VERS 0x01
#define JXM_VS_V01_IDL_MINOR_VERS 0x01
#define JXM_VS_V01_IDL_TOOL_VERS 0x06
// Equal to the highest id in use, the auto test request; raise it together with any higher id.
#define JXM_VS_V01_MAX_MESSAGE_ID 0x3039

// Requests (and their responses)
#define JXM_PING_REQ_V01 0x0000
#define JXM_LOGGING_ENABLE_REQ_V01 0x0001
#define JXM_BRISA_ACTIVITY_INPUT_REQ_V01 0x0002
#define JXM_DEVICE_STATE_UPDATE_REQ_V01 0x0003
#define JXM_CONFIG_REQ_V01 0x0005
#define JXM_CONFIG_UPDATE_REQ_V01 0x0006
#define JXM_METRICS_GET_DATA_REQ_V01 0x0007
#define JXM_BRISA_MCC_INPUT_REQ_V01 0x000A
#define JXM_CONFIG_VERSION_REQ_V01 0x000B
#define JXM_LOGGING_ENABLE_STAT_REPORT_REQ_V01 0x000D
#define JXM_LOGGING_STAT_REPORT_REQ_V01 0x000F
#define JXM_CONFIG_READ_REQ_V01 0x0015
#define JXM_CONFIG_WRITE_REQ_V01 0x0016
#define JXM_MSIM_CONFIG_VERSION_REQ_V01 0x0017
#define JXM_STATSATOM_GET_ATOMS_REQ_V01 0x0019
#define JXM_STATSATOM_GET_DATA_REQ_V01 0x001A
#define JXM_VS_PS_TRAFFIC_STATS_REQ_V01 0x3035
#define JXM_VS_PS_VALIDATION_REQ_V01 0x3037
#define JXM_AUTO_TEST_REQ_V01 0x3039

// Indications
#define JXM_PING_IND_V01 0x0000
#define JXM_MODEM_TEXT_IND_V01 0x0001
// The same number as JXM_LOGGING_STAT_REPORT_REQ_V01. Requests and indications are numbered
// separately, so an id means nothing without the kind of message.
#define JXM_DEBUG_REPORT_IND_V01 0x000F
#define JXM_LOGGING_EXTENDED_MSG_IND_V01 0x0012
#define JXM_COEX_CHANNL_IND_V01 0x0018
#define JXM_PS_TRAFFIC_STATS_IND_V01 0x3036
#define JXM_PS_QUERY_LAST_NETWORK_VALIDATION_IND_V01 0x3038

// Values of the config request's action.
#define JXM_CONFIG_ACTION_FLUSH_V01 1
#define JXM_CONFIG_ACTION_RESET_MODEM_V01 2
#define JXM_CONFIG_ACTION_REFRESH_V01 3
#define JXM_CONFIG_ACTION_ERASE_V01 4
#define JXM_CONFIG_ACTION_ERASE_ALL_V01 5

// These lengths size the struct arrays and also serve as bounds in the layouts, so changing one
// changes the encoded size, and the maximum lengths listed in the service tables must follow.
#define JXM_VS_NAME_LEN_V01 512
#define JXM_VS_DATA_LEN_V01 4096
#define JXM_VS_VERSION_LEN_V01 128
#define JXM_VS_METRICS_LEN_V01 1000
// Counted in 32-bit elements, so the array takes 400 bytes. The layout stores this bound in one
// byte, which limits it to 255.
#define JXM_VS_ATOMS_LEN_V01 100

extern "C" {

// The response record (TLV 0x02 of every response): 16 bits each on the wire.
typedef struct {
    // Wider in memory than as sent; its size of 8 bytes also fixes where the fields after a
    // response record begin.
    uint32_t result;
    uint32_t error;
} jxm_response_type_v01;

#define JXM_RESULT_SUCCESS_V01 0
#define JXM_RESULT_FAILURE_V01 1

// A response of TLV 0x02 only.
typedef struct {
    jxm_response_type_v01 resp;
} jxm_vs_generic_resp_msg_v01;

// A request or indication without a layout.
typedef struct {
    // Keeps the type at one byte; it has no layout, so this member is never encoded.
    char placeholder;
} jxm_vs_empty_msg_v01;

typedef struct {
    char ping[4];
} jxm_ping_req_msg_v01;

typedef struct {
    jxm_response_type_v01 resp;
    // Nonzero when pong is present; without it the content of pong means nothing.
    uint8_t pong_valid;
    char pong[4];
} jxm_ping_resp_msg_v01;

typedef struct {
    char module[64];
} jxm_logging_enable_req_msg_v01;

// The order a, b, d, c matches the ascending TLV ids of the layout.
typedef struct {
    uint8_t activity_a_valid;
    uint16_t activity_a;
    uint8_t activity_b_valid;
    uint16_t activity_b;
    uint8_t activity_d_valid;
    uint16_t activity_d;
    uint8_t activity_c_valid;
    uint16_t activity_c;
} jxm_brisa_activity_input_req_msg_v01;

typedef struct {
    uint8_t s0_valid;
    uint8_t s0;
    uint8_t s1_valid;
    uint8_t s1;
    uint8_t s2_valid;
    uint8_t s2;
    uint8_t s3_valid;
    uint8_t s3;
    uint8_t s4_valid;
    uint8_t s4;
    uint8_t s5_valid;
    uint8_t s5;
    uint8_t s6_valid;
    uint8_t s6;
    uint8_t s7_10_valid;
    // Four values under one presence flag, so they cannot be sent singly.
    uint8_t s7_10[4];
    uint8_t s11_valid;
    uint8_t s11;
    uint8_t s12_valid;
    uint8_t s12;
} jxm_device_state_update_req_msg_v01;

typedef struct {
    uint32_t action;
} jxm_config_req_msg_v01;

typedef struct {
    char name[JXM_VS_NAME_LEN_V01];
    uint32_t value;
    // An ordinary value to the layout; the data array is sent whole regardless of it, so a user of
    // the struct has to keep it within 4096.
    uint32_t length;
    uint8_t data[JXM_VS_DATA_LEN_V01];
} jxm_config_update_req_msg_v01;

typedef struct {
    jxm_response_type_v01 resp;
    uint32_t value;
} jxm_vs_value_resp_msg_v01;

typedef struct {
    uint8_t flag_valid;
    uint8_t flag;
} jxm_metrics_get_data_req_msg_v01;

typedef struct {
    jxm_response_type_v01 resp;
    // Number of bytes of data in use, at most 1000. It is the array's count in the layout and must
    // stay directly before it.
    uint32_t data_len;
    uint8_t data[JXM_VS_METRICS_LEN_V01];
} jxm_metrics_get_data_resp_msg_v01;

typedef struct {
    uint8_t mcc_valid;
    uint32_t mcc[4];
} jxm_brisa_mcc_input_req_msg_v01;

typedef struct {
    jxm_response_type_v01 resp;
    char version[JXM_VS_VERSION_LEN_V01];
} jxm_config_version_resp_msg_v01;

// The name is mandatory; v, t and extra each have their own flag.
typedef struct {
    char name[128];
    uint8_t v_valid;
    uint8_t v;
    uint8_t t_valid;
    uint32_t t;
    uint8_t extra_valid;
    char extra[128];
} jxm_logging_enable_stat_report_req_msg_v01;

typedef struct {
    char name[JXM_VS_NAME_LEN_V01];
    uint32_t a;
    uint32_t b;
} jxm_config_read_req_msg_v01;

typedef struct {
    jxm_response_type_v01 resp;
    uint8_t data[JXM_VS_DATA_LEN_V01];
    // Comes after the block, unlike in the write request, which places its length before the data.
    uint32_t length;
} jxm_config_read_resp_msg_v01;

typedef struct {
    char name[JXM_VS_NAME_LEN_V01];
    uint32_t value;
    uint32_t length;
    uint8_t data[JXM_VS_DATA_LEN_V01];
    // Sent as the last TLV, and the one difference from the update request.
    uint32_t trailer;
} jxm_config_write_req_msg_v01;

typedef struct {
    uint32_t slot;
} jxm_msim_config_version_req_msg_v01;

typedef struct {
    jxm_response_type_v01 resp;
    // Elements in use, not bytes: 3 atoms take 12 bytes of the array.
    uint32_t atoms_len;
    uint32_t atoms[JXM_VS_ATOMS_LEN_V01];
} jxm_statsatom_get_atoms_resp_msg_v01;

typedef struct {
    uint32_t atom;
    uint8_t flag_valid;
    uint8_t flag;
} jxm_statsatom_get_data_req_msg_v01;

typedef struct {
    jxm_response_type_v01 resp;
    uint32_t value;
    uint32_t data_len;
    uint8_t data[JXM_VS_DATA_LEN_V01];
} jxm_statsatom_get_data_resp_msg_v01;

// The struct is padded, while the encoded form is not: trigger_type starts at offset 4 although
// iface is one byte long. Copying the raw struct would therefore not give the message body.
typedef struct {
    uint8_t iface;
    uint32_t trigger_type;
    uint8_t monitor_time_sec;
    uint8_t ip_type_valid;
    uint32_t ip_type;
    uint8_t ipv4_addr_valid;
    uint8_t ipv4_addr[4];
    uint8_t ipv6_addr_valid;
    uint8_t ipv6_addr[16];
    uint8_t is_pkt_dump_needed_valid;
    uint8_t is_pkt_dump_needed;
} jxm_vs_ps_traffic_stats_req_msg_v01;

typedef struct {
    uint8_t seq_num;
    uint32_t validation_result;
} jxm_vs_ps_validation_req_msg_v01;

typedef struct {
    uint8_t type;
    uint32_t value;
} jxm_auto_test_req_msg_v01;

typedef struct {
    // One character longer than the ping of the request, so the two are not interchangeable.
    char ping[5];
} jxm_ping_ind_msg_v01;

typedef struct {
    // A fixed array, not a string: a text that fills all 255 characters leaves no room for a
    // terminator, so readers need to bound it by the array size.
    char text[255];
} jxm_modem_text_ind_msg_v01;

typedef struct {
    uint8_t report_type;
    uint8_t a_valid;
    uint32_t a;
    uint8_t b_valid;
    uint32_t b;
    uint8_t text_valid;
    char text[30];
    uint8_t c_valid;
    uint32_t c;
    uint8_t d_valid;
    uint32_t d;
    uint8_t file_position_valid;
    uint32_t file_position;
    uint8_t report_valid;
    // Present only if report_valid is set, and not necessarily terminated; it has no count member.
    char report[JXM_VS_DATA_LEN_V01];
} jxm_debug_report_ind_msg_v01;

typedef struct {
    char log_name[16];
    uint8_t data[JXM_VS_DATA_LEN_V01];
    // Follows the data and is not checked against it by the layout, so it needs limiting to 4096
    // before it is used as a size.
    uint32_t data_len;
} jxm_logging_extended_msg_ind_msg_v01;

typedef struct {
    uint8_t payload[10];
} jxm_coex_channl_ind_msg_v01;

typedef struct {
    uint8_t iface_id;
    uint16_t seq_num;
    uint32_t ip_direction;
    uint8_t total_count;
    // A separate value beside the dump, whose array holds at most 150 bytes.
    uint8_t dump_size;
    uint8_t packet_dump[150];
} jxm_ps_traffic_stats_ind_msg_v01;

typedef struct {
    uint8_t seq_num;
} jxm_ps_query_last_network_validation_ind_msg_v01;

// These extern declarations come before the definitions on purpose: a const object at namespace
// scope would otherwise be local to its source file.
extern const jxm_idl_type_table_object common_vs_jxm_idl_type_table_object_v01;
extern const jxm_idl_type_table_object jxm_vs_metrics_api_jxm_idl_type_table_object_v01;
extern const jxm_idl_type_table_object jxm_vs_device_state_api_jxm_idl_type_table_object_v01;
extern const jxm_idl_type_table_object jxm_vs_device_config_api_jxm_idl_type_table_object_v01;
extern const jxm_idl_type_table_object jxm_vs_debug_api_jxm_idl_type_table_object_v01;
extern const jxm_idl_type_table_object jxm_vs_hidden_menu_api_jxm_idl_type_table_object_v01;
extern const jxm_idl_type_table_object jxm_vs_coex_jxm_idl_type_table_object_v01;
extern const jxm_idl_type_table_object jxm_vs_data_service_jxm_idl_type_table_object_v01;
extern const jxm_idl_type_table_object jxm_vs_auto_test_api_jxm_idl_type_table_object_v01;

extern const jxm_idl_service_object jxm_vs_jxm_idl_service_object_v01;

// The service object for exactly IDL (1, 1) and library version 6, else null.
jxm_idl_service_object_type jxm_vs_get_service_object_internal_v01(int32_t idl_maj_version,
                                                                   int32_t idl_min_version,
                                                                   int32_t library_version);

}  // extern "C"

// Expands in the caller, so the versions compared are those the caller was compiled with, not the
// ones the tables were built with.
#define jxm_vs_get_service_object_v01()                                          \
    jxm_vs_get_service_object_internal_v01(JXM_VS_V01_IDL_MAJOR_VERS,            \
                                           JXM_VS_V01_IDL_MINOR_VERS,            \
                                           JXM_VS_V01_IDL_TOOL_VERS)
