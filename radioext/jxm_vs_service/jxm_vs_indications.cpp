// Indications from the modem service, on the client library's thread: each
// is decoded into its structure (with the client the library passes, which
// may be one not yet stored) and logged or passed to the indication callback.

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <memory>

#include "jxm_vs_client.h"
#include "jxm_vs_debug_files.h"
#include "jxm_vs_log.h"
#include "jxm_vs_service.h"

namespace vendor::vantor::radioext::V1_0::implementation {
namespace {

struct FreeDeleter {
    void operator()(void* p) const { free(p); }
};

void OnPing(const jxm_ping_ind_msg_v01& ind) {
    char text[sizeof ind.ping + 1] = {};
    memcpy(text, ind.ping, sizeof ind.ping);
    RLOGI("JXM_PING_IND_V01: %s", text);
    ::android::sp<V1_2::IRadioExtIndication> callback = jxm_vs_current_indication_callback();
    if (callback != nullptr) callback->pingIndication().isOk();
}

void OnModemText(const jxm_modem_text_ind_msg_v01& ind) {
    char text[sizeof ind.text] = {};
    memcpy(text, ind.text, sizeof ind.text - 1);
    RLOGI("MODEM: %s", text);
}

void OnDebugReport(const jxm_debug_report_ind_msg_v01& ind) {
    RLOGI("JXM_DEBUG_REPORT_IND_V01");
    jxm_vs_write_debug_report(ind);
    if (ind.report_type != 3 && ind.report_type != 4) return;
    ::android::sp<V1_2::IRadioExtIndication> callback = jxm_vs_current_indication_callback();
    if (callback == nullptr) return;
    V1_2::RadioIssueReport report;
    report.a = ind.a_valid ? static_cast<int32_t>(ind.a) : -1;
    report.b = ind.b_valid ? static_cast<int32_t>(ind.b) : -1;
    if (ind.text_valid) report.text = std::string(ind.text, strnlen(ind.text, sizeof ind.text));
    report.c = ind.c_valid ? static_cast<int32_t>(ind.c) : -1;
    report.d = ind.d_valid ? static_cast<int32_t>(ind.d) : 0;
    report.reportType = ind.report_type;
    callback->radioIssue(report).isOk();
}

void OnExtendedLog(const jxm_logging_extended_msg_ind_msg_v01& ind) {
    RLOGI("JXM_LOGGING_EXTENDED_MSG_IND_V01");
    jxm_vs_write_extended_log(ind);
}

void OnTrafficStats(const jxm_ps_traffic_stats_ind_msg_v01& ind) {
    RLOGI("JXM_PS_TRAFFIC_STATS_IND_V01");
    V1_2::TrafficStats stats;
    jxm_vs_convert_to_hal_traffic_stats(&stats, &ind);
    RLOGD("iface_id:%d, seq_num:%d, ip_direction:%d, total_count:%d, dump_size:%d",
          stats.ifaceId, stats.seqNum, stats.ipDirection, stats.totalCount, stats.dumpSize);
    ::android::sp<V1_2::IRadioExtIndication> callback = jxm_vs_current_indication_callback();
    if (callback != nullptr) callback->trafficStats(stats).isOk();
}

void OnValidationQuery(const jxm_ps_query_last_network_validation_ind_msg_v01& ind) {
    RLOGI("JXM_PS_QUERY_LAST_NETWORK_VALIDATION_IND_V01");
    RLOGD(".. seq_num : [%d]", ind.seq_num);
    ::android::sp<V1_2::IRadioExtIndication> callback = jxm_vs_current_indication_callback();
    if (callback != nullptr) callback->lastNetworkValidationQuery(ind.seq_num).isOk();
}

}  // namespace

void jxm_vs_convert_to_hal_traffic_stats(V1_2::TrafficStats* stats,
                                         const jxm_ps_traffic_stats_ind_msg_v01* ind) {
    if (stats == nullptr) return;
    *stats = V1_2::TrafficStats{};
    if (ind == nullptr) {
        RLOGE("traffic stats indication null");
        return;
    }
    stats->ifaceId = ind->iface_id;
    stats->seqNum = ind->seq_num;
    if (ind->ip_direction == 1 || ind->ip_direction == 2) {
        stats->ipDirection = ind->ip_direction;
    } else {
        RLOGE("unknown ip type action");
    }
    stats->totalCount = ind->total_count;
    stats->dumpSize = ind->dump_size;
    size_t n = std::min<size_t>(ind->dump_size, sizeof ind->packet_dump);
    stats->packetDump = std::vector<uint8_t>(ind->packet_dump, ind->packet_dump + n);
}

void jxm_vs_unsol_ind_cb(jxm_client_type client, unsigned int message_id, void* encoded,
                         unsigned int encoded_length, void*) {
    uint32_t size = 0;
    int rc = jxm_idl_get_message_c_struct_len(jxm_vs_get_service_object_v01(), JXM_IDL_INDICATION,
                                              static_cast<uint16_t>(message_id), &size);
    if (rc != JXM_NO_ERR || message_id > 0xFFFF) {
        RLOGE("Indication get struct len failed with error %d", rc);
        return;
    }
    std::unique_ptr<void, FreeDeleter> ind(calloc(1, size));
    if (ind == nullptr) {
        RLOGE("Indication alloc failed");
        return;
    }
    rc = jxm_client_message_decode(client, JXM_IDL_INDICATION, message_id, encoded, encoded_length,
                                   ind.get(), static_cast<int>(size));
    if (rc != JXM_NO_ERR) {
        RLOGE("Indication decode failed for msg %d with error %d", message_id, rc);
        return;
    }
    switch (message_id) {
        case JXM_PING_IND_V01: OnPing(*static_cast<jxm_ping_ind_msg_v01*>(ind.get())); break;
        case JXM_MODEM_TEXT_IND_V01:
            OnModemText(*static_cast<jxm_modem_text_ind_msg_v01*>(ind.get()));
            break;
        case JXM_DEBUG_REPORT_IND_V01:
            OnDebugReport(*static_cast<jxm_debug_report_ind_msg_v01*>(ind.get()));
            break;
        case JXM_LOGGING_EXTENDED_MSG_IND_V01:
            OnExtendedLog(*static_cast<jxm_logging_extended_msg_ind_msg_v01*>(ind.get()));
            break;
        case JXM_PS_TRAFFIC_STATS_IND_V01:
            OnTrafficStats(*static_cast<jxm_ps_traffic_stats_ind_msg_v01*>(ind.get()));
            break;
        case JXM_PS_QUERY_LAST_NETWORK_VALIDATION_IND_V01:
            OnValidationQuery(
                *static_cast<jxm_ps_query_last_network_validation_ind_msg_v01*>(ind.get()));
            break;
        case JXM_COEX_CHANNL_IND_V01:
            jxm_vs_handle_coex_info(static_cast<jxm_coex_channl_ind_msg_v01*>(ind.get())->payload,
                                    V1_1::State::UNCHANGED);
            break;
        default: RLOGE("Unknown indication %d", message_id); break;
    }
}

}  // namespace vendor::vantor::radioext::V1_0::implementation
