#define LOG_TAG "HidlServiceManagement"

#include <hwbinder/ProcessState.h>
#include <log/log.h>
#include <servicemanager/ServiceRegistry.h>

#include <mutex>
#include <string>
#include <vector>

#include "../binder/message_bridge.h"
#include "android/hidl/base/1.0/BnHwBase.h"
#include "android/hidl/base/1.0/BpHwBase.h"
#include "hidl/ServiceManagement.h"

namespace android {
namespace hardware {

using ::android::hidl::base::V1_0::BnHwBase;
using ::android::hidl::base::V1_0::BpHwBase;
using ::android::hidl::base::V1_0::IBase;
using ::android::hidl::manager::V1_0::IServiceManager;
using ::android::hidl::manager::V1_0::IServiceNotification;

namespace {

// The registry name of one instance of one interface.
std::string registryName(const std::string& fqName, const std::string& instance) {
    return fqName + "/" + instance;
}

// HIDL names carry a package version and an interface: "a.b@1.0::IFoo/instance".
bool isHidlName(const std::string& name) {
    size_t slash = name.find('/');
    return slash != std::string::npos && name.find('@') < slash && name.find("::") < slash;
}

// The interface a registered object stands for in this process.
sp<IBase> interfaceForObject(const sp<transport::Object>& object) {
    sp<IBinder> binder = details::binderForObject(object);
    if (binder == nullptr) return nullptr;
    if (BHwBinder* local = binder->localBinder()) {
        auto* stub = dynamic_cast<BnHwBase*>(local);
        return stub != nullptr ? stub->getImpl() : nullptr;
    }
    return new BpHwBase(binder);
}

// Forwards the registry's notice to the client's IServiceNotification.
class NotificationListener : public transport::RegistrationListener {
  public:
    NotificationListener(const sp<IServiceNotification>& callback, std::string fqName,
                         std::string instance)
        : mCallback(callback), mFqName(std::move(fqName)), mInstance(std::move(instance)) {}

    void onRegistration(const std::string&, bool preexisting) override {
        Return<void> ret = mCallback->onRegistration(mFqName, mInstance, preexisting);
        if (!ret.isOk()) ALOGW("onRegistration failed: %s", ret.description().c_str());
    }

    bool sameAs(const sp<IServiceNotification>& callback, const std::string& fqName,
                const std::string& instance) const {
        return mCallback == callback && mFqName == fqName && mInstance == instance;
    }

  private:
    const sp<IServiceNotification> mCallback;
    const std::string mFqName;
    const std::string mInstance;
};

class ServiceManagerClient : public IServiceManager {
  public:
    Return<sp<IBase>> get(const hidl_string& fqName, const hidl_string& name) override {
        return interfaceForObject(mRegistry.check(registryName(fqName, name)));
    }

    Return<bool> add(const hidl_string& name, const sp<IBase>& service) override {
        return addService(name, service) == OK;
    }

    Return<Transport> getTransport(const hidl_string& fqName, const hidl_string& name) override {
        return mRegistry.check(registryName(fqName, name)) != nullptr ? Transport::HWBINDER
                                                                      : Transport::EMPTY;
    }

    Return<void> list(list_cb _hidl_cb) override {
        std::vector<std::string> all;
        status_t err = mRegistry.list(&all);
        if (err != OK) return Status::fromStatusT(err);  // never a silent empty list
        std::vector<hidl_string> names;
        for (const std::string& name : all) {
            if (isHidlName(name)) names.push_back(name);
        }
        _hidl_cb(names);
        return Void();
    }

    Return<void> listByInterface(const hidl_string& fqName, listByInterface_cb _hidl_cb) override {
        std::string prefix = std::string(fqName) + "/";
        std::vector<std::string> all;
        status_t err = mRegistry.list(&all);
        if (err != OK) return Status::fromStatusT(err);
        std::vector<hidl_string> instances;
        for (const std::string& name : all) {
            if (name.compare(0, prefix.size(), prefix) == 0) {
                instances.push_back(name.substr(prefix.size()));
            }
        }
        _hidl_cb(instances);
        return Void();
    }

    Return<bool> registerForNotifications(const hidl_string& fqName, const hidl_string& name,
                                          const sp<IServiceNotification>& callback) override {
        if (callback == nullptr || fqName.empty()) return false;
        ProcessState::self()->startThreadPool();  // notices arrive on pool threads
        std::lock_guard<std::mutex> lock(mLock);
        // The same callback for the same name again: one listener, one notice.
        for (const sp<NotificationListener>& known : mListeners) {
            if (known->sameAs(callback, fqName, name)) return true;
        }
        sp<NotificationListener> listener = new NotificationListener(callback, fqName, name);
        status_t err = mRegistry.registerForNotifications(registryName(fqName, name), listener);
        if (err != OK) return false;
        mListeners.push_back(listener);
        return true;
    }

    Return<void> registerPassthroughClient(const hidl_string&, const hidl_string&) override {
        return Void();
    }

    status_t addService(const std::string& name, const sp<IBase>& service) {
        if (service == nullptr || name.empty()) return BAD_VALUE;
        std::vector<std::string> chain;
        Return<void> ret = service->interfaceChain([&](const hidl_vec<hidl_string>& descriptors) {
            for (const hidl_string& d : descriptors) chain.push_back(d);
        });
        if (!ret.isOk()) {
            status_t err = ret.status().transactionError();
            return err != OK ? err : UNKNOWN_ERROR;
        }
        if (chain.empty()) return BAD_VALUE;
        sp<transport::Object> object =
            details::objectForBinder(getOrCreateCachedBinder(service.get()));
        if (object == nullptr) return BAD_TYPE;
        for (const std::string& descriptor : chain) {
            status_t err = mRegistry.add(registryName(descriptor, name), object);
            if (err != OK) {
                ALOGE("Could not register %s/%s: %d", descriptor.c_str(), name.c_str(), err);
                return err;
            }
        }
        return OK;
    }

    sp<IBase> lookup(const std::string& descriptor, const std::string& instance, bool retry) {
        std::string name = registryName(descriptor, instance);
        sp<transport::Object> object =
            retry ? mRegistry.get(name, details::kGetServiceWait) : mRegistry.check(name);
        return interfaceForObject(object);
    }

  private:
    transport::ServiceRegistry mRegistry;
    std::mutex mLock;
    // Kept for the life of the process, like the registrations they watch.
    std::vector<sp<NotificationListener>> mListeners;
};

ServiceManagerClient* client() {
    static ServiceManagerClient* instance = [] {
        auto* manager = new ServiceManagerClient();
        manager->incStrong(nullptr);  // lives for the whole process
        return manager;
    }();
    return instance;
}

}  // namespace

sp<IServiceManager> defaultServiceManager() { return client(); }

namespace details {

sp<IBase> getRawServiceInternal(const std::string& descriptor, const std::string& instance,
                                bool retry, bool getStub) {
    if (getStub) {
        ALOGW("Passthrough lookup of %s/%s is not available", descriptor.c_str(), instance.c_str());
        return nullptr;
    }
    return client()->lookup(descriptor, instance, retry);
}

status_t registerAsServiceInternal(const sp<IBase>& service, const std::string& name) {
    return client()->addService(name, service);
}

}  // namespace details
}  // namespace hardware
}  // namespace android
