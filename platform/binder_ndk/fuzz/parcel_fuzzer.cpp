// Reads random sequences of type kinds from random bytes: the first bytes
// choose the kinds, the rest is the parcel.

#include <android/binder_parcel_utils.h>

#include "binder_ndk/testing/ITestNdk.h"

namespace {

using aidl::binder_ndk::test::Inner;
using aidl::binder_ndk::test::Sample;
using ndk::AParcel_readData;

// Reads one value of kind T through the matching AParcel_readData overload and drops both the
// value and the status. A failed read does not end the run: the next kind is tried from whatever
// position this one left.
template <typename T>
void readOne(const AParcel* parcel) {
    T value{};
    (void)AParcel_readData(parcel, &value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    // Gives 0 to 15 kinds. A first byte of 35 gives 3, so bytes 1 to 3 choose the kinds and the
    // parcel starts at byte 4.
    const size_t kinds = data[0] % 16;
    // Keeps the choices inside the input and the length passed below from wrapping under zero. A
    // size of exactly 1 + kinds leaves an empty parcel.
    if (size < 1 + kinds) return 0;
    const uint8_t* choices = data + 1;
    ndk::ScopedAParcel parcel(AParcel_create());
    AParcel_unmarshal(parcel.get(), data + 1 + kinds, size - 1 - kinds);
    // Unmarshalling leaves the position past the added bytes, so without this step the reads would
    // start at the end.
    AParcel_setDataPosition(parcel.get(), 0);
    for (size_t i = 0; i < kinds; ++i) {
        switch (choices[i] % 14) {
            case 0:
                readOne<int32_t>(parcel.get());
                break;
            case 1:
                readOne<int64_t>(parcel.get());
                break;
            case 2:
                readOne<std::string>(parcel.get());
                break;
            case 3:
                readOne<std::optional<std::string>>(parcel.get());
                break;
            case 4:
                readOne<std::vector<int32_t>>(parcel.get());
                break;
            case 5:
                readOne<std::optional<std::vector<int64_t>>>(parcel.get());
                break;
            case 6:
                readOne<std::vector<uint8_t>>(parcel.get());
                break;
            case 7:
                readOne<std::array<uint8_t, 6>>(parcel.get());
                break;
            case 8:
                readOne<Inner>(parcel.get());
                break;
            case 9:
                readOne<std::optional<Sample>>(parcel.get());
                break;
            case 10:
                readOne<std::vector<Sample>>(parcel.get());
                break;
            case 11:
                readOne<std::optional<std::vector<std::optional<Inner>>>>(parcel.get());
                break;
            case 12:
                readOne<ndk::SpAIBinder>(parcel.get());
                break;
            // Reached only by remainder 13, for example from a choice byte of 27.
            default: {
                AStatus* status = nullptr;
                if (AParcel_readStatusHeader(parcel.get(), &status) == STATUS_OK) {
                    AStatus_delete(status);
                }
            }
        }
    }
    return 0;
}
