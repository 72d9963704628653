/*
 * Parses DER or BER SignedData in place and verifies a signer's RSA signature with a key from the
 * embedded certificates. A caller takes the one static context, parses a buffer into it and then
 * queries by signer or certificate index; nearly every query walks the bytes again from the
 * recorded field positions. Results are mostly pointers into the caller's buffer, which must
 * therefore outlive the context's use. Parsed certificates, digests and the signer key sit in file
 * statics that later calls overwrite, so calls must not overlap and a result needed longer has to
 * be copied.
 */
#include "Pkcs7.h"

#include <cstring>

#include "SecbootHash.h"

// Pairs of (mask, count) for secpkcs7_walk, one pair per step of secpkcs7_parse_buffer. The pair
// {2, 4} enters the ContentInfo, skips its OID, enters the [0] wrapper and enters the SignedData,
// which leaves the cursor on the version. Each {1, 1} skips one field to reach the next.
const uint32_t skip_elements[12] = {2, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

namespace {

Pkcs7Context s_context;
// Holds the certificate parsed last; each secpkcs7_get_cert_by_index that reaches the parser
// overwrites it.
CertInfo s_cert;
CertAttestInfo s_attest_scratch;
// Used twice in one verification: first for the content digest, then, when there are authenticated
// attributes, for the digest of those attributes.
uint8_t s_digest[32];
CertPublicKey s_signer_key;

// Nesting of indefinite lengths followed to find an element's end.
constexpr int kMaxIndefiniteDepth = 8;

// One tag-length-value, with pointers into the buffer being read. `total` covers the header, the
// value and a closing 00 00 if there is one, so start + total is where the next element begins;
// `value_length` leaves the closing bytes out.
struct Element {
    const uint8_t* start;
    const uint8_t* value;
    uint32_t value_length;
    uint32_t total;
    uint8_t identifier;
};

// Reads one element header at `p` and works out its extent. `out` may already be partly filled
// when the result is false, so its content counts only after true.
bool read_element(const uint8_t* p, const uint8_t* end, Element* out, int depth) {
    // The outermost element is depth 0 and depth 8 is still read. A child at depth 9 fails the
    // whole element, which bounds the recursion on nested indefinite lengths.
    if (p == nullptr || end == nullptr || p >= end || depth > kMaxIndefiniteDepth) return false;
    const uint8_t* cur = p;
    uint32_t tag;
    uint32_t length;
    if (secasn1_decode_tag(&cur, end, &tag) != ASN1_OK ||
        pbl_secasn1_decode_length(&cur, end, &length) != ASN1_OK) {
        return false;
    }
    out->start = p;
    out->value = cur;
    out->identifier = p[0];
    const uint32_t header = static_cast<uint32_t>(cur - p);
    if (length != ASN1_INDEFINITE) {
        out->value_length = length;
        out->total = header + length;
    } else {
        // The content runs to the 00 00 that closes it, over nested elements.
        const uint8_t* q = cur;
        // For 30 80 02 01 05 00 00 the header is 2 bytes, the loop steps over the 3-byte INTEGER
        // and stops at 00 00, giving value_length 3 and total 7. If the closing bytes are missing,
        // q reaches the end and the child read fails.
        for (;;) {
            if (end - q >= 2 && q[0] == 0 && q[1] == 0) break;
            Element child;
            if (!read_element(q, end, &child, depth + 1)) return false;
            q += child.total;
        }
        out->value_length = static_cast<uint32_t>(q - cur);
        out->total = header + out->value_length + 2;
    }
    return out->total <= static_cast<uintptr_t>(end - p);
}

bool element(const uint8_t* p, const uint8_t* end, Element* out) {
    return read_element(p, end, out, 0);
}

// The element after `previous` inside `container`, or false at its end.
bool next_in(const Element& container, const uint8_t* after, Element* out) {
    const uint8_t* end = container.value + container.value_length;
    if (after >= end) return false;
    // A malformed element gives false just as the end of the container does, so callers that loop
    // on this cannot tell the two apart.
    return element(after, end, out);
}

bool first_in(const Element& container, Element* out) {
    return next_in(container, container.value, out);
}

// `previous` and `out` may be the same object: the next position is computed from `previous`
// before anything is written. Several callers step with following(x, e, &e).
bool following(const Element& container, const Element& previous, Element* out) {
    return next_in(container, previous.start + previous.total, out);
}

// Low five bits of the identifier, without class or constructed bit: 0xA0 gives 0 and 0x31 gives
// 0x11. Code that needs the class has to test the top two bits itself.
uint32_t tag_number(const Element& e) { return e.identifier & 0x1Fu; }

// Rebuilds the Element of a recorded field from its stored start and length. False also means that
// the field was absent from the SignedData.
bool field(const Pkcs7Context* context, Pkcs7Field which, Element* out) {
    if (context->elements[which] == nullptr) return false;
    return element(context->elements[which],
                   context->elements[which] + context->element_lengths[which], out);
}

// The parts of one SignerInfo in their encoded order. `auth_attrs` is set only when
// `has_auth_attrs` is true.
struct SignerFields {
    Element info;
    Element version;
    Element sid;
    Element digest_algorithm;
    Element auth_attrs;
    bool has_auth_attrs;
    Element signature_algorithm;
    Element encrypted_digest;
};

// Locates signer number `signer`, counted from 0, and splits it into its parts. The public getters
// for signer data build on this, so they share its results: 6 for a null context, 5 before a
// successful parse, 3 for an index past the last signer or a missing part.
int signer_fields(const Pkcs7Context* context, uint32_t signer, SignerFields* out) {
    if (context == nullptr) return PKCS7_NULL;
    if (context->buffer == nullptr) return PKCS7_NOT_LOADED;
    Element infos;
    if (!field(context, PKCS7_SIGNER_INFOS, &infos)) return PKCS7_MALFORMED;
    const uint8_t* found;
    uint32_t found_length;
    if (secpkcs7_get_element_by_index(infos.start, infos.start + infos.total, signer, &found,
                                      &found_length) != PKCS7_OK ||
        !element(found, found + found_length, &out->info)) {
        return PKCS7_MALFORMED;
    }
    Element e;
    if (!first_in(out->info, &out->version) || !following(out->info, out->version, &out->sid) ||
        !following(out->info, out->sid, &out->digest_algorithm) ||
        !following(out->info, out->digest_algorithm, &e)) {
        return PKCS7_MALFORMED;
    }
    // The attributes are optional, so the fourth part decides: 0xA0 is context class with tag 0
    // and means attributes, while 0x30 is the SEQUENCE of the signature algorithm. With attributes
    // present, the signature algorithm is one element further on.
    out->has_auth_attrs = tag_number(e) == 0 && (e.identifier & 0xC0) == 0x80;
    if (out->has_auth_attrs) {
        out->auth_attrs = e;
        if (!following(out->info, e, &e)) return PKCS7_MALFORMED;
    }
    out->signature_algorithm = e;
    if (!following(out->info, out->signature_algorithm, &out->encrypted_digest)) {
        return PKCS7_MALFORMED;
    }
    return PKCS7_OK;
}

// Code of the OID that opens an AlgorithmIdentifier.
uint32_t algorithm_code(const Element& algorithm) {
    Element oid;
    // 0 stands for an unreadable or unknown algorithm; it cannot clash with a real code, since the
    // arc numbers in kArcs start at 1.
    if (!first_in(algorithm, &oid)) return 0;
    return secpkcs7_map_oid(oid.start, oid.total);
}

bool signer_matches(const CertInfo& cert, const uint8_t* issuer, uint16_t issuer_length,
                    const uint8_t* serial, uint16_t serial_length) {
    // Compared over the signer's lengths; a shorter certificate field never matches.
    return cert.issuer.length >= issuer_length && cert.serial.length >= serial_length &&
           memcmp(cert.issuer.data, issuer, issuer_length) == 0 &&
           memcmp(cert.serial.cur, serial, serial_length) == 0;
}

// `length` counts the final content byte although `content` omits it, so length - 1 bytes of
// `content` are significant and the rest are zero padding. A new arc must keep to this and take a
// number not used by another row.
struct Arc {
    uint8_t number;
    uint8_t length;  // length byte of the OID
    uint8_t content[12];
};

// OID arcs: the length byte and every content byte but the last.
const Arc kArcs[] = {
    {2, 9, {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01}},
    {3, 5, {0x2B, 0x0E, 0x03, 0x02}},
    {1, 3, {0x55, 0x04}},
    {4, 3, {0x55, 0x1D}},
    {5, 9, {0x60, 0x86, 0x48, 0x01, 0x86, 0xF8, 0x42, 0x01}},
    {6, 11, {0x60, 0x86, 0x48, 0x01, 0x86, 0xF8, 0x45, 0x01, 0x07, 0x01}},
    {7, 10, {0x2B, 0x06, 0x01, 0x04, 0x01, 0x82, 0x37, 0x01, 0x03}},
    {8, 9, {0x60, 0x86, 0x48, 0x01, 0x86, 0xF8, 0x42, 0x04}},
    {9, 9, {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x09}},
    {10, 8, {0x2B, 0x06, 0x01, 0x05, 0x05, 0x07, 0x01}},
    {11, 10, {0x60, 0x86, 0x48, 0x01, 0x86, 0xF8, 0x45, 0x01, 0x06}},
    {12, 8, {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x02}},
    {13, 8, {0x2B, 0x06, 0x01, 0x05, 0x05, 0x07, 0x03}},
    // Our private-enterprise arcs: 1.3.6.1.4.1.99999.9.3 and .9.4.1.
    {14, 11, {0x2B, 0x06, 0x01, 0x04, 0x01, 0x86, 0x8D, 0x1F, 0x09, 0x03}},
    {16, 12, {0x2B, 0x06, 0x01, 0x04, 0x01, 0x86, 0x8D, 0x1F, 0x09, 0x04, 0x01}},
    {17, 11, {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x09, 0x10, 0x02}},
    {18, 11, {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x09, 0x10, 0x01}},
    {19, 9, {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07}},
    {15, 9, {0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02}},
};

}  // namespace

int secpkcs7_element_value_length(const uint8_t** cursor, const uint8_t* end, uint32_t* length) {
    return pbl_secasn1_decode_length(cursor, end, length) == ASN1_OK ? PKCS7_OK : PKCS7_MALFORMED;
}

uint32_t secpkcs7_element_length(const uint8_t* identifier, const uint8_t* end) {
    Element e;
    return element(identifier, end, &e) ? e.total : 0;
}

int secpkcs7_element_value(const uint8_t* identifier, const uint8_t* end, const uint8_t** value,
                           uint32_t* value_length) {
    Element e;
    if (value == nullptr || value_length == nullptr) return PKCS7_NULL;
    if (!element(identifier, end, &e)) return PKCS7_MALFORMED;
    *value = e.value;
    *value_length = e.value_length;
    if (e.identifier == 0x03) {
        // An empty BIT STRING has no unused-bits byte to step over; going on would wrap the length
        // from 0 to 0xFFFFFFFF.
        if (e.value_length == 0) return PKCS7_MALFORMED;
        ++*value;
        --*value_length;
    }
    return PKCS7_OK;
}

int secpkcs7_secx509_check_issued(const CertInfo* issuer, const CertInfo* subject) {
    if (issuer == nullptr || subject == nullptr) return PKCS7_NULL;
    // The X.509 routine reports a match as 0, which becomes 1 here. The null result above is 6,
    // also nonzero, so callers must compare with 1 and not test for truth.
    return pbl_secx509_check_issued(issuer, subject) == 0 ? 1 : 0;
}

// Hands out the static context with its function table filled in. A second call gives 8 until
// secpkcs7_delete_ctx has run. Chain building calls through this table, so the context must come
// from here.
int secpkcs7_new_ctx(Pkcs7Context** context_out) {
    if (context_out == nullptr) return PKCS7_NULL;
    if (s_context.in_use) return PKCS7_IN_USE;
    memset(&s_context, 0, sizeof s_context);
    s_context.in_use = 1;
    s_context.element_value_length = secpkcs7_element_value_length;
    s_context.element_length = secpkcs7_element_length;
    s_context.element_value = secpkcs7_element_value;
    s_context.check_issued = secpkcs7_secx509_check_issued;
    *context_out = &s_context;
    return PKCS7_OK;
}

// Ignores its argument and clears the one static context, so null is accepted and a pointer
// obtained earlier then refers to a zeroed context with nothing loaded.
int secpkcs7_delete_ctx(Pkcs7Context* /*context*/) {
    memset(&s_context, 0, sizeof s_context);
    return PKCS7_OK;
}

// Moves the cursor `count` steps: a set bit in `mask` skips the element of that step, a clear bit
// enters it. The bit is found by shifting 1u, so count must not exceed 32. The cursor is left
// unchanged when an element cannot be read.
bool secpkcs7_walk(const uint8_t** cursor, const uint8_t* end, uint32_t mask, uint32_t count) {
    const uint8_t* p = *cursor;
    for (uint32_t step = 0; step < count; ++step) {
        // Running out of bytes early is no failure; the caller sees the cursor at the end and
        // decides what that means.
        if (p >= end) break;
        Element e;
        if (!element(p, end, &e)) return false;
        if (mask & (1u << step)) {
            p = e.start + e.total;
        } else {
            p = e.value;
            // Entering a BIT STRING also passes its unused-bits byte. An empty one at the very end
            // pushes p beyond `end`, which the final comparison turns into false.
            if (e.identifier == 0x03) ++p;
        }
    }
    *cursor = p;
    return p <= end;
}

// Records where each SignedData field starts and how long it is, without copying the bytes. A
// message that ends early still parses; the slots not reached stay null and the getters report
// them.
int secpkcs7_parse_buffer(Pkcs7Context* context, const uint8_t* buffer, uint32_t length) {
    if (context == nullptr || buffer == nullptr) return PKCS7_NULL;
    memset(context->elements, 0, sizeof context->elements);
    memset(context->element_lengths, 0, sizeof context->element_lengths);
    // Cleared first and set again only after the fields have been read, so a failed parse leaves
    // the context in the not-loaded state even if some slots were filled.
    context->buffer = nullptr;
    context->length = 0;
    const uint8_t* end = buffer + length;
    const uint8_t* p = buffer;

    // A bare SignedData: its SEQUENCE opens with the version INTEGER, so the
    // first step only enters it.
    Element outer;
    if (!element(p, end, &outer)) return PKCS7_DOES_NOT_FIT;
    // A ContentInfo opens with an OID (0x06), so an INTEGER as first child identifies the bare
    // form. Its walk has mask 0 and count 1, which enters one level and lands on the version.
    const bool bare = outer.value_length > 0 && outer.value[0] == 0x02;
    if (!secpkcs7_walk(&p, end, bare ? 0 : skip_elements[0], bare ? 1 : skip_elements[1])) {
        return PKCS7_DOES_NOT_FIT;
    }
    int slot = PKCS7_VERSION;
    for (int pair = 0; pair < PKCS7_FIELD_COUNT; ++pair) {
        if (pair > 0) {
            if (!secpkcs7_walk(&p, end, skip_elements[2 * pair], skip_elements[2 * pair + 1])) {
                return PKCS7_DOES_NOT_FIT;
            }
            if (p >= end) break;
            // The version, digest algorithms and content info are mandatory and go by position.
            // What follows is partly optional, so there the tag picks the slot: 0xA0 certificates,
            // 0xA1 CRLs, and other tag numbers, such as the 0x11 of a SET, signer infos.
            if (pair <= PKCS7_CONTENT_INFO) {
                slot = pair;
            } else {
                uint32_t number = p[0] & 0x1Fu;
                int chosen = number == 0   ? PKCS7_CERTIFICATES
                             : number == 1 ? PKCS7_CRLS
                                           : PKCS7_SIGNER_INFOS;
                // Slots must strictly rise, which rejects repeated or misordered fields: a second
                // [0] after the certificates would choose slot 3 while slot is already 3.
                if (chosen <= slot) return PKCS7_DOES_NOT_FIT;
                slot = chosen;
            }
        }
        Element e;
        if (!element(p, end, &e)) return PKCS7_DOES_NOT_FIT;
        context->elements[slot] = p;
        context->element_lengths[slot] = e.total;
        if (slot == PKCS7_SIGNER_INFOS) break;
    }
    context->buffer = buffer;
    context->length = length;
    return PKCS7_OK;
}

// Counts from 0 and walks from the first child on each call. An index past the last child gives
// PKCS7_MALFORMED, which the certificate loops in this module use as their end signal.
int secpkcs7_get_element_by_index(const uint8_t* container, const uint8_t* end, uint32_t index,
                                  const uint8_t** found, uint32_t* found_length) {
    Element outer, e;
    if (!element(container, end, &outer) || !first_in(outer, &e)) return PKCS7_MALFORMED;
    for (uint32_t i = 0; i < index; ++i) {
        if (!following(outer, e, &e)) return PKCS7_MALFORMED;
    }
    *found = e.start;
    *found_length = e.total;
    return PKCS7_OK;
}

// Returns 0 both when the signer has no attributes and when it cannot be read. The element handed
// back still starts with its [0] tag, not with the SET tag under which it is signed.
int secpkcs7_get_auth_attrs(Pkcs7Context* context, uint32_t signer, const uint8_t** attrs,
                            uint32_t* attrs_length) {
    SignerFields fields;
    if (signer_fields(context, signer, &fields) != PKCS7_OK || !fields.has_auth_attrs) return 0;
    if (attrs != nullptr) *attrs = fields.auth_attrs.start;
    if (attrs_length != nullptr) *attrs_length = fields.auth_attrs.total;
    return 1;
}

int secpkcs7_get_signer_id(Pkcs7Context* context, uint32_t signer, const uint8_t** issuer,
                           uint16_t* issuer_length, const uint8_t** serial,
                           uint16_t* serial_length) {
    if (issuer == nullptr || issuer_length == nullptr || serial == nullptr ||
        serial_length == nullptr) {
        return PKCS7_NULL;
    }
    SignerFields fields;
    int r = signer_fields(context, signer, &fields);
    if (r != PKCS7_OK) return r;
    Element name, number;
    // The lengths are returned in 16 bits. Without the limit a name of 0x10005 bytes would be cut
    // to 5, and only those 5 bytes would be compared with a certificate.
    if (!first_in(fields.sid, &name) || !following(fields.sid, name, &number) ||
        name.value_length > 0xFFFF || number.value_length > 0xFFFF) {
        return PKCS7_MALFORMED;
    }
    *issuer = name.value;
    *issuer_length = static_cast<uint16_t>(name.value_length);
    *serial = number.value;
    *serial_length = static_cast<uint16_t>(number.value_length);
    return PKCS7_OK;
}

int secpkcs7_get_raw_cert(Pkcs7Context* context, uint32_t index, const uint8_t** der,
                          uint32_t* der_length) {
    if (context == nullptr || der == nullptr || der_length == nullptr) return PKCS7_NULL;
    if (context->buffer == nullptr) return PKCS7_NOT_LOADED;
    // A missing certificates field gets its own result, 2; a field that is present but empty gives
    // 3 from the index lookup.
    if (context->elements[PKCS7_CERTIFICATES] == nullptr) return PKCS7_NO_CERTS;
    const uint8_t* start = context->elements[PKCS7_CERTIFICATES];
    return secpkcs7_get_element_by_index(
        start, start + context->element_lengths[PKCS7_CERTIFICATES], index, der, der_length);
}

// On success `cert_out` points at s_cert, so it is valid until the next call; callers that keep a
// certificate copy the struct.
int secpkcs7_get_cert_by_index(Pkcs7Context* context, uint32_t index, CertInfo** cert_out,
                               uint32_t* der_length_out) {
    const uint8_t* der;
    uint32_t length;
    int r = secpkcs7_get_raw_cert(context, index, &der, &length);
    if (r != PKCS7_OK) return r;
    // Cleared so that no field of the certificate parsed before can show through in this one.
    memset(&s_cert, 0, sizeof s_cert);
    memset(&s_attest_scratch, 0, sizeof s_attest_scratch);
    if (pbl_secx509_parse_certificate(der, der + length, &s_cert, &s_attest_scratch) != X509_OK) {
        return PKCS7_BAD_CERT;
    }
    if (cert_out != nullptr) *cert_out = &s_cert;
    if (der_length_out != nullptr) *der_length_out = s_cert.der_length;
    return PKCS7_OK;
}

int secpkcs7_get_pubkey_from_sig_index(Pkcs7Context* context, uint32_t signer,
                                       CertPublicKey* key_out) {
    if (key_out == nullptr) return PKCS7_NULL;
    const uint8_t *issuer, *serial;
    uint16_t issuer_length, serial_length;
    int r =
        secpkcs7_get_signer_id(context, signer, &issuer, &issuer_length, &serial, &serial_length);
    if (r != PKCS7_OK) return r;
    // There is no count to stop at: the lookup past the last certificate fails and its result,
    // PKCS7_MALFORMED, is what the caller gets when nothing matches. A certificate that does not
    // parse ends the search too, even if a later one would match.
    for (uint32_t index = 0;; ++index) {
        CertInfo* cert;
        r = secpkcs7_get_cert_by_index(context, index, &cert, nullptr);
        if (r != PKCS7_OK) return r;
        if (signer_matches(*cert, issuer, issuer_length, serial, serial_length)) {
            *key_out = cert->public_key;
            return PKCS7_OK;
        }
    }
}

// Counts the certificates, puts the signer's first in the list, then repeatedly adds certificates
// that issued one already listed. With the signer at index 1, its issuer at 0 and the root at 2,
// the list becomes 1, 0, 2.
int secpkcs7_get_cert_chain_from_sig_index(Pkcs7Context* context, uint32_t signer, CertList* list,
                                           uint8_t* der_buffer, uint32_t* der_total) {
    if (context == nullptr || list == nullptr || der_buffer == nullptr || der_total == nullptr) {
        return PKCS7_NULL;
    }
    *der_total = 0;
    const uint8_t *issuer, *serial;
    uint16_t issuer_length, serial_length;
    int r =
        secpkcs7_get_signer_id(context, signer, &issuer, &issuer_length, &serial, &serial_length);
    if (r != PKCS7_OK) return r;

    // Eight bits wide, so CERT_LIST_SIZE must stay below 255 or the limit check in the loop could
    // never trigger.
    uint8_t count = 0;
    int first = PKCS7_OK;
    for (;;) {
        const uint8_t* der;
        uint32_t length;
        int found = secpkcs7_get_raw_cert(context, count, &der, &length);
        if (found != PKCS7_OK) {
            // A failure on index 0 is a real error and is kept, telling a missing field (2) from
            // an empty one (3). Later failures just mark the end of the certificates.
            if (count == 0) first = found;
            break;
        }
        // More certificates than the list and its marks hold.
        if (++count > CERT_LIST_SIZE) return PKCS7_DOES_NOT_FIT;
    }
    if (count == 0) return first;

    // Marks certificates already listed. Without it a self-signed root, which is its own issuer,
    // would be appended again on each pass.
    bool used[CERT_LIST_SIZE] = {};
    // Adds one certificate to both the list and the DER buffer, or neither. `cert` refers to
    // s_cert, which stays intact because secpkcs7_get_raw_cert does not parse. der_total never
    // passes the buffer size, so the subtraction cannot wrap: at 10000 bytes used, up to 240 more
    // fit.
    auto append = [&](uint32_t index, const CertInfo& cert) {
        const uint8_t* der;
        uint32_t length;
        if (list->count >= CERT_LIST_SIZE ||
            secpkcs7_get_raw_cert(context, index, &der, &length) != PKCS7_OK ||
            cert.der_length > PKCS7_CHAIN_BUFFER_SIZE - *der_total) {
            return false;
        }
        list->certs[list->count++] = cert;
        used[index] = true;
        memcpy(der_buffer + *der_total, der, cert.der_length);
        *der_total += cert.der_length;
        return true;
    };

    bool found_signer = false;
    for (uint32_t k = 0; k < count && !found_signer; ++k) {
        CertInfo* cert;
        r = secpkcs7_get_cert_by_index(context, k, &cert, nullptr);
        if (r != PKCS7_OK) return r;
        if (signer_matches(*cert, issuer, issuer_length, serial, serial_length)) {
            // The list is emptied only once the signer is found, so an earlier failure leaves the
            // caller's list as it was.
            list->count = 0;
            if (!append(k, *cert)) return PKCS7_DOES_NOT_FIT;
            found_signer = true;
        }
    }
    if (!found_signer) return PKCS7_MALFORMED;

    r = PKCS7_OK;
    // list->count grows while this loop runs, so each appended issuer is later searched for its
    // own issuer; the loop ends when a pass over the last entry adds nothing.
    for (uint32_t u = 0; u < list->count; ++u) {
        for (uint32_t k = 0; k < count; ++k) {
            if (used[k]) continue;
            CertInfo* cert;
            r = secpkcs7_get_cert_by_index(context, k, &cert, nullptr);
            // Leaves the scan for this entry only. The bad certificate stays unmarked, so later
            // scans stop at it as well and its error is returned, with the list holding the chain
            // built so far.
            if (r != PKCS7_OK) break;
            if (context->check_issued(cert, &list->certs[u]) == 1 && !append(k, *cert)) {
                return PKCS7_DOES_NOT_FIT;
            }
        }
    }
    return r;
}

int secpkcs7_get_si_sig(Pkcs7Context* context, uint32_t signer, const uint8_t** signature_out,
                        uint32_t* length_out) {
    if (signature_out == nullptr || length_out == nullptr) return PKCS7_NULL;
    SignerFields fields;
    int r = signer_fields(context, signer, &fields);
    if (r != PKCS7_OK) return r;
    if (fields.encrypted_digest.value_length == 0) return PKCS7_MALFORMED;
    *signature_out = fields.encrypted_digest.value;
    *length_out = fields.encrypted_digest.value_length;
    return PKCS7_OK;
}

// Turns the two OID codes into a hash type and a key type. Result 9 means an algorithm not handled
// here, 4 a signature algorithm that names a hash the digest algorithm is not accepted with.
// `hash_type_out` is written only on success.
int secpkcs7_get_sig_and_hash_alg(uint32_t signature_code, uint32_t digest_code,
                                  uint32_t* hash_type_out, uint32_t* key_type_out) {
    if (hash_type_out == nullptr || key_type_out == nullptr) return PKCS7_NULL;
    *key_type_out = PKCS7_KEY_RSA;
    const bool digest_sha1 = digest_code == OID_SHA1_WITH_RSA || digest_code == OID_OIW_SHA1 ||
                             digest_code == OID_PKCS_2_7;
    // Plain rsaEncryption names no hash, so the digest algorithm alone selects it.
    if (signature_code == OID_RSA_ENCRYPTION) {
        if (digest_sha1) {
            *hash_type_out = SECBOOT_HASH_SHA1;
        } else if (digest_code == OID_SHA256_WITH_RSA || digest_code == OID_NIST_SHA256) {
            *hash_type_out = SECBOOT_HASH_SHA256;
        } else {
            return PKCS7_UNSUPPORTED;
        }
        return PKCS7_OK;
    }
    if (signature_code == OID_SHA1_WITH_RSA) {
        if (!digest_sha1) return PKCS7_DOES_NOT_FIT;
        *hash_type_out = SECBOOT_HASH_SHA1;
        return PKCS7_OK;
    }
    if (signature_code == OID_SHA256_WITH_RSA || signature_code == OID_NIST_SHA256) {
        if (digest_code != OID_SHA256_WITH_RSA) return PKCS7_DOES_NOT_FIT;
        *hash_type_out = SECBOOT_HASH_SHA256;
        return PKCS7_OK;
    }
    return PKCS7_UNSUPPORTED;
}

// An unrecognised algorithm stores PKCS7_TYPE_UNKNOWN and returns 3; if the signer itself cannot
// be read, `type_out` is left untouched.
int secpkcs7_get_si_hash_alg(Pkcs7Context* context, uint32_t signer, uint32_t* type_out) {
    if (type_out == nullptr) return PKCS7_NULL;
    SignerFields fields;
    int r = signer_fields(context, signer, &fields);
    if (r != PKCS7_OK) return r;
    switch (algorithm_code(fields.digest_algorithm)) {
        case OID_SHA1_WITH_RSA:
        case OID_OIW_SHA1:
        case OID_PKCS_2_7:
            *type_out = SECBOOT_HASH_SHA1;
            return PKCS7_OK;
        case OID_SHA256_WITH_RSA:
        case OID_NIST_SHA256:
            *type_out = SECBOOT_HASH_SHA256;
            return PKCS7_OK;
        default:
            *type_out = PKCS7_TYPE_UNKNOWN;
            return PKCS7_MALFORMED;
    }
}

int secpkcs7_get_si_sig_alg(Pkcs7Context* context, uint32_t signer, uint32_t* type_out) {
    if (type_out == nullptr) return PKCS7_NULL;
    SignerFields fields;
    int r = signer_fields(context, signer, &fields);
    if (r != PKCS7_OK) return r;
    switch (algorithm_code(fields.signature_algorithm)) {
        case OID_RSA_ENCRYPTION:
        case OID_SHA1_WITH_RSA:
        case OID_SHA256_WITH_RSA:
            *type_out = PKCS7_KEY_RSA;
            return PKCS7_OK;
        default:
            *type_out = PKCS7_TYPE_UNKNOWN;
            return PKCS7_MALFORMED;
    }
}

// Verifies one signer, either against a digest supplied by the caller or, with a null `digest`,
// against the embedded content. Success means the signature fits the key of the matching embedded
// certificate; the chain above that certificate is not examined here.
int secpkcs7_verify_si(Pkcs7Context* context, uint32_t signer, const uint8_t* digest,
                       uint32_t digest_length) {
    if (context == nullptr) return PKCS7_NULL;
    if (context->buffer == nullptr) return PKCS7_NOT_LOADED;
    SignerFields fields;
    int r = signer_fields(context, signer, &fields);
    if (r != PKCS7_OK) return r;
    uint32_t hash_type, key_type;
    r = secpkcs7_get_sig_and_hash_alg(algorithm_code(fields.signature_algorithm),
                                      algorithm_code(fields.digest_algorithm), &hash_type,
                                      &key_type);
    if (r != PKCS7_OK) return r;

    uint32_t length;
    if (digest != nullptr) {
        if (digest_length < 1 || digest_length > sizeof s_digest) return PKCS7_MALFORMED;
        memcpy(s_digest, digest, digest_length);
        length = digest_length;
    } else {
        // The content info holds a type OID and a [0] wrapper around the content. The hash runs
        // over the inner element's value, without its tag and length bytes. Detached content has
        // no wrapper and ends here with 4, so it needs a caller's digest.
        Element info, type, explicit_content, octets;
        if (!field(context, PKCS7_CONTENT_INFO, &info) || info.value_length == 0 ||
            !first_in(info, &type) || !following(info, type, &explicit_content) ||
            !first_in(explicit_content, &octets)) {
            return PKCS7_DOES_NOT_FIT;
        }
        memset(s_digest, 0, sizeof s_digest);
        if (pkcs7_secboot_hash(hash_type, octets.value, octets.value_length, s_digest,
                               sizeof s_digest) != 0) {
            return PKCS7_MISMATCH;
        }
        length = sizeof s_digest;
    }

    // With attributes present the signature covers them and not the content. The content is tied
    // in by the messageDigest attribute, which has to be compared before s_digest is reused for
    // the attribute hash below.
    if (fields.has_auth_attrs) {
        bool matched = false;
        Element attribute;
        bool more = first_in(fields.auth_attrs, &attribute);
        while (more) {
            Element oid, values, value;
            if (!first_in(attribute, &oid)) return PKCS7_MALFORMED;
            if (secpkcs7_map_oid(oid.start, oid.total) == OID_MESSAGE_DIGEST) {
                if (!following(attribute, oid, &values) || !first_in(values, &value)) {
                    return PKCS7_MALFORMED;
                }
                // Length and bytes must both agree, so a caller's digest has to have the full size
                // of the attribute's value. The first messageDigest attribute decides, and having
                // none leaves `matched` false.
                matched =
                    value.value_length == length && memcmp(value.value, s_digest, length) == 0;
                break;
            }
            more = following(fields.auth_attrs, attribute, &attribute);
        }
        if (!matched) return PKCS7_MISMATCH;
        // The attributes are signed as a SET OF: the [0] tag re-tagged 0x31.
        static const uint8_t kSetOf = 0x31;
        SecbootHashContext hash{};
        int failed = secboot_hashInit(&hash, hash_type);
        if (failed == 0) failed = secboot_hashUpdate(&hash, &kSetOf, 1);
        if (failed == 0) {
            // The original tag byte is left out and the rest, length bytes included, is hashed as
            // it stands: A0 03 02 01 05 goes in as 31 followed by 03 02 01 05. Feeding the tag
            // separately avoids changing the caller's buffer.
            failed =
                secboot_hashUpdate(&hash, fields.auth_attrs.start + 1, fields.auth_attrs.total - 1);
        }
        if (failed == 0) failed = secboot_hashFinal(&hash, s_digest, sizeof s_digest);
        // Runs whether or not a hash step failed, so the context is released on both paths.
        secboot_hashFreeContext(&hash);
        if (failed) return PKCS7_MISMATCH;
        // s_digest has 32 bytes for either hash, so the length passed on must come from the hash
        // type.
        length = hash_type == SECBOOT_HASH_SHA1 ? SECBOOT_SHA1_SIZE : SECBOOT_SHA256_SIZE;
    }

    const uint8_t* signature;
    uint32_t signature_length;
    r = secpkcs7_get_si_sig(context, signer, &signature, &signature_length);
    if (r != PKCS7_OK) return r;
    r = secpkcs7_get_pubkey_from_sig_index(context, signer, &s_signer_key);
    if (r != PKCS7_OK) return r;
    return secpkcs7_pubkey_verify(&s_signer_key, signature, signature_length, s_digest, length,
                                  hash_type);
}

// Checks a PKCS#1 v1.5 signature over a finished digest. A key that is not RSA gives the same
// result as a null argument, and a modulus outside 2048 to 4096 bits counts as a failed
// verification.
int secpkcs7_pubkey_verify(const CertPublicKey* key, const uint8_t* signature,
                           uint32_t signature_length, const uint8_t* digest, uint32_t digest_length,
                           uint32_t hash_type) {
    if (key == nullptr || signature == nullptr || digest == nullptr ||
        key->algorithm != CERT_KEY_RSA) {
        return PKCS7_NULL;
    }
    const uint32_t bits = CertKeyBits(*key);
    if (bits < 2048 || bits > 4096) return PKCS7_MISMATCH;
    const uint32_t hash_id = secboot_tee_hash_id(hash_type);
    if (hash_id == 0) return PKCS7_UNSUPPORTED;
    // Both start as null because the condition below stops at its first failure; the cleanup can
    // then free them without knowing how far the setup came.
    tvex_s_bigint* modulus = nullptr;
    tvex_s_bigint* exponent = nullptr;
    int result = PKCS7_MISMATCH;
    if (tvex_util_init_s_bigint(&modulus) == 0 && tvex_util_init_s_bigint(&exponent) == 0 &&
        tvex_BIGINT_read_unsigned_bin(modulus, key->modulus, key->modulus_length) == 0 &&
        tvex_BIGINT_read_unsigned_bin(exponent, key->exponent, key->exponent_length) == 0) {
        tvex_rsa_key rsa{PKCS7_KEY_RSA, bits, modulus, exponent};
        if (tvex_rsa_verify_signature(&rsa, TVEX_RSA_PAD_PKCS1_V15, 0, hash_id, digest,
                                      digest_length, signature, signature_length) == 0) {
            result = PKCS7_OK;
        }
    }
    big_int_free(modulus);
    big_int_free(exponent);
    return result;
}

uint32_t secpkcs7_map_oid(const uint8_t* oid, uint32_t length) {
    // At least 3 bytes guarantee a tag, a length and one content byte. The length must be in short
    // form (below 0x80) and fit within the bytes available; extra bytes after the OID are allowed.
    if (oid == nullptr || length < 3 || oid[0] != 0x06 || oid[1] < 1 || oid[1] >= 0x80 ||
        static_cast<uint32_t>(oid[1]) + 2 > length) {
        return 0;
    }
    const uint8_t size = oid[1];
    for (const Arc& arc : kArcs) {
        // For 06 03 55 1D 0F the size is 3, the two bytes 55 1D match arc 4, and the last byte 0F
        // completes the code 0x400000F. Requiring equal lengths keeps a longer OID with the same
        // beginning from matching.
        if (arc.length == size && memcmp(oid + 2, arc.content, size - 1u) == 0) {
            return static_cast<uint32_t>(arc.number) << 24 | oid[1 + size];
        }
    }
    return 0;
}

void big_int_free(tvex_s_bigint* number) {
    if (number == nullptr) return;
    memset(number, 0, sizeof *number);
    tvex_util_free_s_bigint(number);
}

// Folds any nonzero status, negative ones included, into 1. This suits calls where 0 is success,
// unlike the PKCS7 results, where success is 1.
int convertErrCode(int status) { return status != 0 ? 1 : 0; }
