// A client in its own process that pushes the sample face twice through the
// running service and writes each call's status, one per line, to argv[1].

#include <fstream>

#include "SampleFace.h"

using namespace vendor::vantor_quorvel::displayoffload;

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    std::ofstream out(argv[1]);
    ::android::sp<V2_1::IDisplayOffload> service = V2_1::IDisplayOffload::getService("default");
    if (service == nullptr) {
        out << "no service\n";
        return 3;
    }
    for (int round = 0; round < 2; ++round) {
        std::string error;
        const auto calls = sim::demo::PushSampleFace(*service, argv[2], &error);
        if (calls.empty()) {
            out << "error " << error << "\n";
            return 4;
        }
        size_t failed = 0;
        for (const auto& c : calls) failed += c.status != V2_0::Status::SUCCESS;
        out << "push " << calls.size() << " calls, " << failed << " failed, " << calls.back().method
            << " " << static_cast<uint32_t>(calls.back().status) << "\n";
    }
    return 0;
}
