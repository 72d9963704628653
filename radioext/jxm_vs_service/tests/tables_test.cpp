// The exported tables, the service object lookup, the build-type check and
// every operation without a client connection.

#include <android-base/properties.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jxm/codec.h>
#include <platform/host/properties.h>
#include <platform/log/capture.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "jxm_vs_service.h"

namespace vendor::vantor::radioext::V1_0::implementation {
namespace {

// Both ends are inclusive, so Range(19, 23) gives five ids. The counter is wider than the ids so
// that a last value of 65535 still ends the loop; a 16-bit counter would wrap to 0 and never
// exceed it.
std::vector<uint16_t> Range(uint16_t first, uint16_t last) {
    std::vector<uint16_t> ids;
    for (uint32_t id = first; id <= last; ++id) ids.push_back(static_cast<uint16_t>(id));
    return ids;
}

// Appends the parts in the order given, without sorting or dropping duplicates. A caller comparing
// the result with a message table must therefore list the parts in table order.
std::vector<uint16_t> Join(std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Reads one message table in stored order. The kind indexes both n_msgs and msgid_to_msg without a
// range check, so pass only the JXM_IDL_REQUEST, JXM_IDL_RESPONSE or JXM_IDL_INDICATION constants.
std::vector<uint16_t> Ids(int kind) {
    const jxm_idl_service_object& service = jxm_vs_jxm_idl_service_object_v01;
    std::vector<uint16_t> ids;
    for (uint16_t i = 0; i < service.n_msgs[kind]; ++i) ids.push_back(service.msgid_to_msg[kind][i].msg_id);
    return ids;
}

TEST(RadioExtTables, ServiceObjectAndIdLists) {
    const jxm_idl_service_object& service = jxm_vs_jxm_idl_service_object_v01;
    EXPECT_EQ(service.library_version, 6u);
    EXPECT_EQ(service.idl_version, 1u);
    EXPECT_EQ(service.service_id, 0xE7u);
    EXPECT_EQ(service.idl_minor_version, 1u);
    EXPECT_EQ(service.max_msg_len, 7355u);
    EXPECT_EQ(service.parent_service_obj, nullptr);
    // The counts must agree with the id lists below: the request parts hold 18 + 5 + 4 + 6 + 9 + 9
    // + 6 + 2 = 59 ids. Adding a message means changing both the count and its list.
    EXPECT_EQ(service.n_msgs[0], 59);
    EXPECT_EQ(service.n_msgs[1], 59);
    EXPECT_EQ(service.n_msgs[2], 10);
    const std::vector<uint16_t> requests =
        Join({Range(0, 17), Range(19, 23), {25, 26, 12288, 12289}, Range(12292, 12297),
              Range(12304, 12312), Range(12321, 12329), Range(12336, 12341), {12343, 12345}});
    // Vector equality compares position by position, so this catches a reordered table as well as
    // a missing or extra id.
    EXPECT_EQ(Ids(JXM_IDL_REQUEST), requests);
    // Requests and responses share one id list: every request has a response under the same id, at
    // the same index.
    EXPECT_EQ(Ids(JXM_IDL_RESPONSE), requests);
    EXPECT_EQ(Ids(JXM_IDL_INDICATION),
              std::vector<uint16_t>({0, 1, 4, 5, 15, 17, 18, 24, 12342, 12344}));

    // The service's table list, in its fixed order.
    const jxm_idl_type_table_object* own = service.p_type_table;
    // Fatal on a mismatch because the loop below reads slots 1 to 9, which a shorter table would
    // not have.
    ASSERT_EQ(own->n_referenced_tables, 10);
    EXPECT_EQ(own->n_messages, 0);
    // Slot 0 refers back to the table itself, which is why the nine other tables are compared at i
    // + 1.
    EXPECT_EQ(own->p_referenced_tables[0], own);
    const jxm_idl_type_table_object* list[] = {
        &jxm_vs_metrics_api_jxm_idl_type_table_object_v01,
        &common_vs_jxm_idl_type_table_object_v01,
        &jxm_vs_device_config_api_jxm_idl_type_table_object_v01,
        &jxm_vs_device_state_api_jxm_idl_type_table_object_v01,
        &jxm_vs_debug_api_jxm_idl_type_table_object_v01,
        &jxm_vs_hidden_menu_api_jxm_idl_type_table_object_v01,
        &jxm_vs_coex_jxm_idl_type_table_object_v01,
        &jxm_vs_data_service_jxm_idl_type_table_object_v01,
        &jxm_vs_auto_test_api_jxm_idl_type_table_object_v01};
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(own->p_referenced_tables[i + 1], list[i]) << i;
#if UINTPTR_MAX == 0xFFFFFFFFu
    // These sizes hold only with 4-byte pointers, so the checks are compiled only for 32-bit
    // targets, where a layout change breaks the build instead of a test run.
    static_assert(sizeof(jxm_idl_service_object) == 48);
    static_assert(sizeof(jxm_idl_type_table_object) == 24);
#endif
}

TEST(RadioExtTables, LargestSizesAreWhatTheEncoderComputes) {
    const jxm_idl_service_object& service = jxm_vs_jxm_idl_service_object_v01;
    for (int kind = 0; kind < JXM_IDL_NUM_MSG_TYPES; ++kind) {
        for (uint16_t i = 0; i < service.n_msgs[kind]; ++i) {
            const jxm_idl_service_message_table_entry& e = service.msgid_to_msg[kind][i];
            jxm::MessageRef ref;
            // Stops the test when the lookup fails, since ref would then not describe a message
            // and the length computed from it would mean nothing.
            ASSERT_TRUE(jxm::FindMessage(&service, kind, e.msg_id, &ref)) << kind << " " << e.msg_id;
            // Recomputes the worst-case length from the message description and compares it with
            // the stored number, so a field added without updating the table entry shows up here.
            EXPECT_EQ(jxm::MaxEncodedLength(ref), e.max_msg_len) << kind << " " << e.msg_id;
            // The service-wide maximum has to bound every message of every kind, whatever its own
            // entry says.
            EXPECT_LE(e.max_msg_len, service.max_msg_len);
        }
    }
    // The sizes the wire layouts fix.
    const struct {
        int kind;
        uint16_t id;
        // Size of the decoded C struct, which is separate from the encoded length checked above.
        uint32_t c_size;
    } sizes[] = {{JXM_IDL_RESPONSE, 0, sizeof(jxm_ping_resp_msg_v01)},
                 {JXM_IDL_REQUEST, 22, sizeof(jxm_config_write_req_msg_v01)},
                 {JXM_IDL_INDICATION, 18, sizeof(jxm_logging_extended_msg_ind_msg_v01)},
                 {JXM_IDL_INDICATION, 4, 1}};
    for (const auto& s : sizes) {
        // Starts from 0 on each pass so that a lookup that leaves the output alone cannot pass
        // with the previous message's size.
        uint32_t size = 0;
        EXPECT_EQ(jxm_idl_get_message_c_struct_len(&service, s.kind, s.id, &size), 0);
        EXPECT_EQ(size, s.c_size) << s.id;
    }
    uint32_t size = 0;
    // Indication 2 falls in the gap between ids 1 and 4 of the indication list, so the lookup has
    // to report an error.
    EXPECT_NE(jxm_idl_get_message_c_struct_len(&service, JXM_IDL_INDICATION, 2, &size), 0);
    EXPECT_EQ(sizeof(jxm_response_type_v01), 8u);
}

// Each rejected call differs from the accepted one in a single argument, so a lookup that ignored
// any one of the three numbers would fail here. The match is exact: 5 is refused as the last
// argument although it is lower than 6.
TEST(RadioExtTables, ServiceObjectOnlyForOneOneSix) {
    EXPECT_EQ(jxm_vs_get_service_object_internal_v01(1, 1, 6), &jxm_vs_jxm_idl_service_object_v01);
    EXPECT_EQ(jxm_vs_get_service_object_internal_v01(1, 1, 5), nullptr);
    EXPECT_EQ(jxm_vs_get_service_object_internal_v01(1, 2, 6), nullptr);
    EXPECT_EQ(jxm_vs_get_service_object_internal_v01(2, 1, 6), nullptr);
}

TEST(RadioExtTables, DebugBuildIsEngOrUserdebug) {
    // Must be a writable array, because mkstemp replaces the X characters in place with the name
    // it chose.
    char path[] = "/tmp/radioext-props-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Only the unique name is needed; each case reopens the file by path.
    close(fd);
    setenv("WV_PROPERTY_FILE", path, 1);
    const struct {
        const char* contents;
        bool debug;
    } cases[] = {{"ro.build.type=eng\n", true},
                 {"ro.build.type=userdebug\n", true},
                 {"ro.build.type=user\n", false},
                 {"", false}};
    // The last case writes an empty file, so the property is absent, and that has to count as a
    // non-debug build.
    for (const auto& c : cases) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the properties are reset. Truncation removes the previous case's value.
        std::ofstream(path, std::ios::trunc) << c.contents;
        // Without this reset, a value loaded for an earlier case could still answer the next
        // query.
        platform::host::ResetPropertiesForTesting();
        EXPECT_EQ(is_debug_build(), c.debug) << c.contents;
    }
    // The variable is removed before the reset, so later tests in this process do not pick up the
    // last case's file.
    unsetenv("WV_PROPERTY_FILE");
    platform::host::ResetPropertiesForTesting();
    unlink(path);
}

TEST(RadioExtNoClient, EveryOperationAnswersNoConnection) {
    // Captures log output without echoing it, as nearly every case below logs an error on purpose.
    platform::log::LogCapture log(platform::log::LogCapture::Echo::kSilent);
    char text[16];
    uint8_t bytes[16] = {};
    uint32_t length = sizeof bytes;
    uint32_t values[4] = {1, 0, 0, 0};
    std::vector<uint8_t> vector;
    jxm_vs_traffic_stats_config traffic{};
    traffic.trigger_type = 1;
    jxm_vs_validation_result validation{};
    jxm_vs_brisa_activity_info activity{};
    const struct {
        // Deferred so that each operation runs inside the loop, after the log is cleared, and not
        // while the table is built. The lambdas capture the buffers above by reference, so those
        // must outlive the table.
        std::function<uint32_t()> call;
        // 6 is the usual answer without a handle. The BRISA calls give 4 instead, or 7 for bad
        // input; the count of 5 is refused even though a pointer is supplied, and values holds
        // just four entries.
        uint32_t result;
        // Checked per case because the auto test request logs at info level while the others log
        // errors.
        int priority;
        const char* line;
    } cases[] = {
        {[&] { return jxm_vs_send_ping_req("ping", text); }, 6, ANDROID_LOG_ERROR,
         "JXM_PING_REQ_V01: Invalid input or handle"},
        {[] { return jxm_vs_send_logging_enable_req("m"); }, 6, ANDROID_LOG_ERROR,
         "JXM_LOGGING_ENABLE_REQ_V01: Invalid handle"},
        {[&] { return jxm_vs_send_device_state_req(bytes); }, 6, ANDROID_LOG_ERROR,
         "JXM_DEVICE_STATE_UPDATE_REQ_V01: Invalid handle"},
        {[] { return jxm_vs_send_config_flush_req(); }, 6, ANDROID_LOG_ERROR,
         "JXM_CONFIG_REQ_V01: Invalid handle"},
        {[] { return jxm_vs_send_reset_modem_req(); }, 6, ANDROID_LOG_ERROR,
         "JXM_CONFIG_REQ_V01: Invalid handle"},
        {[] { return jxm_vs_send_config_refresh_req(); }, 6, ANDROID_LOG_ERROR,
         "JXM_CONFIG_REQ_V01: Invalid handle"},
        {[] { return jxm_vs_send_erase_req(); }, 6, ANDROID_LOG_ERROR,
         "JXM_CONFIG_REQ_V01: Invalid handle"},
        {[] { return jxm_vs_send_erase_all_req(); }, 6, ANDROID_LOG_ERROR,
         "JXM_CONFIG_REQ_V01: Invalid handle"},
        {[&] { return jxm_vs_send_config_update_req("n", 0, 1, bytes); }, 6, ANDROID_LOG_ERROR,
         "JXM_CONFIG_UPDATE_REQ_V01: Invalid handle"},
        {[&] { return jxm_vs_send_metrics_data_req(bytes, &length, 0); }, 6, ANDROID_LOG_ERROR,
         "JXM_METRICS_GET_DATA_REQ_V01: Invalid handle"},
        {[&] { return jxm_vs_send_version_req(text, sizeof text); }, 6, ANDROID_LOG_ERROR,
         "JXM_CONFIG_VERSION_REQ_V01: Invalid handle"},
        {[] { return jxm_vs_send_enable_debug_stat_req("MOD", 1, 1); }, 6, ANDROID_LOG_ERROR,
         "JXM_LOGGING_ENABLE_STAT_REPORT_REQ_V01: Invalid handle"},
        {[] { return jxm_vs_send_debug_stat_req(); }, 6, ANDROID_LOG_ERROR,
         "JXM_LOGGING_STAT_REPORT_REQ_V01: Invalid handle"},
        {[&] { return jxm_vs_send_config_read_req("n", 0, 0, vector); }, 6, ANDROID_LOG_ERROR,
         "JXM_CONFIG_READ_REQ_V01: Invalid handle"},
        {[&] { return jxm_vs_send_config_write_req("n", 0, 1, bytes, 0); }, 6, ANDROID_LOG_ERROR,
         "JXM_CONFIG_WRITE_REQ_V01: Invalid handle"},
        {[&] { return jxm_vs_send_msim_version_req(0, text, sizeof text); }, 6,
         ANDROID_LOG_ERROR, "JXM_MSIM_CONFIG_VERSION_REQ_V01: Invalid handle"},
        {[&] { return jxm_vs_send_stats_atom_list_req(values, &length); }, 6, ANDROID_LOG_ERROR,
         "JXM_STATSATOM_GET_ATOMS_REQ_V01: Invalid handle"},
        {[&] { return jxm_vs_send_stats_atom_data_req(1, bytes, &length, 0); }, 6,
         ANDROID_LOG_ERROR, "JXM_STATSATOM_GET_DATA_REQ_V01: Invalid handle"},
        {[&] { return jxm_vs_send_traffic_stats_req(&traffic); }, 6, ANDROID_LOG_ERROR,
         "JXM_VS_PS_TRAFFIC_STATS_REQ_V01: Invalid handle"},
        {[&] { return jxm_vs_send_validation_result_req(&validation); }, 6, ANDROID_LOG_ERROR,
         "JXM_VS_PS_VALIDATION_REQ_V01: Invalid handle"},
        {[] { return jxm_vs_send_auto_test_req(true); }, 6, ANDROID_LOG_INFO,
         "JXM_AUTO_TEST_REQ_V01: Invalid handle"},
        // The BRISA inputs check their input first, then answer 4.
        {[&] { return jxm_vs_send_brisa_activity_input_req(&activity); }, 4, ANDROID_LOG_ERROR,
         "Client handle NULL"},
        {[] { return jxm_vs_send_brisa_activity_input_req(nullptr); }, 7, ANDROID_LOG_ERROR,
         "JXM_BRISA_ACTIVITY_INPUT_REQ_V01: Invalid input"},
        {[&] { return jxm_vs_send_brisa_mcc_input_req(1, values); }, 4, ANDROID_LOG_ERROR,
         "Client handle NULL"},
        {[&] { return jxm_vs_send_brisa_mcc_input_req(5, values); }, 7, ANDROID_LOG_ERROR,
         "JXM_BRISA_MCC_INPUT_REQ_V01: Invalid input"},
    };
    for (const auto& c : cases) {
        // Several cases expect the same text: five of them share the JXM_CONFIG_REQ_V01 line.
        // Without clearing, a call that logged nothing could pass on its predecessor's message.
        log.Clear();
        EXPECT_EQ(c.call(), c.result) << c.line;
        // The text alone is not enough: buffer, priority and tag must match too.
        EXPECT_TRUE(log.Contains(LOG_ID_RADIO, c.priority, "MORL-Q", c.line)) << c.line;
    }
}

}  // namespace
}  // namespace vendor::vantor::radioext::V1_0::implementation
