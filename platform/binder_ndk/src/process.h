#pragma once

namespace binder_ndk {

// True once this process serves incoming calls through the NDK (a started or
// joined pool, or polling), so notifications can reach it.
bool processServes();

}  // namespace binder_ndk
