// The log ring: banner, first line, wrap-around and dumps.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "LogRing.h"
#include "VaultraTestSupport.h"

namespace {

using vaultra_test::Bytes;

class LogRingTest : public vaultra_test::VaultraTest {
  protected:
    Bytes Dump() {
        Bytes area(kLogBufferSize);
        uint32_t size = kLogBufferSize;
        EXPECT_EQ(DumpLogBuffer(area.data(), &size), EFI_SUCCESS);
        EXPECT_EQ(size, kLogBufferSize);
        return area;
    }
};

TEST_F(LogRingTest, DumpBeforeAnyLineHoldsTheBannerAndZeros) {
    Bytes log = Dump();
    std::string banner(log.begin(), log.begin() + kLogBannerSize);
    EXPECT_TRUE(
        std::regex_search(banner, std::regex("^VERSION:0x00010004\r\nDATE:[A-Z][a-z]{2} "
                                             "[ 0-9]\\d \\d{4}\r\nTIME:\\d\\d:\\d\\d:\\d\\d\r\n")))
        << banner;
    EXPECT_EQ(log[126], '\r');
    EXPECT_EQ(log[127], '\n');
    EXPECT_EQ(Bytes(log.begin() + kLogBannerSize, log.end()),
              Bytes(kLogBufferSize - kLogBannerSize, 0));
}

TEST_F(LogRingTest, LinesStartAt128AndWrapAfter3968BytesKeepingTheBanner) {
    VAULTRA_LOG_STATUS(EFI_NOT_FOUND);
    Bytes log = Dump();
    std::string first(reinterpret_cast<const char*>(log.data() + kLogBannerSize));
    EXPECT_TRUE(std::regex_match(first, std::regex("0:TestBody:\\d+: ERR:0x8000000e\r\n")))
        << first;
    Bytes banner(log.begin(), log.begin() + kLogBannerSize);

    // Fill the ring up to its end exactly, then one more byte.
    uint32_t written = static_cast<uint32_t>(first.size() + 1);
    std::string filler(3968 - written, 'x');
    DebugLog(filler.data(), static_cast<uint32_t>(filler.size()));
    log = Dump();
    EXPECT_EQ(log[kLogBufferSize - 1], 'x');
    DebugLog("AB", 2);
    log = Dump();
    EXPECT_EQ(log[128], 'A');
    EXPECT_EQ(log[129], 'B');
    EXPECT_EQ(log[130], first[2]);  // the rest of the first line stays
    EXPECT_EQ(Bytes(log.begin(), log.begin() + kLogBannerSize), banner);

    // A line that straddles the end is split in two pieces.
    std::string more(3966 - 10, 'y');
    DebugLog(more.data(), static_cast<uint32_t>(more.size()));
    DebugLog("0123456789abcdefghij", 20);
    log = Dump();
    EXPECT_EQ(std::string(log.end() - 10, log.end()), "0123456789");
    EXPECT_EQ(std::string(log.begin() + 128, log.begin() + 138), "abcdefghij");
    EXPECT_EQ(Bytes(log.begin(), log.begin() + kLogBannerSize), banner);
}

TEST_F(LogRingTest, LineCounterAndLineLimit) {
    std::string longText(400, 'z');
    VAULTRA_LOG("%s\r\n", longText.c_str());
    VAULTRA_LOG("allocted %d bytes addr=%x\r\n", 12, 0x1000);
    Bytes log = Dump();
    const char* first = reinterpret_cast<const char*>(log.data() + kLogBannerSize);
    EXPECT_EQ(strlen(first), kLogLineSize - 1);  // cut to the line buffer, zero kept
    std::string second(first + kLogLineSize);
    EXPECT_TRUE(
        std::regex_match(second, std::regex("1:TestBody:\\d+: allocted 12 bytes addr=1000\r\n")))
        << second;
    EXPECT_EQ(logcount, 2u);
}

TEST_F(LogRingTest, DumpRefusals) {
    Bytes area(4095, 0xEE);
    uint32_t size = 4095;
    EXPECT_EQ(DumpLogBuffer(area.data(), &size), EFI_BUFFER_TOO_SMALL);
    EXPECT_EQ(size, 4095u);
    EXPECT_EQ(area, Bytes(4095, 0xEE));
    EXPECT_EQ(DumpLogBuffer(nullptr, &size), EFI_INVALID_PARAMETER);
    EXPECT_EQ(DumpLogBuffer(area.data(), nullptr), EFI_INVALID_PARAMETER);
}

}  // namespace
