// gen_key_for_rpmb against openssl enc with the stand-in's device key and
// the built-in IV and input.
#include <gtest/gtest.h>

#include "StoragePartition.h"
#include "VaultraTestSupport.h"
#include "tvex/tee_control.h"

namespace {

using tee_test::Bytes;
using tee_test::Hex;

// Checks the storage key derivation by encrypting the same input with the openssl program, then
// checks that the key changes with the device key and that other lengths fail.
class StorageKeyTest : public vaultra_test::VaultraTest {};

TEST_F(StorageKeyTest, EqualsOpensslAesCbcWithTheDeviceKey) {
    uint8_t deviceKey[32];
    tee_ctl_device_key(deviceKey);
    // The length selects the cipher as well: 16 uses the first half of the device key with
    // AES-128, 32 the whole of it with AES-256.
    for (uint32_t length : {16u, 32u}) {
        SCOPED_TRACE(length);
        std::string in = sandbox_.dir().file("in");
        std::string out = sandbox_.dir().file("out");
        tee_test::WriteFile(in, Bytes(gRpmbKeyInput, gRpmbKeyInput + length));
        // Padding is off because the input is whole blocks; otherwise openssl would add another 16
        // bytes.
        ASSERT_EQ(tee_test::Openssl(std::string("enc -aes-") + (length == 16 ? "128" : "256") +
                                    "-cbc -nopad -K " + Hex(Bytes(deviceKey, deviceKey + length)) +
                                    " -iv " + Hex(Bytes(gRpmbKeyIv, gRpmbKeyIv + 16)) + " -in " +
                                    in + " -out " + out),
                  0);
        // Four extra bytes of 0xCC show any write past the requested length.
        Bytes key(length + 4, 0xCC);
        ASSERT_EQ(gen_key_for_rpmb(key.data(), length), 0);
        EXPECT_EQ(Hex(Bytes(key.begin(), key.begin() + length)), Hex(tee_test::ReadFile(out)));
        EXPECT_EQ(Bytes(key.begin() + length, key.end()), Bytes(4, 0xCC));
    }
}

TEST_F(StorageKeyTest, FollowsTheDeviceKeyAndRefusesOtherLengths) {
    uint8_t first[16], second[16];
    ASSERT_EQ(gen_key_for_rpmb(first, 16), 0);
    uint8_t other[32] = {1, 2, 3};
    tee_ctl_set_device_key(other);
    ASSERT_EQ(gen_key_for_rpmb(second, 16), 0);
    EXPECT_NE(Bytes(first, first + 16), Bytes(second, second + 16));
    uint8_t key[32];
    EXPECT_EQ(gen_key_for_rpmb(nullptr, 16), -1);
    // 24 is refused although AES knows a key of that size.
    for (uint32_t length : {0u, 15u, 24u, 33u}) EXPECT_EQ(gen_key_for_rpmb(key, length), -1);
}

}  // namespace
