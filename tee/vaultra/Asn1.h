// A cursor reader of DER (and of BER's indefinite length) that never
// allocates or copies: results point into the caller's buffer. Lengths are
// limited to 16 bits; 0xFFFF stands for an indefinite length, whose content
// ends with 00 00. Certificate times become seconds through
// clk_julian_to_secs.
//
// Results: 0 success, 1 tag does not match (the cursor is unchanged), 2 no
// content left, 3 malformed or out of bounds, 4 null argument or unusable
// cursor.
#pragma once

#include <cstdint>

constexpr uint32_t ASN1_INDEFINITE = 0xFFFF;

constexpr int ASN1_OK = 0;
constexpr int ASN1_TAG_MISMATCH = 1;
constexpr int ASN1_NO_CONTENT = 2;
constexpr int ASN1_MALFORMED = 3;
constexpr int ASN1_BAD_ARGUMENT = 4;

// Tag values: a universal tag as its tag number without the constructed bit,
// a context-specific tag as its identifier byte, others as 0.
constexpr uint32_t ASN1_TAG_BOOLEAN = 1;
constexpr uint32_t ASN1_TAG_INTEGER = 2;
constexpr uint32_t ASN1_TAG_BIT_STRING = 3;
constexpr uint32_t ASN1_TAG_OCTET_STRING = 4;
constexpr uint32_t ASN1_TAG_OID = 6;
constexpr uint32_t ASN1_TAG_SEQUENCE = 16;
constexpr uint32_t ASN1_TAG_SET = 17;
constexpr uint32_t ASN1_TAG_UTC_TIME = 23;
constexpr uint32_t ASN1_TAG_GENERALIZED_TIME = 24;

struct Asn1Cursor {
    const uint8_t* cur;
    const uint8_t* end;
    uint32_t length;  // content bytes not yet consumed, or ASN1_INDEFINITE
};

struct Asn1BitString {
    const uint8_t* data;  // after the unused-bits byte
    uint32_t length;
    uint8_t unused_bits;
};

struct JulianDate {
    uint32_t year;
    uint32_t month;
    uint32_t day;
    uint32_t hour;
    uint32_t minute;
    uint32_t second;
};

int pbl_secasn1_start(const uint8_t* buffer, const uint8_t* end, Asn1Cursor* cursor);
int pbl_secasn1_end(const Asn1Cursor* cursor);
int pbl_secasn1_next_field(Asn1Cursor* outer, Asn1Cursor* inner, uint32_t expected_tag);
int pbl_secasn1_close_sequence(Asn1Cursor* outer, Asn1Cursor* inner);
int secasn1_decode_tag(const uint8_t** cursor, const uint8_t* end, uint32_t* tag_out);
int pbl_secasn1_decode_length(const uint8_t** cursor, const uint8_t* end, uint32_t* length_out);
int pbl_secasn1_decode_bit_string(const Asn1Cursor* element, Asn1BitString* out);
int pbl_secasn1_decode_boolean(const Asn1Cursor* element, uint8_t* out);
int pbl_secasn1_decode_time(const Asn1Cursor* element, uint32_t* seconds_out, bool utc);

// Seconds since 1980-01-06 00:00:00; 0 for a date outside 1980-01-06 ..
// 2099-12-31 or not in the calendar.
uint32_t clk_julian_to_secs(const JulianDate* date);

// True while `cursor` (an element's content) holds another element: bytes
// left of a definite length, or no 00 00 yet at an indefinite one.
bool pbl_secasn1_has_more(const Asn1Cursor* cursor);
