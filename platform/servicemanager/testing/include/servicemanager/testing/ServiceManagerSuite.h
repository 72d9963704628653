#pragma once

// GoogleTest base for suites that share one private service manager. With
// PoolThreads > 0 the test process also serves incoming calls on that many
// threads (death notices and callbacks need a running pool).

#include <gtest/gtest.h>
#include <transport/ProcessState.h>

#include <chrono>
#include <thread>

#include "servicemanager/testing/ServiceManagerFixture.h"

namespace transport::testing {

// Polls `condition` for up to 5 s: for what another process does in its own time.
template <typename F>
bool eventually(F condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

template <int PoolThreads>
class ServiceManagerSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        manager() = new ServiceManagerFixture();
        if (PoolThreads > 0) {
            ProcessState::self()->setMaxThreads(PoolThreads);
            ProcessState::self()->startThreadPool();
        }
    }
    static void TearDownTestSuite() {
        delete manager();
        manager() = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(manager()->ok()); }

    static ServiceManagerFixture*& manager() {
        static ServiceManagerFixture* fixture = nullptr;
        return fixture;
    }
};

}  // namespace transport::testing
