#pragma once

// Internals of the input layer that tests and fuzzers reach directly.

#include <stdint.h>

// The hot-plug handler: reads the inotify records waiting on `fd` and adds
// the evdev devices they name.
int ev_handle_inotify(int fd, uint32_t epevents);
