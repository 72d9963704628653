// The package's catalogue, written by hand: every interface's descriptor and
// method count, and every method's code, argument kinds and result (the
// signature the class family must have). Each method is then called through
// a proxy over a strict gmock stub: the proxy sends its code with the
// private-vendor flag, and the request reaches exactly that method.

#include <gtest/gtest.h>

#include <type_traits>

#include "agnss_testing.h"
#include "binder_ndk/testing/TransactionRecorder.h"
#include "gnss_catalogue.h"
#include "gnss_defaults.h"
#include "gnss_mocks.h"

namespace gnss_test {
namespace {

using namespace ::aidl::vendor::wlx::gnss;  // NOLINT: the package's types
using testing::StrictMock;

// What one call through a proxy left behind, handed from the row's lambda to the test body. The
// recorder itself lives only inside the lambda, so its transactions are copied out here.
struct Sent {
    binder_status_t status;
    std::vector<binder_ndk::testing::RecordedTransaction> transactions;
};

// One method with its code from two independent sources, so that the test can compare them. The
// names are without the leading "I", as the catalogue writes them.
struct MethodRow {
    const char* interface;
    const char* method;
    transaction_code_t code;       // from the catalogue
    transaction_code_t generated;  // the class's TRANSACTION_ constant
    // Holds the typed part of the check. Each method has its own classes and signature, and
    // wrapping them in a function without arguments lets all methods share one row type. Nothing
    // runs until the test calls it.
    std::function<Sent()> callThroughStrictMock;
};

// Lets gtest name the method in a failure instead of dumping the bytes of the row.
void PrintTo(const MethodRow& row, std::ostream* os) { *os << row.interface << "::" << row.method; }

// Turns a catalogue entry into a row. For (WlxAGnss, dataConnClosedExt, 1, (WlxAGnssType, bool*))
// the signature, whose parentheses keep its commas in one macro argument, lands in
// ScopedAStatus(IWlxAGnss::*)(WlxAGnssType, bool*), and a mismatch with the class stops the build.
// At run time the strict mock expects this method exactly once and fails on any other. The
// recorder starts after the proxy is made and is read before the mock is verified, and verifying
// inside the lambda ties a missed call to this row. The comma at the end separates the rows.
#define GNSS_METHOD_ROW(B, m, c, signature)                                                      \
    MethodRow{#B, #m, c, I##B::TRANSACTION_##m, [] {                                             \
                  static_assert(                                                                 \
                      std::is_same_v<decltype(&I##B::m), ScopedAStatus(I##B::*) signature>,      \
                      #B "::" #m " has the catalogue's argument kinds and result");              \
                  auto stub = SharedRefBase::make<StrictMock<mock::Mock##B>>();                  \
                  EXPECT_CALL(*stub, m).WillOnce([](auto&&...) { return ScopedAStatus::ok(); }); \
                  auto proxy = SharedRefBase::make<Bp##B>(stub->asBinder());                     \
                  binder_ndk::testing::TransactionRecorder recorder;                             \
                  Sent sent;                                                                     \
                  sent.status = callWithDefaults<I##B>(proxy.get(), &I##B::m).getStatus();       \
                  sent.transactions = recorder.transactions();                                   \
                  testing::Mock::VerifyAndClearExpectations(stub.get());                         \
                  return sent;                                                                   \
              }},

// Expands the whole catalogue into one initialiser list, in catalogue order. Each use builds a new
// vector, but no stub or proxy is made until a row's lambda runs.
std::vector<MethodRow> MethodRows() { return {GNSS_CATALOGUE(GNSS_METHOD_ROW)}; }

class GnssCatalogueMethodTest : public testing::TestWithParam<MethodRow> {};

// Three things have to agree on a code: the catalogue, the class's constant and the transaction
// really sent. That the stub maps the code back to the same method is checked by the strict mock
// inside the lambda.
TEST_P(GnssCatalogueMethodTest, ProxySendsItsCodeAndTheStubReachesExactlyThatMethod) {
    const MethodRow& row = GetParam();
    // Compared before the call, so that a wrong constant is reported as such and not only as a
    // wrong transaction below.
    EXPECT_EQ(row.generated, row.code);
    Sent sent = row.callThroughStrictMock();
    EXPECT_EQ(sent.status, STATUS_OK);
    // Guards the indexing below. A count of zero would mean the call never left the proxy.
    ASSERT_EQ(sent.transactions.size(), 1u);
    EXPECT_EQ(sent.transactions[0].code, row.code);
    // The same flag for every method, compared as a whole word, so no method in the catalogue may
    // be one-way.
    EXPECT_EQ(sent.transactions[0].flags, 0x10000000u);
}

// The interface has to be part of the name, because method names repeat: init alone occurs in
// several interfaces, and gtest refuses duplicate test names.
INSTANTIATE_TEST_SUITE_P(Catalogue, GnssCatalogueMethodTest, testing::ValuesIn(MethodRows()),
                         [](const testing::TestParamInfo<MethodRow>& info) {
                             return std::string(info.param.interface) + "_" + info.param.method;
                         });

// One interface with the generated descriptor next to the handwritten one. The two functions hide
// the concrete mock and proxy types, which differ for each interface.
struct InterfaceRow {
    const char* name;
    std::string descriptor;  // the class's
    std::string expected;    // the catalogue's
    // Also the highest method code, because the codes of an interface run from 1 without gaps. The
    // test below relies on this to find the first unknown code.
    transaction_code_t methods;
    // Returns the common base class, which is enough to get a binder and lets all the mocks share
    // one signature.
    std::function<std::shared_ptr<ndk::ICInterface>()> makeStub;
    // Asks for version and hash through a proxy and returns the first failure, or the status of
    // the second call if the first succeeded.
    std::function<ScopedAStatus(const SpAIBinder&, int32_t*, std::string*)> askProxy;
};

void PrintTo(const InterfaceRow& row, std::ostream* os) { *os << row.name; }

// Both lambdas create their objects when called, so each test gets a fresh strict mock and proxy.
// The version is asked first; if that fails, its status is returned and hash stays untouched. The
// std::move is needed because ScopedAStatus can be moved but not copied, and the conditional has
// to produce a new object from either branch.
#define GNSS_INTERFACE_ROW(B, expectedDescriptor, count)                             \
    InterfaceRow{#B,                                                                 \
                 I##B::descriptor,                                                   \
                 expectedDescriptor,                                                 \
                 count,                                                              \
                 [] { return SharedRefBase::make<StrictMock<mock::Mock##B>>(); },    \
                 [](const SpAIBinder& binder, int32_t* version, std::string* hash) { \
                     auto proxy = SharedRefBase::make<Bp##B>(binder);                \
                     ScopedAStatus s = proxy->getInterfaceVersion(version);          \
                     return s.isOk() ? proxy->getInterfaceHash(hash) : std::move(s); \
                 }},

// Rows come out in the order of GNSS_INTERFACES, with no mock made yet.
std::vector<InterfaceRow> InterfaceRows() { return {GNSS_INTERFACES(GNSS_INTERFACE_ROW)}; }

class GnssCatalogueInterfaceTest : public testing::TestWithParam<InterfaceRow> {};

// No expectations are set on the mock, so the whole test also shows that meta calls and unknown
// codes are dealt with by the generated stub without touching an implementation.
TEST_P(GnssCatalogueInterfaceTest, DescriptorMetaMethodsAndUnknownCodes) {
    const InterfaceRow& row = GetParam();
    EXPECT_EQ(row.descriptor, row.expected);
    std::shared_ptr<ndk::ICInterface> stub = row.makeStub();
    SpAIBinder binder = stub->asBinder();

    int32_t version = 0;
    std::string hash;
    // An ASSERT, since version and hash are only filled in when both calls succeeded.
    ASSERT_TRUE(row.askProxy(binder, &version, &hash).isOk());
    EXPECT_EQ(version, 5);
    EXPECT_EQ(hash, kHash);

    // The strict mock fails the test if either code reaches a method.
    for (transaction_code_t code : {0u, row.methods + 1}) {
        // Starts with one byte in it, so the check for an empty reply means something: the byte
        // has to be cleared by the call. The codes tried lie just outside the valid range; for
        // WlxAGnss with its 4 methods they are 0 and 5.
        Bytes reply{1};
        // If the catalogue's count were too low, the second code would belong to a real method and
        // this status would differ. The code is added to the message because the loop runs twice
        // for each interface.
        EXPECT_EQ(rawCall(binder, code, {}, &reply), STATUS_UNKNOWN_TRANSACTION) << code;
        EXPECT_TRUE(reply.empty()) << code;
    }
}

// The interface name alone is enough here, as each interface has a single row.
INSTANTIATE_TEST_SUITE_P(Catalogue, GnssCatalogueInterfaceTest, testing::ValuesIn(InterfaceRows()),
                         [](const testing::TestParamInfo<InterfaceRow>& info) {
                             return std::string(info.param.name);
                         });

// Ties the two handwritten lists together. They are maintained separately, and the test for
// unknown codes depends on the counts being right.
TEST(GnssCatalogue, CountsMatchTheMethodTable) {
    std::map<std::string, transaction_code_t> counted;
    // A name seen for the first time starts at 0 in the map, so after the loop each interface
    // holds its number of method rows.
    for (const MethodRow& row : MethodRows()) ++counted[row.interface];
    std::map<std::string, transaction_code_t> declared;
    for (const InterfaceRow& row : InterfaceRows()) declared[row.name] = row.methods;
    // Comparing whole maps catches a wrong count and also an interface that is present in only one
    // of the lists.
    EXPECT_EQ(counted, declared);
    // An interface listed twice would collapse into one key and could pass the comparison above;
    // the fixed number exposes it.
    EXPECT_EQ(declared.size(), 34u);
    // Fixed totals notice an entry that disappears from both lists at once, which the comparison
    // of the maps can't see. Adding a method means changing the catalogue, the interface's count
    // and this number.
    EXPECT_EQ(MethodRows().size(), 158u);
}

}  // namespace
}  // namespace gnss_test
