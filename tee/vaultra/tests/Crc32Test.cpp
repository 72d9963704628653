// CRC-32 against zlib.
#include <gtest/gtest.h>
#include <zlib.h>

#include "Crc32.h"
#include "TeeTestSupport.h"

namespace {

TEST(Crc32Test, EqualsZlibOnRandomBuffers) {
    for (uint32_t size : {1u, 2u, 3u, 40u, 508u, 4096u, 65536u}) {
        for (uint32_t seed = 0; seed < 4; ++seed) {
            tee_test::Bytes data = tee_test::RandomBytes(size, size * 7 + seed);
            uint32_t ours = 0;
            ASSERT_EQ(CalculateCrc32(data.data(), data.size(), &ours), EFI_SUCCESS);
            EXPECT_EQ(ours, crc32(0, data.data(), static_cast<uInt>(data.size()))) << size;
        }
    }
}

TEST(Crc32Test, AbcAndRefusals) {
    uint32_t crc = 0;
    ASSERT_EQ(CalculateCrc32("abc", 3, &crc), EFI_SUCCESS);
    EXPECT_EQ(crc, 0x352441C2u);
    EXPECT_EQ(CalculateCrc32(nullptr, 3, &crc), EFI_INVALID_PARAMETER);
    EXPECT_EQ(CalculateCrc32("abc", 0, &crc), EFI_INVALID_PARAMETER);
    EXPECT_EQ(CalculateCrc32("abc", 3, nullptr), EFI_INVALID_PARAMETER);
}

}  // namespace
