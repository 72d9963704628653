// The request catalogue: each operation builds its request, sends it
// synchronously and maps the answer to a radio extension error code.

#include <string.h>

#include <algorithm>

#include "jxm_vs_client.h"
#include "jxm_vs_log.h"
#include "jxm_vs_service.h"

namespace vendor::vantor::radioext::V1_0::implementation {
namespace {

// The client handle; when there is none, the request's "Invalid handle" line.
ClientRef ClientFor(const char* request_name) {
    ClientRef client = jxm_vs_current_client();
    if (client == nullptr) RLOGE("%s: Invalid handle", request_name);
    return client;
}

// Copies `count` elements out when the caller's `room` holds them, else 3.
template <typename T>
uint32_t CopyOut(uint32_t result, const T* from, uint32_t count, T* to, uint32_t* room) {
    if (result != RADIO_EXT_SUCCESS) return result;
    if (count > *room) return RADIO_EXT_BUFFER_TOO_SMALL;
    memcpy(to, from, count * sizeof(T));
    *room = count;
    return RADIO_EXT_SUCCESS;
}

uint32_t Map(int rc, const jxm_response_type_v01& response) {
    return jxm_vs_util_convert_jxm_response_codes_to_radio_ext_error(rc, &response);
}

// Copies at most size - 1 characters of `text`, zero-padded to `size`.
template <size_t N>
void CopyText(char (&field)[N], const char* text) {
    memset(field, 0, N);
    memcpy(field, text, strnlen(text, N - 1));
}

uint32_t SendConfig(uint32_t action) {
    ClientRef client = ClientFor("JXM_CONFIG_REQ_V01");
    if (client == nullptr) return RADIO_EXT_NO_CONNECTION;
    jxm_config_req_msg_v01 request{};
    jxm_vs_generic_resp_msg_v01 response{};
    request.action = action;
    int rc = jxm_vs_send_sync(client, JXM_CONFIG_REQ_V01, &request, &response);
    uint32_t result = Map(rc, response.resp);
    RLOGI("jxm_vs_send_config_req (%d) completed %d, %d", action, result, rc);
    return result;
}

// Version texts (ids 11 and 23): 3 unless the text and its terminator fit.
uint32_t CopyVersion(const jxm_config_version_resp_msg_v01& response, char* buffer,
                     uint32_t length) {
    size_t n = strnlen(response.version, JXM_VS_VERSION_LEN_V01 - 1);
    if (n + 1 > length) return RADIO_EXT_BUFFER_TOO_SMALL;
    memset(buffer, 0, length);
    memcpy(buffer, response.version, n);
    return RADIO_EXT_SUCCESS;
}

uint8_t StateByte(uint8_t value) { return value == 0 || value == 1 ? value : 0xFF; }

}  // namespace

uint32_t jxm_vs_send_ping_req(const char* text, char* reply) {
    ClientRef client = jxm_vs_current_client();
    if (client == nullptr || text == nullptr || reply == nullptr) {
        RLOGE("JXM_PING_REQ_V01: Invalid input or handle");
        return client == nullptr ? RADIO_EXT_NO_CONNECTION : RADIO_EXT_INVALID_ARGUMENT;
    }
    jxm_ping_req_msg_v01 request{};
    jxm_ping_resp_msg_v01 response{};
    memcpy(request.ping, text, strnlen(text, sizeof request.ping));
    int rc = jxm_vs_send_sync(client, JXM_PING_REQ_V01, &request, &response);
    uint32_t result = Map(rc, response.resp);
    if (response.pong_valid) {
        memcpy(reply, response.pong, sizeof response.pong);
        char shown[sizeof response.pong + 1] = {};
        memcpy(shown, response.pong, sizeof response.pong);
        RLOGI("JXM_PING_RESP_V01: %s", shown);
    } else {
        RLOGE("JXM_PING_RESP_V01: pong not valid");
    }
    RLOGI("jxm_vs_send_ping_req completed %d, %d", result, rc);
    return result;
}

uint32_t jxm_vs_send_logging_enable_req(const char* name) {
    ClientRef client = ClientFor("JXM_LOGGING_ENABLE_REQ_V01");
    if (client == nullptr) return RADIO_EXT_NO_CONNECTION;
    if (name == nullptr) {
        RLOGE("JXM_LOGGING_ENABLE_REQ_V01: Invalid input");
        return RADIO_EXT_INVALID_ARGUMENT;
    }
    jxm_logging_enable_req_msg_v01 request{};
    jxm_vs_generic_resp_msg_v01 response{};
    CopyText(request.module, name);
    int rc = jxm_vs_send_sync(client, JXM_LOGGING_ENABLE_REQ_V01, &request, &response);
    uint32_t result = Map(rc, response.resp);
    RLOGI("jxm_vs_send_logging_enable_req completed %d, %d", result, rc);
    return result;
}

uint32_t jxm_vs_send_brisa_activity_input_req(const jxm_vs_brisa_activity_info* info) {
    if (info == nullptr) {
        RLOGE("JXM_BRISA_ACTIVITY_INPUT_REQ_V01: Invalid input");
        return RADIO_EXT_INVALID_ARGUMENT;
    }
    ClientRef client = jxm_vs_current_client();
    if (client == nullptr) {
        RLOGE("Client handle NULL");
        return RADIO_EXT_GENERIC_FAILURE;
    }
    jxm_brisa_activity_input_req_msg_v01 request{};
    jxm_vs_generic_resp_msg_v01 response{};
    request.activity_a_valid = request.activity_b_valid = 1;
    request.activity_c_valid = request.activity_d_valid = 1;
    request.activity_a = static_cast<uint16_t>(info->a);
    request.activity_b = static_cast<uint16_t>(info->b);
    request.activity_c = static_cast<uint16_t>(info->c);
    request.activity_d = static_cast<uint16_t>(info->d);
    int rc = jxm_vs_send_sync(client, JXM_BRISA_ACTIVITY_INPUT_REQ_V01, &request, &response);
    uint32_t result = Map(rc, response.resp);
    RLOGI("jxm_vs_brisa_activity_input_req completed %d, %d", result, rc);
    return result;
}

uint32_t jxm_vs_send_device_state_req(const uint8_t* state) {
    ClientRef client = ClientFor("JXM_DEVICE_STATE_UPDATE_REQ_V01");
    if (client == nullptr) return RADIO_EXT_NO_CONNECTION;
    if (state == nullptr) {
        RLOGE("JXM_DEVICE_STATE_UPDATE_REQ_V01: Invalid input");
        return RADIO_EXT_INVALID_ARGUMENT;
    }
    jxm_device_state_update_req_msg_v01 r{};
    jxm_vs_generic_resp_msg_v01 response{};
    uint8_t* single[][2] = {{&r.s0_valid, &r.s0}, {&r.s1_valid, &r.s1}, {&r.s2_valid, &r.s2},
                            {&r.s3_valid, &r.s3}, {&r.s4_valid, &r.s4}, {&r.s5_valid, &r.s5},
                            {&r.s6_valid, &r.s6}};
    for (size_t i = 0; i < 7; ++i) {
        *single[i][0] = 1;
        *single[i][1] = StateByte(state[i]);
    }
    r.s7_10_valid = 1;
    for (size_t i = 0; i < 4; ++i) r.s7_10[i] = StateByte(state[7 + i]);
    r.s11_valid = r.s12_valid = 1;
    r.s11 = StateByte(state[11]);
    r.s12 = StateByte(state[12]);
    int rc = jxm_vs_send_sync(client, JXM_DEVICE_STATE_UPDATE_REQ_V01, &r, &response);
    uint32_t result = Map(rc, response.resp);
    RLOGI("jxm_vs_send_device_state_req completed %d, %d", result, rc);
    return result;
}

uint32_t jxm_vs_send_config_flush_req() { return SendConfig(JXM_CONFIG_ACTION_FLUSH_V01); }
uint32_t jxm_vs_send_reset_modem_req() { return SendConfig(JXM_CONFIG_ACTION_RESET_MODEM_V01); }
uint32_t jxm_vs_send_config_refresh_req() { return SendConfig(JXM_CONFIG_ACTION_REFRESH_V01); }
uint32_t jxm_vs_send_erase_req() { return SendConfig(JXM_CONFIG_ACTION_ERASE_V01); }
uint32_t jxm_vs_send_erase_all_req() { return SendConfig(JXM_CONFIG_ACTION_ERASE_ALL_V01); }

uint32_t jxm_vs_send_config_update_req(const char* name, uint32_t value, int32_t length,
                                       const uint8_t* data) {
    ClientRef client = ClientFor("JXM_CONFIG_UPDATE_REQ_V01");
    if (client == nullptr) return RADIO_EXT_NO_CONNECTION;
    if (name == nullptr || data == nullptr || length < 0 || length > JXM_VS_DATA_LEN_V01) {
        RLOGE("JXM_CONFIG_UPDATE_REQ_V01: Invalid input");
        return RADIO_EXT_INVALID_ARGUMENT;
    }
    auto request = std::make_unique<jxm_config_update_req_msg_v01>();
    jxm_vs_value_resp_msg_v01 response{};
    CopyText(request->name, name);
    request->value = value;
    request->length = static_cast<uint32_t>(length);
    memcpy(request->data, data, static_cast<size_t>(length));
    int rc = jxm_vs_send_sync(client, JXM_CONFIG_UPDATE_REQ_V01, request.get(), &response);
    uint32_t result = Map(rc, response.resp);
    RLOGI("jxm_vs_send_config_update_req completed %d, %d", result, rc);
    return result;
}

uint32_t jxm_vs_send_metrics_data_req(uint8_t* buffer, uint32_t* length, uint8_t flag) {
    ClientRef client = ClientFor("JXM_METRICS_GET_DATA_REQ_V01");
    if (client == nullptr) return RADIO_EXT_NO_CONNECTION;
    if (buffer == nullptr || length == nullptr) {
        RLOGE("JXM_METRICS_GET_DATA_REQ_V01: Invalid input");
        return RADIO_EXT_INVALID_ARGUMENT;
    }
    jxm_metrics_get_data_req_msg_v01 request{};
    auto response = std::make_unique<jxm_metrics_get_data_resp_msg_v01>();
    request.flag_valid = 1;
    request.flag = flag;
    int rc = jxm_vs_send_sync(client, JXM_METRICS_GET_DATA_REQ_V01, &request, response.get());
    uint32_t result =
        CopyOut(Map(rc, response->resp), response->data, response->data_len, buffer, length);
    RLOGI("jxm_vs_send_metrics_data_req completed %d, %d", result, rc);
    return result;
}

uint32_t jxm_vs_send_brisa_mcc_input_req(uint32_t count, const uint32_t* values) {
    if (values == nullptr || count < 1 || count > 4) {
        RLOGE("JXM_BRISA_MCC_INPUT_REQ_V01: Invalid input");
        return RADIO_EXT_INVALID_ARGUMENT;
    }
    ClientRef client = jxm_vs_current_client();
    if (client == nullptr) {
        RLOGE("Client handle NULL");
        return RADIO_EXT_GENERIC_FAILURE;
    }
    jxm_brisa_mcc_input_req_msg_v01 request{};
    jxm_vs_generic_resp_msg_v01 response{};
    request.mcc_valid = count > 1 || values[0] != 0;
    for (uint32_t i = 0; i < count; ++i) request.mcc[i] = values[i];
    int rc = jxm_vs_send_sync(client, JXM_BRISA_MCC_INPUT_REQ_V01, &request, &response);
    uint32_t result = Map(rc, response.resp);
    RLOGI("jxm_vs_brisa_mcc_input_req completed %d, %d", result, rc);
    return result;
}

uint32_t jxm_vs_send_version_req(char* buffer, uint32_t length) {
    ClientRef client = ClientFor("JXM_CONFIG_VERSION_REQ_V01");
    if (client == nullptr) return RADIO_EXT_NO_CONNECTION;
    if (buffer == nullptr) {
        RLOGE("JXM_CONFIG_VERSION_REQ_V01: Invalid parameter");
        return RADIO_EXT_INVALID_ARGUMENT;
    }
    jxm_vs_empty_msg_v01 request{};
    jxm_config_version_resp_msg_v01 response{};
    int rc = jxm_vs_send_sync(client, JXM_CONFIG_VERSION_REQ_V01, &request, &response);
    uint32_t result = Map(rc, response.resp);
    if (result == RADIO_EXT_SUCCESS) result = CopyVersion(response, buffer, length);
    RLOGI("jxm_vs_send_version_req completed %d, %d", result, rc);
    return result;
}

uint32_t jxm_vs_send_enable_debug_stat_req(const char* name, int32_t v, uint32_t t) {
    ClientRef client = ClientFor("JXM_LOGGING_ENABLE_STAT_REPORT_REQ_V01");
    if (client == nullptr) return RADIO_EXT_NO_CONNECTION;
    if (name == nullptr) {
        RLOGE("JXM_LOGGING_ENABLE_STAT_REPORT_REQ_V01: Invalid input");
        return RADIO_EXT_INVALID_ARGUMENT;
    }
    jxm_logging_enable_stat_report_req_msg_v01 request{};
    jxm_vs_generic_resp_msg_v01 response{};
    CopyText(request.name, name);
    if (v != -1) {
        request.v_valid = 1;
        request.v = static_cast<uint8_t>(v);
    }
    if (t != 0) {
        request.t_valid = 1;
        request.t = t;
    }
    jxm_vs_send_sync(client, JXM_LOGGING_ENABLE_STAT_REPORT_REQ_V01, &request, &response);
    return RADIO_EXT_SUCCESS;
}

uint32_t jxm_vs_send_debug_stat_req() {
    ClientRef client = ClientFor("JXM_LOGGING_STAT_REPORT_REQ_V01");
    if (client == nullptr) return RADIO_EXT_NO_CONNECTION;
    jxm_vs_empty_msg_v01 request{};
    jxm_vs_generic_resp_msg_v01 response{};
    jxm_vs_send_sync(client, JXM_LOGGING_STAT_REPORT_REQ_V01, &request, &response);
    return RADIO_EXT_SUCCESS;
}

uint32_t jxm_vs_send_config_read_req(const char* name, uint32_t a, uint32_t b,
                                     std::vector<uint8_t>& vector) {
    ClientRef client = ClientFor("JXM_CONFIG_READ_REQ_V01");
    if (client == nullptr) return RADIO_EXT_NO_CONNECTION;
    if (name == nullptr) {
        RLOGE("JXM_CONFIG_READ_REQ_V01: Invalid input");
        return RADIO_EXT_INVALID_ARGUMENT;
    }
    jxm_config_read_req_msg_v01 request{};
    auto response = std::make_unique<jxm_config_read_resp_msg_v01>();
    CopyText(request.name, name);
    request.a = a;
    request.b = b;
    int rc = jxm_vs_send_sync(client, JXM_CONFIG_READ_REQ_V01, &request, response.get());
    if (rc != JXM_NO_ERR && rc != JXM_SERVICE_ERR) {
        // Nothing came back: the cleared response, not a half-decoded one.
        memset(response.get(), 0, sizeof *response);
    }
    if (response->resp.result == JXM_RESULT_SUCCESS_V01) {
        size_t n = std::min<size_t>(response->length, JXM_VS_DATA_LEN_V01);
        vector.assign(response->data, response->data + n);
    }
    uint32_t result = Map(rc, response->resp);
    RLOGI("jxm_vs_send_config_read_req completed %d, %d", result, rc);
    return result;
}

uint32_t jxm_vs_send_config_write_req(const char* name, uint32_t value, int32_t length,
                                      const uint8_t* data, uint32_t trailer) {
    ClientRef client = ClientFor("JXM_CONFIG_WRITE_REQ_V01");
    if (client == nullptr) return RADIO_EXT_NO_CONNECTION;
    if (name == nullptr || data == nullptr) {
        RLOGE("JXM_CONFIG_WRITE_REQ_V01: Invalid input");
        return RADIO_EXT_INVALID_ARGUMENT;
    }
    if (length < 0 || length > JXM_VS_DATA_LEN_V01) {
        RLOGE("JXM_CONFIG_WRITE_REQ_V01: Invalid size");
        return RADIO_EXT_INVALID_ARGUMENT;
    }
    auto request = std::make_unique<jxm_config_write_req_msg_v01>();
    jxm_vs_generic_resp_msg_v01 response{};
    CopyText(request->name, name);
    request->value = value;
    request->length = static_cast<uint32_t>(length);
    memcpy(request->data, data, static_cast<size_t>(length));
    request->trailer = trailer;
    int rc = jxm_vs_send_sync(client, JXM_CONFIG_WRITE_REQ_V01, request.get(), &response);
    uint32_t result = Map(rc, response.resp);
    RLOGI("jxm_vs_send_config_write_req completed %d, %d", result, rc);
    return result;
}

uint32_t jxm_vs_send_msim_version_req(uint32_t slot, char* buffer, uint32_t length) {
    ClientRef client = ClientFor("JXM_MSIM_CONFIG_VERSION_REQ_V01");
    if (client == nullptr) return RADIO_EXT_NO_CONNECTION;
    if (buffer == nullptr) {
        RLOGE("JXM_MSIM_CONFIG_VERSION_REQ_V01: Invalid parameter");
        return RADIO_EXT_INVALID_ARGUMENT;
    }
    jxm_msim_config_version_req_msg_v01 request{};
    jxm_config_version_resp_msg_v01 response{};
    request.slot = slot;
    int rc = jxm_vs_send_sync(client, JXM_MSIM_CONFIG_VERSION_REQ_V01, &request, &response);
    uint32_t result = Map(rc, response.resp);
    if (result == RADIO_EXT_SUCCESS) result = CopyVersion(response, buffer, length);
    RLOGI("jxm_vs_send_msim_version_req completed %d, %d", result, rc);
    return result;
}

uint32_t jxm_vs_send_stats_atom_list_req(uint32_t* values, uint32_t* count) {
    ClientRef client = ClientFor("JXM_STATSATOM_GET_ATOMS_REQ_V01");
    if (client == nullptr) return RADIO_EXT_NO_CONNECTION;
    if (values == nullptr || count == nullptr) {
        RLOGE("JXM_STATSATOM_GET_ATOMS_REQ_V01: Invalid input");
        return RADIO_EXT_INVALID_ARGUMENT;
    }
    jxm_vs_empty_msg_v01 request{};
    jxm_statsatom_get_atoms_resp_msg_v01 response{};
    int rc = jxm_vs_send_sync(client, JXM_STATSATOM_GET_ATOMS_REQ_V01, &request, &response);
    uint32_t result =
        CopyOut(Map(rc, response.resp), response.atoms, response.atoms_len, values, count);
    RLOGI("jxm_vs_send_stats_atom_list_req completed %d, %d", result, rc);
    return result;
}

uint32_t jxm_vs_send_stats_atom_data_req(uint32_t atom, uint8_t* buffer, uint32_t* length,
                                         uint8_t flag) {
    ClientRef client = ClientFor("JXM_STATSATOM_GET_DATA_REQ_V01");
    if (client == nullptr) return RADIO_EXT_NO_CONNECTION;
    if (buffer == nullptr || length == nullptr) {
        RLOGE("JXM_STATSATOM_GET_DATA_REQ_V01: Invalid input");
        return RADIO_EXT_INVALID_ARGUMENT;
    }
    jxm_statsatom_get_data_req_msg_v01 request{};
    auto response = std::make_unique<jxm_statsatom_get_data_resp_msg_v01>();
    request.atom = atom;
    request.flag_valid = 1;
    request.flag = flag;
    int rc = jxm_vs_send_sync(client, JXM_STATSATOM_GET_DATA_REQ_V01, &request, response.get());
    uint32_t result =
        CopyOut(Map(rc, response->resp), response->data, response->data_len, buffer, length);
    RLOGI("jxm_vs_send_stats_atom_data_req completed %d, %d", result, rc);
    return result;
}

uint32_t jxm_vs_send_traffic_stats_req(const jxm_vs_traffic_stats_config* config) {
    ClientRef client = ClientFor("JXM_VS_PS_TRAFFIC_STATS_REQ_V01");
    if (client == nullptr) return RADIO_EXT_NO_CONNECTION;
    if (config == nullptr) {
        RLOGE("JXM_VS_PS_TRAFFIC_STATS_REQ_V01: Invalid input");
        return RADIO_EXT_INVALID_ARGUMENT;
    }
    if (config->trigger_type != 1 && config->trigger_type != 2) {
        RLOGE("JXM_VS_PS_VALIDATION_REQ_V01: not supported trigger type");
        return RADIO_EXT_NOT_SUPPORTED;
    }
    jxm_vs_ps_traffic_stats_req_msg_v01 r{};
    jxm_vs_value_resp_msg_v01 response{};
    r.iface = config->iface;
    r.trigger_type = jxm_vs_convert_trigger_type_to_jxm(config->trigger_type);
    r.monitor_time_sec = config->monitor_time_sec;
    r.ip_type_valid = 1;
    r.ip_type = jxm_vs_convert_ip_type_to_jxm(config->ip_type);
    bool v4 = r.ip_type == 0 || r.ip_type == 2;
    bool v6 = r.ip_type == 1 || r.ip_type == 2;
    if (r.ip_type == 0x80000001u) {
        r.ip_type_valid = 0;
        RLOGE("unknown ip_type");
    }
    RLOGI("[traffic_stats] trigger_type : %d, monitor_time_sec : %d, ip_type : %d",
          r.trigger_type, r.monitor_time_sec, r.ip_type);
    if (v4) {
        r.ipv4_addr_valid = config->ipv4_addr_valid;
        memcpy(r.ipv4_addr, config->ipv4_addr, sizeof r.ipv4_addr);
        if (r.ipv4_addr_valid == 1) {
            const uint8_t* a = r.ipv4_addr;
            RLOGI("[traffic_stats] ipv4_addr : %d.%d.%d.%d", a[0], a[1], a[2], a[3]);
        }
    }
    if (v6) {
        r.ipv6_addr_valid = config->ipv6_addr_valid;
        memcpy(r.ipv6_addr, config->ipv6_addr, sizeof r.ipv6_addr);
        if (r.ipv6_addr_valid == 1) {
            const uint8_t* a = r.ipv6_addr;
            RLOGI("[traffic_stats] ipv6_addr : "
                  "%02x%02x:%02x%02x:%02x%02x:%02x%02x:%02x%02x:%02x%02x:%02x%02x:%02x%02x",
                  a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11],
                  a[12], a[13], a[14], a[15]);
        }
    }
    if (config->is_pkt_dump_needed == 1) {
        r.is_pkt_dump_needed_valid = 1;
        r.is_pkt_dump_needed = 1;
    }
    RLOGI("[traffic_stats] is_pkt_dump_needed_valid: %d, is_pkt_dump_needed: %d",
          r.is_pkt_dump_needed_valid, r.is_pkt_dump_needed);
    int rc = jxm_vs_send_sync(client, JXM_VS_PS_TRAFFIC_STATS_REQ_V01, &r, &response);
    RLOGI("jxm_vs_send_traffic_stats_req completed %d, %d", Map(rc, response.resp), rc);
    return RADIO_EXT_SUCCESS;
}

uint32_t jxm_vs_send_validation_result_req(const jxm_vs_validation_result* result) {
    ClientRef client = ClientFor("JXM_VS_PS_VALIDATION_REQ_V01");
    if (client == nullptr) return RADIO_EXT_NO_CONNECTION;
    if (result == nullptr) {
        RLOGE("JXM_VS_PS_VALIDATION_REQ_V01: Invalid input");
        return RADIO_EXT_INVALID_ARGUMENT;
    }
    jxm_vs_ps_validation_req_msg_v01 request{};
    jxm_vs_value_resp_msg_v01 response{};
    request.seq_num = result->seq_num;
    request.validation_result = jxm_vs_convert_revalidation_result_to_jxm(result->result);
    RLOGE("[validation_result] seq_num: %d, validation_result: %d", request.seq_num,
          request.validation_result);
    jxm_vs_send_sync(client, JXM_VS_PS_VALIDATION_REQ_V01, &request, &response);
    return RADIO_EXT_SUCCESS;
}

uint32_t jxm_vs_send_auto_test_req(bool enable) {
    RLOGI("JXM_AUTO_TEST_REQ_V01");
    ClientRef client = jxm_vs_current_client();
    if (client == nullptr) {
        RLOGI("JXM_AUTO_TEST_REQ_V01: Invalid handle");
        return RADIO_EXT_NO_CONNECTION;
    }
    jxm_auto_test_req_msg_v01 request{};
    jxm_vs_generic_resp_msg_v01 response{};
    request.type = 1;
    request.value = enable ? 1 : 2;
    int rc = jxm_vs_send_sync(client, JXM_AUTO_TEST_REQ_V01, &request, &response);
    uint32_t result = Map(rc, response.resp);
    RLOGI("jxm_vs_send_auto_test_req completed %d, %d", result, rc);
    return result;
}

}  // namespace vendor::vantor::radioext::V1_0::implementation
