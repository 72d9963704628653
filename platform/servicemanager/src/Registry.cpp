// Serves the calls that register, look up, list and watch names. Requests land in onTransact,
// which parses them and either answers or hands on to add, watch or listPage. One mutex guards the
// maps, the per-uid counters and the notice queue. add and watch queue notices, and the notifier
// thread takes them out one at a time and sends them with the mutex free. References removed from
// the tables collect in local `released` vectors, so that no destructor runs under the mutex.
// objectDied clears a dead object out of the tables.
#define LOG_TAG "servicemanager"

#include "Registry.h"

#include <log/log.h>
#include <transport/CallingContext.h>

#include "RegistryLimits.h"
#include "RegistryWire.h"

namespace transport {

using android::BAD_VALUE;
using android::DEAD_OBJECT;
using android::NO_MEMORY;
using android::OK;
using android::PERMISSION_DENIED;

// The thread starts inside this initializer, so notifier_ has to stay the last member: the mutex,
// the queue and stopping_ must be constructed before notifierLoop uses them.
Registry::Registry() : notifier_([this] { notifierLoop(); }) {}

Registry::~Registry() { stop(); }

void Registry::stop() {
    {
        // Setting the flag under the mutex keeps the notifier from missing the wakeup between
        // testing its condition and going to sleep. Notices still queued at that point are not
        // sent.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    noticesQueued_.notify_all();
    // A repeated call, such as the destructor's after an explicit stop(), ends here because the
    // thread was joined before.
    if (!notifier_.joinable()) return;
    // The last reference may go on the notifier itself (a released proxy
    // held this registry as its death recipient).
    if (notifier_.get_id() == std::this_thread::get_id()) {
        notifier_.detach();
    } else {
        notifier_.join();
    }
}

status_t Registry::onTransact(uint32_t code, Message& data, Message* reply, uint32_t flags) {
    registry::Reader in(data.data);
    std::string name;
    switch (code) {
        case registry::kAdd:
        case registry::kRegisterForNotifications: {
            // Both calls have the same shape: one valid name with nothing after it, and exactly
            // one non-null object.
            if (!in.readString(&name) || !in.atEnd() || !registry::isValidName(name) ||
                data.objects.size() != 1 || data.objects[0] == nullptr) {
                return BAD_VALUE;
            }
            // The uid that ownership and quotas rest on comes from the calling context, not from
            // the message data.
            CallingContext caller = callingContext();
            if (code == registry::kRegisterForNotifications) {
                return watch(name, data.objects[0], caller.uid);
            }
            return add(name, data.objects[0], caller.uid, caller.pid);
        }
        case registry::kCheck: {
            if (reply == nullptr || !in.readString(&name) || !in.atEnd()) return BAD_VALUE;
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = services_.find(name);
            // A dead service can still be in the map until objectDied has run, so it is answered
            // with null, just like an unknown name.
            bool live = it != services_.end() && it->second.service->isAlive();
            reply->objects.push_back(live ? it->second.service : nullptr);
            return OK;
        }
        case registry::kList: {
            if (reply == nullptr) return BAD_VALUE;
            // Empty data asks for the first page; otherwise the data must be exactly one name to
            // continue after.
            if (!in.atEnd() && (!in.readString(&name) || !in.atEnd())) return BAD_VALUE;
            listPage(name, reply);
            return OK;
        }
        default:
            return LocalObject::onTransact(code, data, reply, flags);
    }
}

void Registry::listPage(const std::string& after, Message* reply) {
    std::vector<const std::string*> names;
    bool more = false;
    std::lock_guard<std::mutex> lock(mutex_);
    size_t bytes = 0;
    // upper_bound starts strictly behind `after`, so paging goes on correctly even if that name
    // was removed between two calls.
    for (auto it = after.empty() ? services_.begin() : services_.upper_bound(after);
         it != services_.end(); ++it) {
        if (!it->second.service->isAlive()) continue;
        // An entry costs 4 length bytes plus the name. With names of 256 bytes that is 260 each,
        // so 1008 fit into the 262144 bytes and the next one sets `more`. A single valid name
        // always fits, so a page with `more` set is never empty.
        if (bytes + 4 + it->first.size() > registry::kListPageBytes) {
            more = true;
            break;
        }
        bytes += 4 + it->first.size();
        // Pointers into the map are enough, because the mutex is held until the reply is written.
        names.push_back(&it->first);
    }
    // The 5 extra bytes are the u32 count and the closing `more` byte.
    reply->data.reserve(bytes + 5);
    registry::writeU32(&reply->data, static_cast<uint32_t>(names.size()));
    for (const std::string* n : names) registry::writeString(&reply->data, *n);
    reply->data.push_back(more ? 1 : 0);
}

status_t Registry::add(const std::string& name, const sp<Object>& service, uid_t uid, pid_t pid) {
    // Locals are destroyed in reverse order, so this has to stay declared above the lock_guard.
    std::vector<sp<Object>> released;  // dropped after the lock
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = services_.find(name);
    const bool replacing = it != services_.end();
    if (replacing && it->second.service->isAlive() && it->second.uid != uid) {
        ALOGW("uid %u (pid %d) may not replace the registration of \"%s\" by uid %u", uid, pid,
              name.c_str(), it->second.uid);
        return PERMISSION_DENIED;
    }
    // Replacing one's own name costs no quota and works even at the cap. If uid 1001 takes over a
    // dead registration of uid 1000, the count of 1000 falls by one and that of 1001 rises by one.
    const bool newForUid = !replacing || it->second.uid != uid;
    if (newForUid && namesPerUid_[uid] >= registry::kMaxNamesPerUid) {
        ALOGW("uid %u (pid %d) holds %zu names; refusing \"%s\"", uid, pid,
              registry::kMaxNamesPerUid, name.c_str());
        return NO_MEMORY;
    }
    // An owner that is gone already would never be seen to die.
    if (service->localObject() == nullptr && service->linkToDeath(this) != OK) return DEAD_OBJECT;
    if (replacing) {
        // Keeps the old service alive past the assignment to services_[name], which could
        // otherwise destroy it under the mutex.
        released.push_back(it->second.service);
        if (newForUid) --namesPerUid_[it->second.uid];
    }
    if (newForUid) ++namesPerUid_[uid];
    services_[name] = Registration{service, uid};
    auto l = listeners_.find(name);
    if (l != listeners_.end()) {
        std::vector<Listener> listeners = l->second;  // a drop may change the list
        for (auto& listener : listeners) queueNoticeLocked(listener.object, name, false, &released);
    }
    return OK;
}

status_t Registry::watch(const std::string& name, const sp<Object>& listener, uid_t uid) {
    std::vector<sp<Object>> released;  // dropped after the lock
    std::lock_guard<std::mutex> lock(mutex_);
    // operator[] creates an empty list for a new name, so both refusals below erase it again.
    std::vector<Listener>& list = listeners_[name];
    for (const Listener& l : list) {
        if (l.object == listener) return OK;  // one entry per (name, listener)
    }
    if (listenersPerUid_[uid] >= registry::kMaxListenersPerUid) {
        ALOGW("uid %u holds %zu listeners; refusing one for \"%s\"", uid,
              registry::kMaxListenersPerUid, name.c_str());
        if (list.empty()) listeners_.erase(name);
        return NO_MEMORY;
    }
    if (listener->localObject() == nullptr && listener->linkToDeath(this) != OK) {
        if (list.empty()) listeners_.erase(name);
        return DEAD_OBJECT;
    }
    list.push_back(Listener{listener, uid});
    ++listenersPerUid_[uid];
    // Looking under the same mutex that covers the push_back leaves no gap: a registration is
    // either seen here as preexisting or made later, when add finds the listener in the list.
    auto it = services_.find(name);
    if (it != services_.end() && it->second.service->isAlive()) {
        queueNoticeLocked(listener, name, true, &released);
    }
    return OK;
}

void Registry::queueNoticeLocked(const sp<Object>& listener, const std::string& name,
                                 bool preexisting, std::vector<sp<Object>>* released) {
    size_t& queued = queuedPerListener_[listener.get()];
    // With 64 notices waiting, the next one is not queued; instead the listener loses its entries
    // under every name.
    if (queued >= registry::kMaxQueuedNoticesPerListener) {
        ALOGW("listener for \"%s\" takes no notices; dropping it", name.c_str());
        dropListenerLocked(listener.get(), released);
        return;
    }
    ++queued;
    notices_.push_back(Notice{listener, name, preexisting});
    noticesQueued_.notify_one();
}

// Removes the listener from all names, then its waiting notices, then its queue count, so that the
// count keeps matching the queue.
void Registry::dropListenerLocked(Object* listener, std::vector<sp<Object>>* released) {
    for (auto l = listeners_.begin(); l != listeners_.end();) {
        auto& list = l->second;
        for (auto it = list.begin(); it != list.end();) {
            if (it->object.get() == listener) {
                --listenersPerUid_[it->uid];
                released->push_back(it->object);
                it = list.erase(it);
            } else {
                ++it;
            }
        }
        l = list.empty() ? listeners_.erase(l) : std::next(l);
    }
    for (auto it = notices_.begin(); it != notices_.end();) {
        if (it->listener.get() == listener) {
            released->push_back(it->listener);
            it = notices_.erase(it);
        } else {
            ++it;
        }
    }
    queuedPerListener_.erase(listener);
}

void Registry::notifierLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        noticesQueued_.wait(lock, [this] { return stopping_ || !notices_.empty(); });
        if (stopping_) return;
        Notice notice = std::move(notices_.front());
        notices_.pop_front();
        auto queued = queuedPerListener_.find(notice.listener.get());
        // The count covers waiting notices only, so it falls as soon as one is taken out, before
        // it is sent. Entries at zero are erased to keep the map small.
        if (queued != queuedPerListener_.end() && --queued->second == 0) {
            queuedPerListener_.erase(queued);
        }
        // Sending without the mutex lets other calls proceed meanwhile; the local notice keeps the
        // listener alive.
        lock.unlock();
        Message data;
        registry::writeString(&data.data, notice.name);
        data.data.push_back(notice.preexisting ? 1 : 0);
        status_t st =
            notice.listener->transact(registry::kOnRegistration, data, nullptr, kFlagOneway);
        std::vector<sp<Object>> released;
        lock.lock();
        if (st != OK) {
            ALOGW("cannot tell a listener of \"%s\" (%d); dropping it", notice.name.c_str(), st);
            dropListenerLocked(notice.listener.get(), &released);
        }
        lock.unlock();
        // Both the dropped references and the notice's own may be the last ones, so they go while
        // the mutex is free.
        released.clear();
        notice = Notice{};
        lock.lock();
    }
}

// The pointer in `who` is only compared, not dereferenced. One object may hold several names and
// also be a listener, so both tables are walked to the end.
void Registry::objectDied(const wp<Object>& who, void*) {
    std::vector<sp<Object>> released;  // destroyed after the lock
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = services_.begin(); it != services_.end();) {
        if (it->second.service.get() == who.unsafe_get()) {
            released.push_back(it->second.service);
            --namesPerUid_[it->second.uid];
            it = services_.erase(it);
        } else {
            ++it;
        }
    }
    dropListenerLocked(static_cast<Object*>(who.unsafe_get()), &released);
}

}  // namespace transport
