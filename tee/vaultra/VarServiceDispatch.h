// The command dispatcher of the variable service: checks each message
// against its command's minimum sizes and ranges, lays out the response and
// calls the service. Returns the status it wrote at response +8.
#pragma once

#include <cstddef>

#include "EfiTypes.h"

EFI_STATUS svc_uefi_var_entry(uint8_t* request, size_t requestLength, uint8_t* response,
                              size_t responseLength);
