// The constant's safe union: zeroed bytes, member changes, fatal misuse.

#include <gtest/gtest.h>
#include <vendor/vantor_quorvel/displayoffload/2.0/types.h>

#include <cstring>

namespace {

using Union = ::vendor::vantor_quorvel::displayoffload::V2_0::Primitive::PrimitiveSafeUnion;
using D = Union::hidl_discriminator;

// Copies the whole object representation, discriminator and padding included, so that the tests
// can see bytes the accessors do not expose.
std::vector<uint8_t> Bytes(const Union& u) {
    const auto* p = reinterpret_cast<const uint8_t*>(&u);
    return std::vector<uint8_t>(p, p + sizeof u);
}

TEST(SafeUnionTest, DefaultIsAZeroFloat) {
    Union u;
    EXPECT_EQ(u.getDiscriminator(), D::floatVal);
    EXPECT_EQ(u.floatVal(), 0.0f);
    EXPECT_EQ(Bytes(u), std::vector<uint8_t>(16, 0));
}

// The 64-bit value fills bytes 8 to 15 and the float covers only 8 to 11, so 12 to 15 must be
// cleared or the old value would leak through. Likewise the int64 -2 sets all eight bytes, and the
// bool then keeps one of them.
TEST(SafeUnionTest, ChangingMemberClearsTheUnusedBytes) {
    Union u;
    u.uint64Val(0x1122334455667788ull);
    u.floatVal(1.0f);
    std::vector<uint8_t> b = Bytes(u);
    EXPECT_EQ(b[0], 0u);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 12, b.end()), std::vector<uint8_t>(4, 0));
    u.int64Val(-2);
    u.boolVal(true);
    b = Bytes(u);
    EXPECT_EQ(b[0], 5u);
    EXPECT_EQ(b[8], 1u);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 9, b.end()), std::vector<uint8_t>(7, 0));
}

TEST(SafeUnionTest, CopiesAndMovesKeepMemberAndBytes) {
    Union a;
    a.uint32Val(0xdeadbeef);
    Union b(a);
    EXPECT_EQ(Bytes(a), Bytes(b));
    Union c;
    // Starts on another member, so the assignment has to switch the discriminator too.
    c.int64Val(5);
    c = b;
    EXPECT_EQ(c.getDiscriminator(), D::uint32Val);
    EXPECT_EQ(Bytes(c), Bytes(a));
    Union d(std::move(c));
    EXPECT_EQ(d.uint32Val(), 0xdeadbeefu);
    Union& self = d;
    d = self;  // self-assignment keeps the value
    EXPECT_EQ(d.uint32Val(), 0xdeadbeefu);
}

TEST(SafeUnionDeathTest, ReadingAnInactiveMemberEndsTheProcess) {
    Union u;
    u.int32Val(3);
    // The death test runs the statement in a child process; the discriminators in the message are
    // 1 for int32Val and 5 for boolVal.
    EXPECT_DEATH((void)u.boolVal(),
                 "Bad safe_union access: safe_union has discriminator 1 but discriminator 5 was "
                 "accessed.");
}

}  // namespace
