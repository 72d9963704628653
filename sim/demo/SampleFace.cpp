/*
 * Builds a small watch face on a display offload service by sending it primitives, metrics, a
 * font, number formats, operations and drawables, each under a numeric id. Resources refer to one
 * another through those ids: drawables bind their properties to primitives and operations, and
 * groups list drawables or other groups as children. Face wraps the service and gathers one
 * FaceCall per request in the order sent, which becomes the return value. The font and the shared
 * memory are obtained before the first request, so a failure there returns an empty list and
 * leaves the service untouched.
 */
#include "SampleFace.h"

#include <android/hidl/allocator/1.0/IAllocator.h>
#include <hidlmemory/mapping.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace sim::demo {
namespace {

using ::android::sp;
using ::android::hardware::hidl_memory;
using ::android::hardware::hidl_vec;
using ::android::hidl::allocator::V1_0::IAllocator;

// Binds a property to the resource with this id. Callers pass UINT32 for colours and metrics and
// rely on FLOAT for sizes, offsets, angles and operation results, so a new call must pick the type
// that fits its target.
V2_0::BindingPtr Ptr(uint32_t id, V2_0::BindingType type = V2_0::BindingType::FLOAT) {
    return {id, type};
}

// Keeps a reference to the service, which must outlive it, and appends to calls through Note.
struct Face {
    V2_1::IDisplayOffload& s;
    std::vector<FaceCall> calls;

    // A transport error is recorded as FAILED. The isOk test has to come first, because converting
    // a failed Return to its value aborts the process.
    void Note(const char* method, ::android::hardware::Return<V2_0::Status> r) {
        calls.push_back({method, r.isOk() ? V2_0::Status(r) : V2_0::Status::FAILED});
    }
    void Float(uint32_t id, float v) {
        V2_0::Primitive p{};
        p.id = id;
        p.value.floatVal(v);
        Note("addPrimitive", s.addPrimitive(p));
    }
    void Color(uint32_t id, uint32_t argb) {
        V2_0::Primitive p{};
        p.id = id;
        p.value.uint32Val(argb);
        Note("addPrimitive", s.addPrimitive(p));
    }
    void Metric(uint32_t id, const char* name) {
        V2_0::OffloadMetric m{};
        m.id = id;
        m.name = name;
        Note("addOffloadMetric", s.addOffloadMetric(m));
    }
    // x and y are ids of float primitives, not distances: Group(3, {4}, 113, 113) shifts the arc
    // by the value of primitive 113, which is 20.
    void Group(uint32_t id, std::vector<uint32_t> children, uint32_t x, uint32_t y) {
        V2_0::TranslationGroup g{};
        g.id = id;
        g.visibility = Ptr(kVisible, V2_0::BindingType(1));
        g.children = children;
        g.offsetX = Ptr(x);
        g.offsetY = Ptr(y);
        Note("addTranslationGroup", s.addTranslationGroup(g));
    }
    // Shows a number with two requests: an operation that combines the format with the value, then
    // a text bound to the operation's result. Number(12, 300, 200, 400, 48) sends operation 1012
    // and text 12, so the id 1000 above each number must stay free.
    void Number(uint32_t id, uint32_t formatId, uint32_t valueId, uint32_t fontId, float size) {
        V2_0::BinaryOperation op{};
        op.id = id + 1000;
        op.type = V2_0::BinaryOperationType::ADD;
        op.lhs = Ptr(formatId);
        op.rhs = Ptr(valueId, V2_0::BindingType::UINT32);
        Note("addBinaryOperation", s.addBinaryOperation(op));
        V2_0::DynamicText t{};
        t.id = id;
        t.visibility = Ptr(kVisible, V2_0::BindingType(1));
        t.value = Ptr(op.id);
        t.color = Ptr(kWhite, V2_0::BindingType::UINT32);
        t.font = {fontId, size, 0};
        Note("addDynamicText", s.addDynamicText(t));
    }
    static constexpr uint32_t kVisible = 100, kWhite = 101;
};

// Shared memory from the "ashmem" allocator holding `bytes`.
bool SharedCopy(const std::vector<uint8_t>& bytes, hidl_memory* out) {
    sp<IAllocator> allocator = IAllocator::getService("ashmem");
    if (allocator == nullptr) return false;
    bool ok = false;
    // The callback runs before allocate returns, so capturing ok and out by reference is fine. ok
    // stays false unless the memory was allocated, mapped and filled.
    allocator->allocate(bytes.size(), [&](bool success, const hidl_memory& memory) {
        if (!success) return;
        sp<::android::hidl::memory::V1_0::IMemory> mapped = ::android::hardware::mapMemory(memory);
        if (mapped == nullptr) return;
        // IMemory expects a write to sit between update and commit.
        mapped->update();
        memcpy(static_cast<void*>(mapped->getPointer()), bytes.data(), bytes.size());
        mapped->commit();
        *out = memory;
        ok = true;
    });
    return ok;
}

}  // namespace

std::vector<uint8_t> SampleFaceBitmap() {
    std::vector<uint8_t> pixels(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Rows follow one another without padding, four bytes a pixel: pixel (2, 1) starts at
            // (16 + 2) * 4 = 72.
            uint8_t* p = &pixels[(y * 16 + x) * 4];
            // Checkerboard of 4x4 cells: pixel (5, 0) sums to 1 and is off, pixel (5, 4) sums to 2
            // and is on.
            const bool on = ((x / 4) + (y / 4)) % 2 == 0;
            p[0] = on ? 0xff : 0x20;
            // The largest value is 15 * 16 = 240, so both ramps fit in a byte.
            p[1] = static_cast<uint8_t>(x * 16);
            p[2] = static_cast<uint8_t>(y * 16);
            p[3] = 0xff;
        }
    }
    return pixels;
}

std::vector<FaceCall> PushSampleFace(V2_1::IDisplayOffload& service, const std::string& ttfPath,
                                     std::string* error) {
    std::ifstream in(ttfPath, std::ios::binary);
    // A file that cannot be opened yields no bytes, so the one check below covers missing and
    // empty fonts alike.
    std::vector<uint8_t> ttf((std::istreambuf_iterator<char>(in)), {});
    if (ttf.empty()) {
        *error = "cannot read the font " + ttfPath;
        return {};
    }
    const std::vector<uint8_t> pixels = SampleFaceBitmap();
    hidl_memory memory;
    if (!SharedCopy(pixels, &memory)) {
        *error = "no shared memory from the \"ashmem\" allocator";
        return {};
    }

    Face f{service, {}};
    // The groups, texts, shapes and bitmap below all bind their visibility to this one bool.
    V2_0::Primitive visible{};
    visible.id = Face::kVisible;
    visible.value.boolVal(true);
    f.Note("addPrimitive", service.addPrimitive(visible));
    f.Color(Face::kWhite, 0xffffffff);
    f.Color(102, 0xff101820);  // background
    f.Color(103, 0xffff8800);  // arc
    // Sizes, offsets, angles and one factor, bound by id further down. The arc's size 200 (112)
    // and offset 20 (113) centre it in the 240 background (111), as 20 + 200 + 20 = 240.
    const std::pair<uint32_t, float> floats[] = {{110, 0},   {111, 240}, {112, 200}, {113, 20},
                                                 {114, -90}, {115, 120}, {116, 84},  {117, 60},
                                                 {118, 170}, {119, 6},   {120, 112}, {121, 40}};
    for (const auto& [id, v] : floats) f.Float(id, v);
    f.Metric(200, "time.hour24");
    f.Metric(201, "time.min");
    f.Metric(202, "time.sec");
    f.Metric(203, "vhm.day.steps");

    V2_0::TtfFontResource font{};
    font.id = 400;
    font.ttfData = ttf;
    f.Note("addTtfFontResource", service.addTtfFontResource(font));
    V2_0::NumberFormatResource twoDigits{};
    twoDigits.id = 300;
    twoDigits.zeroPadDigits = 2;
    f.Note("addNumberFormatResource", service.addNumberFormatResource(twoDigits));
    V2_0::NumberFormatResource plain{};
    plain.id = 301;
    plain.option = 1;  // grouping
    f.Note("addNumberFormatResource", service.addNumberFormatResource(plain));

    // Background.
    V2_0::RectShape background{};
    background.id = 2;
    background.visibility = Ptr(Face::kVisible, V2_0::BindingType(1));
    background.width = Ptr(111);
    background.height = Ptr(111);
    background.shape.color = Ptr(102, V2_0::BindingType::UINT32);
    f.Note("addRectShape", service.addRectShape(background));

    // Seconds arc: sweep = seconds x 6.
    V2_0::BinaryOperation sweep{};
    // The metric is bound as an integer and the factor, primitive 119, as a float. At 45 seconds
    // the result is 270, which the arc reads as its sweep through id 210.
    sweep.id = 210;
    sweep.type = V2_0::BinaryOperationType::MULTIPLY;
    sweep.lhs = Ptr(202, V2_0::BindingType::UINT32);
    sweep.rhs = Ptr(119);
    f.Note("addBinaryOperation", service.addBinaryOperation(sweep));
    V2_0::ArcPath arc{};
    arc.id = 4;
    arc.visibility = Ptr(Face::kVisible, V2_0::BindingType(1));
    arc.width = Ptr(112);
    arc.height = Ptr(112);
    arc.startAngle = Ptr(114);
    arc.sweepAngle = Ptr(210);
    arc.shape.strokeWidth = 8;
    arc.shape.color = Ptr(103, V2_0::BindingType::UINT32);
    arc.shape.style = 1;
    arc.shape.antiAlias = true;
    arc.endCap = V2_0::EndCapStyle::ROUND;
    f.Note("addArcPath", service.addArcPath(arc));
    f.Group(3, {4}, 113, 113);

    // Hours and minutes, centred as a row.
    V2_0::CustomResource marker{};
    // The marker is listed in group 10 as a child beside the two numbers, and only its key is set.
    marker.id = 11;
    marker.pairs.resize(1);
    marker.pairs[0].key = "corvix.x-center-group";
    f.Note("addCustomResource", service.addCustomResource(marker));
    f.Number(12, 300, 200, 400, 48);
    f.Number(13, 300, 201, 400, 48);
    f.Group(10, {11, 12, 13}, 115, 116);

    // Steps.
    f.Number(21, 301, 203, 400, 20);
    f.Group(20, {21}, 117, 118);

    // A bitmap from shared memory.
    V2_0::BitmapDrawable bitmap{};
    bitmap.id = 31;
    bitmap.visibility = Ptr(Face::kVisible, V2_0::BindingType(1));
    bitmap.color = Ptr(Face::kWhite, V2_0::BindingType::UINT32);
    bitmap.bitmap.width = 16;
    bitmap.bitmap.height = 16;
    // 16 pixels of 4 bytes. This and the height must agree with SampleFaceBitmap, whose 64 * 16 =
    // 1024 bytes fill the shared memory.
    bitmap.bitmap.rowBytes = 64;
    bitmap.bitmap.format = 1;
    bitmap.bitmap.memory = memory;
    f.Note("addBitmapDrawable", service.addBitmapDrawable(bitmap));
    f.Group(30, {31}, 120, 121);

    // Sent after its five children, so the root names only ids that have already gone to the
    // service.
    f.Group(kSampleFaceRoot, {2, 3, 10, 20, 30}, 110, 110);
    // Must stay the last call recorded: the demo's Push takes the final entry as the status of
    // setting the root.
    f.Note("setRootResourceId", service.setRootResourceId(kSampleFaceRoot));
    return f.calls;
}

}  // namespace sim::demo
