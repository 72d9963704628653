// transport_test_peer <service name> <pool threads>: registers one test
// object (see TestProtocol.h) and serves it until killed.
// transport_test_peer --listen <service name>: registers a listener for the
// name and exits 0 once told of a registration (1 when not told in 5 s).

#include <dirent.h>
#include <servicemanager/ServiceRegistry.h>
#include <signal.h>
#include <stdlib.h>
#include <transport/ProcessState.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestProtocol.h"

namespace transport::test {
namespace {

using android::OK;

// A process with only descriptors 0, 1 and 2 open reads six entries here and gets 3. The directory
// stream is still open while it is being read, so its own descriptor is among the entries and has
// to be subtracted.
uint32_t countFds() {
    uint32_t n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d) != nullptr) ++n;
        closedir(d);
    }
    return n - 3;  // ".", ".." and the directory itself
}

// Calls and death notices can arrive on several pool threads at once, so the state below is
// touched only under mutex_. No case keeps that lock while it calls another object: the callee may
// call back into this one, and std::mutex can't be locked twice by one thread.
class TestObject : public LocalObject, public DeathRecipient {
  public:
    explicit TestObject(std::function<void()> onDestroyed) : onDestroyed_(std::move(onDestroyed)) {}
    // Runs when the last strong reference goes, which is how main learns through gDestroyed that
    // nothing holds the object any more.
    ~TestObject() override { onDestroyed_(); }

    void objectDied(const wp<Object>&, void*) override {
        std::lock_guard<std::mutex> lock(mutex_);
        ++deaths_;
    }

  protected:
    status_t onTransact(uint32_t code, Message& data, Message* reply, uint32_t flags) override {
        switch (code) {
            case kEcho: {
                std::lock_guard<std::mutex> lock(mutex_);
                ++echoes_;
            }
                // The lock ended with the block above, so only the counter is guarded and echoes
                // can run side by side. A call without a reply is still counted.
                if (reply == nullptr) return OK;
                reply->data = std::move(data.data);
                reply->objects = data.objects;
                // The request keeps its own descriptors, so the reply gets duplicates.
                for (auto& fd : data.fds) reply->fds.emplace_back(dup(fd.get()));
                return OK;
            case kRecord: {
                std::lock_guard<std::mutex> lock(mutex_);
                // Data shorter than four bytes is recorded as 0, because getU32 returns 0 then.
                recorded_.push_back(getU32(data));
                return OK;
            }
            case kRecorded: {
                std::lock_guard<std::mutex> lock(mutex_);
                // The list isn't cleared, so asking twice gives the same values again.
                for (uint32_t v : recorded_) putU32(reply, v);
                return OK;
            }
            case kCallBack: {
                if (data.objects.size() != 1 || data.objects[0] == nullptr)
                    return android::BAD_VALUE;
                Message request;
                request.data = data.data;
                // The caller's reply is handed straight on, so the callee's bytes and status
                // become this call's own. Only the data bytes are forwarded, not the objects.
                return data.objects[0]->transact(kEcho, request, reply, 0);
            }
            case kHold:
                if (data.objects.size() != 1 || data.objects[0] == nullptr)
                    return android::BAD_VALUE;
                return hold(data.objects[0]);
            case kDeaths: {
                std::lock_guard<std::mutex> lock(mutex_);
                putU32(reply, deaths_);
                return OK;
            }
            case kCallHeld: {
                sp<Object> held;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    if (held_.empty()) return android::NAME_NOT_FOUND;
                    // The strong reference is copied under the lock and used after it is released.
                    // A held object can be this very object, whose kEcho locks mutex_ again, and a
                    // kDropHeld on another thread can't free it during the call.
                    held = held_.front();
                }
                Message request, answer;
                // The answer is discarded; the caller sees only the status.
                return held->transact(kEcho, request, &answer, 0);
            }
            case kPassOn: {
                if (data.objects.size() != 2) return android::BAD_VALUE;
                // This process holds the object before the next one is told of it, and when
                // holding fails the next one isn't called.
                status_t st = hold(data.objects[1]);
                if (st != OK) return st;
                Message request, answer;
                request.objects.push_back(data.objects[1]);
                return data.objects[0]->transact(kHold, request, &answer, 0);
            }
            case kPid:
                putU32(reply, static_cast<uint32_t>(getpid()));
                return OK;
            case kFdCount:
                putU32(reply, countFds());
                return OK;
            case kGive: {
                if (data.objects.size() != 2) return android::BAD_VALUE;
                Message request, answer;
                request.objects.push_back(data.objects[1]);
                // With B and C as the arguments, B receives C and this object, holds this object,
                // then asks C to hold it too. One call thus spreads references over two peers.
                request.objects.push_back(this);
                return data.objects[0]->transact(kPassOn, request, &answer, 0);
            }
            case kEchoCount: {
                std::lock_guard<std::mutex> lock(mutex_);
                putU32(reply, echoes_);
                return OK;
            }
            case kRelay: {
                if (data.objects.size() != 1) return android::BAD_VALUE;
                Message request;
                request.data = data.data;
                request.objects.push_back(this);
                // The peer calls kEcho on this object while this thread still waits here, so the
                // call nests and raises echoes_ by one before the reply comes back.
                return data.objects[0]->transact(kCallBack, request, reply, 0);
            }
            case kSleep: {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    // Counted before the sleep and with the lock released, so kSleepCount can show
                    // that a sleeper has begun while it is still asleep.
                    ++sleeps_;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(getU32(data)));
                return OK;
            }
            case kSleepCount: {
                std::lock_guard<std::mutex> lock(mutex_);
                putU32(reply, sleeps_);
                return OK;
            }
            case kDropHeld: {
                // Declared before the lock so that it is destroyed after it: the references are
                // released once mutex_ is free. In the opposite order, whatever a last release
                // sets off would run under the lock.
                std::vector<sp<Object>> dropped;
                std::lock_guard<std::mutex> lock(mutex_);
                dropped.swap(held_);
                return OK;
            }
            default:
                return LocalObject::onTransact(code, data, reply, flags);
        }
    }

  private:
    status_t hold(const sp<Object>& object) {
        status_t st = object->linkToDeath(this);
        // A failed link is accepted for an object living in this process; for a remote one it
        // means the object isn't kept. Holding the same object twice stores two entries.
        if (st != OK && object->localObject() == nullptr) return st;
        std::lock_guard<std::mutex> lock(mutex_);
        held_.push_back(object);
        return OK;
    }

    std::function<void()> onDestroyed_;
    // Guards the five fields below.
    std::mutex mutex_;
    std::vector<uint32_t> recorded_;
    std::vector<sp<Object>> held_;
    uint32_t deaths_ = 0;
    uint32_t echoes_ = 0;
    uint32_t sleeps_ = 0;
};

}  // namespace
}  // namespace transport::test

namespace {
// Atomic because the last reference may be dropped on a thread other than main's.
std::atomic<bool> gDestroyed{false};

class OneNotice : public transport::RegistrationListener {
  public:
    void onRegistration(const std::string&, bool) override { heard = true; }
    std::atomic<bool> heard{false};
};

// The pool starts before registering so that threads are there to deliver the notice. The wait is
// 500 steps of 10 ms, and a refused registration gives the same 1 as a timeout.
int listenOnce(const char* name) {
    transport::ProcessState::self()->startThreadPool();
    android::sp<OneNotice> listener = new OneNotice();
    if (transport::ServiceRegistry().registerForNotifications(name, listener) != android::OK) {
        return 1;
    }
    for (int i = 0; i < 500 && !listener->heard; ++i) usleep(10000);
    return listener->heard ? 0 : 1;
}
void onTerminate(int) { transport::ProcessState::self()->shutdown(); }
}  // namespace

// SIGTERM ends the pool; the exit code tells whether the object was
// destroyed by then (0) or not (3).
int main(int argc, char** argv) {
    if (argc != 3) return 2;
    if (std::string(argv[1]) == "--listen") return listenOnce(argv[2]);
    const size_t threads = static_cast<size_t>(atoi(argv[2]));
    struct sigaction sa {};
    sa.sa_handler = onTerminate;
    // Installed before the name is registered: a test that has found the service may send SIGTERM
    // at once, and the default action would end the process without an exit code.
    sigaction(SIGTERM, &sa, nullptr);
    transport::ProcessState* ps = transport::ProcessState::self();
    ps->setMaxThreads(threads, true);
    android::sp<transport::test::TestObject> object =
        new transport::test::TestObject([] { gDestroyed = true; });
    transport::ServiceRegistry registry;
    if (registry.add(argv[1], object) != android::OK) return 1;
    // Kept, this reference would last until main returns, the destructor couldn't run before
    // gDestroyed is read, and the result would be 3 every time.
    object.clear();  // from here on only the transport holds it
    ps->startThreadPool();
    // Blocks until the handler's shutdown() ends the pool; only then is gDestroyed read.
    ps->joinThreadPool();
    return gDestroyed ? 0 : 3;
}
