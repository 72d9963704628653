// The root and its extensions between processes, through a private service
// manager: gnss_test_server hosts the root; gnss_test_client, and for the
// remaining cases this program, is its client.

#include <android/binder_manager.h>
#include <android/binder_process.h>
#include <gtest/gtest.h>

#include "agnss_testing.h"
#include "gnss_mocks.h"
#include "server_process.h"

namespace gnss_test {
namespace {

using namespace ::aidl::vendor::wlx::gnss;  // NOLINT: the package's types
using binder_ndk_test::BinderProcessTest;
using binder_ndk_test::ServerProcess;
using binder_ndk_test::uniqueName;
using transport::testing::eventually;

struct Remote {
    explicit Remote(const std::string& name, std::vector<std::string> options = {})
        : server(name, std::move(options)),
          root(IWlxGnss::fromBinder(SpAIBinder(AServiceManager_getService(name.c_str())))) {}
    ServerProcess server;
    std::shared_ptr<IWlxGnss> root;
};

class GnssProcessTest : public BinderProcessTest {};

// Runs gnss_test_client against a server started with `options`.
bool clientSucceeds(std::vector<std::string> options, std::string* output) {
    const std::string name = uniqueName("gnss");
    Remote remote(name, std::move(options));
    if (remote.root == nullptr) return false;
    ServerProcess client(TEST_CLIENT_PATH, name, {});
    const int status = client.waitForExit(output);
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(GnssProcessTest, TheClientProgramReachesEveryExtensionAndSeesEachCallbackOnce) {
    std::string output;
    EXPECT_TRUE(clientSucceeds({}, &output)) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;

    // A server without one of the extensions fails the client.
    output.clear();
    EXPECT_FALSE(clientSucceeds({"--empty", "5"}, &output)) << output;
    EXPECT_NE(output.find("getExtensionWlxGnssConfigService"), std::string::npos) << output;
}

TEST_F(GnssProcessTest, AnExtensionAnsweredEmptyGivesSuccessAndAnEmptyPointer) {
    Remote remote(uniqueName("gnss"), {"--empty", "11"});
    ASSERT_NE(remote.root, nullptr);
    std::shared_ptr<IWlxRilInfoMonitor> ril = SharedRefBase::make<IWlxRilInfoMonitorDefault>();
    ASSERT_TRUE(remote.root->getExtensionWlxRilInfoMonitor(&ril).isOk());
    EXPECT_EQ(ril, nullptr);
    std::shared_ptr<IWlxGeocoder> geocoder;
    ASSERT_TRUE(remote.root->getExtensionWlxGeocoder(&geocoder).isOk());
    EXPECT_NE(geocoder, nullptr);
}

// Whether each of codes 8 and 9 gives the fused provider.
std::pair<bool, bool> providersAreFused(IWlxGnss& root) {
    std::shared_ptr<IWlxTrelmProvider> fused, network;
    EXPECT_TRUE(root.getExtensionWlxTrelmFusedProvider(&fused).isOk());
    EXPECT_TRUE(root.getExtensionWlxTrelmNetworkProvider(&network).isOk());
    if (fused == nullptr || network == nullptr) return {false, false};
    EXPECT_NE(fused->asBinder(), network->asBinder());
    bool first = false, second = false;
    EXPECT_TRUE(fused->onEnable(&first).isOk());
    EXPECT_TRUE(network->onEnable(&second).isOk());
    return {first, second};
}

TEST_F(GnssProcessTest, CodesEightAndNineGiveTheirOwnProviders) {
    Remote plain(uniqueName("gnss"));
    ASSERT_NE(plain.root, nullptr);
    EXPECT_EQ(providersAreFused(*plain.root), std::make_pair(true, false));

    Remote swapped(uniqueName("gnss"), {"--swap-providers"});
    ASSERT_NE(swapped.root, nullptr);
    EXPECT_EQ(providersAreFused(*swapped.root), std::make_pair(false, true));
}

std::atomic<int> gDeaths{0};

TEST_F(GnssProcessTest, AKilledServerGivesDeadObjectAndFiresItsDeathRecipient) {
    Remote remote(uniqueName("gnss"));
    ASSERT_NE(remote.root, nullptr);
    ndk::ScopedAIBinder_DeathRecipient recipient(
        AIBinder_DeathRecipient_new([](void*) { ++gDeaths; }));
    ASSERT_EQ(AIBinder_linkToDeath(remote.root->asBinder().get(), recipient.get(), nullptr),
              STATUS_OK);
    std::shared_ptr<IWlxFlpService> flp;
    ASSERT_TRUE(remote.root->getExtensionWlxFlpService(&flp).isOk());

    remote.server.stop(SIGKILL);
    EXPECT_EQ(flp->deleteAidingData(1).getStatus(), STATUS_DEAD_OBJECT);
    EXPECT_EQ(remote.root->getExtensionWlxFlpService(&flp).getStatus(), STATUS_DEAD_OBJECT);
    EXPECT_TRUE(eventually([] { return gDeaths.load() == 1; }));
}

}  // namespace
}  // namespace gnss_test
