#include "AppProperties.h"

// Bounds the linker gives every image: its first byte, the end of its code
// and the end of its data.
extern "C" const char __ehdr_start[] __attribute__((visibility("hidden")));
extern "C" const char etext[] __attribute__((visibility("hidden")));
extern "C" const char end[] __attribute__((visibility("hidden")));

const tabase_properties* AppProperties() {
    static tabase_properties properties;
    properties.name = "pelk.tz.vaultra";
    properties.version = "1.0";
    properties.description = "None";
    properties.accept_buffer_size = 4096;
    properties.stack_size = 0x14000;
    properties.heap_size = 0xD2000;
    properties.multi_session = 1;
    properties.crypto_selftest = 0;
    properties.files_no_persist = 0;
    properties.storage_files = 60;
    properties.min_execution_timeout = 800;
    properties.min_wait_timeout = 50;
    properties.custom = nullptr;
    properties.custom_count = 0;
    properties.code_start = reinterpret_cast<uintptr_t>(__ehdr_start);
    properties.code_end = reinterpret_cast<uintptr_t>(etext);
    properties.data_start = reinterpret_cast<uintptr_t>(etext);
    properties.data_end = reinterpret_cast<uintptr_t>(end);
    return &properties;
}
