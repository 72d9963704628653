// State of the TEE stand-in shared by its source files. One boot is one
// process; the knobs are plain process state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tee_stand_in {

struct LogLine {
    uint32_t level;
    std::string text;
};

struct State {
    std::string dir;
    // Heap.
    uint64_t heap_calls = 0;
    uint64_t heap_live = 0;
    uint64_t heap_fail_at = 0;  // value of heap_calls that fails; 0 none
    // Log.
    uint32_t log_mask = 0xFFFFFFFFu;
    bool log_echo = false;
    std::vector<LogLine> log;
    // Secure state.
    uint64_t secure_flags = 0;
    bool secure_fail = false;
    // Cipher.
    uint8_t device_key[32];
};

State& state();

// Every block of the heap is on one ring, so an unloaded application's heap
// goes with it, as in the TEE.
struct alignas(alignof(std::max_align_t)) HeapBlock {
    HeapBlock* prev;
    HeapBlock* next;
};
HeapBlock& heap_ring();
// Gives back every block still taken.
void release_heap();
// Forgets the storage knobs, handles and journal.
void reset_storage();
void forget_storage_handles();
// Forgets the framework's knobs, events, references and properties.
void reset_framework();
void reset_objects();
// Framework events and knobs shared by its source files.
void record_event(const std::string& event);
int32_t framework_failure(int call);

}  // namespace tee_stand_in
