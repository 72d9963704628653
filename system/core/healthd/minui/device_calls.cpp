/*
 * Holds one current table per kind of device, starting at the real calls, and callers reach it
 * through Fbdev(), Evdev() and Drm(). An installer only swaps a pointer, and null puts the real
 * table back. The Real getters ignore any swap, so a fake can forward to them. The pointers are
 * plain globals with no lock.
 */
#include "device_calls.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace minui {
namespace {

// ioctl and open are variadic, so their addresses do not fit the tables' fixed-parameter pointers;
// these wrappers do.
int Ioctl(int fd, unsigned long request, void* arg) { return ::ioctl(fd, request, arg); }
int Open(const char* path, int flags) { return ::open(path, flags); }

const FbdevCalls kRealFbdev{Ioctl};
const EvdevCalls kRealEvdev{Ioctl};
// Filled by position: the order must match the fields of DrmCalls.
const DrmCalls kRealDrm{
    Open,
    ::close,
    ::mmap,
    ::munmap,
    ::poll,
    ::drmGetCap,
    ::drmModeGetResources,
    ::drmModeFreeResources,
    ::drmModeGetConnector,
    ::drmModeFreeConnector,
    ::drmModeGetEncoder,
    ::drmModeFreeEncoder,
    ::drmModeGetCrtc,
    ::drmModeFreeCrtc,
    ::drmModeSetCrtc,
    ::drmModeAddFB2,
    ::drmModeRmFB,
    ::drmIoctl,
    ::drmModePageFlip,
    ::drmHandleEvent,
};

const FbdevCalls* g_fbdev = &kRealFbdev;
const EvdevCalls* g_evdev = &kRealEvdev;
const DrmCalls* g_drm = &kRealDrm;

}  // namespace

const FbdevCalls& Fbdev() { return *g_fbdev; }
const EvdevCalls& Evdev() { return *g_evdev; }
const DrmCalls& Drm() { return *g_drm; }
const FbdevCalls& RealFbdev() { return kRealFbdev; }
const EvdevCalls& RealEvdev() { return kRealEvdev; }
const DrmCalls& RealDrm() { return kRealDrm; }

void SetFbdevCallsForTesting(const FbdevCalls* calls) { g_fbdev = calls ? calls : &kRealFbdev; }
void SetEvdevCallsForTesting(const EvdevCalls* calls) { g_evdev = calls ? calls : &kRealEvdev; }
void SetDrmCallsForTesting(const DrmCalls* calls) { g_drm = calls ? calls : &kRealDrm; }

}  // namespace minui
