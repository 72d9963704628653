#pragma once

// The registry the servicemanager program serves: names to service
// references. A live registration can only be replaced by the uid that made
// it; registrations and listeners of a process that died are dropped.
// Listeners are told from a queue on a thread of their own, so a listener
// that does not read holds up nobody (RegistryLimits.h bounds the rest).

#include <sys/types.h>
#include <transport/Message.h>
#include <transport/Object.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace transport {

class Registry : public LocalObject, public DeathRecipient {
  public:
    Registry();
    void objectDied(const wp<Object>& who, void* cookie) override;
    // Stops the notifier (before the process ends).
    void stop();

  protected:
    ~Registry() override;
    status_t onTransact(uint32_t code, Message& data, Message* reply, uint32_t flags) override;

  private:
    struct Registration {
        sp<Object> service;
        uid_t uid;
    };
    struct Listener {
        sp<Object> object;
        uid_t uid;
    };
    struct Notice {
        sp<Object> listener;
        std::string name;
        bool preexisting;
    };
    status_t add(const std::string& name, const sp<Object>& service, uid_t uid, pid_t pid);
    status_t watch(const std::string& name, const sp<Object>& listener, uid_t uid);
    void listPage(const std::string& after, Message* reply);
    // Callers hold mutex_. Removed references go to `released`, to be
    // dropped after the lock.
    void queueNoticeLocked(const sp<Object>& listener, const std::string& name, bool preexisting,
                           std::vector<sp<Object>>* released);
    void dropListenerLocked(Object* listener, std::vector<sp<Object>>* released);
    void notifierLoop();

    std::mutex mutex_;
    std::map<std::string, Registration> services_;
    std::map<std::string, std::vector<Listener>> listeners_;
    std::map<uid_t, size_t> namesPerUid_;
    std::map<uid_t, size_t> listenersPerUid_;

    std::condition_variable noticesQueued_;
    std::deque<Notice> notices_;
    std::map<Object*, size_t> queuedPerListener_;
    bool stopping_ = false;
    std::thread notifier_;
};

}  // namespace transport
