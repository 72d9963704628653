// A display offload 2.1 client in its own process: calls the running service
// over the transport and writes what it got, one line per call, to argv[1],
// and the framebuffer's pixels to argv[2].

#include <hidlmemory/mapping.h>
#include <vendor/vantor_quorvel/displayoffload/2.1/IDisplayOffload.h>

#include <cstdio>
#include <fstream>
#include <string>

using ::android::sp;
using ::android::hardware::hidl_vec;
using namespace vendor::vantor_quorvel::displayoffload;

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    std::ofstream out(argv[1]);
    sp<V2_1::IDisplayOffload> service = V2_1::IDisplayOffload::getService("default");
    if (service == nullptr) {
        out << "no service\n";
        return 3;
    }
    out << "remote " << service->isRemote() << "\n";

    service->getOffloadCapability(
        [&](V2_0::Status s, const hidl_vec<V2_1::OffloadCapability>& caps) {
            out << "capabilities " << static_cast<uint32_t>(s);
            for (const auto& c : caps) out << " " << static_cast<uint32_t>(c.kind) << ":" << c.name;
            out << "\n";
        });
    service->getDorvoPipeVersion([&](V2_0::Status s, uint32_t version) {
        out << "dorvo " << static_cast<uint32_t>(s) << " " << version << "\n";
    });
    service->fetchDataSnapshot([&](const hidl_vec<V1_0::KeyValuePair>& pairs) {
        out << "snapshot " << pairs.size();
        for (const auto& p : pairs) out << " " << p.key;
        out << "\n";
    });
    service->readFramebuffer([&](V2_0::Status s, const V2_0::BitmapDrawable& d) {
        out << "framebuffer " << static_cast<uint32_t>(s) << " " << d.bitmap.width << "x"
            << d.bitmap.height << " " << d.bitmap.rowBytes << " " << d.bitmap.format << " "
            << std::string(d.bitmap.memory.name());
        sp<::android::hidl::memory::V1_0::IMemory> memory =
            ::android::hardware::mapMemory(d.bitmap.memory);
        if (memory != nullptr) {
            memory->read();
            const auto* bytes =
                static_cast<const uint8_t*>(static_cast<void*>(memory->getPointer()));
            out << " mapped " << memory->getSize();
            std::ofstream(argv[2], std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes),
                       static_cast<std::streamsize>(memory->getSize()));
            memory->commit();
        }
        out << "\n";
    });
    out << "beginDisplayControl "
        << static_cast<uint32_t>(V2_0::Status(service->beginDisplayControl())) << "\n";
    service->endDisplayControl();
    out << "done\n";
    return 0;
}
