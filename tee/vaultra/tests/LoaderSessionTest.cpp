// The normal-world client through the TEE stand-in's loader: a session over
// the shared library, and what it wrote read back by the load of the next
// boot over the same storage.
#include <gtest/gtest.h>

#include <cstring>

#include "NwClient.h"
#include "TeeTestSupport.h"
#include "tvex/ta_loader.h"
#include "tvex/tee_control.h"

namespace {

using vaultra_test::Bytes;
using vaultra_test::NwClient;

const EFI_GUID kVendor = {0x01234567, 0x89AB, 0xCDEF, {1, 2, 3, 4, 5, 6, 7, 8}};
const EFI_GUID kToken = {
    0x882F8C2B, 0x9646, 0x435F, {0x8D, 0xE5, 0xF2, 0x08, 0xFF, 0x80, 0xC1, 0xBD}};

std::vector<CHAR16> Name(const char* ascii) {
    std::vector<CHAR16> name(ascii, ascii + strlen(ascii) + 1);
    return name;
}

TEST(LoaderSessionTest, WritesLastAcrossAReboot) {
    tee_test::TeeSandbox sandbox;
    tee_ta* ta = nullptr;
    ASSERT_EQ(tee_ta_load(VAULTRA_LIBRARY, &ta), 0) << tee_ta_last_error();
    {
        NwClient client(vaultra_test::LoaderTransport(ta));
        ASSERT_EQ(client.Initialize(vaultra_test::DefaultParameterBlock()), EFI_SUCCESS);
        ASSERT_EQ(client.SetVariable(Name("Kept"), kVendor, 0x7, {1, 2, 3}), EFI_SUCCESS);
        ASSERT_EQ(client.SetVariable(Name("Lost"), kVendor, 0x6, {4}), EFI_SUCCESS);
        ASSERT_EQ(client.SyncVarTables(0), EFI_SUCCESS);
        Bytes address;
        ASSERT_EQ(client.GetVariable(Name("VaultraLoadAddr"), kToken, &address), EFI_SUCCESS);
        uint64_t value = 0;
        ASSERT_EQ(address.size(), sizeof value);
        memcpy(&value, address.data(), sizeof value);
        EXPECT_EQ(value, tee_ta_load_address(ta));
    }
    ASSERT_EQ(tee_ta_unload(ta), 0);

    tee_ctl_reboot();
    ASSERT_EQ(tee_ta_load(VAULTRA_LIBRARY, &ta), 0) << tee_ta_last_error();
    NwClient client(vaultra_test::LoaderTransport(ta));
    ASSERT_EQ(client.Initialize(vaultra_test::DefaultParameterBlock()), EFI_SUCCESS);
    Bytes data;
    EXPECT_EQ(client.GetVariable(Name("Kept"), kVendor, &data), EFI_SUCCESS);
    EXPECT_EQ(data, (Bytes{1, 2, 3}));
    EXPECT_EQ(client.GetVariable(Name("Lost"), kVendor, &data), EFI_NOT_FOUND);
    std::vector<NwClient::VariableId> variables;
    ASSERT_EQ(client.Enumerate(&variables), EFI_SUCCESS);
    EXPECT_GE(variables.size(), 4u);  // Kept, SetupMode and the information variables
    EXPECT_EQ(tee_ta_unload(ta), 0);
}

}  // namespace
