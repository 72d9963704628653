#pragma once

// What tests may look at beyond the NDK calls.

#include <android/binder_ibinder.h>

#include <vector>

namespace binder_ndk::testing {

// The stability level a binder has or was received with.
bool isVintfStable(const AIBinder* binder);
// Every data byte of a parcel, binders and descriptors notwithstanding.
std::vector<uint8_t> parcelBytes(const AParcel* parcel);
// Hands a request to a local binder as if it had come from another process
// (`nullObjects` null references ride along). The receiving side's status.
binder_status_t deliverAsRemote(AIBinder* local, transaction_code_t code,
                                const std::vector<uint8_t>& data, size_t nullObjects,
                                binder_flags_t flags);
// Runs the class's shell-command hook in this process (STATUS_DEAD_OBJECT when
// the class has none, or the hook finds no implementation).
binder_status_t runShellCommand(AIBinder* binder, int in, int out, int err, const char** argv,
                                uint32_t argc);

}  // namespace binder_ndk::testing
