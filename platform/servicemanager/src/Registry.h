#pragma once

// The registry the servicemanager program serves: names to service
// references. A live registration can only be replaced by the uid that made
// it; registrations and listeners of a process that died are dropped.

#include <sys/types.h>
#include <transport/Message.h>
#include <transport/Object.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace transport {

class Registry : public LocalObject, public DeathRecipient {
  public:
    void objectDied(const wp<Object>& who, void* cookie) override;

  protected:
    status_t onTransact(uint32_t code, Message& data, Message* reply, uint32_t flags) override;

  private:
    struct Registration {
        sp<Object> service;
        uid_t uid;
    };
    status_t add(const std::string& name, const sp<Object>& service, uid_t uid, pid_t pid);
    status_t watch(const std::string& name, const sp<Object>& listener);
    static void notify(const sp<Object>& listener, const std::string& name, bool preexisting);

    std::mutex mutex_;
    std::map<std::string, Registration> services_;
    std::map<std::string, std::vector<sp<Object>>> listeners_;
};

}  // namespace transport
