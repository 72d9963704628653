// Proxies used from many threads at once: the first hash queries take turns
// (one transaction), and installing defaults races safely with fallback calls.
// Run under the tsan preset.

#include <gtest/gtest.h>

#include <thread>

#include "agnss_testing.h"

namespace gnss_test {
namespace {

constexpr int kThreads = 8;

// The hash must be fetched once and then shared by every thread that asks. Two threads that both
// saw an empty cache and both sent the query would raise the peer's count to 2 and fail the test.
TEST(AGnssConcurrencyTest, ConcurrentFirstHashQueriesMakeOneTransaction) {
    FakePeer peer(IWlxAGnss::descriptor, [](transaction_code_t code, const AParcel* in,
                                            AParcel* out) {
        // Any code other than the hash query is answered with the number 5, which is what the
        // version check expects.
        Bytes value = code == IWlxAGnss::TRANSACTION_getInterfaceHash ? wireString(kHash) : le32(5);
        return FakePeer::okWith(value)(code, in, out);
    });
    auto proxy = IWlxAGnss::fromBinder(peer.binder());
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            std::string hash;
            int32_t version = 0;
            if (proxy->getInterfaceHash(&hash).isOk() && hash == kHash) ++good;
            if (proxy->getInterfaceVersion(&version).isOk() && version == 5) ++good;
        });
    }
    for (auto& t : threads) t.join();
    // Each thread adds one for a correct hash and one for a correct version, so 8 threads give 16.
    EXPECT_EQ(good.load(), 2 * kThreads);
    EXPECT_EQ(peer.calls(IWlxAGnss::TRANSACTION_getInterfaceHash), 1);
    // Concurrent first version queries may each ask; every answer is 5.
    EXPECT_GE(peer.calls(IWlxAGnss::TRANSACTION_getInterfaceVersion), 1);
}

TEST(AGnssConcurrencyTest, SetDefaultImplRacesWithFallbackCalls) {
    FakePeer peer(IWlxAGnss::descriptor, [](transaction_code_t, const AParcel*, AParcel*) {
        return STATUS_UNKNOWN_TRANSACTION;
    });
    auto proxy = IWlxAGnss::fromBinder(peer.binder());
    // A default has to be in place before any caller starts, or early calls would have no fallback
    // and count as wrong. Asserting here, before threads exist, also means a failure cannot return
    // past a joinable thread, which would terminate the process.
    ASSERT_TRUE(IWlxAGnss::setDefaultImpl(SharedRefBase::make<RecordingAGnss>()));
    std::atomic<bool> stop{false};
    std::thread installer([&] {
        for (int i = 0; i < 200; ++i) {
            IWlxAGnss::setDefaultImpl(SharedRefBase::make<RecordingAGnss>());
        }
        stop = true;
    });
    std::vector<std::thread> callers;
    std::atomic<int> wrong{0};
    for (int i = 0; i < kThreads; ++i) {
        callers.emplace_back([&] {
            // Each caller makes at least 50 calls and goes on until the installer is done. If stop
            // is set at n = 20 the loop still runs to 50, so calls overlap the whole series of
            // replacements.
            for (int n = 0; n < 50 || !stop; ++n) {
                bool result = false;
                // The peer rejects every transaction, so an OK status with a true result can only
                // come from the installed default.
                if (!proxy->dataConnClosedExt(WlxAGnssType::SUPL, &result).isOk() || !result) {
                    ++wrong;
                }
            }
        });
    }
    installer.join();
    for (auto& t : callers) t.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(AGnssConcurrencyTest, StubServesManyThreadsAtOnce) {
    auto gnss = SharedRefBase::make<RecordingAGnss>();
    // The proxy is built directly because fromBinder on a local binder would hand back the
    // implementation itself and skip the transaction path.
    auto proxy = SharedRefBase::make<BpWlxAGnss>(gnss->asBinder());
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            for (int n = 0; n < 50; ++n) {
                bool result = false;
                proxy->dataConnOpenExt("apn", WlxApnType::IPV4, WlxAGnssType::SUPL, &result);
                // Each thread's binder reference comes and goes.
                gnss->asBinder();
            }
        });
    }
    for (auto& t : threads) t.join();
    // The status of each call is ignored above, so this total of 400 is what shows that no call
    // was lost or recorded twice.
    EXPECT_EQ(gnss->calls().size(), size_t(kThreads * 50));
}

}  // namespace
}  // namespace gnss_test
