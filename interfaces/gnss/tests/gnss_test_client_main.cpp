// A GNSS client for the tests:
//   gnss_test_client <name>
// looks up the root registered as <name>, turns it into a proxy with
// fromBinder and calls all 18 extension methods; it passes a callback of its
// own to each of the 16 services that take one, and checks that each is
// called back exactly once, with the method the service calls back. The
// exit status is 0 when every check held; failures are printed.

#include <android/binder_manager.h>
#include <android/binder_process.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>

#include "gnss_defaults.h"
#include "gnss_mocks.h"
#include "gnss_services.h"

namespace {

using namespace ::aidl::vendor::wlx::gnss;  // NOLINT: the package's types
using ndk::ScopedAStatus;
using ndk::SharedRefBase;
using ndk::SpAIBinder;
using testing::StrictMock;

std::string gName;

// Calls a registering method with `callback` and default results.
template <typename S, typename C, typename... R>
ScopedAStatus callWithCallback(S* service,
                               ScopedAStatus (S::*method)(const std::shared_ptr<C>&, R...),
                               const std::shared_ptr<C>& callback) {
    std::tuple<gnss_test::DefaultArg<R>...> results;
    return std::apply([&](auto&... r) { return (service->*method)(callback, r.get()...); },
                      results);
}

TEST(GnssClient, EveryExtensionTakesItsCallbackAndCallsItBackOnce) {
    std::shared_ptr<IWlxGnss> root =
        IWlxGnss::fromBinder(SpAIBinder(AServiceManager_getService(gName.c_str())));
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->isRemote());
    int32_t version = 0;
    ASSERT_TRUE(root->getInterfaceVersion(&version).isOk());
    EXPECT_EQ(version, 5);

    int extensions = 0;
#define GNSS_CALL_EXTENSION(code, method, S, C, reg, back)                                    \
    {                                                                                         \
        SCOPED_TRACE(#method);                                                                \
        std::shared_ptr<I##S> service;                                                        \
        ASSERT_TRUE(root->method(&service).isOk());                                           \
        ASSERT_NE(service, nullptr);                                                          \
        EXPECT_TRUE(service->isRemote());                                                     \
        ++extensions;                                                                         \
        auto callback = SharedRefBase::make<StrictMock<gnss_test::mock::Mock##C>>();          \
        EXPECT_CALL(*callback, back).WillOnce([](auto&&...) { return ScopedAStatus::ok(); }); \
        ScopedAStatus s =                                                                     \
            callWithCallback(service.get(), &I##S::reg, std::shared_ptr<I##C>(callback));     \
        EXPECT_TRUE(s.isOk()) << s.getDescription();                                          \
        testing::Mock::VerifyAndClearExpectations(callback.get());                            \
        /* The server may hold the callback's binder beyond this process's end. */            \
        testing::Mock::AllowLeak(callback.get());                                             \
    }
    GNSS_EXTENSIONS_WITH_CALLBACK(GNSS_CALL_EXTENSION)
#undef GNSS_CALL_EXTENSION

    std::shared_ptr<IWlxRilInfoMonitor> ril;
    ASSERT_TRUE(root->getExtensionWlxRilInfoMonitor(&ril).isOk());
    ASSERT_NE(ril, nullptr);
    ++extensions;
    EXPECT_TRUE(ril->oosInform().isOk());
    EXPECT_EQ(extensions, 18);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        fprintf(stderr, "usage: %s <name>\n", argv[0]);
        return 2;
    }
    gName = argv[1];
    // The services call back into this process while its calls are open.
    ABinderProcess_setThreadPoolMaxThreadCount(2);
    ABinderProcess_startThreadPool();
    return RUN_ALL_TESTS();
}
