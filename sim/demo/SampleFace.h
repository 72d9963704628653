#pragma once

// A sample watch face pushed through the display offload 2.1 interface, as a
// platform client would: the time as two centred numbers, a seconds arc, the
// day's steps and a small bitmap from shared memory.

#include <vendor/vantor_quorvel/displayoffload/2.1/IDisplayOffload.h>

#include <string>
#include <vector>

namespace sim::demo {

namespace V2_0 = ::vendor::vantor_quorvel::displayoffload::V2_0;
namespace V2_1 = ::vendor::vantor_quorvel::displayoffload::V2_1;

constexpr uint32_t kSampleFaceRoot = 1;
// The bitmap's 16x16 RGBA pixels.
std::vector<uint8_t> SampleFaceBitmap();

struct FaceCall {
    std::string method;
    V2_0::Status status;
};

// Adds every resource of the face (the font read from `ttfPath`), then sets
// its root. Returns each call with its status; empty when the font or the
// shared memory for the bitmap cannot be had.
std::vector<FaceCall> PushSampleFace(V2_1::IDisplayOffload& service, const std::string& ttfPath,
                                     std::string* error);

}  // namespace sim::demo
