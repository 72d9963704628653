/*
 * Client side of the registry: each call checks its arguments, finds the manager object, packs a
 * Message and transacts. Waiting and paging happen here and not in the manager: get polls check,
 * and list joins pages until one says that nothing follows. Notices come back the other way,
 * through RegistrationListener::onTransact.
 */
#include <servicemanager/ServiceRegistry.h>
#include <transport/ProcessState.h>

#include <thread>

#include "RegistryWire.h"

namespace transport {

using android::BAD_VALUE;
using android::DEAD_OBJECT;
using android::OK;

namespace {
constexpr std::chrono::milliseconds kPollPeriod{10};
}  // namespace

// Unpacks a notice and calls onRegistration on the thread that delivers it. Data that is cut short
// or has bytes left over is refused before the callback runs.
status_t RegistrationListener::onTransact(uint32_t code, Message& data, Message* reply,
                                          uint32_t flags) {
    if (code != registry::kOnRegistration) {
        return LocalObject::onTransact(code, data, reply, flags);
    }
    registry::Reader in(data.data);
    std::string name;
    uint8_t preexisting = 0;
    if (!in.readString(&name) || !in.readU8(&preexisting) || !in.atEnd()) return BAD_VALUE;
    onRegistration(name, preexisting != 0);
    return OK;
}

ServiceRegistry::ServiceRegistry() = default;

ServiceRegistry::ServiceRegistry(sp<Object> manager) : manager_(std::move(manager)) {}

// Asks for the context object on each call unless a fixed manager was given, so nothing is cached
// here.
sp<Object> ServiceRegistry::manager() {
    if (manager_ != nullptr) return manager_;
    return ProcessState::self()->getContextObject();
}

status_t ServiceRegistry::add(const std::string& name, const sp<Object>& service) {
    if (!registry::isValidName(name) || service == nullptr) return BAD_VALUE;
    sp<Object> m = manager();
    if (m == nullptr) return DEAD_OBJECT;
    Message data, reply;
    registry::writeString(&data.data, name);
    data.objects.push_back(service);
    return m->transact(registry::kAdd, data, &reply, 0);
}

sp<Object> ServiceRegistry::check(const std::string& name) {
    if (!registry::isValidName(name)) return nullptr;
    sp<Object> m = manager();
    if (m == nullptr) return nullptr;
    Message data, reply;
    registry::writeString(&data.data, name);
    // A failed call, a malformed reply and an unregistered name all come out as null, which is why
    // get keeps trying after any of them.
    if (m->transact(registry::kCheck, data, &reply, 0) != OK || reply.objects.size() != 1) {
        return nullptr;
    }
    return reply.objects[0];
}

// Checks at least once, even with a zero wait. The last sleep is cut to the time left: a wait of
// 25 ms sleeps about 10, 10 and 5 ms, then checks a final time.
sp<Object> ServiceRegistry::get(const std::string& name, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        sp<Object> service = check(name);
        if (service != nullptr) return service;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return nullptr;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(deadline - now, kPollPeriod));
    }
}

status_t ServiceRegistry::list(std::vector<std::string>* names) {
    names->clear();
    sp<Object> m = manager();
    if (m == nullptr) return DEAD_OBJECT;
    // Page by page: a long list does not fit in one message.
    for (;;) {
        Message data, reply;
        // The last name received is the cursor for the next page; the first request goes out
        // empty.
        if (!names->empty()) registry::writeString(&data.data, names->back());
        status_t st = m->transact(registry::kList, data, &reply, 0);
        if (st != OK) {
            names->clear();
            return st;
        }
        registry::Reader in(reply.data);
        uint32_t count = 0;
        uint8_t more = 0;
        bool ok = in.readU32(&count);
        for (uint32_t i = 0; ok && i < count; ++i) {
            std::string name;
            // Names must rise strictly, across page borders too. This rules out duplicates and
            // makes each page move the cursor forward.
            ok = in.readString(&name) && (names->empty() || name > names->back());
            if (ok) names->push_back(std::move(name));
        }
        // A page that promises more but brings no names would repeat the same request forever, so
        // it counts as malformed. Names already collected are thrown away, so the caller gets a
        // full list or none.
        if (!ok || !in.readU8(&more) || !in.atEnd() || (more != 0 && count == 0)) {
            names->clear();
            return android::BAD_VALUE;
        }
        if (more == 0) return OK;
    }
}

std::vector<std::string> ServiceRegistry::list() {
    std::vector<std::string> names;
    (void)list(&names);
    return names;
}

status_t ServiceRegistry::registerForNotifications(const std::string& name,
                                                   const sp<RegistrationListener>& listener) {
    if (!registry::isValidName(name) || listener == nullptr) return BAD_VALUE;
    sp<Object> m = manager();
    if (m == nullptr) return DEAD_OBJECT;
    Message data, reply;
    registry::writeString(&data.data, name);
    data.objects.push_back(listener);
    return m->transact(registry::kRegisterForNotifications, data, &reply, 0);
}

}  // namespace transport
