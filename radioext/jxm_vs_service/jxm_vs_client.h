#pragma once

// State the entry functions share: the client handle and the stored
// indication callback, each read and replaced as a whole under a short lock.

#include <jxm/jxm_client.h>
#include <vendor/vantor/radioext/1.2/IRadioExtIndication.h>

#include <memory>

namespace vendor::vantor::radioext::V1_0::implementation {

// A reference to the client handle; the handle is released when the last
// reference goes, so a request in flight keeps it across its send.
using ClientRef = std::shared_ptr<jxm_client_struct>;

ClientRef jxm_vs_current_client();
::android::sp<V1_2::IRadioExtIndication> jxm_vs_current_indication_callback();

// The synchronous send every request makes (10000 ms).
constexpr unsigned int kRequestTimeoutMs = 10000;

template <typename Request, typename Response>
int jxm_vs_send_sync(const ClientRef& client, uint16_t id, Request* request, Response* response) {
    return jxm_client_send_msg_sync(client.get(), id, request, sizeof *request, response,
                                    sizeof *response, kRequestTimeoutMs);
}

// Reads the three configuration files, in order (on the init thread).
void jxm_vs_read_config_files();

}  // namespace vendor::vantor::radioext::V1_0::implementation
