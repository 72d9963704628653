#pragma once

// GoogleTest base for suites that share one private service manager. With
// PoolThreads > 0 the test process also serves incoming calls on that many
// threads (death notices and callbacks need a running pool).

#include <gtest/gtest.h>
#include <transport/ProcessState.h>

#include "servicemanager/testing/ServiceManagerFixture.h"

namespace transport::testing {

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
