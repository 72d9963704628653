// Heap, log, fatal stop, fuses, secure state and wide search of the TEE
// stand-in, and the control calls that steer them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "stand_in_state.h"
#include "tvex/tee_control.h"
#include "tvex/tvex.h"

namespace tee_stand_in {
namespace {

// Test-only device key; never part of an application.
constexpr uint8_t kDefaultDeviceKey[32] = {
    0x54, 0x45, 0x45, 0x2d, 0x73, 0x74, 0x61, 0x6e, 0x64, 0x2d, 0x69, 0x6e, 0x20, 0x6b, 0x65, 0x79,
    0x91, 0x3c, 0x5e, 0x07, 0xa2, 0x4b, 0xd8, 0x66, 0x1f, 0xe0, 0x37, 0xc9, 0x82, 0x0d, 0x74, 0xbb};

State make_state() {
    State s;
    memcpy(s.device_key, kDefaultDeviceKey, sizeof s.device_key);
    if (const char* dir = getenv("TVEX_DIR")) s.dir = dir;
    return s;
}

std::string fuse_path() { return state().dir + "/fuses"; }

uint32_t read_fuses() {
    uint32_t bits = 0;
    if (state().dir.empty()) return 0;
    int fd = open(fuse_path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    if (read(fd, &bits, sizeof bits) != static_cast<ssize_t>(sizeof bits)) bits = 0;
    close(fd);
    return bits;
}

}  // namespace

State& state() {
    static State s = make_state();
    return s;
}

HeapBlock& heap_ring() {
    static HeapBlock ring{&ring, &ring};
    return ring;
}

void release_heap() {
    HeapBlock& ring = heap_ring();
    while (ring.next != &ring) tvex_free(ring.next + 1);
}

}  // namespace tee_stand_in

using tee_stand_in::state;

extern "C" {

void* tvex_malloc(size_t size) {
    auto& s = state();
    ++s.heap_calls;
    if (s.heap_fail_at != 0 && s.heap_calls == s.heap_fail_at) {
        s.heap_fail_at = 0;
        return nullptr;
    }
    if (size > SIZE_MAX - sizeof(tee_stand_in::HeapBlock)) return nullptr;
    auto* block =
        static_cast<tee_stand_in::HeapBlock*>(malloc(sizeof(tee_stand_in::HeapBlock) + size));
    if (block == nullptr) return nullptr;
    tee_stand_in::HeapBlock& ring = tee_stand_in::heap_ring();
    block->prev = &ring;
    block->next = ring.next;
    ring.next->prev = block;
    ring.next = block;
    ++s.heap_live;
    return block + 1;
}

void tvex_free(void* pointer) {
    if (pointer == nullptr) return;
    auto* block = static_cast<tee_stand_in::HeapBlock*>(pointer) - 1;
    block->prev->next = block->next;
    block->next->prev = block->prev;
    --state().heap_live;
    free(block);
}

void tvex_log(uint32_t level, const char* format, ...) {
    auto& s = state();
    if ((level & s.log_mask) == 0) return;
    va_list args;
    va_start(args, format);
    char buffer[1024];
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    s.log.push_back({level, buffer});
    if (s.log_echo) fprintf(stderr, "tee[%u]: %s\n", level, buffer);
}

void tvex_log_set_mask(uint32_t mask) { state().log_mask = mask; }

void tvex_err_fatal(void) {
    fprintf(stderr, "tee: fatal stop of the application\n");
    abort();
}

int tvex_is_sw_fuse_blown(uint32_t fuse, uint8_t* blown, uint32_t blown_size) {
    if (fuse >= 32 || blown == nullptr || blown_size < 1) return TVEX_E_BAD_ARGUMENT;
    *blown = (tee_stand_in::read_fuses() >> fuse) & 1u;
    return 0;
}

int tvex_blow_sw_fuse(uint32_t fuse) {
    if (fuse >= 32) return TVEX_E_BAD_ARGUMENT;
    if (state().dir.empty()) return TVEX_E_IO;
    uint32_t bits = tee_stand_in::read_fuses() | (1u << fuse);
    int fd =
        open(tee_stand_in::fuse_path().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return TVEX_E_IO;
    bool ok = write(fd, &bits, sizeof bits) == static_cast<ssize_t>(sizeof bits);
    close(fd);
    return ok ? 0 : TVEX_E_IO;
}

int tvex_get_secure_state(uint64_t* flags) {
    if (flags == nullptr) return TVEX_E_BAD_ARGUMENT;
    if (state().secure_fail) return TVEX_E_GENERIC;
    *flags = state().secure_flags;
    return 0;
}

int tvex_wstrchr(const uint16_t* string, uint16_t character) {
    if (string == nullptr) return 0;
    for (; *string != 0; ++string) {
        if (*string == character) return 1;
    }
    return 0;
}

void tee_ctl_reset(void) {
    std::string dir = state().dir;
    state() = tee_stand_in::make_state();
    state().dir = dir;
    tee_stand_in::reset_storage();
    tee_stand_in::reset_framework();
}

int tee_ctl_set_dir(const char* path) {
    tee_stand_in::forget_storage_handles();
    if (path == nullptr) {
        state().dir.clear();
        return 0;
    }
    if (mkdir(path, 0700) != 0 && errno != EEXIST) return -errno;
    state().dir = path;
    return 0;
}

const char* tee_ctl_dir(void) { return state().dir.c_str(); }

void tee_ctl_reboot(void) {
    if (!state().dir.empty()) unlink(tee_stand_in::fuse_path().c_str());
    state().log_mask = 0xFFFFFFFFu;
    tee_stand_in::forget_storage_handles();
}

void tee_ctl_heap_fail_nth(uint64_t n) {
    auto& s = state();
    s.heap_fail_at = n == 0 ? 0 : s.heap_calls + n;
}

uint64_t tee_ctl_heap_calls(void) { return state().heap_calls; }
uint64_t tee_ctl_heap_live(void) { return state().heap_live; }

size_t tee_ctl_log_count(void) { return state().log.size(); }

const char* tee_ctl_log_line(size_t index, uint32_t* level) {
    auto& log = state().log;
    if (index >= log.size()) return nullptr;
    if (level != nullptr) *level = log[index].level;
    return log[index].text.c_str();
}

void tee_ctl_log_clear(void) { state().log.clear(); }
void tee_ctl_log_echo(int on) { state().log_echo = on != 0; }
uint32_t tee_ctl_log_mask(void) { return state().log_mask; }

void tee_ctl_set_secure_state(uint64_t flags, int fail) {
    state().secure_flags = flags;
    state().secure_fail = fail != 0;
}

void tee_ctl_set_device_key(const uint8_t key[32]) {
    memcpy(state().device_key, key, sizeof state().device_key);
}

void tee_ctl_device_key(uint8_t key[32]) {
    memcpy(key, state().device_key, sizeof state().device_key);
}

}  // extern "C"
