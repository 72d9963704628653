// The service object in one process: what it stores, whom it tells, and in
// what order, also with callbacks that call back into it and with callers on
// several threads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "WristOrientation.h"

namespace vendor::vantor_quorvel::wristorientation::V1_0::implementation {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records every delivery in order and can run a hook from inside it, which lets a test call back
// into the service in the middle of a pass.
class RecordingCallback : public IWristOrientationCallback {
  public:
    Return<void> onOrientationChange(Orientation orientation) override {
        std::lock_guard<std::mutex> guard(mutex_);
        values_.push_back(static_cast<int>(orientation));
        // The hook runs with mutex_ held, and that mutex is not recursive. It must not call
        // values() on this object or cause a nested delivery to it.
        if (onChange) onChange();
        return {};
    }
    std::vector<int> values() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return values_;
    }
    // Read without separate protection against writers, so set it before registering the callback.
    std::function<void()> onChange;

  private:
    mutable std::mutex mutex_;
    std::vector<int> values_;
};

// Turns plain numbers into orientations, including ones such as 255 that the tests use to show
// that values are not checked.
Orientation O(int v) { return static_cast<Orientation>(v); }

TEST(WristOrientation, StoresAndForwardsEveryValueUnchanged) {
    sp<WristOrientation> service = new WristOrientation();
    EXPECT_EQ(service->getOrientation(), O(0));
    ASSERT_TRUE(service->setOrientation(O(2)).isOk());  // nobody registered yet
    EXPECT_EQ(service->getOrientation(), O(2));

    sp<RecordingCallback> a = new RecordingCallback(), b = new RecordingCallback();
    service->registerCallback(a);
    service->registerCallback(b);
    service->registerCallback(nullptr);  // not kept
    // The repeated 2 shows that setting the current value again still tells everyone. Five values
    // in give five out; had registration replayed the stored 2, each list would start with three
    // of them.
    for (int v : {2, 2, 7, 255, 0}) ASSERT_TRUE(service->setOrientation(O(v)).isOk());
    EXPECT_THAT(a->values(), ElementsAre(2, 2, 7, 255, 0));
    EXPECT_THAT(b->values(), ElementsAre(2, 2, 7, 255, 0));
    EXPECT_EQ(service->getOrientation(), O(0));
}

TEST(WristOrientation, RegistrationsAreCountedAndRemovedOneAtATime) {
    sp<WristOrientation> service = new WristOrientation();
    sp<RecordingCallback> twice = new RecordingCallback(), never = new RecordingCallback();
    service->registerCallback(twice);
    service->registerCallback(twice);
    service->setOrientation(O(1));
    EXPECT_THAT(twice->values(), ElementsAre(1, 1));

    // Removing an unknown or null callback succeeds and leaves the others alone: 3 still reaches
    // the double registration twice.
    EXPECT_TRUE(service->unregisterCallback(never).isOk());  // not registered: no change
    EXPECT_TRUE(service->unregisterCallback(nullptr).isOk());
    service->setOrientation(O(3));
    EXPECT_THAT(twice->values(), ElementsAre(1, 1, 3, 3));

    // Takes away one of two registrations, so 2 arrives once; the second removal further down
    // stops deliveries altogether.
    service->unregisterCallback(twice);
    service->setOrientation(O(2));
    EXPECT_THAT(twice->values(), ElementsAre(1, 1, 3, 3, 2));
    service->unregisterCallback(twice);
    service->setOrientation(O(1));
    EXPECT_THAT(twice->values(), ElementsAre(1, 1, 3, 3, 2));
    EXPECT_THAT(never->values(), IsEmpty());
}

TEST(WristOrientation, ACallbackMayCallBackIntoTheServiceFromItsDelivery) {
    sp<WristOrientation> service = new WristOrientation();
    sp<RecordingCallback> late = new RecordingCallback();
    sp<RecordingCallback> nested = new RecordingCallback();
    // Captures by reference, so the hook stored in nested holds no strong pointer to nested itself
    // and creates no ownership cycle.
    nested->onChange = [&] {
        // Served on the delivering thread: must neither block nor upset the pass.
        service->unregisterCallback(nested);
        service->registerCallback(late);
        (void)service->getOrientation();
    };
    service->registerCallback(nested);
    // Runs on another thread so that the wait below can report a delivery that blocks on the
    // service's own state as a timeout.
    auto done = std::async(std::launch::async, [&] { service->setOrientation(O(3)); });
    ASSERT_EQ(done.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // nested left and late joined while 3 was being delivered. late stays empty, so a callback
    // added during a pass is not part of that pass.
    EXPECT_THAT(nested->values(), ElementsAre(3));
    EXPECT_THAT(late->values(), IsEmpty());  // nothing is delivered on registration
    service->setOrientation(O(1));
    EXPECT_THAT(nested->values(), ElementsAre(3));
    EXPECT_THAT(late->values(), ElementsAre(1));
}

// Each setter writes its own index, so the order in which threads win is unpredictable but visible
// in the recorded values. The checks compare callbacks with one another instead of with a fixed
// list.
TEST(WristOrientation, ConcurrentCallersSeeWholePassesInOneOrder) {
    sp<WristOrientation> service = new WristOrientation();
    std::vector<sp<RecordingCallback>> first(4);
    for (auto& c : first) {
        c = new RecordingCallback();
        service->registerCallback(c);
    }
    constexpr int kSetters = 4, kValues = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kSetters; ++t) {
        // t is copied because the loop changes it while the thread runs; the service is shared by
        // reference and outlives the joins.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kValues; ++i) {
                service->setOrientation(O(t));
                (void)service->getOrientation();
            }
        });
    }
    // Sized before the thread starts and filled by that thread alone; the main thread reads it
    // only after joining.
    std::vector<sp<RecordingCallback>> joined(8);
    threads.emplace_back([&] {
        for (auto& c : joined) {
            c = new RecordingCallback();
            service->registerCallback(c);
            // Gives the setters a chance to run passes between registrations, so that the
            // callbacks join at different points.
            std::this_thread::yield();
        }
        for (auto& c : joined) service->unregisterCallback(c);
    });
    for (auto& t : threads) t.join();
    // Passes never interleave: every first callback saw the same sequence.
    const std::vector<int> sequence = first[0]->values();
    // 4 setters times 50 values make 200 passes, and each must be delivered exactly once, even
    // while other callbacks come and go.
    EXPECT_EQ(sequence.size(), size_t(kSetters * kValues));
    for (const auto& c : first) EXPECT_EQ(c->values(), sequence);
    // A callback registered for a while saw an unbroken run of those passes.
    for (const auto& c : joined) {
        const std::vector<int> run = c->values();
        // std::search looks for a contiguous match. In 0, 1, 1, 2 the run 1, 2 is found, while 0,
        // 1, 2 is not because it skips a pass. An empty run, from a callback that saw no pass,
        // matches at the start.
        EXPECT_NE(std::search(sequence.begin(), sequence.end(), run.begin(), run.end()),
                  sequence.end());
    }
}

}  // namespace
}  // namespace vendor::vantor_quorvel::wristorientation::V1_0::implementation
