// Signature databases made by efitools (cert-to-efi-sig-list,
// hash-to-efi-sig-list) walked, searched and edited, with sig-list-to-certs as
// the reader to agree with; malformed lists; the context pool.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "SignatureDatabase.h"
#include "UefiLib.h"
#include "VaultraTestSupport.h"

namespace {

using tee_test::Bytes;
using vaultra_test::FixturePath;

// Compares the signature database code with the efitools programs: lists are generated by the
// tools, read once by sig-list-to-certs through Oracle and once by GetNextSignature through Walk,
// and the two results are matched with Same. Owners are compared as text, so GuidText and GuidOf
// carry GUIDs between the two forms. Further tests search, extend and damage such databases. The
// return codes tell the outcomes apart: in a walk -1 is the regular end, -2 a malformed list and
// -3 a signature larger than the caller's buffer.
const char kOwnerA[] = "11111111-2222-3333-4444-555555555555";
const char kOwnerB[] = "99999999-8888-7777-6666-555555555555";
// HashList takes its sample programs from here, so the efitools package has to be installed in
// this place.
const char kEfiDir[] = "/usr/lib/efitools/x86_64-linux-gnu";

using vaultra_test::Signature;

// Lower-case, zero-padded output is required, because the result is compared as a string with
// kOwnerA and with the owners from the tool. The 36 characters and the terminator fit in 40 bytes.
std::string GuidText(const EFI_GUID& g) {
    char text[40];
    snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", g.Data1,
             g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
             g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

// Expects the complete 36-character form, as in kOwnerA. The last eight bytes are scanned into d4
// first, since %2x stores a whole unsigned int and would run over neighbouring bytes of Data4.
EFI_GUID GuidOf(const std::string& text) {
    EFI_GUID g{};
    unsigned d4[8];
    sscanf(text.c_str(), "%8x-%4hx-%4hx-%2x%2x-%2x%2x%2x%2x%2x%2x", &g.Data1, &g.Data2, &g.Data3,
           &d4[0], &d4[1], &d4[2], &d4[3], &d4[4], &d4[5], &d4[6], &d4[7]);
    for (int i = 0; i < 8; ++i) g.Data4[i] = static_cast<uint8_t>(d4[i]);
    return g;
}

class SignatureDatabaseTest : public vaultra_test::VaultraTest {
  protected:
    std::string Tmp(const std::string& name) { return sandbox_.dir().file(name); }

    // The owner is part of the output name, so lists of one certificate for two owners do not
    // share a file. EXPECT is used because a gtest ASSERT cannot appear in a function that returns
    // a value.
    Bytes CertList(const char* cert, const char* owner) {
        const std::string out = Tmp(std::string(cert) + owner + ".esl");
        EXPECT_EQ(tee_test::Run(std::string("cert-to-efi-sig-list -g ") + owner + " " +
                                FixturePath(std::string("certs/") + cert + ".pem") + " " + out),
                  0);
        return tee_test::ReadFile(out);
    }
    // Takes program names separated by spaces. No owner is passed to the tool, so the hashes carry
    // the one it writes by itself. Each call overwrites hashes.esl, which is fine as the bytes are
    // read back at once.
    Bytes HashList(const std::string& files) {
        const std::string out = Tmp("hashes.esl");
        std::string paths;
        std::istringstream names(files);
        for (std::string n; names >> n;) paths += std::string(" ") + kEfiDir + "/" + n;
        EXPECT_EQ(tee_test::Run("hash-to-efi-sig-list" + paths + " " + out), 0);
        return tee_test::ReadFile(out);
    }
    std::vector<Signature> Oracle(const Bytes& database) {
        std::vector<Signature> out;
        EXPECT_TRUE(vaultra_test::SigListToCerts(database, sandbox_.dir().path(), &out));
        return out;
    }
    // Collects signatures until GetNextSignature returns non-zero, and hands that code to the
    // caller through end. A null owner or type becomes a zero GUID, which filters nothing.
    std::vector<Signature> Walk(Bytes& database, const EFI_GUID* owner = nullptr,
                                const EFI_GUID* type = nullptr, int* end = nullptr) {
        SigDBContext* context = nullptr;
        EXPECT_EQ(OpenSigDBContext(database.data(), static_cast<uint32_t>(database.size()),
                                   static_cast<uint32_t>(database.size()), &context),
                  0);
        std::vector<Signature> out;
        // These go in as filters and come back as the owner and type of the signature found. They
        // are not reset between calls, yet an unfiltered walk must return signatures of several
        // owners, so the returned values must not narrow later calls.
        EFI_GUID o = owner ? *owner : EFI_GUID{}, t = type ? *type : EFI_GUID{};
        for (;;) {
            // A signature above 4096 bytes would end the walk early with -3, so the sample
            // certificates have to stay below that.
            uint8_t data[4096];
            // Reset in each round, because the previous call left the length of its signature
            // here.
            uint32_t size = 0;
            const int r = GetNextSignature(context, &o, &t, data, &size, sizeof data);
            if (r != 0) {
                if (end != nullptr) *end = r;
                break;
            }
            out.push_back(
                {GuidText(o), CompareGuid(&t, &gEfiCertX509Guid), Bytes(data, data + size)});
        }
        CloseSigDBContext(context);
        return out;
    }
};

// Order counts as well as content. The sizes are compared first, so the loop never reads past the
// end of b.
bool Same(const std::vector<Signature>& a, const std::vector<Signature>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].owner != b[i].owner || a[i].x509 != b[i].x509 || a[i].data != b[i].data) {
            return false;
        }
    }
    return true;
}

// A signature database is just its lists one after the other, so joining the bytes of several
// lists gives a valid database.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(SignatureDatabaseTest, WalkAgreesWithSigListToCerts) {
    Bytes db = Join({CertList("PK", kOwnerA), HashList("HelloWorld.efi KeyTool.efi Loader.efi"),
                     CertList("KEK", kOwnerB), CertList("DbSigner", kOwnerA)});
    const std::vector<Signature> expected = Oracle(db);
    // One PK certificate, three hashes, then the KEK and DbSigner certificates. Stopping here on
    // another count also protects the use of expected[0] below.
    ASSERT_EQ(expected.size(), 6u);
    int end = 0;
    EXPECT_TRUE(Same(Walk(db, nullptr, nullptr, &end), expected));
    EXPECT_EQ(end, -1);

    // Filters: by owner, by type (and size), both.
    const EFI_GUID a = GuidOf(kOwnerA);
    std::vector<Signature> owned, hashes;
    for (const Signature& s : expected) {
        // This picks PK and DbSigner, the two lists made with owner A.
        if (s.owner == kOwnerA) owned.push_back(s);
        if (!s.x509) hashes.push_back(s);
    }
    EXPECT_TRUE(Same(Walk(db, &a), owned));
    EXPECT_TRUE(Same(Walk(db, nullptr, &gEfiCertSha256Guid), hashes));
    // Owner A has certificates but no hashes, so a walk that applied just one of the two filters
    // would return something.
    EXPECT_EQ(Walk(db, &a, &gEfiCertSha256Guid).size(), 0u);
    const EFI_GUID all_ones = GuidOf("ffffffff-ffff-ffff-ffff-ffffffffffff");
    EXPECT_TRUE(Same(Walk(db, &all_ones), expected));  // not a filter

    // A small maximum: the size is told, -3.
    SigDBContext* context = nullptr;
    // The capacity is 0 although the database is in use to its full size: reading needs no room to
    // grow.
    ASSERT_EQ(OpenSigDBContext(db.data(), static_cast<uint32_t>(db.size()), 0, &context), 0);
    uint32_t size = 0;
    uint8_t data[8];
    EXPECT_EQ(GetNextSignature(context, nullptr, nullptr, data, &size, sizeof data), -3);
    // The reported size is that of the signature data alone, without the owner GUID stored in
    // front of it.
    EXPECT_EQ(size, expected[0].data.size());
    CloseSigDBContext(context);
}

TEST_F(SignatureDatabaseTest, FindSignature) {
    Bytes db = Join({CertList("PK", kOwnerA), HashList("HelloWorld.efi KeyTool.efi")});
    const std::vector<Signature> in = Oracle(db);
    for (const Signature& s : in) {
        const EFI_GUID owner = GuidOf(s.owner);
        uint32_t size = static_cast<uint32_t>(s.data.size());
        EXPECT_EQ(
            FindSignature(db.data(), static_cast<uint32_t>(db.size()), &owner,
                          s.x509 ? &gEfiCertX509Guid : &gEfiCertSha256Guid, s.data.data(), &size),
            0);
        Bytes other = s.data;
        // One flipped bit in the middle keeps the length and both ends equal, so the search has to
        // compare the data in full.
        other[other.size() / 2] ^= 1;
        EXPECT_NE(
            FindSignature(db.data(), static_cast<uint32_t>(db.size()), &owner,
                          s.x509 ? &gEfiCertX509Guid : &gEfiCertSha256Guid, other.data(), &size),
            0);
        const EFI_GUID b = GuidOf(kOwnerB);
        EXPECT_NE(
            FindSignature(db.data(), static_cast<uint32_t>(db.size()), &b,
                          s.x509 ? &gEfiCertX509Guid : &gEfiCertSha256Guid, s.data.data(), &size),
            0);
    }
    // A signature larger than the 2048-byte buffer counts as not found.
    Bytes big(3000, 0x42);
    Bytes large_db(4000);
    SigDBContext* context = nullptr;
    // Starts as an empty database with 4000 bytes of room; the list head, the owner and 3000 bytes
    // of data take 28 + 16 + 3000 = 3044.
    ASSERT_EQ(OpenSigDBContext(large_db.data(), 0, 4000, &context), 0);
    uint32_t size = 0;
    const EFI_GUID owner = GuidOf(kOwnerA);
    ASSERT_EQ(AddSignature(context, &owner, &gEfiCertX509Guid, big.data(), 3000, &size), 0);
    CloseSigDBContext(context);
    uint32_t wanted = 3000;
    // The result is the same -1 as for an absent signature, though this one was stored just above,
    // so a caller cannot tell the two cases apart.
    EXPECT_EQ(FindSignature(large_db.data(), size, &owner, &gEfiCertX509Guid, big.data(), &wanted),
              -1);
}

TEST_F(SignatureDatabaseTest, MalformedListsEndTheWalk) {
    const Bytes good = CertList("PK", kOwnerA);
    struct Case {
        const char* what;
        uint32_t list_size, header_size, signature_size;
    };
    // The sizes are chosen around the 28-byte list head. A header of 20 needs at least 48 bytes,
    // more than 40. The size 5004 is 28 + 311 * 16, so its signatures would fit evenly and it is
    // the end of the buffer that rules it out. In the last two rows 68 bytes hold one signature of
    // 48 with 20 left over, and 28 + 48 less a header of 4 leaves just 44.
    const Case cases[] = {
        {"list size 0", 0, 0, 100},
        {"list size 27", 27, 0, 100},
        {"list size below 28 + header", 40, 20, 16},
        {"signature size 0", 200, 0, 0},
        {"signature size 15", 200, 0, 15},
        {"list past the end", 5004, 0, 16},
        {"signatures not filling the list", 28 + 48 + 20, 0, 48},
        {"header and signatures not filling the list", 28 + 48, 4, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good list goes first, to show that a walk delivers what comes before the damage.
        Bytes db = good;
        Bytes bad(200, 0);
        EFI_SIGNATURE_LIST h{gEfiCertSha256Guid, c.list_size, c.header_size, c.signature_size};
        memcpy(bad.data(), &h, sizeof h);
        db.insert(db.end(), bad.begin(), bad.end());
        int end = 0;
        EXPECT_EQ(Walk(db, nullptr, nullptr, &end).size(), 1u);  // the good list only
        EXPECT_EQ(end, -2);
        uint8_t data[32] = {};
        uint32_t size = 32;
        // The good list holds a certificate, so a search for a SHA-256 hash goes on to the bad
        // list and must report -2 rather than "not found".
        EXPECT_EQ(FindSignature(db.data(), static_cast<uint32_t>(db.size()), nullptr,
                                &gEfiCertSha256Guid, data, &size),
                  -2);
    }
    Bytes tail = good;
    tail.resize(tail.size() + 10);  // fewer bytes than a list head
    int end = 0;
    Walk(tail, nullptr, nullptr, &end);
    EXPECT_EQ(end, -2);
}

TEST_F(SignatureDatabaseTest, AddSignatures) {
    const Bytes pk = CertList("PK", kOwnerA);
    const Bytes hashes = HashList("HelloWorld.efi KeyTool.efi");
    Bytes db = Join({pk, hashes});
    const std::vector<Signature> before = Oracle(db);
    const std::vector<Signature> extra =
        Oracle(Join({CertList("KEK", kOwnerB), HashList("Loader.efi")}));
    const size_t used = db.size();
    // Grown before the context is opened, since the context works on this buffer and a later
    // resize could move it.
    db.resize(used + 4096);
    SigDBContext* context = nullptr;
    ASSERT_EQ(OpenSigDBContext(db.data(), static_cast<uint32_t>(used),
                               static_cast<uint32_t>(db.size()), &context),
              0);
    uint32_t size = 0;
    for (const Signature& s : extra) {
        const EFI_GUID owner = GuidOf(s.owner);
        ASSERT_EQ(AddSignature(context, &owner, s.x509 ? &gEfiCertX509Guid : &gEfiCertSha256Guid,
                               s.data.data(), static_cast<uint32_t>(s.data.size()), &size),
                  0);
    }
    CloseSigDBContext(context);
    // AddSignature reports the new total in size; the spare bytes are cut off because zeros after
    // the last list would be read as a malformed one.
    db.resize(size);
    // The hash joins the hash list; the KEK certificate (another size) a new list.
    const std::vector<Signature> after = Oracle(db);
    // extra[0] is the KEK certificate and extra[1] the hash. The certificate is added first and
    // gets its own list at the end; the hash is then inserted into the earlier hash list, so it
    // comes out in front.
    std::vector<Signature> expected = {before[0], before[1], before[2], extra[1], extra[0]};
    EXPECT_TRUE(Same(after, expected));
    // Each signature costs its owner GUID and its data, and only the certificate brings a new list
    // head. The hash therefore adds 16 + 32 = 48 bytes.
    EXPECT_EQ(size, used + 2 * kSignatureOwnerSize + extra[0].data.size() + extra[1].data.size() +
                        kSignatureListHeadSize);

    // No room: refused, the database unchanged.
    Bytes full = Join({pk});
    const Bytes copy = full;
    // Used size and capacity are equal, which leaves no byte for a new signature.
    ASSERT_EQ(OpenSigDBContext(full.data(), static_cast<uint32_t>(full.size()),
                               static_cast<uint32_t>(full.size()), &context),
              0);
    const EFI_GUID owner = GuidOf(kOwnerA);
    EXPECT_EQ(AddSignature(context, &owner, &gEfiCertSha256Guid, extra[1].data.data(), 32, &size),
              -1);
    EXPECT_EQ(AddSignature(context, &owner, &gEfiCertSha256Guid, extra[1].data.data(), 31, &size),
              -1);  // not a SHA-256 size
    CloseSigDBContext(context);
    EXPECT_EQ(full, copy);
}

TEST_F(SignatureDatabaseTest, TypesAndSizes) {
    struct Case {
        const EFI_GUID* type;
        uint32_t size;
        int valid;
    };
    const EFI_GUID unknown = GuidOf(kOwnerA);
    const Case cases[] = {
        {&gEfiCertSha256Guid, 32, 0},
        {&gEfiCertSha256Guid, 20, -2},
        {&gEfiCertSha1Guid, 20, 0},
        {&gEfiCertRsa2048Guid, 256, 0},
        {&gEfiCertRsa2048Sha256Guid, 256, 0},
        {&gEfiCertX509Guid, 1234, 0},
        {&unknown, 32, -1},
    };
    // Only success against failure is compared, not the particular negative code. X.509 has no
    // fixed size, so 1234 passes.
    for (const Case& c : cases) EXPECT_EQ(ValidateSignatureSize(c.type, c.size) == 0, c.valid == 0);
    EFI_GUID types[5];
    uint32_t length = 0;
    EXPECT_EQ(GetSupportedSignatureTypes(nullptr, nullptr), -4);
    EXPECT_EQ(GetSupportedSignatureTypes(nullptr, &length), -3);
    // Five types of 16 bytes each make 80.
    EXPECT_EQ(length, 80u);
    length = 10;
    EXPECT_EQ(GetSupportedSignatureTypes(nullptr, &length), -4);
    // A real buffer with too small a length gives -3 and the needed size, whereas a null buffer
    // with a length of 10 gave -4. The call after the next check relies on the 80 left in length.
    EXPECT_EQ(GetSupportedSignatureTypes(types, &length), -3);
    EXPECT_EQ(length, 80u);
    EXPECT_EQ(GetSupportedSignatureTypes(types, &length), 0);
    EXPECT_TRUE(CompareGuid(&types[4], &gEfiCertX509Guid));
}

TEST_F(SignatureDatabaseTest, ContextPool) {
    uint8_t db[64] = {};
    SigDBContext* contexts[kSigDBContextCount];
    for (SigDBContext*& c : contexts) ASSERT_EQ(OpenSigDBContext(db, 0, 64, &c), 0);
    SigDBContext* extra = nullptr;
    EXPECT_EQ(OpenSigDBContext(db, 0, 64, &extra), -2);
    CloseSigDBContext(contexts[3]);
    EXPECT_EQ(OpenSigDBContext(db, 0, 64, &extra), 0);
    // The closed context is the only free one, so the next open must return that very slot.
    EXPECT_EQ(extra, contexts[3]);
    // The pool is full again at this point, yet the results are -1 and -3 instead of -2, so the
    // arguments are checked before a slot is sought. In the second call 16 bytes from an address 4
    // below the top would wrap around.
    EXPECT_EQ(OpenSigDBContext(nullptr, 0, 64, &extra), -1);
    EXPECT_EQ(OpenSigDBContext(reinterpret_cast<void*>(~uintptr_t{0} - 4), 16, 16, &extra), -3);
    uint32_t size = 0;
    EXPECT_EQ(GetNextSignature(contexts[0], nullptr, nullptr, nullptr, &size, 0), -1);  // empty
}

}  // namespace
