// The allocator interface's identity and transactions as its peers know them:
// what the proxy sends and what the stub serves, checked against requests
// written by hand from the transaction layout (<hwbinder/Parcel.h>), without
// a transport.
//
//   1 allocate(uint64_t size) generates (bool success, memory mem)
//   2 batchAllocate(uint64_t size, uint64_t count) generates (bool success, vec<memory> batch)

#include <android/hidl/allocator/1.0/AshmemAllocator.h>
#include <android/hidl/allocator/1.0/BnHwAllocator.h>
#include <android/hidl/allocator/1.0/BpHwAllocator.h>
#include <gtest/gtest.h>
#include <hidl/HidlBinderSupport.h>
#include <hidl/testing/wire_support.h>
#include <hwbinder/IBinder.h>
#include <hwbinder/Parcel.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using ::android::OK;
using ::android::sp;
using ::android::status_t;
using ::android::hardware::hidl_memory;
using ::android::hardware::hidl_string;
using ::android::hardware::hidl_vec;
using ::android::hardware::IBinder;
using ::android::hardware::Parcel;
using ::android::hardware::Status;
using ::android::hidl::allocator::V1_0::BnHwAllocator;
using ::android::hidl::allocator::V1_0::BpHwAllocator;
using ::android::hidl::allocator::V1_0::IAllocator;
using ::android::hidl::allocator::V1_0::implementation::AshmemAllocator;

constexpr char kDescriptor[] = "android.hidl.allocator@1.0::IAllocator";
constexpr char kBaseDescriptor[] = "android.hidl.base@1.0::IBase";

using wv_test::Deliver;

// Records the request it is sent and answers "no memory" in the reply layout
// of either method: ok status, false, then an empty memory or vector.
sp<wv_test::RecordingBinder> NoMemoryBinder() {
    sp<wv_test::RecordingBinder> binder = new wv_test::RecordingBinder;
    wv_test::RecordingBinder* raw = binder.get();  // the reply writer is the binder's own
    binder->writeReply = [raw](Parcel* written) {
        ::android::hardware::writeToParcel(Status::ok(), written);
        written->writeBool(false);
        size_t handle = 0;
        if (raw->code == 1) {
            hidl_memory none;
            written->writeBuffer(&none, sizeof(none), &handle);
            ::android::hardware::writeEmbeddedToParcel(none, written, handle, 0);
        } else {
            hidl_vec<hidl_memory> none;
            size_t child = 0;
            written->writeBuffer(&none, sizeof(none), &handle);
            ::android::hardware::writeEmbeddedToParcel(none, written, handle, 0, &child);
        }
    };
    return binder;
}

// The interface token as the parcel frames it: u32 length, the bytes, a
// zero, zero padding to 4; then each argument as 8 little-endian bytes.
std::vector<uint8_t> Request(const std::vector<uint64_t>& args) {
    std::vector<uint8_t> out(4);
    uint32_t n = static_cast<uint32_t>(std::strlen(kDescriptor));
    std::memcpy(out.data(), &n, 4);
    out.insert(out.end(), kDescriptor, kDescriptor + n + 1);
    out.resize((out.size() + 3) / 4 * 4, 0);
    for (uint64_t a : args) {
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(a >> (8 * i)));
    }
    return out;
}

TEST(AllocatorWireTest, IdentityIsThePlatformsAllocator) {
    EXPECT_STREQ(IAllocator::descriptor, kDescriptor);
    sp<IAllocator> allocator = new AshmemAllocator;
    std::vector<std::string> chain;
    allocator->interfaceChain([&](const hidl_vec<hidl_string>& c) {
        for (const hidl_string& d : c) chain.emplace_back(d);
    });
    EXPECT_EQ(chain, (std::vector<std::string>{kDescriptor, kBaseDescriptor}));
    size_t hashes = 0;
    allocator->getHashChain([&](const auto& c) { hashes = c.size(); });
    EXPECT_EQ(hashes, chain.size());
}

struct ProxyCase {
    const char* name;
    std::function<::android::hardware::Return<void>(IAllocator&)> call;
    uint32_t code;
    std::vector<uint64_t> args;
};

TEST(AllocatorWireTest, ProxySendsEachMethodUnderItsCode) {
    const ProxyCase cases[] = {
        {"allocate",
         [](IAllocator& a) { return a.allocate(4096, [](bool, const hidl_memory&) {}); },
         1,
         {4096}},
        {"batchAllocate",
         [](IAllocator& a) {
             return a.batchAllocate(8192, 3, [](bool, const hidl_vec<hidl_memory>&) {});
         },
         2,
         {8192, 3}},
    };
    for (const ProxyCase& c : cases) {
        SCOPED_TRACE(c.name);
        sp<wv_test::RecordingBinder> binder = NoMemoryBinder();
        sp<IAllocator> proxy = new BpHwAllocator(binder);
        EXPECT_TRUE(c.call(*proxy).isOk());
        EXPECT_EQ(binder->code, c.code);
        EXPECT_EQ(binder->flags, 0u);
        EXPECT_EQ(binder->request, Request(c.args));
    }
}

// Reads a reply of either method as its layout has it: status, success, then
// one memory (allocate) or a vector of them; each memory is checked to be
// ashmem of `size` bytes. The number of memories, or -1 if the reply is
// malformed.
int ReadAllocations(Parcel& reply, uint32_t code, uint64_t size, bool* success) {
    Parcel got;
    Deliver(reply, &got);
    Status status;
    if (::android::hardware::readFromParcel(&status, got) != OK || !status.isOk()) return -1;
    if (got.readBool(success) != OK) return -1;
    size_t handle = 0;
    std::vector<const hidl_memory*> memories;
    if (code == 1) {
        const hidl_memory* mem = nullptr;
        if (got.readBuffer(sizeof(*mem), &handle, reinterpret_cast<const void**>(&mem)) != OK ||
            ::android::hardware::readEmbeddedFromParcel(*mem, got, handle, 0) != OK) {
            return -1;
        }
        if (mem->handle() != nullptr) memories.push_back(mem);
    } else {
        const hidl_vec<hidl_memory>* batch = nullptr;
        size_t child = 0;
        if (got.readBuffer(sizeof(*batch), &handle, reinterpret_cast<const void**>(&batch)) != OK ||
            ::android::hardware::readEmbeddedFromParcel(*batch, got, handle, 0, &child) != OK) {
            return -1;
        }
        for (size_t i = 0; i < batch->size(); ++i) {
            if (::android::hardware::readEmbeddedFromParcel((*batch)[i], got, child,
                                                            i * sizeof(hidl_memory)) != OK) {
                return -1;
            }
            memories.push_back(&(*batch)[i]);
        }
    }
    for (const hidl_memory* m : memories) {
        EXPECT_EQ(m->name(), "ashmem");
        EXPECT_EQ(m->size(), size);
        EXPECT_NE(m->handle(), nullptr);
    }
    return static_cast<int>(memories.size());
}

struct StubCase {
    const char* name;
    uint32_t code;
    const char* token;
    std::vector<uint64_t> args;
    status_t status;  // of the dispatch
    bool success;     // in the reply
    int allocations;  // memories in the reply
};

TEST(AllocatorWireTest, StubServesRequestsWrittenByHand) {
    const StubCase cases[] = {
        {"allocate", 1, kDescriptor, {4096}, OK, true, 1},
        {"allocate nothing", 1, kDescriptor, {0}, OK, false, 0},
        {"batchAllocate", 2, kDescriptor, {4096, 3}, OK, true, 3},
        {"batchAllocate none", 2, kDescriptor, {4096, 0}, OK, false, 0},
        {"count missing", 2, kDescriptor, {4096}, ::android::NOT_ENOUGH_DATA, false, 0},
        {"other token", 1, kBaseDescriptor, {4096}, ::android::BAD_TYPE, false, 0},
    };
    sp<BnHwAllocator> stub = new BnHwAllocator(new AshmemAllocator);
    for (const StubCase& c : cases) {
        SCOPED_TRACE(c.name);
        Parcel written, request, reply;
        written.writeInterfaceToken(c.token);
        for (uint64_t a : c.args) written.writeUint64(a);
        Deliver(written, &request);
        int replies = 0;
        bool success = !c.success;
        int allocations = -1;
        status_t status = stub->onTransact(c.code, request, &reply, 0, [&](Parcel& r) {
            ++replies;
            allocations = ReadAllocations(r, c.code, c.args[0], &success);
        });
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(replies, c.status == OK ? 1 : 0);
        if (c.status != OK) continue;
        EXPECT_EQ(success, c.success);
        EXPECT_EQ(allocations, c.allocations);
    }
}

}  // namespace
