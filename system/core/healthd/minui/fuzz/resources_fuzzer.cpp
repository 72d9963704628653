// The PNG loaders over arbitrary file contents.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "minui/minui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One path per process, fixed on the first input, so parallel workers don't overwrite each
    // other's file; opening with "wb" truncates what the previous input left.
    static const std::string path = "/tmp/minui-fuzz-" + std::to_string(getpid()) + ".png";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return 0;
    fwrite(data, 1, size, f);
    fclose(f);

    GRSurface* surface = nullptr;
    if (res_create_display_surface(path.c_str(), &surface) == 0) res_free_surface(surface);
    if (res_create_alpha_surface(path.c_str(), &surface) == 0) res_free_surface(surface);
    int frames = 0, fps = 0;
    GRSurface** strip = nullptr;
    // A zero return hands over both the frames and the array holding them, so each surface is
    // freed before the array itself.
    if (res_create_multi_display_surface(path.c_str(), &frames, &fps, &strip) == 0) {
        for (int i = 0; i < frames; ++i) res_free_surface(strip[i]);
        delete[] strip;
    }
    return 0;
}
