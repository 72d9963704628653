// The DER cursor: lengths, tags, indefinite lengths, BIT STRING and BOOLEAN,
// times, and clk_julian_to_secs against timegm.
#include <gtest/gtest.h>

#include <ctime>
#include <random>
#include <string>

#include "Asn1.h"
#include "VaultraTestSupport.h"

namespace {

using tee_test::Bytes;

Asn1Cursor Over(const Bytes& b) {
    return Asn1Cursor{b.data(), b.data() + b.size(), static_cast<uint32_t>(b.size())};
}

TEST(Asn1Test, Lengths) {
    struct Case {
        Bytes bytes;  // length bytes, then content
        size_t content;
        int result;
        uint32_t length;
    };
    const Case cases[] = {
        {{0x05}, 5, ASN1_OK, 5},
        {{0x82, 0x01, 0x00}, 256, ASN1_OK, 256},
        {{0x83, 0x01, 0x00, 0x00}, 70000, ASN1_MALFORMED, 0},  // more than 16 bits
        {{0x81, 0xFF}, 255, ASN1_OK, 255},
        {{0x81, 0xFF}, 254, ASN1_MALFORMED, 0},  // 255 bytes must follow
        {{0x80}, 0, ASN1_OK, ASN1_INDEFINITE},
        {{0x82, 0xFF, 0xFF}, 0, ASN1_OK, ASN1_INDEFINITE},
        {{0xFF}, 0, ASN1_MALFORMED, 0},
        {{0x84, 0x00, 0x00, 0x00, 0x02}, 2, ASN1_OK, 2},
        {{0x82, 0x01}, 0, ASN1_MALFORMED, 0},
    };
    for (const Case& c : cases) {
        Bytes b = c.bytes;
        b.resize(b.size() + c.content);
        const uint8_t* p = b.data();
        uint32_t length = 0;
        EXPECT_EQ(pbl_secasn1_decode_length(&p, b.data() + b.size(), &length), c.result)
            << tee_test::Hex(c.bytes);
        if (c.result == ASN1_OK) {
            EXPECT_EQ(length, c.length);
            EXPECT_EQ(p, b.data() + c.bytes.size());
        }
    }
    const uint8_t* p = nullptr;
    uint32_t length;
    EXPECT_EQ(pbl_secasn1_decode_length(&p, p, &length), ASN1_BAD_ARGUMENT);
}

TEST(Asn1Test, Tags) {
    struct Case {
        Bytes bytes;
        int result;
        uint32_t tag;
    };
    const Case cases[] = {
        {{0x30}, ASN1_OK, 16},         {{0x31}, ASN1_OK, 17},   {{0x02}, ASN1_OK, 2},
        {{0x17}, ASN1_OK, 23},         {{0xA3}, ASN1_OK, 0xA3}, {{0x80}, ASN1_OK, 0x80},
        {{0x41}, ASN1_OK, 0},          {{0xC2}, ASN1_OK, 0},    {{0x1F, 0x81}, ASN1_MALFORMED, 0},
        {{0x1F, 0x22}, ASN1_OK, 0x22},
    };
    for (const Case& c : cases) {
        const uint8_t* p = c.bytes.data();
        uint32_t tag = 99;
        EXPECT_EQ(secasn1_decode_tag(&p, c.bytes.data() + c.bytes.size(), &tag), c.result);
        if (c.result == ASN1_OK) {
            EXPECT_EQ(tag, c.tag) << tee_test::Hex(c.bytes);
        }
    }
    uint32_t tag;
    EXPECT_EQ(secasn1_decode_tag(nullptr, nullptr, &tag), ASN1_MALFORMED);
}

TEST(Asn1Test, WalkDefiniteAndIndefinite) {
    // SEQUENCE { [3] { INTEGER 5 }, BOOLEAN true }
    const Bytes definite = {0x30, 0x08, 0xA3, 0x03, 0x02, 0x01, 0x05, 0x01, 0x01, 0xFF};
    Asn1Cursor outer, inner, value;
    ASSERT_EQ(pbl_secasn1_start(definite.data(), definite.data() + definite.size(), &outer),
              ASN1_OK);
    EXPECT_EQ(pbl_secasn1_next_field(&outer, &inner, 16), ASN1_TAG_MISMATCH);
    EXPECT_EQ(outer.cur, definite.data() + 2);  // unchanged
    ASSERT_EQ(pbl_secasn1_next_field(&outer, &inner, 0xA3), ASN1_OK);
    ASSERT_EQ(pbl_secasn1_next_field(&inner, &value, ASN1_TAG_INTEGER), ASN1_OK);
    EXPECT_EQ(value.length, 1u);
    EXPECT_EQ(pbl_secasn1_close_sequence(&outer, &inner), ASN1_OK);
    ASSERT_EQ(pbl_secasn1_next_field(&outer, &value, ASN1_TAG_BOOLEAN), ASN1_OK);
    uint8_t flag = 0;
    EXPECT_EQ(pbl_secasn1_decode_boolean(&value, &flag), ASN1_OK);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(pbl_secasn1_end(&outer), ASN1_OK);
    // Nothing left: 2, both cursors untouched.
    const Asn1Cursor before = outer;
    Asn1Cursor untouched{nullptr, nullptr, 77};
    EXPECT_EQ(pbl_secasn1_next_field(&outer, &untouched, 0), ASN1_NO_CONTENT);
    EXPECT_EQ(outer.cur, before.cur);
    EXPECT_EQ(untouched.length, 77u);

    // The same with BER indefinite lengths: closed only by 00 00.
    const Bytes indefinite = {0x30, 0x80, 0x30, 0x80, 0x02, 0x01, 0x05,
                              0x00, 0x00, 0x01, 0x01, 0xFF, 0x00, 0x00};
    ASSERT_EQ(pbl_secasn1_start(indefinite.data(), indefinite.data() + indefinite.size(), &outer),
              ASN1_OK);
    EXPECT_EQ(outer.length, ASN1_INDEFINITE);
    ASSERT_EQ(pbl_secasn1_next_field(&outer, &inner, 16), ASN1_OK);
    EXPECT_EQ(inner.length, ASN1_INDEFINITE);
    EXPECT_EQ(pbl_secasn1_close_sequence(&outer, &inner), ASN1_MALFORMED);  // content unread
    ASSERT_EQ(pbl_secasn1_next_field(&inner, &value, ASN1_TAG_INTEGER), ASN1_OK);
    EXPECT_FALSE(pbl_secasn1_has_more(&inner));
    ASSERT_EQ(pbl_secasn1_close_sequence(&outer, &inner), ASN1_OK);
    ASSERT_EQ(pbl_secasn1_next_field(&outer, &value, ASN1_TAG_BOOLEAN), ASN1_OK);
    EXPECT_EQ(pbl_secasn1_end(&outer), ASN1_OK);
    // Indefinite only for SEQUENCE or any tag.
    const Bytes octets = {0x30, 0x80, 0x04, 0x80, 0x00, 0x00, 0x00, 0x00};
    ASSERT_EQ(pbl_secasn1_start(octets.data(), octets.data() + octets.size(), &outer), ASN1_OK);
    EXPECT_EQ(pbl_secasn1_next_field(&outer, &inner, ASN1_TAG_OCTET_STRING), ASN1_MALFORMED);

    // A content running past its outer element.
    const Bytes overrun = {0x30, 0x03, 0x02, 0x05, 0x01, 0x02, 0x03, 0x04, 0x05};
    ASSERT_EQ(pbl_secasn1_start(overrun.data(), overrun.data() + overrun.size(), &outer), ASN1_OK);
    outer.end = outer.cur + 3;
    EXPECT_EQ(pbl_secasn1_next_field(&outer, &inner, 0), ASN1_MALFORMED);
    // Start: not a SEQUENCE, a null, an empty buffer.
    const Bytes integer = {0x02, 0x01, 0x00};
    EXPECT_EQ(pbl_secasn1_start(integer.data(), integer.data() + 3, &outer), ASN1_TAG_MISMATCH);
    EXPECT_EQ(pbl_secasn1_start(integer.data(), integer.data(), &outer), ASN1_BAD_ARGUMENT);
}

TEST(Asn1Test, BitStringsAndBooleans) {
    Asn1BitString bits;
    const Bytes empty = {0x00}, bad = {0x01}, eight = {0x08, 0xFF}, good = {0x03, 0xA8};
    Asn1Cursor c = Over(empty);
    EXPECT_EQ(pbl_secasn1_decode_bit_string(&c, &bits), ASN1_OK);
    EXPECT_EQ(bits.length, 0u);
    c = Over(bad);
    EXPECT_EQ(pbl_secasn1_decode_bit_string(&c, &bits), ASN1_MALFORMED);
    c = Over(eight);
    EXPECT_EQ(pbl_secasn1_decode_bit_string(&c, &bits), ASN1_MALFORMED);
    c = Over(good);
    ASSERT_EQ(pbl_secasn1_decode_bit_string(&c, &bits), ASN1_OK);
    EXPECT_EQ(bits.unused_bits, 3);
    EXPECT_EQ(bits.length, 1u);
    c = Over(eight);
    uint8_t flag;
    EXPECT_EQ(pbl_secasn1_decode_boolean(&c, &flag), ASN1_MALFORMED);
    EXPECT_EQ(pbl_secasn1_decode_boolean(nullptr, &flag), ASN1_BAD_ARGUMENT);
}

uint32_t DecodeTime(const std::string& text, bool utc, int* result) {
    Bytes b(text.begin(), text.end());
    Asn1Cursor c = Over(b);
    uint32_t seconds = 12345;
    *result = pbl_secasn1_decode_time(&c, &seconds, utc);
    return seconds;
}

constexpr time_t kGpsEpoch = 315964800;  // 1980-01-06 00:00:00 UTC

time_t Timegm(int y, int mo, int d, int h, int mi, int s) {
    struct tm t {};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return timegm(&t);
}

TEST(Asn1Test, Times) {
    int r;
    EXPECT_EQ(DecodeTime("491231235959Z", true, &r),
              static_cast<uint32_t>(Timegm(2049, 12, 31, 23, 59, 59) - kGpsEpoch));
    EXPECT_EQ(r, ASN1_OK);
    EXPECT_EQ(DecodeTime("500101000000Z", true, &r), 0u);  // 1950: refused, decoding succeeds
    EXPECT_EQ(r, ASN1_OK);
    EXPECT_EQ(DecodeTime("20240229120000Z", false, &r),
              static_cast<uint32_t>(Timegm(2024, 2, 29, 12, 0, 0) - kGpsEpoch));
    EXPECT_EQ(DecodeTime("20230229120000Z", false, &r), 0u);
    EXPECT_EQ(r, ASN1_OK);
    DecodeTime("491231235959", true, &r);
    EXPECT_EQ(r, ASN1_MALFORMED);
    DecodeTime("20240229120000X", false, &r);
    EXPECT_EQ(r, ASN1_MALFORMED);
    DecodeTime("491231235959Z", false, &r);
    EXPECT_EQ(r, ASN1_MALFORMED);
}

TEST(Asn1Test, JulianSecondsAgreeWithTimegm) {
    std::mt19937 rng(7);
    const time_t first = Timegm(1980, 1, 6, 0, 0, 0);
    const time_t last = Timegm(2099, 12, 31, 0, 0, 0);
    int days = 0;
    for (time_t day = first; day <= last; day += 86400, ++days) {
        const time_t t = day + static_cast<time_t>(rng() % 86400);
        struct tm tm;
        gmtime_r(&t, &tm);
        JulianDate d{static_cast<uint32_t>(tm.tm_year + 1900), static_cast<uint32_t>(tm.tm_mon + 1),
                     static_cast<uint32_t>(tm.tm_mday),        static_cast<uint32_t>(tm.tm_hour),
                     static_cast<uint32_t>(tm.tm_min),         static_cast<uint32_t>(tm.tm_sec)};
        ASSERT_EQ(clk_julian_to_secs(&d), static_cast<uint32_t>(t - kGpsEpoch))
            << d.year << "-" << d.month << "-" << d.day;
    }
    EXPECT_EQ(days, (last - first) / 86400 + 1);
    const JulianDate outside[] = {
        {1980, 1, 5, 23, 59, 59}, {1979, 12, 31, 0, 0, 0}, {2100, 1, 1, 0, 0, 0},
        {2023, 2, 29, 0, 0, 0},   {2024, 2, 30, 0, 0, 0},  {2024, 4, 31, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0},   {2024, 0, 1, 0, 0, 0},   {2024, 1, 0, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0},   {2024, 1, 1, 0, 60, 0},  {2024, 1, 1, 0, 0, 60},
    };
    for (const JulianDate& d : outside) EXPECT_EQ(clk_julian_to_secs(&d), 0u) << d.year << d.month;
    const JulianDate epoch{1980, 1, 6, 0, 0, 0}, next{1980, 1, 7, 0, 0, 0};
    EXPECT_EQ(clk_julian_to_secs(&epoch), 0u);
    EXPECT_EQ(clk_julian_to_secs(&next), 86400u);
}

}  // namespace
