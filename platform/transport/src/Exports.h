#pragma once

// Local objects that have left the process, by their (random) wire id. Each
// entry counts the references every peer holds and keeps the object alive
// while any peer count is non-zero (counts may dip below zero for a moment when a peer's
// release overtakes the transfer that announced the reference; see Frame.h).
// Entries also queue oneway calls so that calls to one object run one at a
// time, in arrival order.

#include <stdint.h>
#include <sys/socket.h>
#include <transport/Message.h>
#include <transport/Object.h>

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace transport::detail {

// The registry object of the service manager has this id in every process.
inline constexpr uint64_t kContextObjectId = 1;

struct OnewayCall {
    sp<LocalObject> target;
    uint32_t code = 0;
    uint32_t flags = 0;
    Message data;
    ucred credentials{};
};

class Exports {
  public:
    // Counts one reference of `peer` to `object`; returns the object's id.
    uint64_t exportTo(const sp<LocalObject>& object, const std::string& peer);
    // Keeps `object` under kContextObjectId for the life of the process.
    void pinContextObject(const sp<LocalObject>& object);
    // The object with `id`, or null when it is gone or was never exported.
    sp<LocalObject> lookup(uint64_t id);
    // Drops the entry of a dying object.
    void forget(LocalObject* object);

    // Applies a peer's RELEASE of `count` references, or a TRANSFER (+1) to
    // `peer`. Strong references that become unneeded go to `drop`, for the
    // caller to release outside any lock.
    void adjust(uint64_t id, const std::string& peer, int64_t delta,
                std::vector<sp<LocalObject>>* drop);
    // Forgets every reference of a dead peer.
    void peerDied(const std::string& peer, std::vector<sp<LocalObject>>* drop);
    // Forgets everything (process shutdown).
    void clear(std::vector<sp<LocalObject>>* drop);

    // Queues a oneway call. True when the caller must run the queue (with
    // nextOneway) because no other thread is running it.
    bool enqueueOneway(uint64_t id, OnewayCall&& call);
    // Takes the next queued call of `id`; false (and the queue is idle) when
    // it is empty.
    bool nextOneway(uint64_t id, OnewayCall* call);

  private:
    struct Entry {
        wp<LocalObject> weak;
        sp<LocalObject> strong;  // set while referenced from outside
        std::map<std::string, int64_t> counts;
        bool pinned = false;
        std::deque<OnewayCall> oneway;
        bool onewayRunning = false;
    };
    static uint64_t idOf(LocalObject* object);
    void settleLocked(std::map<uint64_t, Entry>::iterator it, std::vector<sp<LocalObject>>* drop);

    std::mutex mutex_;
    std::map<uint64_t, Entry> entries_;
};

}  // namespace transport::detail
