#pragma once

// Stability marking of local binders. A binder marked VINTF may be used
// across the vendor boundary; the mark travels with every reference to it and
// is kept on remote binders. Carried, not enforced (this host has no
// partitions or manifests).

#include <android/binder_ibinder.h>

#ifdef __cplusplus
extern "C" {
#endif

void AIBinder_markVintfStability(AIBinder* binder);

#ifdef __cplusplus
}  // extern "C"
#endif
