/*
 * Drives Parcel from both ends inside one process: a parcel is written, its payload is taken out
 * as bytes, binders and descriptors, and a second parcel reads that payload. Nested structures go
 * as one raw block, followed by a child buffer for each pointer inside it, and reader and writer
 * must walk those children in the same order. The refusal tests start from a wire image that reads
 * correctly, then cut it or overwrite one 32-bit word and expect an error. What the readers hand
 * back points into the receiving parcel, so that parcel must outlive its use.
 */
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <hidl/HidlBinderSupport.h>
#include <hwbinder/IBinder.h>
#include <hwbinder/Parcel.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace android::hardware {
namespace {

// Records in the style of generated code: a key/value pair and a record that
// holds a vector of pairs, a string and a handle.
struct Pair {
    hidl_string key;
    hidl_vec<uint8_t> value;
};
// Two 16-byte members without a gap put value at 16 and make element i of an array start at i *
// 32, which the embedding code relies on.
static_assert(sizeof(Pair) == 32);

struct Record {
    uint32_t id;
    hidl_vec<Pair> pairs;  // at 8
    hidl_string name;      // at 24
    hidl_handle handle;    // at 40
    float scale;           // at 56
};
// The id takes four bytes plus four of padding, and scale ends at 60, rounded up to 64 by the
// 8-byte alignment. The struct is sent as raw memory, so the offsets used by the embedding
// functions must equal these.
static_assert(sizeof(Record) == 64);
static_assert(offsetof(Record, pairs) == 8 && offsetof(Record, name) == 24);
static_assert(offsetof(Record, handle) == 40 && offsetof(Record, scale) == 56);

// Writes only the child buffers, since the bytes of the pair are already in the parent. The offset
// is where the pair starts in that parent: for the second pair of an array it is 32, so the slots
// are at 32 and 48.
status_t writeEmbeddedToParcel(const Pair& pair, Parcel* parcel, size_t parent, size_t offset) {
    status_t err = writeEmbeddedToParcel(pair.key, parcel, parent, offset + 0);
    if (err != OK) return err;
    return writeEmbeddedToParcel(pair.value, parcel, parent, offset + 16);
}

status_t readEmbeddedFromParcel(const Pair& pair, const Parcel& parcel, size_t parent,
                                size_t offset) {
    // The reads follow the writer's order, because the parcel is consumed front to back.
    status_t err = readEmbeddedFromParcel(pair.key, parcel, parent, offset + 0);
    if (err != OK) return err;
    return readEmbeddedFromParcel(pair.value, parcel, parent, offset + 16);
}

status_t writeEmbeddedToParcel(const Record& record, Parcel* parcel, size_t parent, size_t offset) {
    size_t child = 0;
    // The array of pairs becomes a buffer of its own, and child receives its handle. The strings
    // and byte vectors of each pair hang off child, while name and handle below hang off the outer
    // parent again.
    status_t err = writeEmbeddedToParcel(record.pairs, parcel, parent, offset + 8, &child);
    for (size_t i = 0; err == OK && i < record.pairs.size(); ++i) {
        err = writeEmbeddedToParcel(record.pairs[i], parcel, child, i * sizeof(Pair));
    }
    if (err == OK) err = writeEmbeddedToParcel(record.name, parcel, parent, offset + 24);
    if (err == OK) err = writeEmbeddedToParcel(record.handle, parcel, parent, offset + 40);
    return err;
}

status_t readEmbeddedFromParcel(const Record& record, const Parcel& parcel, size_t parent,
                                size_t offset) {
    size_t child = 0;
    // This must succeed before record.pairs is indexed, because only then does its pointer refer
    // to bytes of this parcel. An error ends the loop before its first round, and an empty vector
    // skips it.
    status_t err = readEmbeddedFromParcel(record.pairs, parcel, parent, offset + 8, &child);
    for (size_t i = 0; err == OK && i < record.pairs.size(); ++i) {
        err = readEmbeddedFromParcel(record.pairs[i], parcel, child, i * sizeof(Pair));
    }
    if (err == OK) err = readEmbeddedFromParcel(record.name, parcel, parent, offset + 24);
    if (err == OK) err = readEmbeddedFromParcel(record.handle, parcel, parent, offset + 40);
    return err;
}

// What the transport does: move the written parcel's payload into a new one.
void transfer(Parcel& from, Parcel* to) {
    std::vector<uint8_t> data;
    std::vector<sp<IBinder>> binders;
    std::vector<base::unique_fd> fds;
    // A fatal failure here returns from this helper only; the calling test carries on and fails at
    // its own checks.
    ASSERT_EQ(from.takePayload(&data, &binders, &fds), OK);
    to->setPayload(std::move(data), std::move(binders), std::move(fds));
}

// Names starting with a dot are skipped, which drops "." and "..". With descriptors 0, 1 and 2
// open the listing shows four entries, the fourth being the directory stream itself, so the result
// is 3.
size_t openFdCount() {
    size_t count = 0;
    DIR* dir = opendir("/proc/self/fd");
    while (dirent* entry = readdir(dir)) count += entry->d_name[0] != '.';
    closedir(dir);
    return count - 1;  // the directory itself
}

TEST(ParcelTest, ScalarsTokenAndStatusRoundTrip) {
    Parcel out;
    ASSERT_EQ(out.writeInterfaceToken("vendor.test@1.0::IThing"), OK);
    out.writeBool(true);
    out.writeUint16(0xbeef);
    out.writeInt32(-5);
    out.writeUint64(0x0102030405060708ull);
    out.writeFloat(24.0f);
    out.writeDouble(0.5);
    writeToParcel(Status::ok(), &out);
    writeToParcel(Status::fromExceptionCode(Status::EX_NULL_POINTER, "null"), &out);
    Parcel in;
    transfer(out, &in);
    // Taking the payload must leave the source parcel empty.
    EXPECT_EQ(out.dataSize(), 0u);

    EXPECT_TRUE(in.enforceInterface("vendor.test@1.0::IThing"));
    bool b = false;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    ASSERT_EQ(in.readBool(&b), OK);
    ASSERT_EQ(in.readUint16(&u16), OK);
    ASSERT_EQ(in.readInt32(&i32), OK);
    ASSERT_EQ(in.readUint64(&u64), OK);
    ASSERT_EQ(in.readFloat(&f), OK);
    ASSERT_EQ(in.readDouble(&d), OK);
    EXPECT_TRUE(b);
    EXPECT_EQ(u16, 0xbeef);
    EXPECT_EQ(i32, -5);
    EXPECT_EQ(u64, 0x0102030405060708ull);
    EXPECT_EQ(f, 24.0f);
    EXPECT_EQ(d, 0.5);
    Status ok, npe;
    // A status has no fixed length here, as the second one carries a message, so the two must be
    // read in the order they were written.
    ASSERT_EQ(readFromParcel(&ok, in), OK);
    ASSERT_EQ(readFromParcel(&npe, in), OK);
    EXPECT_TRUE(ok.isOk());
    EXPECT_EQ(npe.exceptionCode(), Status::EX_NULL_POINTER);
    EXPECT_STREQ(npe.exceptionMessage(), "null");
    // Everything has been consumed by now, so one more read must report the end and not return
    // stale data.
    EXPECT_EQ(in.readInt32(&i32), NOT_ENOUGH_DATA);

    // Rewinds to the token, so the same bytes are checked against a descriptor that differs only
    // in its version.
    in.setDataPosition(0);
    EXPECT_FALSE(in.enforceInterface("vendor.test@2.0::IThing"));
}

TEST(ParcelTest, NestedRecordArrivesAsViewIntoTheReceivedBytes) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    // Counted after the pipe is open, so both counts include its two ends and any difference at
    // the end is a leaked duplicate.
    size_t fdsBefore = openFdCount();
    native_handle_t* nh = native_handle_create(1, 2);
    nh->data[0] = fds[1];
    nh->data[1] = 11;
    nh->data[2] = -12;

    Record record{};
    record.id = 7;
    // The second pair is empty on purpose, to send a zero-length string and a zero-length vector
    // through the embedding code.
    record.pairs = hidl_vec<Pair>{Pair{"uint8:vhm.day.steps", {1, 2, 3}}, Pair{"", {}}};
    record.name = "face";
    record.handle = nh;
    record.scale = 1.5f;

    Parcel out;
    size_t handle = 0;
    // The record must go first, because its handle is the parent of all that follows. The reader
    // later stores its own handle in the same variable.
    ASSERT_EQ(out.writeBuffer(&record, sizeof(record), &handle), OK);
    ASSERT_EQ(writeEmbeddedToParcel(record, &out, handle, 0), OK);
    Parcel in;
    transfer(out, &in);
    native_handle_delete(nh);  // our descriptors stay open; the parcel holds duplicates

    const void* data = nullptr;
    ASSERT_EQ(in.readBuffer(sizeof(Record), &handle, &data), OK);
    const Record& got = *static_cast<const Record*>(data);
    ASSERT_EQ(readEmbeddedFromParcel(got, in, handle, 0), OK);
    // Nothing may be left over: reader and writer have to agree on each child buffer and its
    // padding.
    EXPECT_EQ(in.dataAvail(), 0u);

    // Tells whether a pointer lies in the received bytes, end excluded; a pointer left over from
    // the sender would fall outside.
    auto inside = [&](const void* p) {
        auto* b = static_cast<const uint8_t*>(p);
        return b >= in.data() && b < in.data() + in.dataSize();
    };
    EXPECT_EQ(got.id, 7u);
    EXPECT_EQ(got.scale, 1.5f);
    ASSERT_EQ(got.pairs.size(), 2u);
    EXPECT_TRUE(inside(got.pairs.data()));
    EXPECT_EQ(got.pairs[0].key, "uint8:vhm.day.steps");
    EXPECT_TRUE(inside(got.pairs[0].key.c_str()));
    EXPECT_EQ(got.pairs[0].value, (hidl_vec<uint8_t>{1, 2, 3}));
    EXPECT_EQ(got.pairs[1].key, "");
    EXPECT_EQ(got.pairs[1].value.size(), 0u);
    EXPECT_EQ(got.name, "face");
    // Views never own: the sender's owns flags are cleared on receipt.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&got.name)[12], 0);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&got.pairs)[12], 0);

    const native_handle_t* received = got.handle.getNativeHandle();
    ASSERT_NE(received, nullptr);
    ASSERT_EQ(received->numFds, 1);
    ASSERT_EQ(received->numInts, 2);
    EXPECT_EQ(received->data[1], 11);
    EXPECT_EQ(received->data[2], -12);
    // The number must differ, yet a byte written through the received descriptor has to come out
    // of our read end. Together these prove a duplicate of the same pipe.
    EXPECT_NE(received->data[0], fds[1]);
    ASSERT_EQ(write(received->data[0], "x", 1), 1);
    char c = 0;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    EXPECT_EQ(c, 'x');

    // After this line got and received refer to released memory and must not be used.
    in.setPayload({}, {}, {});  // releasing the parcel closes the received descriptor
    EXPECT_EQ(openFdCount(), fdsBefore);
    close(fds[0]);
    close(fds[1]);
}

TEST(ParcelTest, WriterRefusesBadLinks) {
    Parcel out;
    uint8_t bytes[16] = {};
    size_t handle = 0, child = 0;
    ASSERT_EQ(out.writeBuffer(bytes, sizeof(bytes), &handle), OK);
    EXPECT_EQ(out.writeEmbeddedBuffer(bytes, 4, &child, 1, 0), BAD_VALUE) << "no such parent";
    // The parent has 16 bytes and a pointer slot takes 8, so a slot at 9 would end at 17. Offset
    // 8, used below, is the last that fits.
    EXPECT_EQ(out.writeEmbeddedBuffer(bytes, 4, &child, handle, 9), BAD_VALUE) << "slot outside";
    EXPECT_EQ(out.writeEmbeddedBuffer(nullptr, 4, &child, handle, 0), BAD_VALUE) << "null, length";
    // Null with length zero is a valid child, but it has no bytes to hold a slot, so the next line
    // must refuse it as a parent.
    EXPECT_EQ(out.writeEmbeddedBuffer(nullptr, 0, &child, handle, 8), OK);
    EXPECT_EQ(out.writeEmbeddedNativeHandle(nullptr, child, 0), BAD_VALUE) << "null parent";
    size_t length = 0;
    // The first product does not fit in 64 bits. The second, 4294967295 * 32 = 137438953440, does,
    // and must come back without being cut to 32 bits.
    EXPECT_EQ(details::vectorChildLength(~0ull, 16, &length), BAD_VALUE);
    EXPECT_EQ(details::vectorChildLength(0xffffffffull, 32, &length), OK);
    EXPECT_EQ(length, 0xffffffffull * 32);
}

// A record { hidl_string name; hidl_vec<uint32_t> values; } named "abc" with
// three values, as written on the wire:
//   0 buffer header, 24 record (32 bytes), 56 string child header, 80 "abc\0",
//   88 vector child header, 112 three values, 128 end.
struct Small {
    hidl_string name;
    hidl_vec<uint32_t> values;
};

// Builds the image laid out above. The string's four bytes are padded to 8 and the twelve bytes of
// values to 16, which gives 128 in all. It uses EXPECT because the fatal checks cannot be used in
// a function that returns a value.
std::vector<uint8_t> smallWire() {
    Small small{"abc", {1, 2, 3}};
    Parcel out;
    size_t handle = 0;
    EXPECT_EQ(out.writeBuffer(&small, sizeof(small), &handle), OK);
    EXPECT_EQ(writeEmbeddedToParcel(small.name, &out, handle, 0), OK);
    EXPECT_EQ(writeEmbeddedToParcel(small.values, &out, handle, 16), OK);
    std::vector<uint8_t> data;
    std::vector<sp<IBinder>> binders;
    std::vector<base::unique_fd> fds;
    EXPECT_EQ(out.takePayload(&data, &binders, &fds), OK);
    return data;
}

// Returns the first error met. UNKNOWN_ERROR is kept for data that was accepted but gave other
// contents, so a refusal and a wrong result stay apart. The comparison must happen here, while the
// local parcel still holds the bytes.
status_t readSmall(std::vector<uint8_t> data) {
    Parcel in;
    in.setPayload(std::move(data), {}, {});
    size_t handle = 0;
    const void* raw = nullptr;
    status_t err = in.readBuffer(sizeof(Small), &handle, &raw);
    if (err != OK) return err;
    const Small& small = *static_cast<const Small*>(raw);
    err = readEmbeddedFromParcel(small.name, in, handle, 0);
    if (err != OK) return err;
    err = readEmbeddedFromParcel(small.values, in, handle, 16);
    if (err != OK) return err;
    if (small.name != "abc" || small.values != hidl_vec<uint32_t>{1, 2, 3}) return UNKNOWN_ERROR;
    return OK;
}

// Overwrites four bytes in the machine's own byte order. The caller must keep at + 4 within the
// data, as nothing here checks it.
void put32(std::vector<uint8_t>* data, size_t at, uint32_t value) {
    memcpy(data->data() + at, &value, sizeof(value));
}

TEST(ParcelTest, MalformedBuffersAreRefused) {
    std::vector<uint8_t> wire = smallWire();
    ASSERT_EQ(wire.size(), 128u);
    ASSERT_EQ(readSmall(wire), OK);

    // Tries every shorter prefix. Cuts of 124 to 127 bytes remove only padding after the last
    // value, and these must fail as well.
    for (size_t cut = 0; cut < wire.size(); ++cut) {
        EXPECT_NE(readSmall(std::vector<uint8_t>(wire.begin(), wire.begin() + cut)), OK) << cut;
    }

    // Positions are written as the start of an object plus a field offset. In a buffer header the
    // flags are at 4, the parent index at 8, the parent offset at 12 and the 64-bit length at 16.
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        status_t expected;
    };
    // Some values explained: 0x78636261 stores "abcx" over "abc" and its terminator; index 2 is
    // the vector child itself, after the record (0) and the string (1); and 88 + 20 hits the upper
    // half of the length.
    const Case cases[] = {
        {"wrong object tag", 0, 0x12345678, BAD_TYPE},
        {"unknown flag", 4, 0x4, BAD_VALUE},
        {"top-level buffer claims a parent", 4, Parcel::kFlagHasParent, BAD_VALUE},
        {"record length", 16, 31, BAD_VALUE},
        {"string length in the record", 24 + 8, 10, BAD_VALUE},
        {"bad parent index", 56 + 8, 5, BAD_VALUE},
        {"parent is itself", 88 + 8, 2, BAD_VALUE},
        {"offset beyond parent", 56 + 12, 100, BAD_VALUE},
        {"other slot than asked for", 88 + 12, 0, BAD_VALUE},
        {"child not marked as child", 56 + 4, 0, BAD_VALUE},
        {"string without terminator", 80, 0x78636261, BAD_VALUE},
        {"vector count in the record", 24 + 16 + 8, 4, BAD_VALUE},
        {"vector child length", 88 + 16, 16, BAD_VALUE},
        {"huge child length", 88 + 20, 0xffffffff, BAD_VALUE},
        {"null child of a non-empty vector", 88 + 4, Parcel::kFlagHasParent | Parcel::kFlagNull,
         BAD_VALUE},
        {"null string child", 56 + 4, Parcel::kFlagHasParent | Parcel::kFlagNull, UNEXPECTED_NULL},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one damaged word from hiding the effect of the next.
        std::vector<uint8_t> bad = wire;
        put32(&bad, c.at, c.value);
        EXPECT_EQ(readSmall(bad), c.expected) << c.what;
    }
}

TEST(ParcelTest, ReaderRefusesSlotsOutsideTheParent) {
    Parcel in;
    in.setPayload(smallWire(), {}, {});
    size_t handle = 0, child = 0;
    const void* raw = nullptr;
    ASSERT_EQ(in.readBuffer(sizeof(Small), &handle, &raw), OK);
    // The record has 32 bytes, so an 8-byte slot at 28 would end at 36. The next call names a
    // parent that has not been read yet, although the data does contain a second buffer.
    EXPECT_EQ(in.readEmbeddedBuffer(4, &child, handle, 28, &raw), BAD_VALUE);
    EXPECT_EQ(in.readEmbeddedBuffer(4, &child, handle + 1, 0, &raw), BAD_VALUE);
}

TEST(ParcelTest, MalformedHandlesAndBindersAreRefused) {
    // Writes the same handle twice, so the wire holds two objects and 2 * numFds descriptors.
    auto handleWire = [](int numFds) {
        native_handle_t* nh = native_handle_create(numFds, 1);
        for (int i = 0; i < numFds; ++i) nh->data[i] = STDERR_FILENO;
        nh->data[numFds] = 5;
        Parcel out;
        EXPECT_EQ(out.writeNativeHandleNoDup(nh), OK);
        EXPECT_EQ(out.writeNativeHandleNoDup(nh), OK);
        // Frees the structure only, so stderr stays open.
        native_handle_delete(nh);
        std::vector<uint8_t> data;
        std::vector<sp<IBinder>> binders;
        std::vector<base::unique_fd> fds;
        EXPECT_EQ(out.takePayload(&data, &binders, &fds), OK);
        EXPECT_EQ(fds.size(), static_cast<size_t>(2 * numFds));
        return std::make_pair(std::move(data), std::move(fds));
    };
    auto readTwo = [](std::vector<uint8_t> data, std::vector<base::unique_fd> fds) {
        Parcel in;
        in.setPayload(std::move(data), {}, std::move(fds));
        const native_handle_t* a = nullptr;
        const native_handle_t* b = nullptr;
        status_t err = in.readNativeHandleNoDup(&a);
        if (err == OK) err = in.readNativeHandleNoDup(&b);
        return err;
    };
    {
        // The unchanged image must be accepted, otherwise the refusals below would prove nothing.
        auto [data, fds] = handleWire(1);
        EXPECT_EQ(readTwo(data, std::move(fds)), OK);
    }
    // Each handle object: header of 32 bytes (numFds at 16, numInts at 20,
    // first fd at 24), one int, padding: 40 bytes.
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // The second object starts at 40 and should refer to descriptor 1: index 2 is past the two
    // sent, and 0 was taken by the first object. Three integers there would end at 40 + 32 + 12 =
    // 84, beyond the 80 bytes of data.
    const Case cases[] = {
        {"descriptor index beyond those sent", 40 + 24, 2},
        {"descriptor taken twice", 40 + 24, 0},
        {"more descriptors than sent", 40 + 16, 2},
        {"too many integers", 20, NATIVE_HANDLE_MAX_INTS + 1},
        {"integers beyond the data", 40 + 20, 3},
    };
    for (const Case& c : cases) {
        // Rebuilt in each round, because the descriptors are moved into the parcel and cannot be
        // used again.
        auto [data, fds] = handleWire(1);
        put32(&data, c.at, c.value);
        EXPECT_NE(readTwo(data, std::move(fds)), OK) << c.what;
    }

    Parcel out;
    out.writeStrongBinder(nullptr);
    std::vector<uint8_t> data;
    std::vector<sp<IBinder>> binders;
    std::vector<base::unique_fd> fds;
    ASSERT_EQ(out.takePayload(&data, &binders, &fds), OK);
    {
        Parcel in;
        in.setPayload(data, {}, {});
        sp<IBinder> binder;
        // Only one binder was written, so the nullable read can succeed only if this refusal
        // leaves the read position where it was.
        EXPECT_EQ(in.readStrongBinder(&binder), UNEXPECTED_NULL);
        EXPECT_EQ(in.readNullableStrongBinder(&binder), OK);
        EXPECT_EQ(binder, nullptr);
    }
    put32(&data, 4, 0);  // index 0, but nothing was sent
    Parcel in;
    in.setPayload(data, {}, {});
    sp<IBinder> binder;
    EXPECT_EQ(in.readNullableStrongBinder(&binder), BAD_VALUE);
}

}  // namespace
}  // namespace android::hardware
