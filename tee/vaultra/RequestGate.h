// The request gate: the one way a normal-world request reaches the command
// dispatcher. A request is passed on only when both buffers are there, each
// holds at least a word, the request lies wholly before the response, the
// response does not wrap the address space and the command has bit 15 set.
// A rejected request leaves the response untouched and logs nothing.
#pragma once

#include <cstddef>

#include "EfiTypes.h"

void HandleVarServiceRequest(void* request, size_t requestLength, void* response,
                             size_t responseLength);
