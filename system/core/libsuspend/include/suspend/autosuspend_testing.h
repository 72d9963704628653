#pragma once

// Test hooks of autosuspend; no system program calls them.

#include <pthread.h>

#include <functional>
#include <string>

// Writes of the wakeup count go to `writer` instead of the file (true: the
// kernel took it); an empty function restores the real write. A regular file
// cannot refuse a write as the kernel's wakeup_count does.
void autosuspend_set_wakeup_count_writer_for_testing(
    std::function<bool(const std::string&)> writer);

// The suspend thread, when it runs.
bool autosuspend_thread_for_testing(pthread_t* thread);

// Stops the suspend thread (its sleeps must be able to end: release a virtual
// clock first), closes the files and forgets every state, callback included.
void autosuspend_reset_for_testing();
