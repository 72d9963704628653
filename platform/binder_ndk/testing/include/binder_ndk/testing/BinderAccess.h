#pragma once

// What tests may look at beyond the NDK calls.

#include <android/binder_ibinder.h>

#include <vector>

namespace binder_ndk::testing {

// The stability level a binder has or was received with.
bool isVintfStable(const AIBinder* binder);
// Every data byte of a parcel, binders and descriptors notwithstanding.
std::vector<uint8_t> parcelBytes(const AParcel* parcel);
// Runs the class's shell-command hook in this process (STATUS_DEAD_OBJECT when
// the class has none, or the hook finds no implementation).
binder_status_t runShellCommand(AIBinder* binder, int in, int out, int err, const char** argv,
                                uint32_t argc);

}  // namespace binder_ndk::testing
