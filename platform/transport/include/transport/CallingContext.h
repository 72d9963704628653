#pragma once

// Who is calling: the kernel-checked credentials of the process that sent the
// transaction being served on this thread. Outside a remote call (or on the
// direct path) these are the own process's.

#include <sys/types.h>

namespace transport {

struct CallingContext {
    pid_t pid;
    uid_t uid;
    gid_t gid;
};

CallingContext callingContext();

}  // namespace transport
