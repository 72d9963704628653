// The "ashmem" allocator program, mapMemory, and memory handed between
// processes.

#include <android/hidl/allocator/1.0/IAllocator.h>
#include <gtest/gtest.h>
#include <hidl/testing/process_helpers.h>
#include <hidlmemory/mapping.h>
#include <sys/mman.h>
#include <transport/testing/RawPeer.h>
#include <unistd.h>

#include <cstring>

#include "platform/log/capture.h"
#include "testiface/ITestService.h"

namespace {

// A private service manager and one allocator program for all tests of this
// process, both stopped after the last test.
class AllocatorEnvironment : public hidl_test::ServiceManagerEnvironment {
  public:
    void SetUp() override {
        ServiceManagerEnvironment::SetUp();
        // Started after the base SetUp, because the program registers itself with the service
        // manager that the base class brings up.
        allocator() = new hidl_test::ChildProcess(ALLOCATOR_PATH, {});
    }
    void TearDown() override {
        // Reverse order of SetUp: the allocator goes first, while its manager is still there.
        delete allocator();
        ServiceManagerEnvironment::TearDown();
    }
    // Returns a reference to the pointer, so SetUp can assign through it and tests can read the
    // pid from it. It is null until SetUp has run.
    static hidl_test::ChildProcess*& allocator() {
        static hidl_test::ChildProcess* instance = nullptr;
        return instance;
    }
};

::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new AllocatorEnvironment());

using ::android::sp;
using ::android::hardware::hidl_memory;
using ::android::hardware::hidl_vec;
using ::android::hardware::mapMemory;
using ::android::hidl::allocator::V1_0::IAllocator;
using ::android::hidl::memory::V1_0::IMemory;
using hidl_test::ChildProcess;

// Gives each test its own lookup of the one shared allocator process, so state left in that
// process by one test is seen by the next.
class AllocatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(hidl_test::serviceManager().ok());
        ASSERT_GT(AllocatorEnvironment::allocator()->pid(), 0);
        mAllocator = IAllocator::getService("ashmem");
        ASSERT_NE(mAllocator, nullptr);
        // An object living in this process would satisfy many of the checks below without any
        // memory crossing a process boundary.
        ASSERT_TRUE(mAllocator->isRemote());
    }

    // Copies the memory out of the reply (it is only valid during the callback).
    hidl_memory allocate(uint64_t size) {
        hidl_memory out;
        // Starts false so that a callback that never runs is reported as well. On failure the
        // helper still returns, with an empty hidl_memory, and the test goes on.
        bool success = false;
        EXPECT_TRUE(mAllocator
                        ->allocate(size,
                                   [&](bool ok, const hidl_memory& mem) {
                                       success = ok;
                                       out = mem;
                                   })
                        .isOk());
        EXPECT_TRUE(success);
        return out;
    }

    sp<IAllocator> mAllocator;
};

TEST_F(AllocatorTest, MemoryFromTheAllocatorIsSharedBetweenProcesses) {
    hidl_memory memory = allocate(8192);
    EXPECT_EQ(memory.name(), "ashmem");
    EXPECT_EQ(memory.size(), 8192u);
    ASSERT_NE(memory.handle(), nullptr);
    // The handle carries a single descriptor, found in data[0]; the ftruncate check at the end
    // uses it directly.
    EXPECT_EQ(memory.handle()->numFds, 1);

    sp<IMemory> mapped = mapMemory(memory);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(static_cast<uint64_t>(mapped->getSize()), 8192u);
    auto* bytes = static_cast<uint8_t*>(static_cast<void*>(mapped->getPointer()));
    // Writes through the mapping are bracketed by update and commit, reads by read and commit.
    mapped->update();
    // The pattern differs from the 0x5a that the other process writes, so bytes left over from
    // here cannot pass the loop below.
    memset(bytes, 0x11, 8192);
    mapped->commit();

    // Another process maps the same memory and writes it with update/commit.
    std::string instance = hidl_test::uniqueInstance("fill");
    ChildProcess server(TEST_SERVER_PATH, {instance});
    sp<vendor::wv::test::V1_0::ITestService> service =
        vendor::wv::test::V1_0::ITestService::getService(instance);
    ASSERT_NE(service, nullptr);
    // The default of false turns a failed call into a test failure, just like a fill that reports
    // false.
    ASSERT_TRUE(service->fill(memory, 0x5a).withDefault(false));
    mapped->read();
    for (size_t i = 0; i < 8192; ++i) ASSERT_EQ(bytes[i], 0x5a) << i;
    mapped->commit();

    // The allocation cannot be shrunk under its mappers.
    EXPECT_NE(ftruncate(memory.handle()->data[0], 0), 0);
}

TEST_F(AllocatorTest, MemoryClaimingMoreThanItsDescriptorHoldsIsRefused) {
    hidl_memory real = allocate(4096);
    // Same descriptor, only the claimed size is doubled: 8192 bytes over an allocation of 4096.
    // Mapping it as claimed would reach past the end of the memory.
    hidl_memory inflated("ashmem", real.handle(), 8192);
    {
        // Keeps the expected error out of the test output; the block ends the capture before the
        // other refusals are tried.
        platform::log::LogCapture capture(platform::log::LogCapture::Echo::kSilent);
        EXPECT_EQ(mapMemory(inflated), nullptr);
        EXPECT_TRUE(capture.Contains(ANDROID_LOG_ERROR, "HidlMemory",
                                     "mapMemory: memory claims 8192 bytes but its descriptor "
                                     "holds 4096"));
    }
    // An unknown memory type and a missing handle are refused too, each with a size that would
    // otherwise be right.
    EXPECT_EQ(mapMemory(hidl_memory("other", real.handle(), 4096)), nullptr);
    EXPECT_EQ(mapMemory(hidl_memory("ashmem", nullptr, 4096)), nullptr);
    // Control case: the same handle with its true size maps, so the refusals above come from the
    // altered field and not from the handle.
    EXPECT_NE(mapMemory(hidl_memory("ashmem", real.handle(), 4096)), nullptr);

    std::string instance = hidl_test::uniqueInstance("inflated");
    ChildProcess server(TEST_SERVER_PATH, {instance});
    auto service = vendor::wv::test::V1_0::ITestService::getService(instance);
    ASSERT_NE(service, nullptr);
    // Here the default is true, the opposite of the sharing test: a crashed server or failed call
    // would yield true and fail, so only a real answer of false passes.
    EXPECT_FALSE(service->fill(inflated, 1).withDefault(true));
}

TEST_F(AllocatorTest, BatchesAndRefusals) {
    // Starts true, so the refusal has to be delivered by the callback to be seen.
    bool success = true;
    mAllocator->allocate(0, [&](bool ok, const hidl_memory&) { success = ok; });
    EXPECT_FALSE(success);

    std::vector<hidl_memory> batch;
    mAllocator->batchAllocate(4096, 3, [&](bool ok, const hidl_vec<hidl_memory>& b) {
        success = ok;
        batch = b;
    });
    // These two are assertions rather than expectations because batch[0] and batch[1] are indexed
    // below.
    ASSERT_TRUE(success);
    ASSERT_EQ(batch.size(), 3u);
    for (const hidl_memory& m : batch) EXPECT_NE(mapMemory(m), nullptr);
    EXPECT_NE(batch[0].handle()->data[0], batch[1].handle()->data[0]);

    // success is still true from the batch of three, so the false expected afterwards must come
    // from this reply.
    mAllocator->batchAllocate(4096, 100000, [&](bool ok, const hidl_vec<hidl_memory>& b) {
        success = ok;
        EXPECT_EQ(b.size(), 0u);
    });
    EXPECT_FALSE(success);
}

}  // namespace

namespace {

// The allocator (one pool thread, every program's shared memory) under a
// table of malformed raw frames: it keeps serving, its descriptors and memory
// come back to where they were.
TEST_F(AllocatorTest, TenThousandMalformedFramesLeaveItServingAndUnchanged) {
    using namespace transport::testing;
    // The manager lists a service as descriptor, slash, instance. The raw lookup takes this name
    // and yields the object id and socket key, so frames can be sent without the proxy, which
    // would only produce well-formed ones.
    const std::string name = std::string(IAllocator::descriptor) + "/ashmem";
    RawObject allocator = rawLookup(hidl_test::serviceManager().directory(), name);
    ASSERT_NE(allocator.id, 0u);
    const std::string path = hidl_test::serviceManager().directory() + "/" + allocator.key;
    const pid_t pid = AllocatorEnvironment::allocator()->pid();
    constexpr uint32_t kAllocate = 1;
    // A first, smaller run ahead of the baseline, so that whatever the allocator sets up once on
    // seeing such frames is not counted as growth.
    ASSERT_EQ(sendMalformedFrames(path, allocator.id, kAllocate, 20), std::vector<std::string>{});
    allocate(4096);  // this thread's lane is part of the baseline
    const size_t fds = quietDescriptors(pid);
    const size_t rss = residentKiB(pid);
    EXPECT_EQ(sendMalformedFrames(path, allocator.id, kAllocate, 530), std::vector<std::string>{});
    // An ordinary allocation must still work after the frames. This process keeps the memory open
    // during the count below, so the allocator must not hold on to a descriptor for it.
    hidl_memory memory = allocate(4096);
    EXPECT_EQ(memory.size(), 4096u);
    EXPECT_LE(descriptorsSettleTo(pid, fds), fds);
    if (kResidentMemoryIsMeaningful) {
        // Leaves 2048 KiB of slack for ordinary heap movement, so only growth that adds up over
        // the run fails.
        EXPECT_LT(residentKiB(pid), rss + 2048);
    }
}

}  // namespace
