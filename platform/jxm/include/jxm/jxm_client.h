#pragma once

// The modem messaging client calls: a notifier that waits for a service, a
// client connection to it that sends requests synchronously and delivers
// indications and the service's going away on its own reader thread, and the
// decoder for indications. Messages are encoded and decoded by the tables of
// <jxm/jxm_idl_lib.h>.
//
// Here a service listens on a SOCK_SEQPACKET socket "svc_%04x" (its service
// id) in the directory of WV_JXM_SOCKET_DIR, default "/run/jxm".
//
// Every call on a released handle aborts the process.

#include <stdint.h>

#include "jxm/jxm_idl_lib.h"

#define JXM_NO_ERR 0
#define JXM_INTERNAL_ERR (-1)
#define JXM_SERVICE_ERR (-2)
#define JXM_TIMEOUT_ERR (-3)
#define JXM_EXTENDED_ERR (-4)
#define JXM_PORT_NOT_OPEN_ERR (-5)
#define JXM_MEMCOPY_ERR (-13)
#define JXM_INVALID_TXN (-14)
#define JXM_CLIENT_ALLOC_FAILURE (-15)
#define JXM_ENCODE_ERR (-16)
#define JXM_DECODE_ERR (-17)
#define JXM_CLIENT_INVALID_PARAM (-18)

typedef int jxm_client_error_type;

struct jxm_client_struct;
typedef struct jxm_client_struct* jxm_client_type;

// Cleared by the caller; the notifier keeps what the wait needs in it.
typedef struct {
    uint32_t service_id;
    uint32_t signalled;
    uint32_t timed_out;
    uint8_t reserved[32];
} jxm_cci_os_signal_type;
typedef jxm_cci_os_signal_type jxm_client_os_params;

static_assert(sizeof(jxm_client_os_params) == 44, "OS parameter block");

typedef struct {
    uint32_t service_id;
    uint32_t instance;
    char address[108];
} jxm_service_info;

typedef void (*jxm_client_ind_cb)(jxm_client_type user_handle, unsigned int msg_id,
                                  void* ind_buf, unsigned int ind_buf_len, void* ind_cb_data);
typedef void (*jxm_client_error_cb)(jxm_client_type user_handle, jxm_client_error_type error,
                                    void* err_cb_data);

jxm_client_error_type jxm_client_notifier_init(jxm_idl_service_object_type service_obj,
                                               jxm_client_os_params* os_params,
                                               jxm_client_type* user_handle);

// Returns once the service of the notifier is available (timeout_ms 0: no
// time-out).
void jxm_cci_os_signal_wait(jxm_cci_os_signal_type* os_params, unsigned int timeout_ms);

jxm_client_error_type jxm_client_get_any_service(jxm_idl_service_object_type service_obj,
                                                 jxm_service_info* service_info);

jxm_client_error_type jxm_client_init(jxm_service_info* service_info,
                                      jxm_idl_service_object_type service_obj,
                                      jxm_client_ind_cb ind_cb, void* ind_cb_data,
                                      jxm_client_os_params* os_params,
                                      jxm_client_type* user_handle);

jxm_client_error_type jxm_client_register_error_cb(jxm_client_type user_handle,
                                                   jxm_client_error_cb err_cb, void* err_cb_data);

// 0 when a response arrived and was decoded into resp_c_struct (cleared
// first); anything else is a transport failure: JXM_PORT_NOT_OPEN_ERR when
// the service went away before answering, JXM_TIMEOUT_ERR, JXM_ENCODE_ERR,
// JXM_DECODE_ERR for an answer that does not fit the tables. (JXM_SERVICE_ERR
// is the code a library may give with a decoded response; this one does not.)
jxm_client_error_type jxm_client_send_msg_sync(jxm_client_type user_handle, unsigned int msg_id,
                                               void* req_c_struct, unsigned int req_c_struct_len,
                                               void* resp_c_struct, unsigned int resp_c_struct_len,
                                               unsigned int timeout_msecs);

jxm_client_error_type jxm_client_message_decode(jxm_client_type user_handle, int msg_type,
                                                unsigned int msg_id, const void* msg_buf,
                                                unsigned int msg_buf_len, void* c_struct,
                                                int c_struct_len);

int32_t jxm_idl_get_message_c_struct_len(jxm_idl_service_object_type p_service, int msg_type,
                                         uint16_t message_id, uint32_t* c_struct_len);

jxm_client_error_type jxm_client_release(jxm_client_type user_handle);
