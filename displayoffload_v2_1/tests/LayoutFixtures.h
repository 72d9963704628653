#pragma once

// Records of a resource tree, made briefly, and shared-memory bitmaps backed
// by memfd as the "ashmem" allocator makes them.

#include <cutils/native_handle.h>
#include <pictra/LayoutStream.h>
#include <sys/mman.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "layout/LayoutBuilder.h"

namespace vendor::vantor_quorvel::displayoffload::implementation::testing {

using ::android::hardware::hidl_handle;
using ::android::hardware::hidl_memory;
using ::android::hardware::hidl_string;
using ::android::hardware::hidl_vec;

inline V2_0::BindingPtr Ptr(uint32_t id, uint16_t type = 4) {
    return {id, static_cast<V2_0::BindingType>(type)};
}

inline V2_0::Primitive Float(uint32_t id, float v) {
    V2_0::Primitive p{};
    p.id = id;
    p.value.floatVal(v);
    return p;
}
inline V2_0::Primitive Int(uint32_t id, int32_t v) {
    V2_0::Primitive p{};
    p.id = id;
    p.value.int32Val(v);
    return p;
}
inline V2_0::Primitive Uint(uint32_t id, uint32_t v) {
    V2_0::Primitive p{};
    p.id = id;
    p.value.uint32Val(v);
    return p;
}
inline V2_0::Primitive Bool(uint32_t id, bool v) {
    V2_0::Primitive p{};
    p.id = id;
    p.value.boolVal(v);
    return p;
}
inline V2_0::OffloadMetric Metric(uint32_t id, const char* name) {
    V2_0::OffloadMetric m{};
    m.id = id;
    m.name = name;
    return m;
}

// Ids the trees below share: 1000 a true constant, 1001 a red colour.
constexpr uint32_t kVisible = 1000;
constexpr uint32_t kRed = 1001;

inline V2_0::ShapeParam Shape(uint32_t colorId = kRed) {
    V2_0::ShapeParam s{};
    s.strokeWidth = 2;
    s.color = Ptr(colorId, 3);
    s.style = 1;
    s.antiAlias = true;
    return s;
}

inline V2_0::TranslationGroup Group(uint32_t id, std::vector<uint32_t> children, uint32_t x,
                                    uint32_t y) {
    V2_0::TranslationGroup g{};
    g.id = id;
    g.visibility = Ptr(kVisible, 1);
    g.children = children;
    g.offsetX = Ptr(x);
    g.offsetY = Ptr(y);
    return g;
}

inline V2_0::RectShape Rect(uint32_t id, uint32_t w, uint32_t h, uint32_t color = kRed) {
    V2_0::RectShape r{};
    r.id = id;
    r.visibility = Ptr(kVisible, 1);
    r.width = Ptr(w);
    r.height = Ptr(h);
    r.shape = Shape(color);
    return r;
}

inline V2_0::ArcPath Arc(uint32_t id, uint32_t size, uint32_t start, uint32_t sweep) {
    V2_0::ArcPath a{};
    a.id = id;
    a.visibility = Ptr(kVisible, 1);
    a.width = Ptr(size);
    a.height = Ptr(size);
    a.startAngle = Ptr(start);
    a.sweepAngle = Ptr(sweep);
    a.shape = Shape();
    a.endCap = V2_0::EndCapStyle::ROUND;
    return a;
}

inline V2_0::CustomResource Custom(uint32_t id,
                                   std::vector<std::pair<std::string, std::string>> pairs) {
    V2_0::CustomResource c{};
    c.id = id;
    c.pairs.resize(pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        c.pairs[i].key = pairs[i].first;
        c.pairs[i].value = std::vector<uint8_t>(pairs[i].second.begin(), pairs[i].second.end());
    }
    return c;
}

// A memfd holding `bytes`, as an "ashmem" hidl_memory of `size` bytes.
inline hidl_memory SharedMemory(const std::vector<uint8_t>& bytes, uint64_t size,
                                const char* name = "ashmem", const char* fdName = "wv-layout") {
    const int fd = memfd_create(fdName, MFD_CLOEXEC);
    if (fd < 0) return {};
    if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) {
        close(fd);
        return {};
    }
    native_handle_t* handle = native_handle_create(1, 0);
    handle->data[0] = fd;
    hidl_handle owned;
    owned.setTo(handle, true);
    return hidl_memory(name, std::move(owned), size);
}

inline V2_0::Bitmap SharedBitmap(uint32_t width, uint32_t height, int32_t format,
                                 const std::vector<uint8_t>& pixels,
                                 const char* fdName = "wv-layout") {
    V2_0::Bitmap b{};
    b.width = width;
    b.height = height;
    b.format = format;
    b.rowBytes = height == 0 ? 0 : static_cast<uint32_t>(pixels.size() / height);
    b.memory = SharedMemory(pixels, pixels.size(), "ashmem", fdName);
    return b;
}

// Lines of the decoded stream of the builder's layout.
inline std::vector<std::string> Dump(const LayoutBuilder& builder) {
    std::vector<uint8_t> bytes;
    pictra::stream::Encode(builder.GetLayout(), builder.GetBitmapStorage(), &bytes);
    std::vector<std::string> lines;
    std::string error;
    pictra::stream::Decode(bytes.data(), bytes.size(), &lines, &error);
    return lines;
}

// Lines that start with `prefix`.
inline std::vector<std::string> Only(const std::vector<std::string>& lines,
                                     const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : lines) {
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    }
    return out;
}

inline bool MapsContain(const std::string& fragment) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace vendor::vantor_quorvel::displayoffload::implementation::testing
