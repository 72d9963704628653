// Indications from the modem service, on the client library's thread.

#include "jxm_vs_service.h"

namespace vendor::vantor::radioext::V1_0::implementation {

// Indications are not handled yet: each is dropped as it arrives.
void jxm_vs_unsol_ind_cb(jxm_client_type, unsigned int, void*, unsigned int, void*) {}

}  // namespace vendor::vantor::radioext::V1_0::implementation
