// The seven recording services in a process of their own, for the tests
// between processes:
//   bluetooth_ext_test_server <instance> <log file> [--error N] [--tally]
// Each service registers as "<descriptor>/<instance>". Every call is a line of
// the log file: "<code> <flags in hex> <call>". --error: every method answers
// service-specific error N. setBluetoothTxPowerCap(-128) holds its thread
// until setPoweredOffMode is called (at most 5 s), then logs "released".
// --tally (for benchmarks): setBluetoothTxPowerCap only counts, checking
// that the caps come as 0, 1, 2, ... (as int8), and setPoweredOffMode logs
// "tally <count> <in order or out of order>" in place of its call.
// SIGTERM ends it.

#include <android/binder_manager.h>
#include <android/binder_process.h>
#include <signal.h>
#include <transport/ProcessState.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>

#include "binder_ndk/testing/TransactionRecorder.h"
#include "bt_testing.h"

namespace {

using namespace bt_test;

struct Tally {
    std::atomic<int64_t> count{0};
    std::atomic<bool> inOrder{true};
};

struct Latch {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
};

class HoldingSar : public RecordingSar {
  public:
    HoldingSar(CallLog* log, Latch* latch, Tally* tally)
        : RecordingSar(log), log_(log), latch_(latch), tally_(tally) {}
    ScopedAStatus setBluetoothTxPowerCap(int8_t v) override {
        if (tally_ != nullptr) {
            // Oneway calls to one binder come one after the other.
            if (v != int8_t(tally_->count.fetch_add(1))) tally_->inOrder = false;
            return ScopedAStatus::ok();
        }
        ScopedAStatus status = RecordingSar::setBluetoothTxPowerCap(v);
        if (v == -128) {
            std::unique_lock<std::mutex> lock(latch_->mutex);
            latch_->opened.wait_for(lock, std::chrono::seconds(5), [&] { return latch_->open; });
            lock.unlock();
            log_->note("released");
        }
        return status;
    }

  private:
    CallLog* const log_;
    Latch* const latch_;
    Tally* const tally_;
};

class OpeningFinder : public RecordingFinder {
  public:
    OpeningFinder(CallLog* log, Latch* latch, Tally* tally)
        : RecordingFinder(log), log_(log), latch_(latch), tally_(tally) {}
    ScopedAStatus setPoweredOffMode(bool b) override {
        if (tally_ != nullptr) {
            return log_->note("tally " + std::to_string(tally_->count.load()) +
                              (tally_->inOrder ? " in order" : " out of order"));
        }
        {
            std::lock_guard<std::mutex> lock(latch_->mutex);
            latch_->open = true;
        }
        latch_->opened.notify_all();
        return RecordingFinder::setPoweredOffMode(b);
    }

  private:
    CallLog* const log_;
    Latch* const latch_;
    Tally* const tally_;
};

void onTerm(int) { transport::ProcessState::self()->shutdown(); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s <instance> <log file> [--error N]\n", argv[0]);
        return 2;
    }
    const std::string instance = argv[1];
    FILE* file = fopen(argv[2], "w");
    if (file == nullptr) return 1;
    CallLog log;
    Tally tally;
    Tally* tallying = nullptr;
    for (int i = 3; i < argc; ++i) {
        if (strcmp(argv[i], "--error") == 0 && i + 1 < argc) log.setServiceError(atoi(argv[++i]));
        if (strcmp(argv[i], "--tally") == 0) tallying = &tally;
    }
    signal(SIGTERM, onTerm);

    // The transaction being served. Callers of these tests send one at a
    // time, or a stream of oneway calls to one binder (all of one code and
    // flags: a call observed ahead of its turn gives the same prefix).
    binder_ndk::testing::TransactionRecorder received(
        binder_ndk::testing::TransactionRecorder::Side::kCallee);
    std::string lastPrefix = "? ? ";
    log.writeTo(file, [&received, &lastPrefix] {
        auto all = received.transactions();
        if (all.empty()) return lastPrefix;
        char prefix[32];
        snprintf(prefix, sizeof prefix, "%u %x ", all.back().code, all.back().flags);
        received.clear();
        lastPrefix = prefix;
        return lastPrefix;
    });

    Latch latch;
    const std::vector<std::shared_ptr<ndk::ICInterface>> services = {
        SharedRefBase::make<RecordingCcc>(&log),
        SharedRefBase::make<RecordingCccCallback>(&log),
        SharedRefBase::make<RecordingChannelAvoidance>(&log),
        SharedRefBase::make<RecordingEwp>(&log),
        SharedRefBase::make<RecordingExt>(&log),
        SharedRefBase::make<OpeningFinder>(&log, &latch, tallying),
        SharedRefBase::make<HoldingSar>(&log, &latch, tallying),
    };
    ABinderProcess_setThreadPoolMaxThreadCount(3);
    for (const auto& service : services) {
        ndk::SpAIBinder binder = service->asBinder();
        const std::string name =
            std::string(AIBinder_Class_getDescriptor(AIBinder_getClass(binder.get()))) + "/" +
            instance;
        if (AServiceManager_addService(binder.get(), name.c_str()) != EX_NONE) {
            fprintf(stderr, "could not register %s\n", name.c_str());
            return 1;
        }
    }
    ABinderProcess_startThreadPool();
    ABinderProcess_joinThreadPool();
    return 0;
}
