#pragma once

// Entry functions of libjxm_vs-vantor-1-bp, the client of the vendor-specific
// modem service "JXM VS", called by the outside radio extension service from
// its own threads. Request operations return the radio extension error codes:
// 0 success, 2 not supported, 3 buffer too small, 4 generic failure, 5 other
// modem error, 6 no connection, 7 invalid argument, 8 to 10 further modem
// errors.

#include <jxm/jxm_client.h>
#include <stdint.h>
#include <vendor/vantor/radioext/1.0/IRadioExtIndication.h>
#include <vendor/vantor/radioext/1.1/types.h>
#include <vendor/vantor/radioext/1.2/types.h>

#include <vector>

#include "jxm_vendor_service_v01.h"

namespace vendor::vantor::radioext::V1_0::implementation {

enum RadioExtError : uint32_t {
    RADIO_EXT_SUCCESS = 0,
    RADIO_EXT_NOT_SUPPORTED = 2,
    RADIO_EXT_BUFFER_TOO_SMALL = 3,
    RADIO_EXT_GENERIC_FAILURE = 4,
    RADIO_EXT_MODEM_ERROR = 5,
    RADIO_EXT_NO_CONNECTION = 6,
    RADIO_EXT_INVALID_ARGUMENT = 7,
    RADIO_EXT_MODEM_ERROR_8 = 8,
    RADIO_EXT_MODEM_ERROR_9 = 9,
    RADIO_EXT_MODEM_ERROR_10 = 10,
};

// Four BRISA activity values, sent in the order a, b, d, c.
struct jxm_vs_brisa_activity_info {
    uint32_t a;
    uint32_t b;
    uint32_t c;
    uint32_t d;
};

// Bytes s0..s12 of a device state update.
constexpr size_t kDeviceStateLength = 13;

struct jxm_vs_traffic_stats_config {
    uint8_t iface;
    uint8_t trigger_type;
    uint8_t monitor_time_sec;
    uint8_t ip_type;
    uint8_t ipv4_addr_valid;
    uint8_t ipv4_addr[4];
    uint8_t ipv6_addr_valid;
    uint8_t ipv6_addr[16];
    uint8_t is_pkt_dump_needed;
};

struct jxm_vs_validation_result {
    uint8_t seq_num;
    uint8_t result;
};

// Connection and callback.
void jxm_vs_initialize_jxm_vendor_service();
void jxm_vs_set_indication_callback(const ::android::sp<V1_0::IRadioExtIndication>& callback);
bool is_debug_build();

// Requests.
uint32_t jxm_vs_send_ping_req(const char* text, char* reply);
uint32_t jxm_vs_send_logging_enable_req(const char* name);
uint32_t jxm_vs_send_brisa_activity_input_req(const jxm_vs_brisa_activity_info* info);
uint32_t jxm_vs_send_device_state_req(const uint8_t* state);
uint32_t jxm_vs_send_config_flush_req();
uint32_t jxm_vs_send_reset_modem_req();
uint32_t jxm_vs_send_config_refresh_req();
uint32_t jxm_vs_send_erase_req();
uint32_t jxm_vs_send_erase_all_req();
uint32_t jxm_vs_send_config_update_req(const char* name, uint32_t value, int32_t length,
                                       const uint8_t* data);
uint32_t jxm_vs_send_metrics_data_req(uint8_t* buffer, uint32_t* length, uint8_t flag);
uint32_t jxm_vs_send_brisa_mcc_input_req(uint32_t count, const uint32_t* values);
uint32_t jxm_vs_send_version_req(char* buffer, uint32_t length);
uint32_t jxm_vs_send_enable_debug_stat_req(const char* name, int32_t v, uint32_t t);
uint32_t jxm_vs_send_debug_stat_req();
uint32_t jxm_vs_send_config_read_req(const char* name, uint32_t a, uint32_t b,
                                     std::vector<uint8_t>& vector);
uint32_t jxm_vs_send_config_write_req(const char* name, uint32_t value, int32_t length,
                                      const uint8_t* data, uint32_t trailer);
uint32_t jxm_vs_send_msim_version_req(uint32_t slot, char* buffer, uint32_t length);
uint32_t jxm_vs_send_stats_atom_list_req(uint32_t* values, uint32_t* count);
uint32_t jxm_vs_send_stats_atom_data_req(uint32_t atom, uint8_t* buffer, uint32_t* length,
                                         uint8_t flag);
uint32_t jxm_vs_send_traffic_stats_req(const jxm_vs_traffic_stats_config* config);
uint32_t jxm_vs_send_validation_result_req(const jxm_vs_validation_result* result);
uint32_t jxm_vs_send_auto_test_req(bool enable);

// Conversions: values 0-2 pass unchanged, any other becomes 0x80000001.
uint32_t jxm_vs_convert_trigger_type_to_jxm(uint32_t value);
uint32_t jxm_vs_convert_ip_type_to_jxm(uint32_t value);
uint32_t jxm_vs_convert_revalidation_result_to_jxm(uint32_t value);

uint32_t jxm_vs_util_convert_jxm_response_codes_to_radio_ext_error(
    int transport_result, const jxm_response_type_v01* response);

// Fills `stats` from a packet traffic statistics indication (null: cleared).
void jxm_vs_convert_to_hal_traffic_stats(V1_2::TrafficStats* stats,
                                         const jxm_ps_traffic_stats_ind_msg_v01* indication);

// A coexistence channel payload (10 bytes, or null) and a Bluetooth state
// (UNCHANGED: no new state).
void jxm_vs_handle_coex_info(const uint8_t* payload, V1_1::State state);

// The client library's indication callback.
void jxm_vs_unsol_ind_cb(jxm_client_type client, unsigned int message_id, void* encoded,
                         unsigned int encoded_length, void* user_data);

}  // namespace vendor::vantor::radioext::V1_0::implementation
