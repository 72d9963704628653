#include "X509.h"

#include <cstring>

const uint8_t pbl_secx509_md5WithRSAEncryption[9] = {0x2A, 0x86, 0x48, 0x86, 0xF7,
                                                     0x0D, 0x01, 0x01, 0x04};
const uint8_t pbl_secx509_md2WithRSAEncryption[9] = {0x2A, 0x86, 0x48, 0x86, 0xF7,
                                                     0x0D, 0x01, 0x01, 0x02};
const uint8_t pbl_secx509_sha1WithRSAEncryption[9] = {0x2A, 0x86, 0x48, 0x86, 0xF7,
                                                      0x0D, 0x01, 0x01, 0x05};
const uint8_t pbl_secx509_sha256WithRSAEncryption[9] = {0x2A, 0x86, 0x48, 0x86, 0xF7,
                                                        0x0D, 0x01, 0x01, 0x0B};
const uint8_t pbl_secx509_asn1_rsa[9] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x01};
const uint8_t pbl_secx509_ext_auth_key_id[3] = {0x55, 0x1D, 0x23};
const uint8_t pbl_secx509_ext_key_usage[3] = {0x55, 0x1D, 0x0F};
const uint8_t pbl_secx509_ext_sub_alt_name[3] = {0x55, 0x1D, 0x11};
const uint8_t pbl_secx509_ext_basic_constraint[3] = {0x55, 0x1D, 0x13};
const uint8_t pbl_secx509_ext_name_constraint[3] = {0x55, 0x1D, 0x1E};
const uint8_t pbl_secx509_ext_policy_constraint[3] = {0x55, 0x1D, 0x24};
const uint8_t pbl_secx509_ext_ex_key_usage[3] = {0x55, 0x1D, 0x25};
const uint8_t pbl_secx509_ext_cert_policies[3] = {0x55, 0x1D, 0x20};
const uint8_t pbl_secx509_ex_key_sauth[8] = {0x2B, 0x06, 0x01, 0x05, 0x05, 0x07, 0x03, 0x01};
const uint8_t pbl_secx509_ex_key_cauth[8] = {0x2B, 0x06, 0x01, 0x05, 0x05, 0x07, 0x03, 0x02};
const uint8_t pbl_secx509_ex_key_code[8] = {0x2B, 0x06, 0x01, 0x05, 0x05, 0x07, 0x03, 0x03};
const uint8_t pbl_secx509_ex_key_email[8] = {0x2B, 0x06, 0x01, 0x05, 0x05, 0x07, 0x03, 0x04};
const uint8_t pbl_secx509_ex_key_time[8] = {0x2B, 0x06, 0x01, 0x05, 0x05, 0x07, 0x03, 0x08};
const uint8_t pbl_secx509_ex_key_ms_sgc[10] = {0x2B, 0x06, 0x01, 0x04, 0x01,
                                               0x82, 0x37, 0x0A, 0x03, 0x03};
const uint8_t pbl_secx509_ex_key_ns_sgc[9] = {0x60, 0x86, 0x48, 0x01, 0x86, 0xF8, 0x42, 0x04, 0x01};

namespace {

const char debug_string[] = "DEBUG";
const char oem_string[] = "OEM_ID";
const char sw_id_string[] = "SW_ID";
const char hw_id_string[] = "HW_ID";
const char sha1_codehash_str[] = "SHA1";
const char sha256_codehash_str[] = "SHA256";

// An OID's content compared with a constant over the OID's own length (a
// shorter OID that is a prefix of the constant matches).
template <size_t N>
bool oid_prefix_is(const Asn1Cursor& oid, const uint8_t (&constant)[N]) {
    return oid.length <= N && memcmp(oid.cur, constant, oid.length) == 0;
}

template <size_t N>
bool oid_is(const Asn1Cursor& oid, const uint8_t (&constant)[N]) {
    return oid.length == N && memcmp(oid.cur, constant, N) == 0;
}

int hex_value(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool word_at(const uint8_t* data, uint32_t length, uint32_t at, const char* word) {
    size_t n = strlen(word);
    return at + n <= length && memcmp(data + at, word, n) == 0;
}

// `digits` hexadecimal characters ending at `last`, most significant first; a
// non-digit ends the conversion and keeps what was read.
uint64_t hex_number(const uint8_t* data, uint32_t last, uint32_t digits) {
    uint64_t value = 0;
    for (uint32_t i = 0; i < digits; ++i) {
        int v = hex_value(data[last + 1 - digits + i]);
        if (v < 0) break;
        value = value << 4 | static_cast<uint64_t>(v);
    }
    return value;
}

void attestation_scan(const uint8_t* data, uint32_t length, CertAttestInfo* attest) {
    for (uint32_t at = 0; at < length; ++at) {
        if (word_at(data, length, at, debug_string)) {
            if (at < 2) continue;
            int v = hex_value(data[at - 2]);
            if (v < 0) return;
            if (v & 1) attest->debug = 1;
        } else if (word_at(data, length, at, oem_string)) {
            if (at >= 5) attest->oem_id = static_cast<uint32_t>(hex_number(data, at - 2, 4));
        } else if (word_at(data, length, at, sw_id_string)) {
            if (at >= 17) attest->sw_id = hex_number(data, at - 2, 16);
        } else if (word_at(data, length, at, hw_id_string)) {
            if (at >= 17) attest->hw_id = hex_number(data, at - 2, 16);
        } else if (word_at(data, length, at, sha256_codehash_str)) {
            memcpy(attest->hash_name, sha256_codehash_str, sizeof sha256_codehash_str);
        } else if (word_at(data, length, at, sha1_codehash_str)) {
            memcpy(attest->hash_name, sha1_codehash_str, sizeof sha1_codehash_str);
        }
    }
}

// Closes `inner` within `outer` (which must then have nothing left when
// `used_up`).
bool close_ok(Asn1Cursor* outer, Asn1Cursor* inner) {
    return pbl_secasn1_close_sequence(outer, inner) == ASN1_OK;
}

// Content bytes actually taken by an element whose walk ended at `cur`
// (a definite length's content, or an indefinite one's up to its 00 00).
uint32_t content_length(const uint8_t* start, const Asn1Cursor& walked) {
    return static_cast<uint32_t>(walked.cur - start);
}

}  // namespace

int pbl_secx509_name_cmp(const CertDn* a, const CertDn* b) {
    if (a->length != b->length) {
        return static_cast<int>(a->length) - static_cast<int>(b->length);
    }
    if (a->length == 0) return 0;
    return memcmp(a->data, b->data, a->length);
}

int pbl_secx509_parse_version(Asn1Cursor* tbs, CertInfo* cert) {
    Asn1Cursor explicit_tag;
    int r = pbl_secasn1_next_field(tbs, &explicit_tag, 0xA0);
    if (r == ASN1_TAG_MISMATCH) {
        cert->version = 0;
        return X509_OK;
    }
    if (r != ASN1_OK) return X509_MALFORMED;
    Asn1Cursor integer;
    if (pbl_secasn1_next_field(&explicit_tag, &integer, ASN1_TAG_INTEGER) != ASN1_OK ||
        integer.length != 1 || integer.cur[0] > 2 || !close_ok(tbs, &explicit_tag)) {
        return X509_MALFORMED;
    }
    cert->version_cursor = integer;
    cert->version = integer.cur[0];
    return X509_OK;
}

int pbl_secx509_parse_sig_algorithm(Asn1Cursor* cursor, uint32_t* code) {
    Asn1Cursor alg, oid, params;
    if (pbl_secasn1_next_field(cursor, &alg, ASN1_TAG_SEQUENCE) != ASN1_OK ||
        pbl_secasn1_next_field(&alg, &oid, ASN1_TAG_OID) != ASN1_OK ||
        pbl_secasn1_next_field(&alg, &params, 0) != ASN1_OK || !close_ok(cursor, &alg)) {
        return X509_MALFORMED;
    }
    if (oid_prefix_is(oid, pbl_secx509_md5WithRSAEncryption)) {
        *code = pbl_secx509_md5WithRSAEncryption_code;
    } else if (oid.length != 9) {
        *code = pbl_secx509_unsupported_code;
    } else if (oid_is(oid, pbl_secx509_md2WithRSAEncryption)) {
        *code = pbl_secx509_md2WithRSAEncryption_code;
    } else if (oid_is(oid, pbl_secx509_sha1WithRSAEncryption)) {
        *code = pbl_secx509_sha1WithRSAEncryption_code;
    } else if (oid_is(oid, pbl_secx509_sha256WithRSAEncryption)) {
        *code = pbl_secx509_sha256WithRSAEncryption_code;
    } else {
        *code = pbl_secx509_unsupported_code;
    }
    return X509_OK;
}

int pbl_secx509_parse_dn(Asn1Cursor* cursor, CertDn* dn, CertAttestInfo* attest) {
    Asn1Cursor name;
    *dn = CertDn{};
    if (pbl_secasn1_next_field(cursor, &name, ASN1_TAG_SEQUENCE) != ASN1_OK) return X509_MALFORMED;
    const uint8_t* start = name.cur;
    uint32_t count = 0;
    while (pbl_secasn1_has_more(&name)) {
        Asn1Cursor set, atv, oid, value;
        if (pbl_secasn1_next_field(&name, &set, ASN1_TAG_SET) != ASN1_OK ||
            pbl_secasn1_next_field(&set, &atv, ASN1_TAG_SEQUENCE) != ASN1_OK ||
            pbl_secasn1_next_field(&atv, &oid, ASN1_TAG_OID) != ASN1_OK ||
            pbl_secasn1_next_field(&atv, &value, 0) != ASN1_OK || !close_ok(&set, &atv)) {
            return X509_MALFORMED;
        }
        // A constructed value of indefinite length is stepped over as a whole.
        if (set.length == ASN1_INDEFINITE) return X509_MALFORMED;
        ++count;
    }
    uint32_t length = content_length(start, name);
    if (!close_ok(cursor, &name)) return X509_MALFORMED;
    dn->count = count;
    dn->data = start;
    dn->length = length;
    if (attest != nullptr && attest->debug == 0) attestation_scan(start, length, attest);
    return X509_OK;
}

int pbl_secx509_parse_validity(Asn1Cursor* cursor, CertInfo* cert) {
    Asn1Cursor validity;
    if (pbl_secasn1_next_field(cursor, &validity, ASN1_TAG_SEQUENCE) != ASN1_OK) {
        return X509_MALFORMED;
    }
    uint32_t* seconds[2] = {&cert->not_before, &cert->not_after};
    Asn1Cursor* cursors[2] = {&cert->not_before_cursor, &cert->not_after_cursor};
    for (int i = 0; i < 2; ++i) {
        Asn1Cursor time;
        bool utc = true;
        int r = pbl_secasn1_next_field(&validity, &time, ASN1_TAG_UTC_TIME);
        if (r == ASN1_TAG_MISMATCH) {
            utc = false;
            r = pbl_secasn1_next_field(&validity, &time, 0);
        }
        if (r != ASN1_OK || pbl_secasn1_decode_time(&time, seconds[i], utc) != ASN1_OK) {
            return X509_MALFORMED;
        }
        *cursors[i] = time;
    }
    if (pbl_secasn1_has_more(&validity) || !close_ok(cursor, &validity)) return X509_MALFORMED;
    return X509_OK;
}

int pbl_secx509_parse_pub_key(Asn1Cursor* cursor, CertPublicKey* key) {
    Asn1Cursor spki, alg, oid, params;
    if (pbl_secasn1_next_field(cursor, &spki, ASN1_TAG_SEQUENCE) != ASN1_OK ||
        pbl_secasn1_next_field(&spki, &alg, ASN1_TAG_SEQUENCE) != ASN1_OK ||
        pbl_secasn1_next_field(&alg, &oid, ASN1_TAG_OID) != ASN1_OK ||
        pbl_secasn1_next_field(&alg, &params, 0) != ASN1_OK) {
        return X509_MALFORMED;
    }
    if (!oid_prefix_is(oid, pbl_secx509_asn1_rsa)) {
        key->algorithm = CERT_KEY_OTHER;
        return X509_OK;
    }
    Asn1Cursor bits_element;
    Asn1BitString bits;
    if (!close_ok(&spki, &alg) ||
        pbl_secasn1_next_field(&spki, &bits_element, ASN1_TAG_BIT_STRING) != ASN1_OK ||
        pbl_secasn1_decode_bit_string(&bits_element, &bits) != ASN1_OK) {
        return X509_MALFORMED;
    }
    Asn1Cursor inside{bits.data, bits.data + bits.length, bits.length};
    Asn1Cursor rsa, modulus, exponent;
    if (pbl_secasn1_next_field(&inside, &rsa, ASN1_TAG_SEQUENCE) != ASN1_OK ||
        pbl_secasn1_next_field(&rsa, &modulus, ASN1_TAG_INTEGER) != ASN1_OK ||
        pbl_secasn1_next_field(&rsa, &exponent, ASN1_TAG_INTEGER) != ASN1_OK) {
        return X509_MALFORMED;
    }
    const uint8_t* n = modulus.cur;
    uint32_t n_length = modulus.length;
    if (n_length > 0 && n[0] == 0) {
        ++n;
        --n_length;
    }
    if (n_length > CERT_MAX_KEY_BYTES || exponent.length > CERT_MAX_EXPONENT_BYTES) {
        return X509_MALFORMED;
    }
    key->algorithm = CERT_KEY_RSA;
    key->modulus_length = n_length;
    memcpy(key->modulus, n, n_length);
    key->exponent_length = exponent.length;
    memcpy(key->exponent, exponent.cur, exponent.length);
    return X509_OK;
}

int pbl_secx509_parse_unique_id(Asn1Cursor* cursor, Asn1BitString* id, uint32_t tag) {
    Asn1Cursor element;
    int r = pbl_secasn1_next_field(cursor, &element, tag);
    if (r == ASN1_TAG_MISMATCH || r == ASN1_NO_CONTENT) return X509_OK;
    if (r != ASN1_OK || pbl_secasn1_decode_bit_string(&element, id) != ASN1_OK) {
        return X509_MALFORMED;
    }
    return X509_OK;
}

int pbl_secx509_parse_gen_name_for_dir(Asn1Cursor* names, CertDn* dn) {
    while (pbl_secasn1_has_more(names)) {
        Asn1Cursor name;
        int r = pbl_secasn1_next_field(names, &name, 0xA4);
        if (r == ASN1_TAG_MISMATCH) {
            if (pbl_secasn1_next_field(names, &name, 0) != ASN1_OK ||
                name.length == ASN1_INDEFINITE) {
                return X509_MALFORMED;
            }
            continue;
        }
        if (r != ASN1_OK || name.length == ASN1_INDEFINITE) return X509_MALFORMED;
        return pbl_secx509_parse_dn(&name, dn, nullptr);
    }
    return X509_OK;
}

int pbl_secx509_parse_auth_key_id(Asn1Cursor* value, CertInfo* cert) {
    Asn1Cursor aki, element;
    if (pbl_secasn1_next_field(value, &aki, ASN1_TAG_SEQUENCE) != ASN1_OK) return X509_MALFORMED;
    cert->auth_key_id_present = 1;
    int r = pbl_secasn1_next_field(&aki, &element, 0x80);
    if (r == ASN1_OK) {
        cert->auth_key_id = element;
    } else if (r != ASN1_TAG_MISMATCH && r != ASN1_NO_CONTENT) {
        return X509_MALFORMED;
    }
    r = pbl_secasn1_next_field(&aki, &element, 0xA1);
    if (r == ASN1_OK) {
        if (element.length == ASN1_INDEFINITE ||
            pbl_secx509_parse_gen_name_for_dir(&element, &cert->auth_cert_issuer) != X509_OK) {
            return X509_MALFORMED;
        }
    } else if (r != ASN1_TAG_MISMATCH && r != ASN1_NO_CONTENT) {
        return X509_MALFORMED;
    }
    r = pbl_secasn1_next_field(&aki, &element, 0x82);
    if (r == ASN1_OK) {
        cert->auth_cert_serial = element;
    } else if (r != ASN1_TAG_MISMATCH && r != ASN1_NO_CONTENT) {
        return X509_MALFORMED;
    }
    return X509_OK;
}

int pbl_secx509_parse_key_usage(Asn1Cursor* value, CertInfo* cert) {
    Asn1Cursor element;
    Asn1BitString bits;
    if (pbl_secasn1_next_field(value, &element, ASN1_TAG_BIT_STRING) != ASN1_OK ||
        pbl_secasn1_decode_bit_string(&element, &bits) != ASN1_OK) {
        return X509_MALFORMED;
    }
    cert->key_usage_present = 1;
    uint32_t usage = 0;
    if (bits.length >= 1) usage = static_cast<uint32_t>(bits.data[0]) << 1;
    if (bits.length == 2) usage |= bits.data[1] >> 7;
    cert->key_usage = usage;
    return X509_OK;
}

int pbl_secx509_parse_ex_key_usage(Asn1Cursor* value, CertInfo* cert) {
    Asn1Cursor purposes;
    if (pbl_secasn1_next_field(value, &purposes, ASN1_TAG_SEQUENCE) != ASN1_OK) {
        return X509_MALFORMED;
    }
    cert->ex_key_usage_present = 1;
    uint32_t usage = 0;
    while (pbl_secasn1_has_more(&purposes)) {
        Asn1Cursor oid;
        if (pbl_secasn1_next_field(&purposes, &oid, ASN1_TAG_OID) != ASN1_OK) return X509_MALFORMED;
        if (oid_prefix_is(oid, pbl_secx509_ex_key_sauth)) {
            usage |= CERT_EKU_SERVER_AUTH;
        } else if (oid_is(oid, pbl_secx509_ex_key_ms_sgc) ||
                   oid_is(oid, pbl_secx509_ex_key_ns_sgc)) {
            usage |= CERT_EKU_SGC;
        } else if (oid_is(oid, pbl_secx509_ex_key_cauth)) {
            usage |= CERT_EKU_CLIENT_AUTH;
        } else if (oid_is(oid, pbl_secx509_ex_key_code)) {
            usage |= CERT_EKU_CODE_SIGNING;
        } else if (oid_is(oid, pbl_secx509_ex_key_email)) {
            usage |= CERT_EKU_EMAIL;
        } else if (oid_is(oid, pbl_secx509_ex_key_time)) {
            usage |= CERT_EKU_TIME_STAMPING;
        }
    }
    cert->ex_key_usage = usage;
    return X509_OK;
}

int pbl_secx509_parse_basic_constraint(Asn1Cursor* value, CertInfo* cert) {
    Asn1Cursor constraints, element;
    if (pbl_secasn1_next_field(value, &constraints, ASN1_TAG_SEQUENCE) != ASN1_OK) {
        return X509_MALFORMED;
    }
    cert->basic_constraints_present = 1;
    cert->ca = 0;
    cert->path_len = -1;
    int r = pbl_secasn1_next_field(&constraints, &element, ASN1_TAG_BOOLEAN);
    if (r == ASN1_OK) {
        if (pbl_secasn1_decode_boolean(&element, &cert->ca) != ASN1_OK) return X509_MALFORMED;
    } else if (r != ASN1_TAG_MISMATCH && r != ASN1_NO_CONTENT) {
        return X509_MALFORMED;
    }
    r = pbl_secasn1_next_field(&constraints, &element, ASN1_TAG_INTEGER);
    if (r == ASN1_OK) {
        if (element.length == 0 || element.length > 2) return X509_MALFORMED;
        cert->path_len = element.cur[0];
    } else if (r != ASN1_TAG_MISMATCH && r != ASN1_NO_CONTENT) {
        return X509_MALFORMED;
    }
    return X509_OK;
}

int pbl_secx509_parse_extensions(Asn1Cursor* tbs, CertInfo* cert) {
    cert->auth_key_id_present = 0;
    cert->subject_key_id_present = 0;
    cert->key_usage_present = 0;
    cert->ex_key_usage_present = 0;
    cert->basic_constraints_present = 0;
    Asn1Cursor tagged, extensions;
    int r = pbl_secasn1_next_field(tbs, &tagged, 0xA3);
    if (r == ASN1_TAG_MISMATCH || r == ASN1_NO_CONTENT) return X509_OK;
    if (r != ASN1_OK || tagged.length == ASN1_INDEFINITE) return X509_MALFORMED;
    cert->extensions_present = 1;
    if (pbl_secasn1_next_field(&tagged, &extensions, ASN1_TAG_SEQUENCE) != ASN1_OK) {
        return X509_MALFORMED;
    }
    while (pbl_secasn1_has_more(&extensions)) {
        Asn1Cursor extension, oid, flag, value;
        uint8_t critical = 0;
        if (pbl_secasn1_next_field(&extensions, &extension, ASN1_TAG_SEQUENCE) != ASN1_OK ||
            pbl_secasn1_next_field(&extension, &oid, ASN1_TAG_OID) != ASN1_OK) {
            return X509_MALFORMED;
        }
        r = pbl_secasn1_next_field(&extension, &flag, ASN1_TAG_BOOLEAN);
        if (r == ASN1_OK) {
            if (pbl_secasn1_decode_boolean(&flag, &critical) != ASN1_OK) return X509_MALFORMED;
        } else if (r != ASN1_TAG_MISMATCH) {
            return X509_MALFORMED;
        }
        if (pbl_secasn1_next_field(&extension, &value, ASN1_TAG_OCTET_STRING) != ASN1_OK) {
            return X509_MALFORMED;
        }
        int result = X509_OK;
        if (oid_prefix_is(oid, pbl_secx509_ext_auth_key_id)) {
            if (critical) return X509_MALFORMED;
            result = pbl_secx509_parse_auth_key_id(&value, cert);
        } else if (oid.length != 3) {
            if (critical) return X509_MALFORMED;
        } else if (oid_is(oid, pbl_secx509_ext_key_usage)) {
            result = pbl_secx509_parse_key_usage(&value, cert);
        } else if (oid_is(oid, pbl_secx509_ext_ex_key_usage)) {
            result = pbl_secx509_parse_ex_key_usage(&value, cert);
        } else if (oid_is(oid, pbl_secx509_ext_sub_alt_name)) {
            if (cert->subject.count == 0) {
                if (!critical) return X509_MALFORMED;
                Asn1Cursor names;
                if (pbl_secasn1_next_field(&value, &names, ASN1_TAG_SEQUENCE) != ASN1_OK) {
                    return X509_MALFORMED;
                }
                result = pbl_secx509_parse_gen_name_for_dir(&names, &cert->subject);
            }
        } else if (oid_is(oid, pbl_secx509_ext_basic_constraint)) {
            result = pbl_secx509_parse_basic_constraint(&value, cert);
        } else if (oid_is(oid, pbl_secx509_ext_name_constraint) ||
                   oid_is(oid, pbl_secx509_ext_policy_constraint) ||
                   oid_is(oid, pbl_secx509_ext_cert_policies)) {
            // Accepted and ignored.
        } else if (critical) {
            return X509_MALFORMED;
        }
        if (result != X509_OK || pbl_secasn1_has_more(&extension) ||
            !close_ok(&extensions, &extension)) {
            return X509_MALFORMED;
        }
    }
    if (!close_ok(&tagged, &extensions) || pbl_secasn1_has_more(&tagged) ||
        !close_ok(tbs, &tagged)) {
        return X509_MALFORMED;
    }
    return X509_OK;
}

int pbl_secx509_parse_signature(Asn1Cursor* cursor, CertInfo* cert) {
    uint32_t code;
    if (pbl_secx509_parse_sig_algorithm(cursor, &code) != X509_OK) return X509_MALFORMED;
    cert->sig_algorithm = code;
    Asn1Cursor element;
    Asn1BitString bits;
    if (pbl_secasn1_next_field(cursor, &element, ASN1_TAG_BIT_STRING) != ASN1_OK ||
        pbl_secasn1_decode_bit_string(&element, &bits) != ASN1_OK) {
        return X509_MALFORMED;
    }
    const uint8_t* p = bits.data;
    uint32_t n = bits.length;
    while (n > 0 && *p == 0) {
        ++p;
        --n;
    }
    if (n > CERT_MAX_SIGNATURE_BYTES) return X509_MALFORMED;
    cert->signature_value = p;
    cert->signature_value_length = n;
    memcpy(cert->signature, p, n);
    cert->signature_length = n;
    return X509_OK;
}

int pbl_secx509_parse_certificate(const uint8_t* der, const uint8_t* end, CertInfo* cert,
                                  CertAttestInfo* attest) {
    if (cert == nullptr || der == nullptr || end == nullptr || end < der) {
        return X509_BAD_ARGUMENT;
    }
    Asn1Cursor outer;
    if (pbl_secasn1_start(der, end, &outer) != ASN1_OK) return X509_MALFORMED;
    const uint32_t header = static_cast<uint32_t>(outer.cur - der);
    if (outer.length == ASN1_INDEFINITE || header + outer.length > 0xFFFF) return X509_MALFORMED;
    cert->tbs_offset = header;
    cert->der_length = header + outer.length;

    const uint8_t* tbs_start = outer.cur;
    Asn1Cursor tbs;
    if (pbl_secasn1_next_field(&outer, &tbs, ASN1_TAG_SEQUENCE) != ASN1_OK ||
        tbs.length == ASN1_INDEFINITE || pbl_secx509_parse_version(&tbs, cert) != X509_OK ||
        pbl_secasn1_next_field(&tbs, &cert->serial, ASN1_TAG_INTEGER) != ASN1_OK ||
        pbl_secx509_parse_sig_algorithm(&tbs, &cert->tbs_sig_algorithm) != X509_OK ||
        pbl_secx509_parse_dn(&tbs, &cert->issuer, nullptr) != X509_OK ||
        pbl_secx509_parse_validity(&tbs, cert) != X509_OK ||
        pbl_secx509_parse_dn(&tbs, &cert->subject, attest) != X509_OK ||
        pbl_secx509_parse_pub_key(&tbs, &cert->public_key) != X509_OK) {
        return X509_MALFORMED;
    }
    cert->chain_key = cert->public_key;
    if (cert->public_key.algorithm != CERT_KEY_RSA) return X509_UNSUPPORTED;

    cert->path_len = -1;
    cert->extensions_present = 0;
    if (cert->version >= 1) {
        if (pbl_secx509_parse_unique_id(&tbs, &cert->issuer_unique_id, 0x81) != X509_OK ||
            pbl_secx509_parse_unique_id(&tbs, &cert->subject_unique_id, 0x82) != X509_OK) {
            return X509_MALFORMED;
        }
    }
    if (cert->version == 2 && pbl_secx509_parse_extensions(&tbs, cert) != X509_OK) {
        return X509_MALFORMED;
    }
    if (!close_ok(&outer, &tbs)) return X509_MALFORMED;
    cert->tbs_length = static_cast<uint32_t>(outer.cur - tbs_start);

    if (pbl_secx509_parse_signature(&outer, cert) != X509_OK) return X509_MALFORMED;
    if (cert->sig_algorithm == pbl_secx509_unsupported_code) return X509_UNSUPPORTED;
    if (cert->tbs_sig_algorithm == pbl_secx509_unsupported_code) return X509_UNSUPPORTED;
    if (pbl_secasn1_end(&outer) != ASN1_OK) return X509_MALFORMED;
    return X509_OK;
}

int pbl_secx509_check_issued(const CertInfo* issuer, const CertInfo* subject) {
    int r = pbl_secx509_name_cmp(&issuer->subject, &subject->issuer);
    if (r != 0) return r;
    if (subject->auth_key_id_present) {
        const Asn1Cursor& key_id = subject->auth_key_id;
        if (key_id.length != 0 && issuer->subject_key_id_present) {
            const Asn1Cursor& own = issuer->subject_key_id;
            if (key_id.length != own.length) {
                return static_cast<int>(key_id.length) - static_cast<int>(own.length);
            }
            r = memcmp(key_id.cur, own.cur, key_id.length);
            if (r != 0) return r;
        }
        const Asn1Cursor& serial = subject->auth_cert_serial;
        if (serial.length != 0) {
            if (serial.length != issuer->serial.length) {
                return static_cast<int>(serial.length) - static_cast<int>(issuer->serial.length);
            }
            r = memcmp(serial.cur, issuer->serial.cur, serial.length);
            if (r != 0) return r;
        }
        if (subject->auth_cert_issuer.data != nullptr) {
            r = pbl_secx509_name_cmp(&subject->auth_cert_issuer, &issuer->issuer);
            if (r != 0) return r;
        }
    }
    if (issuer->key_usage_present && (issuer->key_usage & CERT_KU_KEY_CERT_SIGN) == 0) return -1;
    return 0;
}

bool pbl_secx509_check_purpose(const CertInfo* cert, int32_t purpose) {
    return purpose == CERT_PURPOSE_ANY || !cert->extensions_present ||
           purpose == CERT_PURPOSE_CHAIN;
}

int pbl_secx509_check_cert_list(const CertList* list, uint32_t /*reserved*/, int32_t purpose) {
    if (list == nullptr || list->count == 0 || list->count > CERT_LIST_SIZE) {
        return CERT_LIST_NOT_A_CHAIN;
    }
    for (uint32_t i = 0; i < list->count; ++i) {
        const CertInfo& cert = list->certs[i];
        if (purpose != 0) {
            if (!pbl_secx509_check_purpose(&cert, purpose)) return CERT_LIST_NOT_A_CHAIN;
            if (i > 1 && cert.path_len != -1 && i > static_cast<uint32_t>(cert.path_len) + 1) {
                return CERT_LIST_NOT_A_CHAIN;
            }
        }
        if (i + 1 < list->count) {
            const CertInfo& next = list->certs[i + 1];
            if (pbl_secx509_check_issued(&next, &cert) != 0) return CERT_LIST_NOT_A_CHAIN;
            if (next.basic_constraints_present && !next.ca) return CERT_LIST_NOT_A_CHAIN;
        }
    }
    return 0;
}

int pbl_secx509_get_asn1_cert_size(const uint8_t* der, const uint8_t* end, uint32_t* size) {
    Asn1Cursor outer;
    if (size == nullptr || pbl_secasn1_start(der, end, &outer) != ASN1_OK ||
        outer.length == ASN1_INDEFINITE) {
        return 1;
    }
    *size = static_cast<uint32_t>(outer.cur - der) + outer.length;
    return 0;
}

int pbl_secx509_skip_num_certs(const uint8_t** position, const uint8_t* end, uint32_t n) {
    if (position == nullptr) return 1;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t size;
        if (pbl_secx509_get_asn1_cert_size(*position, end, &size) != 0) return 1;
        *position += size;
    }
    return 0;
}

int pbl_secx509_parse_cert_buffer(const uint8_t* buffer, int32_t length, CertList* list,
                                  const CertSelection* selection) {
    if (buffer == nullptr || list == nullptr || selection == nullptr || length < 0 ||
        length > 0x3FFFC) {
        return 1;
    }
    list->count = 0;
    const uint8_t* position = buffer;
    const uint8_t* end = buffer + length;
    uint32_t total = 0;
    if (selection->enabled) {
        const uint8_t* p = buffer;
        uint32_t size;
        while (p < end && *p != 0xFF && pbl_secx509_get_asn1_cert_size(p, end, &size) == 0) {
            p += size;
            ++total;
            if (total > 8) return 1;
        }
        if (total == 0 || selection->chosen_root < 1 || selection->root_count < 1 ||
            selection->chosen_root > selection->root_count || selection->root_count > total) {
            return 1;
        }
    }
    uint32_t parsed = 0;
    while (list->count < CERT_LIST_SIZE) {
        if (selection->enabled && parsed == total - selection->root_count &&
            pbl_secx509_skip_num_certs(&position, end, selection->chosen_root - 1) != 0) {
            return 1;
        }
        CertInfo* cert = &list->certs[list->count];
        memset(cert, 0, sizeof *cert);
        if (pbl_secx509_parse_certificate(position, end, cert, nullptr) != X509_OK) return 1;
        cert->from_buffer = 1;
        position += cert->der_length;
        ++list->count;
        ++parsed;
        if (pbl_secx509_name_cmp(&cert->issuer, &cert->subject) == 0) break;
        if (selection->enabled && parsed > total - selection->root_count) break;
    }
    if (selection->enabled &&
        pbl_secx509_skip_num_certs(&position, end,
                                   selection->root_count - selection->chosen_root) != 0) {
        return 1;
    }
    for (; position < end; ++position) {
        if (*position != 0xFF) return 1;
    }
    return 0;
}
