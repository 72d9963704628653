// Result mapping and the enum converters.

#include "jxm_vs_service.h"

namespace vendor::vantor::radioext::V1_0::implementation {

uint32_t jxm_vs_util_convert_jxm_response_codes_to_radio_ext_error(
    int transport_result, const jxm_response_type_v01* response) {
    if ((transport_result != JXM_NO_ERR && transport_result != JXM_SERVICE_ERR) ||
        response == nullptr) {
        return RADIO_EXT_GENERIC_FAILURE;
    }
    if (response->result == JXM_RESULT_SUCCESS_V01) return RADIO_EXT_SUCCESS;
    if (response->result != JXM_RESULT_FAILURE_V01) return RADIO_EXT_GENERIC_FAILURE;
    switch (response->error) {
        case 0:
        case 26: return RADIO_EXT_SUCCESS;
        case 2: return RADIO_EXT_BUFFER_TOO_SMALL;
        case 17:
        case 19:
        case 48: return RADIO_EXT_INVALID_ARGUMENT;
        case 23: return RADIO_EXT_MODEM_ERROR_9;
        case 25: return RADIO_EXT_NOT_SUPPORTED;
        case 52:
        case 90: return RADIO_EXT_NO_CONNECTION;
        case 60:
        case 70: return RADIO_EXT_MODEM_ERROR_8;
        case 83: return RADIO_EXT_GENERIC_FAILURE;
        case 97: return RADIO_EXT_MODEM_ERROR_10;
        default: return RADIO_EXT_MODEM_ERROR;
    }
}

namespace {
uint32_t BelowThree(uint32_t value) { return value < 3 ? value : 0x80000001u; }
}  // namespace

uint32_t jxm_vs_convert_trigger_type_to_jxm(uint32_t value) { return BelowThree(value); }
uint32_t jxm_vs_convert_ip_type_to_jxm(uint32_t value) { return BelowThree(value); }
uint32_t jxm_vs_convert_revalidation_result_to_jxm(uint32_t value) { return BelowThree(value); }

}  // namespace vendor::vantor::radioext::V1_0::implementation
