// The root and its extensions between two processes: this program is the
// client of gnss_test_server, through a private service manager.

#include <android/binder_manager.h>
#include <android/binder_process.h>
#include <gtest/gtest.h>

#include "agnss_testing.h"
#include "gnss_defaults.h"
#include "gnss_mocks.h"
#include "gnss_services.h"
#include "server_process.h"

namespace gnss_test {
namespace {

using namespace ::aidl::vendor::wlx::gnss;  // NOLINT: the package's types
using binder_ndk_test::BinderProcessTest;
using binder_ndk_test::ServerProcess;
using binder_ndk_test::uniqueName;
using testing::StrictMock;
using transport::testing::eventually;

struct Remote {
    explicit Remote(const std::string& name, std::vector<std::string> options = {})
        : server(name, std::move(options)),
          root(IWlxGnss::fromBinder(SpAIBinder(AServiceManager_getService(name.c_str())))) {}
    ServerProcess server;
    std::shared_ptr<IWlxGnss> root;
};

// Calls a registering method with `callback` and default results.
template <typename S, typename C, typename... R>
ScopedAStatus callWithCallback(S* service,
                               ScopedAStatus (S::*method)(const std::shared_ptr<C>&, R...),
                               const std::shared_ptr<C>& callback) {
    std::tuple<DefaultArg<R>...> results;
    return std::apply([&](auto&... r) { return (service->*method)(callback, r.get()...); },
                      results);
}

class GnssProcessTest : public BinderProcessTest {};

TEST_F(GnssProcessTest, EveryExtensionTakesItsCallbackAndCallsItBackOnce) {
    Remote remote(uniqueName("gnss"));
    ASSERT_NE(remote.root, nullptr);
    int32_t version = 0;
    ASSERT_TRUE(remote.root->getInterfaceVersion(&version).isOk());
    EXPECT_EQ(version, 5);

#define GNSS_CALL_EXTENSION(code, method, S, C, reg, back)                                    \
    {                                                                                         \
        SCOPED_TRACE(#method);                                                                \
        std::shared_ptr<I##S> service;                                                        \
        ASSERT_TRUE(remote.root->method(&service).isOk());                                    \
        ASSERT_NE(service, nullptr);                                                          \
        EXPECT_TRUE(service->isRemote());                                                     \
        auto callback = SharedRefBase::make<StrictMock<mock::Mock##C>>();                     \
        EXPECT_CALL(*callback, back).WillOnce([](auto&&...) { return ScopedAStatus::ok(); }); \
        ScopedAStatus s =                                                                     \
            callWithCallback(service.get(), &I##S::reg, std::shared_ptr<I##C>(callback));     \
        EXPECT_TRUE(s.isOk()) << s.getDescription();                                          \
        testing::Mock::VerifyAndClearExpectations(callback.get());                            \
    }
    GNSS_EXTENSIONS_WITH_CALLBACK(GNSS_CALL_EXTENSION)

    std::shared_ptr<IWlxRilInfoMonitor> ril;
    ASSERT_TRUE(remote.root->getExtensionWlxRilInfoMonitor(&ril).isOk());
    ASSERT_NE(ril, nullptr);
    EXPECT_TRUE(ril->oosInform().isOk());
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
