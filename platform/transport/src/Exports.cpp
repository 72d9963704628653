/*
 * Gives local objects their wire ids and holds an exported one strongly while a peer's count on it
 * is non-zero. exportTo and adjust change the counts; settleLocked gives up the strong reference
 * once none are left, handing it to the caller's list. The map of entries is shared by all threads
 * under mutex_. Oneway calls enter through enqueueOneway, and the thread that gets true calls
 * nextOneway until it returns false.
 */
#include "Exports.h"

#include <sys/random.h>

#include <atomic>
#include <chrono>
#include <random>

namespace transport::detail {

namespace {

// Ids are random so that a peer cannot name an object it was never given.
uint64_t freshId() {
    static std::mutex mutex;
    static std::mt19937_64* generator = nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    if (generator == nullptr) {
        uint64_t seed = 0;
        if (getrandom(&seed, sizeof(seed), 0) != sizeof(seed)) {
            seed =
                static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        }
        generator = new std::mt19937_64(seed);
    }
    uint64_t id;
    // Draws again on 0 and 1: 0 means no id yet, and 1 is kContextObjectId.
    do {
        id = (*generator)();
    } while (id <= kContextObjectId);
    return id;
}

}  // namespace

uint64_t Exports::idOf(LocalObject* object) {
    uint64_t id = object->exportId_.load(std::memory_order_acquire);
    if (id != 0) return id;
    uint64_t fresh = freshId();
    // Threads racing to export the same object must agree on one id, so only the first exchange
    // from 0 succeeds and a loser's fresh number is discarded.
    if (object->exportId_.compare_exchange_strong(id, fresh, std::memory_order_acq_rel)) {
        return fresh;
    }
    return id;  // another thread won; `id` holds its value
}

uint64_t Exports::exportTo(const sp<LocalObject>& object, const std::string& peer) {
    uint64_t id = idOf(object.get());
    std::lock_guard<std::mutex> lock(mutex_);
    Entry& e = entries_[id];
    e.weak = object;
    if (!e.pinned) {
        e.counts[peer] += 1;
        e.strong = object;
    }
    return id;
}

void Exports::pinContextObject(const sp<LocalObject>& object) {
    object->exportId_.store(kContextObjectId, std::memory_order_release);
    std::lock_guard<std::mutex> lock(mutex_);
    Entry& e = entries_[kContextObjectId];
    e.weak = object;
    e.strong = object;
    e.pinned = true;
}

sp<LocalObject> Exports::lookup(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(id);
    if (it == entries_.end()) return nullptr;
    if (it->second.strong != nullptr) return it->second.strong;
    // With no counts left only the weak reference remains; promote gives null once the last strong
    // reference is gone.
    return it->second.weak.promote();
}

void Exports::forget(LocalObject* object) {
    uint64_t id = object->exportId_.load(std::memory_order_acquire);
    if (id == 0) return;
    Entry gone;  // destroyed after the lock
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(id);
    // A second pinContextObject can put another object under the same id, so the entry goes only
    // if it still refers to this one.
    if (it == entries_.end() || it->second.weak.unsafe_get() != object) return;
    gone = std::move(it->second);
    entries_.erase(it);
}

void Exports::settleLocked(std::map<uint64_t, Entry>::iterator it,
                           std::vector<sp<LocalObject>>* drop) {
    Entry& e = it->second;
    if (e.pinned) return;
    for (auto c = e.counts.begin(); c != e.counts.end();) {
        c = (c->second == 0) ? e.counts.erase(c) : std::next(c);
    }
    if (!e.counts.empty()) return;
    // Moved out rather than released here: a destructor that reaches forget would lock mutex_ a
    // second time and deadlock.
    if (e.strong != nullptr) drop->push_back(std::move(e.strong));
    e.strong.clear();
    // The entry stays while the object lives: a reference that comes back
    // after the last release must still resolve to it.
}

void Exports::adjust(uint64_t id, const std::string& peer, int64_t delta,
                     std::vector<sp<LocalObject>>* drop) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(id);
    if (it == entries_.end() || it->second.pinned) return;
    // A release that overtakes its transfer takes a missing count to -1, which still counts as a
    // reference and keeps the object; the later +1 brings it to 0 and settleLocked erases it.
    it->second.counts[peer] += delta;
    if (it->second.strong == nullptr) it->second.strong = it->second.weak.promote();
    settleLocked(it, drop);
}

void Exports::peerDied(const std::string& peer, std::vector<sp<LocalObject>>* drop) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        if (it->second.counts.erase(peer) > 0) settleLocked(it, drop);
        it = next;
    }
}

void Exports::clear(std::vector<sp<LocalObject>>* drop) {
    std::map<uint64_t, Entry> entries;  // destroyed after the lock
    std::lock_guard<std::mutex> lock(mutex_);
    entries.swap(entries_);
    for (auto& [id, e] : entries) {
        // Copied, so that destroying the swapped-out map does not drop the last reference before
        // the caller does.
        if (e.strong != nullptr) drop->push_back(e.strong);
    }
}

bool Exports::enqueueOneway(uint64_t id, OnewayCall&& call) {
    std::lock_guard<std::mutex> lock(mutex_);
    Entry& e = entries_[id];
    if (e.weak == nullptr) e.weak = call.target;
    e.oneway.push_back(std::move(call));
    if (e.onewayRunning) return false;
    e.onewayRunning = true;
    return true;
}

bool Exports::nextOneway(uint64_t id, OnewayCall* call) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(id);
    if (it == entries_.end()) return false;
    Entry& e = it->second;
    if (e.oneway.empty()) {
        // Cleared under the same lock as the empty check, so a call queued concurrently is either
        // seen here or makes its own sender the runner.
        e.onewayRunning = false;
        return false;
    }
    *call = std::move(e.oneway.front());
    e.oneway.pop_front();
    return true;
}

}  // namespace transport::detail
