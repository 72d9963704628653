// The package between processes: the recording services run in
// bluetooth_ext_test_server; what arrived there is read back from its log.

#include <android/binder_manager.h>
#include <android/binder_process.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <hidl/testing/process_helpers.h>
#include <servicemanager/testing/ServiceManagerSuite.h>

#include <fstream>
#include <sstream>

#include "binder_ndk/testing/TransactionRecorder.h"
#include "bt_methods.h"
#include "bt_testing.h"

namespace bt_test {
namespace {

using binder_ndk::testing::TransactionRecorder;
using transport::testing::eventually;

// The server, its log, and proxies of its seven services.
class Server {
  public:
    // The members are built in the order they are declared: instance_ and logPath_ come first
    // because arguments() reads both while process_ is being started. The lookups in the body then
    // need the server to have registered its services.
    explicit Server(std::vector<std::string> options = {})
        : instance_(hidl_test::uniqueInstance("bt")),
          logPath_(std::string(::testing::TempDir()) + "/" + instance_ + ".log"),
          process_(TEST_SERVER_PATH, arguments(options)) {
        proxies_.ccc = IBluetoothCcc::fromBinder(get(IBluetoothCcc::descriptor));
        proxies_.cccCallback =
            IBluetoothCccCallback::fromBinder(get(IBluetoothCccCallback::descriptor));
        proxies_.channelAvoidance =
            IBTChannelAvoidance::fromBinder(get(IBTChannelAvoidance::descriptor));
        proxies_.ewp = IBluetoothEwp::fromBinder(get(IBluetoothEwp::descriptor));
        proxies_.ext = IBluetoothExt::fromBinder(get(IBluetoothExt::descriptor));
        proxies_.finder = IBluetoothFinder::fromBinder(get(IBluetoothFinder::descriptor));
        proxies_.sar = IBluetoothSar::fromBinder(get(IBluetoothSar::descriptor));
    }
    // This body runs before the members are destroyed, so the log's name is removed while process_
    // still exists. On Linux a file that is still open can be unlinked.
    ~Server() { std::remove(logPath_.c_str()); }

    const Proxies& proxies() const { return proxies_; }
    // ASSERT macros cannot be used in a constructor, so a failed lookup leaves a null proxy. Each
    // test asks here before it calls through one.
    bool ready() const {
        return proxies_.ccc && proxies_.cccCallback && proxies_.channelAvoidance && proxies_.ewp &&
               proxies_.ext && proxies_.finder && proxies_.sar;
    }

    std::vector<std::string> lines() const {
        // The file is read again from its start on each call. A log that does not exist yet gives
        // an empty list.
        std::ifstream in(logPath_);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // Waits up to 5 s for the log to hold `count` lines.
    std::vector<std::string> waitForLines(size_t count) const {
        // The result of the wait is dropped: after a timeout the caller gets the shorter list and
        // its own checks fail. The list can also hold more than `count` lines.
        eventually([&] { return lines().size() >= count; });
        return lines();
    }

  private:
    std::vector<std::string> arguments(std::vector<std::string> options) const {
        std::vector<std::string> args{instance_, logPath_};
        // The options follow the two positional arguments, because the server parses options from
        // argv[3] on. {"--error", "9"} gives instance, log path, --error, 9.
        args.insert(args.end(), options.begin(), options.end());
        return args;
    }
    SpAIBinder get(const char* descriptor) const {
        // This must match the name the server builds when it registers: descriptor, slash,
        // instance.
        const std::string name = std::string(descriptor) + "/" + instance_;
        return SpAIBinder(AServiceManager_getService(name.c_str()));
    }

    const std::string instance_;
    const std::string logPath_;
    hidl_test::ChildProcess process_;
    Proxies proxies_;
};

// No 0x and no padding, as the server's "%x" prints it: FLAG_PRIVATE_VENDOR | FLAG_ONEWAY becomes
// "10000001".
std::string hexFlags(binder_flags_t flags) {
    std::ostringstream out;
    out << std::hex << flags;
    return out.str();
}

class BtProcessTest : public transport::testing::ServiceManagerSuite<4> {
  protected:
    void SetUp() override {
        ServiceManagerSuite::SetUp();
        ABinderProcess_startThreadPool();
    }
};

TEST_F(BtProcessTest, EveryMethodArrivesWithItsCodeAndFlags) {
    Server server;
    ASSERT_TRUE(server.ready());
    // The rows are kept in a named vector because the loop works out its index from the address of
    // the current row.
    const std::vector<MethodRow> rows = Methods();
    for (const MethodRow& row : rows) {
        SCOPED_TRACE(row.method);
        // A new recorder for each row, so that the single transaction expected below is this row's
        // call.
        TransactionRecorder sent;
        ASSERT_TRUE(row.call(server.proxies()).isOk());
        auto recorded = sent.transactions();
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded[0].code, row.code);
        EXPECT_EQ(recorded[0].flags, row.flags);
        // One call at a time, so that the server's log keeps their order.
        const size_t index = &row - rows.data();
        // Each earlier row left one line, so row 0 waits for 1 line and row 4 for 5. A row passing
        // -128 to setBluetoothTxPowerCap would add a "released" line and shift the rows after it.
        auto lines = server.waitForLines(index + 1);
        // The wait may have timed out; this stops the test before lines[index] reads past the end.
        ASSERT_GT(lines.size(), index);
        EXPECT_THAT(lines[index],
                    testing::StartsWith(std::to_string(row.code) + " " + hexFlags(row.flags) + " " +
                                        row.method + "("));
    }
}

TEST_F(BtProcessTest, EveryProxyReadsVersion2AndThePackageHashFromTheServer) {
    Server server;
    ASSERT_TRUE(server.ready());
    // An ASSERT in the lambda leaves the lambda alone, so the remaining proxies are still checked.
    auto check = [](auto proxy) {
        // fromBinder gives the implementation itself for a binder of the same process; a remote
        // one shows that the answers below crossed over.
        ASSERT_TRUE(proxy->isRemote());
        int32_t version = 0;
        std::string hash;
        EXPECT_TRUE(proxy->getInterfaceVersion(&version).isOk());
        EXPECT_TRUE(proxy->getInterfaceHash(&hash).isOk());
        EXPECT_EQ(version, 2);
        EXPECT_EQ(hash, kHash);
    };
    const Proxies& p = server.proxies();
    check(p.ccc);
    check(p.cccCallback);
    check(p.channelAvoidance);
    check(p.ewp);
    check(p.ext);
    check(p.finder);
    check(p.sar);
}

TEST_F(BtProcessTest, OnewayProxyReturnsWhileTheImplementationIsHeld) {
    Server server;
    ASSERT_TRUE(server.ready());
    // The implementation holds until setPoweredOffMode, which only comes
    // after the oneway call has returned here.
    ASSERT_TRUE(server.proxies().sar->setBluetoothTxPowerCap(-128).isOk());
    auto lines = server.waitForLines(1);
    // The call is logged before the hold begins. Had the proxy waited for the implementation, the
    // 5 s hold would have run out and "released" would be a second line here.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "1 10000001 setBluetoothTxPowerCap(-128)");
    // This goes to another binder, so a second server thread can serve it while the first is held.
    ASSERT_TRUE(server.proxies().finder->setPoweredOffMode(true).isOk());
    lines = server.waitForLines(3);
    // The latch opens before setPoweredOffMode logs itself, so "released" may be the second or the
    // third line.
    EXPECT_THAT(lines, testing::Contains(testing::EndsWith("released")));
}

TEST_F(BtProcessTest, AnImplementationsErrorGivesTheOnewayCallerOk) {
    Server server({"--error", "9"});
    ASSERT_TRUE(server.ready());
    EXPECT_TRUE(server.proxies().sar->setBluetoothAreaCode(4).isOk());
    EXPECT_TRUE(server.proxies().ewp->disableEwp().isOk());
    // Starts as true, so that a proxy clearing the result on an error would show.
    bool taken = true;
    ScopedAStatus status = server.proxies().ext->setBluetoothCmdPacket(u'a', {1}, &taken);
    EXPECT_EQ(status.getServiceSpecificError(), 9);
    EXPECT_TRUE(taken);
    // Calls to different binders: no order between them.
    auto lines = server.waitForLines(3);
    EXPECT_THAT(lines,
                testing::UnorderedElementsAre(
                    testing::EndsWith("setBluetoothAreaCode(4)"), testing::EndsWith("disableEwp()"),
                    testing::EndsWith("setBluetoothCmdPacket(u0061,[01])")));
}

TEST_F(BtProcessTest, AThousandOnewayCallsArriveInOrder) {
    Server server;
    ASSERT_TRUE(server.ready());
    std::vector<std::string> expected;
    for (int i = 0; i < 1000; ++i) {
        // Runs from -100 to 99 and starts over: i = 199 gives 99, i = 200 gives -100. It never
        // reaches -128, which would hold the server's thread, and neighbours always differ, so a
        // swap shows.
        const int8_t cap = int8_t(i % 200 - 100);
        ASSERT_TRUE(server.proxies().sar->setBluetoothTxPowerCap(cap).isOk());
        expected.push_back("1 10000001 setBluetoothTxPowerCap(" + std::to_string(cap) + ")");
    }
    EXPECT_EQ(server.waitForLines(1000), expected);
}

TEST_F(BtProcessTest, TwoWayCallsCarryTheirArgumentsAndResults) {
    Server server;
    ASSERT_TRUE(server.ready());
    const Proxies& p = server.proxies();
    bool taken = false;
    ASSERT_TRUE(p.ext->setBluetoothCmdPacket(u'\xe9', {0x01, 0x03, 0x0c}, &taken).isOk());
    EXPECT_TRUE(taken);
    // Half a surrogate pair, which must arrive unchanged. `taken` is still true from the call
    // before, so false proves that the reply was read.
    ASSERT_TRUE(p.ext->setBluetoothCmdPacket(u'\xd83d', {}, &taken).isOk());
    EXPECT_FALSE(taken);
    ASSERT_TRUE(p.ccc->registerForLmpEvents(nullptr, {1, 2, 3, 4, 5, 6}, {}).isOk());
    ASSERT_TRUE(p.ccc->startConfidenceReport(nullptr, -1, {1, 2, 3, 4, 5, 6, 7, 8, true}).isOk());
    // The enumerators are logged as numbers: RX and LL_PHY_UPDATE_IND both appear as 1.
    ASSERT_TRUE(p.cccCallback
                    ->onEventGenerated({5, -5}, {9, 9, 9, 9, 9, 9}, Direction::RX,
                                       LmpEventId::LL_PHY_UPDATE_IND, char16_t(0xFFFF))
                    .isOk());
    // The order is fixed although three binders are used, since a two-way call returns after its
    // line is written.
    EXPECT_THAT(
        server.waitForLines(5),
        testing::ElementsAre("1 10000000 setBluetoothCmdPacket(u00e9,[01:03:0c])",
                             "1 10000000 setBluetoothCmdPacket(ud83d,[])",
                             "1 10000000 registerForLmpEvents(null,[01:02:03:04:05:06],{})",
                             "5 10000000 startConfidenceReport(null,-1,C{1,2,3,4,5,6,7,8,true})",
                             "1 10000000 onEventGenerated(T{5,-5},[09:09:09:09:09:09],1,1,uffff)"));
}

}  // namespace
}  // namespace bt_test
