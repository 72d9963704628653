#include "Asn1.h"

namespace {

bool fits(uint32_t length) { return length == ASN1_INDEFINITE || length < 0x10000; }

// Content of `length` bytes from `start` lies before `end` (no wrap-around).
bool content_fits(const uint8_t* start, const uint8_t* end, uint32_t length) {
    if (length == ASN1_INDEFINITE) return start <= end;
    return start <= end && static_cast<uintptr_t>(end - start) >= length;
}

const uint8_t* min_end(const uint8_t* a, const uint8_t* start, uint32_t length) {
    // Compared as distances, so a far bound never forms a pointer past the buffer.
    if (a < start) return a;
    return static_cast<uintptr_t>(a - start) < length ? a : start + length;
}

bool is_end_of_contents(const uint8_t* cur, const uint8_t* end) {
    return cur != nullptr && cur <= end && end - cur >= 2 && cur[0] == 0 && cur[1] == 0;
}

}  // namespace

int secasn1_decode_tag(const uint8_t** cursor, const uint8_t* end, uint32_t* tag_out) {
    if (cursor == nullptr || *cursor == nullptr || end == nullptr || tag_out == nullptr ||
        *cursor >= end) {
        return ASN1_MALFORMED;
    }
    const uint8_t* p = *cursor;
    uint8_t identifier = *p++;
    uint32_t number = identifier & 0x1F;
    if (number == 0x1F) {
        if (p >= end || (*p & 0x80) != 0) return ASN1_MALFORMED;
        number = *p++;
    }
    switch (identifier & 0xC0) {
        case 0x00:
            *tag_out = number;
            break;
        case 0x80:
            *tag_out = identifier;
            break;
        default:
            *tag_out = 0;
            break;
    }
    *cursor = p;
    return ASN1_OK;
}

int pbl_secasn1_decode_length(const uint8_t** cursor, const uint8_t* end, uint32_t* length_out) {
    if (cursor == nullptr || *cursor == nullptr || end == nullptr || length_out == nullptr) {
        return ASN1_BAD_ARGUMENT;
    }
    const uint8_t* p = *cursor;
    if (p >= end) return ASN1_MALFORMED;
    uint8_t first = *p++;
    uint32_t length;
    if ((first & 0x80) == 0) {
        length = first;
    } else {
        uint32_t n = first & 0x7F;
        if (n == 127) return ASN1_MALFORMED;
        if (n == 0) {
            length = ASN1_INDEFINITE;
        } else {
            length = 0;
            for (uint32_t i = 0; i < n; ++i) {
                if (p >= end || length > 0xFF) return ASN1_MALFORMED;
                length = length << 8 | *p++;
            }
        }
    }
    if (length != ASN1_INDEFINITE && !content_fits(p, end, length)) return ASN1_MALFORMED;
    *cursor = p;
    *length_out = length;
    return ASN1_OK;
}

int pbl_secasn1_start(const uint8_t* buffer, const uint8_t* end, Asn1Cursor* cursor) {
    if (buffer == nullptr || end == nullptr || cursor == nullptr || end <= buffer) {
        return ASN1_BAD_ARGUMENT;
    }
    if ((buffer[0] & 0xC0) != 0) return ASN1_TAG_MISMATCH;
    const uint8_t* p = buffer;
    uint32_t tag;
    if (secasn1_decode_tag(&p, end, &tag) != ASN1_OK) return ASN1_MALFORMED;
    if (tag != ASN1_TAG_SEQUENCE) return ASN1_TAG_MISMATCH;
    uint32_t length;
    if (pbl_secasn1_decode_length(&p, end, &length) != ASN1_OK) return ASN1_MALFORMED;
    if (!fits(length) || !content_fits(p, end, length)) return ASN1_MALFORMED;
    cursor->cur = p;
    cursor->end = end;
    cursor->length = length;
    return ASN1_OK;
}

int pbl_secasn1_end(const Asn1Cursor* cursor) {
    if (cursor == nullptr) return ASN1_BAD_ARGUMENT;
    if (cursor->length == ASN1_INDEFINITE) {
        return is_end_of_contents(cursor->cur, cursor->end) ? ASN1_OK : ASN1_MALFORMED;
    }
    return cursor->length == 0 ? ASN1_OK : ASN1_MALFORMED;
}

int pbl_secasn1_next_field(Asn1Cursor* outer, Asn1Cursor* inner, uint32_t expected_tag) {
    if (outer == nullptr || inner == nullptr || outer->cur == nullptr || outer->end == nullptr ||
        !fits(outer->length) || !content_fits(outer->cur, outer->end, outer->length)) {
        return ASN1_BAD_ARGUMENT;
    }
    if (outer->length == 0) return ASN1_NO_CONTENT;
    if (outer->length == 1) return ASN1_MALFORMED;

    const Asn1Cursor saved = *outer;
    const uint8_t* p = outer->cur;
    uint32_t tag;
    if (secasn1_decode_tag(&p, outer->end, &tag) != ASN1_OK) return ASN1_MALFORMED;
    if (expected_tag != 0 && tag != expected_tag) return ASN1_TAG_MISMATCH;
    uint32_t length;
    if (pbl_secasn1_decode_length(&p, outer->end, &length) != ASN1_OK) {
        *outer = saved;
        return ASN1_MALFORMED;
    }
    uint32_t consumed = static_cast<uint32_t>(p - outer->cur);
    Asn1Cursor next_inner{p, nullptr, length};
    if (length != ASN1_INDEFINITE) {
        if (!content_fits(p, outer->end, length)) return ASN1_MALFORMED;
        consumed += length;
        outer->cur = p + length;
        next_inner.end = min_end(outer->end, p, length);
    } else {
        if (expected_tag != 0 && expected_tag != ASN1_TAG_SEQUENCE) return ASN1_MALFORMED;
        outer->cur = p;
        next_inner.end = min_end(outer->end, p, 0xFFFF);
    }
    if (outer->length != ASN1_INDEFINITE) {
        if (consumed > outer->length) {
            *outer = saved;
            return ASN1_MALFORMED;
        }
        outer->length -= consumed;
    }
    if (!fits(outer->length) || !content_fits(outer->cur, outer->end, outer->length) ||
        !content_fits(next_inner.cur, next_inner.end, next_inner.length)) {
        *outer = saved;
        return ASN1_MALFORMED;
    }
    *inner = next_inner;
    return ASN1_OK;
}

int pbl_secasn1_close_sequence(Asn1Cursor* outer, Asn1Cursor* inner) {
    if (outer == nullptr || inner == nullptr) return ASN1_BAD_ARGUMENT;
    if (inner->length != ASN1_INDEFINITE) {
        return inner->length == 0 && inner->cur == outer->cur ? ASN1_OK : ASN1_MALFORMED;
    }
    if (!is_end_of_contents(inner->cur, inner->end) || inner->cur < outer->cur) {
        return ASN1_MALFORMED;
    }
    const uint8_t* after = inner->cur + 2;
    if (outer->length != ASN1_INDEFINITE) {
        uint32_t used = static_cast<uint32_t>(after - outer->cur);
        if (used > outer->length) return ASN1_MALFORMED;
        outer->length -= used;
    }
    outer->cur = after;
    return ASN1_OK;
}

bool pbl_secasn1_has_more(const Asn1Cursor* cursor) {
    if (cursor->length == ASN1_INDEFINITE) return !is_end_of_contents(cursor->cur, cursor->end);
    return cursor->length != 0;
}

int pbl_secasn1_decode_bit_string(const Asn1Cursor* element, Asn1BitString* out) {
    if (element == nullptr || out == nullptr) return ASN1_BAD_ARGUMENT;
    if (element->cur == nullptr || element->length == 0 || element->length == ASN1_INDEFINITE) {
        return ASN1_MALFORMED;
    }
    uint8_t unused = element->cur[0];
    if (unused > 7 || (element->length == 1 && unused != 0)) return ASN1_MALFORMED;
    out->data = element->cur + 1;
    out->length = element->length - 1;
    out->unused_bits = unused;
    return ASN1_OK;
}

int pbl_secasn1_decode_boolean(const Asn1Cursor* element, uint8_t* out) {
    if (element == nullptr || out == nullptr) return ASN1_BAD_ARGUMENT;
    if (element->cur == nullptr || element->length != 1) return ASN1_MALFORMED;
    *out = element->cur[0] != 0 ? 1 : 0;
    return ASN1_OK;
}

int pbl_secasn1_decode_time(const Asn1Cursor* element, uint32_t* seconds_out, bool utc) {
    if (element == nullptr || seconds_out == nullptr || element->cur == nullptr) {
        return ASN1_BAD_ARGUMENT;
    }
    const uint32_t expected = utc ? 13 : 15;
    if (element->length != expected || element->cur[expected - 1] != 'Z') return ASN1_MALFORMED;
    const uint8_t* s = element->cur;
    // Two characters as a number, with no check that they are digits.
    auto two = [&s]() {
        uint32_t v = static_cast<uint32_t>((s[0] - '0') * 10 + (s[1] - '0'));
        s += 2;
        return v;
    };
    JulianDate date{};
    if (utc) {
        uint32_t yy = two();
        date.year = yy >= 50 ? 1900 + yy : 2000 + yy;
    } else {
        uint32_t hi = two();
        date.year = hi * 100 + two();
    }
    date.month = two();
    date.day = two();
    date.hour = two();
    date.minute = two();
    date.second = two();
    *seconds_out = clk_julian_to_secs(&date);
    return ASN1_OK;
}

uint32_t clk_julian_to_secs(const JulianDate* date) {
    static const uint32_t kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    if (date == nullptr) return 0;
    const uint32_t y = date->year, m = date->month, d = date->day;
    if (y < 1980 || y > 2099 || m < 1 || m > 12 || d < 1 || d > 31 || date->hour > 23 ||
        date->minute > 59 || date->second > 59) {
        return 0;
    }
    if (y == 1980 && m == 1 && d < 6) return 0;
    if ((m == 4 || m == 6 || m == 9 || m == 11) && d == 31) return 0;
    const bool leap = y % 4 == 0;
    if (m == 2 && (d > 29 || (d == 29 && !leap))) return 0;

    // 365 * year plus the leap days before this date, offset so that
    // 1980-01-06 is day 5.
    uint32_t days = 365 * y + (y - 1977) / 4 + d + kDaysBefore[m - 1];
    if (!leap || m <= 2) days -= 1;
    constexpr uint32_t kOffset = 365 * 1980 + (1980 - 1977) / 4 + 6 - 1 - 5;
    days -= kOffset;
    return ((days * 24 + date->hour) * 60 + date->minute) * 60 + date->second - 432000;
}
