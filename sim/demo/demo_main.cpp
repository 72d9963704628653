// displayoffload-demo: a platform client of the display offload service.
//
//   displayoffload-demo <font.ttf> <framebuffer.png> [<handshake-dir>]
//
// Through the 2.1 interface from its own process: pushes the sample face,
// moves the display to the MCU and back, fetches the metric snapshot and the
// capability list, reads the framebuffer back into a PNG, sends a few bytes
// over the side channel, and pushes the same face again. With a handshake
// directory it writes "pushed" there after the first push and waits (at most
// 20 s) for "go" before going on. Exit code 0 when every call succeeded.

#include <cutils/native_handle.h>
#include <hidlmemory/mapping.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "SampleFace.h"

using namespace vendor::vantor_quorvel::displayoffload;
using ::android::hardware::hidl_handle;
using ::android::hardware::hidl_vec;
using sim::demo::FaceCall;

namespace {

// Drives the closing line and the exit code. A plain int is enough, since the result callbacks run
// before their calls return.
int gFailures = 0;

// The status comes from another process and may lie outside the enum; such a value leaves the
// switch and prints as "?".
const char* Name(V2_0::Status s) {
    switch (s) {
        case V2_0::Status::SUCCESS:
            return "SUCCESS";
        case V2_0::Status::INVALID_ARGUMENT:
            return "INVALID_ARGUMENT";
        case V2_0::Status::NO_MEMORY:
            return "NO_MEMORY";
        case V2_0::Status::FAILED:
            return "FAILED";
    }
    return "?";
}

void Section(const char* title) { printf("\n== client: %s\n", title); }

void Report(const char* call, V2_0::Status s) {
    printf("client: %s -> %s\n", call, Name(s));
    if (s != V2_0::Status::SUCCESS) ++gFailures;
}

// Turns a transport error into FAILED, so that a service that has died is counted as a failure
// instead of aborting the client in the conversion.
V2_0::Status Of(const ::android::hardware::Return<V2_0::Status>& r) {
    return r.isOk() ? V2_0::Status(r) : V2_0::Status::FAILED;
}

// Prints the failing calls one by one and the rest as a total. An empty list means nothing was
// sent and counts as one failure.
void Push(V2_1::IDisplayOffload& service, const char* ttf) {
    std::string error;
    const auto calls = sim::demo::PushSampleFace(service, ttf, &error);
    if (calls.empty()) {
        printf("client: cannot push the face: %s\n", error.c_str());
        ++gFailures;
        return;
    }
    size_t failed = 0;
    // Stops before the last entry, which is the root call; Report prints and counts that one
    // below. The list is not empty here, so size() - 1 cannot wrap.
    for (size_t i = 0; i + 1 < calls.size(); ++i) {
        const FaceCall& c = calls[i];
        if (c.status != V2_0::Status::SUCCESS) {
            printf("client: %s -> %s\n", c.method.c_str(), Name(c.status));
            ++failed;
        }
    }
    printf("client: %zu resource and binding calls, %zu failed\n", calls.size() - 1, failed);
    Report("setRootResourceId(1)", calls.back().status);
    gFailures += static_cast<int>(failed);
}

// The row stride of 0 tells libpng that rows are packed, so rgba must hold w * h * 4 bytes.
// ReadFramebuffer checks that before it calls.
bool WritePng(const char* path, uint32_t w, uint32_t h, const uint8_t* rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path, 0, rgba, 0, nullptr) != 0;
}

void ReadFramebuffer(V2_1::IDisplayOffload& service, const char* pngPath) {
    // The callback may never run, for instance when the transport fails. This flag lets that case
    // be reported as a failure too.
    bool answered = false;
    service.readFramebuffer([&](V2_0::Status s, const V2_0::BitmapDrawable& d) {
        answered = true;
        Report("readFramebuffer", s);
        if (s != V2_0::Status::SUCCESS) return;
        auto memory = ::android::hardware::mapMemory(d.bitmap.memory);
        if (memory == nullptr) {
            printf("client: cannot map the framebuffer memory\n");
            ++gFailures;
            return;
        }
        // IMemory expects reads to sit between read and commit, so the PNG is written before the
        // commit below.
        memory->read();
        const auto* bytes = static_cast<const uint8_t*>(static_cast<void*>(memory->getPointer()));
        // The checks run left to right and must precede WritePng, which reads the whole image. A
        // 240x240 picture needs rowBytes 960 and 230400 mapped bytes. The 64-bit product keeps
        // large sizes from wrapping.
        const bool written = d.bitmap.format == 1 && d.bitmap.rowBytes == d.bitmap.width * 4 &&
                             memory->getSize() >= uint64_t{d.bitmap.rowBytes} * d.bitmap.height &&
                             WritePng(pngPath, d.bitmap.width, d.bitmap.height, bytes);
        memory->commit();
        printf("client: framebuffer %ux%u, format %d, in \"%s\" memory -> %s%s\n", d.bitmap.width,
               d.bitmap.height, d.bitmap.format, std::string(d.bitmap.memory.name()).c_str(),
               pngPath, written ? "" : " (not written)");
        if (!written) ++gFailures;
    });
    if (!answered) Report("readFramebuffer (no answer)", V2_0::Status::FAILED);
}

// One side-channel frame: its length (4 + payload, little-endian), then the payload.
std::string Frame(const std::string& payload) {
    // The prefix counts itself: "hello, MCU" has 10 bytes, so the frame is 14 bytes long and
    // starts with 0e 00 00 00. The bytes are copied in host order, which is little-endian on
    // Android.
    const uint32_t length = static_cast<uint32_t>(payload.size() + 4);
    std::string frame(reinterpret_cast<const char*>(&length), 4);
    return frame + payload;
}

// Hands one end of a socket pair to the service, keeps the other, and expects the frame it sends
// to come back unchanged.
void SideChannel(V2_1::IDisplayOffload& service) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
    native_handle_t* handle = native_handle_create(1, 0);
    handle->data[0] = fds[1];
    V2_0::Status status = Of(service.createDorvoPipe(hidl_handle(handle)));
    // Frees the handle but leaves its descriptor open, hence the separate close of fds[1]. With
    // that local copy gone, a read on fds[0] sees end of stream once the service drops its own.
    native_handle_delete(handle);
    close(fds[1]);
    Report("createDorvoPipe", status);
    // status is reused for the version call; the echo depends on this earlier result.
    const V2_0::Status created = status;
    uint32_t version = 0;
    // Starts as FAILED so that a call whose callback never runs is reported as failed.
    status = V2_0::Status::FAILED;
    service.getDorvoPipeVersion([&](V2_0::Status s, uint32_t v) {
        status = s;
        version = v;
    });
    Report("getDorvoPipeVersion", status);
    printf("client: side channel version %u\n", version);
    status = created;
    const std::string message = "hello, MCU";
    const std::string frame = Frame(message);
    std::string back;
    if (status == V2_0::Status::SUCCESS &&
        write(fds[0], frame.data(), frame.size()) == ssize_t(frame.size())) {
        pollfd p{fds[0], POLLIN, 0};
        // A stream socket can return the echo in pieces, so reads are gathered until a full frame
        // is there. Each poll waits up to 2 s; a timeout, an error or end of stream ends the loop
        // with whatever has arrived.
        while (back.size() < frame.size() && poll(&p, 1, 2000) == 1) {
            char buffer[256];
            const ssize_t n = read(fds[0], buffer, sizeof(buffer));
            if (n <= 0) break;
            back.append(buffer, size_t(n));
        }
    }
    // Drops the length prefix. The size check keeps substr from throwing when fewer than 4 bytes
    // came back.
    const std::string payload = back.size() >= 4 ? back.substr(4) : "";
    printf("client: sent \"%s\" over the side channel, got back \"%s\"\n", message.c_str(),
           payload.c_str());
    if (back != frame) Report("side channel echo", V2_0::Status::FAILED);
    close(fds[0]);
}

void Handshake(const std::string& dir) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the wait begins.
    std::ofstream(dir + "/pushed") << "1\n";
    // A steady clock keeps the limit right if the system time is changed. Reaching it is not
    // counted as a failure; the run simply goes on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (access((dir + "/go").c_str(), F_OK) != 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        fprintf(stderr,
                "usage: displayoffload-demo <font.ttf> <framebuffer.png> [<handshake-dir>]\n");
        return 2;
    }
    // Line buffering makes each line appear as it is printed even when stdout is a pipe or a file.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    signal(SIGPIPE, SIG_IGN);  // a side channel the service dropped fails a write instead
    ::android::sp<V2_1::IDisplayOffload> service = V2_1::IDisplayOffload::getService("default");
    if (service == nullptr) {
        printf("client: no display offload service \"default\"\n");
        return 1;
    }

    Section("pushing the sample watch face");
    Push(*service, argv[1]);
    if (argc == 4) Handshake(argv[3]);

    Section("the display goes to the MCU and comes back");
    Report("beginDisplayControl", Of(service->beginDisplayControl()));
    Report("beginRendering", Of(service->beginRendering()));
    // The two end calls carry no status, so only a transport error can be reported. They undo the
    // begin calls in reverse order.
    if (!service->endRendering().isOk()) Report("endRendering", V2_0::Status::FAILED);
    if (!service->endDisplayControl().isOk()) Report("endDisplayControl", V2_0::Status::FAILED);
    printf("client: endRendering, endDisplayControl done\n");

    Section("metric snapshot");
    // Stays 0 both when the list is empty and when the callback never runs, and either counts as a
    // failure.
    size_t pairs = 0;
    service->fetchDataSnapshot([&](const hidl_vec<V1_0::KeyValuePair>& list) {
        pairs = list.size();
        for (const auto& p : list) {
            uint64_t v = 0;
            // Bytes 01 2c give 1 * 256 + 44 = 300. Beyond eight bytes only the last eight would
            // remain in v.
            for (uint8_t b : p.value) v = (v << 8) | b;  // big-endian
            printf("client: %s = %llu\n", p.key.c_str(), static_cast<unsigned long long>(v));
        }
    });
    if (pairs == 0) Report("fetchDataSnapshot (no pairs)", V2_0::Status::FAILED);

    Section("capability list");
    service->getOffloadCapability(
        [&](V2_0::Status s, const hidl_vec<V2_1::OffloadCapability>& caps) {
            Report("getOffloadCapability", s);
            static const char* kKinds[] = {"generic metric", "oem metric", "custom element"};
            for (const auto& c : caps) {
                // Indexes kKinds by the enum's number, so the table has to follow the enum's
                // order. The unsigned type lets one comparison rule out every value without an
                // entry.
                const auto k = static_cast<uint32_t>(c.kind);
                printf("client: %s %s\n", k < 3 ? kKinds[k] : "?", c.name.c_str());
            }
        });

    Section("framebuffer read-back");
    ReadFramebuffer(*service, argv[2]);

    Section("side channel");
    SideChannel(*service);

    Section("pushing the same face again");
    // Sends the same ids to a service that has already received them once.
    Push(*service, argv[1]);

    // The temporary string lives until the end of the whole statement, so its c_str stays valid
    // while printf runs.
    printf("\nclient: %s\n", gFailures == 0
                                 ? "every call succeeded"
                                 : (std::to_string(gFailures) + " calls failed").c_str());
    return gFailures == 0 ? 0 : 1;
}
