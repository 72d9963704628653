#define LOG_TAG "servicemanager"

#include "Registry.h"

#include <log/log.h>
#include <transport/CallingContext.h>

#include "RegistryWire.h"

namespace transport {

using android::BAD_VALUE;
using android::OK;
using android::PERMISSION_DENIED;

status_t Registry::onTransact(uint32_t code, Message& data, Message* reply, uint32_t flags) {
    registry::Reader in(data.data);
    std::string name;
    switch (code) {
        case registry::kAdd:
        case registry::kRegisterForNotifications: {
            if (!in.readString(&name) || !in.atEnd() || !registry::isValidName(name) ||
                data.objects.size() != 1 || data.objects[0] == nullptr) {
                return BAD_VALUE;
            }
            if (code == registry::kRegisterForNotifications) return watch(name, data.objects[0]);
            CallingContext caller = callingContext();
            return add(name, data.objects[0], caller.uid, caller.pid);
        }
        case registry::kCheck: {
            if (reply == nullptr || !in.readString(&name) || !in.atEnd()) return BAD_VALUE;
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = services_.find(name);
            bool live = it != services_.end() && it->second.service->isAlive();
            reply->objects.push_back(live ? it->second.service : nullptr);
            return OK;
        }
        case registry::kList: {
            if (reply == nullptr || !in.atEnd()) return BAD_VALUE;
            std::vector<std::string> names;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                for (auto& [n, r] : services_) {
                    if (r.service->isAlive()) names.push_back(n);
                }
            }
            registry::writeU32(&reply->data, static_cast<uint32_t>(names.size()));
            for (auto& n : names) registry::writeString(&reply->data, n);
            return OK;
        }
        default:
            return LocalObject::onTransact(code, data, reply, flags);
    }
}

status_t Registry::add(const std::string& name, const sp<Object>& service, uid_t uid, pid_t pid) {
    std::vector<sp<Object>> listeners;
    Registration previous{nullptr, 0};  // released after the lock
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = services_.find(name);
        if (it != services_.end() && it->second.service->isAlive() && it->second.uid != uid) {
            ALOGW("uid %u (pid %d) may not replace the registration of \"%s\" by uid %u", uid, pid,
                  name.c_str(), it->second.uid);
            return PERMISSION_DENIED;
        }
        if (it != services_.end()) previous = it->second;
        services_[name] = Registration{service, uid};
        auto l = listeners_.find(name);
        if (l != listeners_.end()) listeners = l->second;
    }
    if (service->localObject() == nullptr) service->linkToDeath(this);
    for (auto& listener : listeners) notify(listener, name, false);
    return OK;
}

status_t Registry::watch(const std::string& name, const sp<Object>& listener) {
    bool preexisting = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        listeners_[name].push_back(listener);
        auto it = services_.find(name);
        preexisting = it != services_.end() && it->second.service->isAlive();
    }
    if (listener->localObject() == nullptr) listener->linkToDeath(this);
    if (preexisting) notify(listener, name, true);
    return OK;
}

void Registry::notify(const sp<Object>& listener, const std::string& name, bool preexisting) {
    Message data;
    registry::writeString(&data.data, name);
    data.data.push_back(preexisting ? 1 : 0);
    listener->transact(registry::kOnRegistration, data, nullptr, kFlagOneway);
}

void Registry::objectDied(const wp<Object>& who, void*) {
    std::vector<sp<Object>> released;  // destroyed after the lock
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = services_.begin(); it != services_.end();) {
        if (it->second.service.get() == who.unsafe_get()) {
            released.push_back(it->second.service);
            it = services_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [name, list] : listeners_) {
        for (auto it = list.begin(); it != list.end();) {
            if (it->get() == who.unsafe_get()) {
                released.push_back(*it);
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace transport
