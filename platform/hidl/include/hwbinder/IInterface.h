#pragma once

// IInterface and the proxy base: a proxy (BpInterface<I>) is an I whose calls
// go to the remote binder it holds (BpHwRefBase::remote()).

#include <utils/RefBase.h>
#include <utils/StrongPointer.h>

#include "hwbinder/IBinder.h"

namespace android {
namespace hardware {

class IInterface : public virtual RefBase {
  public:
    static sp<IBinder> asBinder(const IInterface* iface);
    static sp<IBinder> asBinder(const sp<IInterface>& iface);

  protected:
    ~IInterface() override = default;
    virtual IBinder* onAsBinder() = 0;
};

class BpHwRefBase : public virtual RefBase {
  public:
    IBinder* remote() const { return mRemote.get(); }

  protected:
    explicit BpHwRefBase(const sp<IBinder>& remote) : mRemote(remote) {}
    ~BpHwRefBase() override = default;
    // The remote binder is released with the proxy.
    void onLastStrongRef(const void* id) override { RefBase::onLastStrongRef(id); }

  private:
    const sp<IBinder> mRemote;
};

template <typename INTERFACE>
class BpInterface : public INTERFACE, public IInterface, public BpHwRefBase {
  public:
    explicit BpInterface(const sp<IBinder>& remote) : BpHwRefBase(remote) {}

  protected:
    IBinder* onAsBinder() override { return remote(); }
};

}  // namespace hardware
}  // namespace android
