// One uid filling the registry: names and listeners are capped per uid, and
// a list longer than one reply page still comes whole.

#include <gtest/gtest.h>
#include <servicemanager/ServiceRegistry.h>
#include <servicemanager/testing/ServiceManagerSuite.h>
#include <transport/ProcessState.h>

#include <algorithm>

#include "RecordingListener.h"
#include "RegistryLimits.h"

namespace transport {
namespace {

using test::RecordingListener;
using test::Service;

using android::NO_MEMORY;
using android::OK;

// A manager of its own (a process of its own): the suite fills one uid's share.
class ManagerCapsTest : public testing::ServiceManagerSuite<2> {};

TEST_F(ManagerCapsTest, NamesAndListenersPerUidAreCappedAndTheLongListComesWhole) {
    ServiceRegistry registry;
    sp<Service> service = new Service();
    // Names long enough that the list takes several pages.
    auto name = [](size_t i) { return "cap." + std::string(240, 'n') + "." + std::to_string(i); };
    size_t added = 0;
    status_t st = OK;
    while (added <= registry::kMaxNamesPerUid && (st = registry.add(name(added), service)) == OK) {
        ++added;
    }
    EXPECT_EQ(added, registry::kMaxNamesPerUid);
    EXPECT_EQ(st, NO_MEMORY);
    // Replacing its own registration is no new name.
    EXPECT_EQ(registry.add(name(0), new Service()), OK);

    std::vector<std::string> listed;
    ASSERT_EQ(registry.list(&listed), OK);
    EXPECT_EQ(listed.size(), registry::kMaxNamesPerUid);
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    EXPECT_GT(listed.size() * name(0).size(), 2 * registry::kListPageBytes);

    sp<RecordingListener> listener = new RecordingListener();
    size_t watching = 0;
    while (watching <= registry::kMaxListenersPerUid &&
           (st = registry.registerForNotifications("watch." + std::to_string(watching),
                                                   listener)) == OK) {
        ++watching;
    }
    EXPECT_EQ(watching, registry::kMaxListenersPerUid);
    EXPECT_EQ(st, NO_MEMORY);
    // A duplicate is no new entry: it still answers OK at the cap.
    EXPECT_EQ(registry.registerForNotifications("watch.0", listener), OK);
}

}  // namespace
}  // namespace transport
