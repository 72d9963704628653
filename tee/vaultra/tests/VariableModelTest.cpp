// A seeded run of sets, replacements, deletions, reads and enumerations on
// one stored table against a model; synchronising and reopening keeps the
// image byte for byte.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "UefiLib.h"
#include "VariableTable.h"
#include "VaultraTestSupport.h"

namespace {

using tee_test::Bytes;
using vaultra_test::Entry;
using vaultra_test::G;
using vaultra_test::Name;

// What the model remembers for one variable. The metadata is kept apart from the data because the
// table returns it through a separate buffer with its own size.
struct Value {
    Bytes data;
    Bytes meta;
};
using Key = std::pair<int, std::string>;

// Bytes one entry takes in the image: a 20-byte header, the UTF-16 name with terminator and the
// data, both padded to 4, then the metadata, whose sizes here are already multiples of 4. Name
// "AB", 5 data bytes and 8 of metadata give 20 + 8 + 8 + 8 = 44.
uint64_t EntrySize(const std::string& name, const Value& v) {
    return 20 + AlignUp4(2 * (name.size() + 1)) + AlignUp4(v.data.size()) + v.meta.size();
}

class VariableModelTest : public vaultra_test::VaultraTest {
  protected:
    std::map<Key, Value> model_;
    // A fixed seed repeats the same edits on every run, so a failing step number can be
    // reproduced.
    std::mt19937 rng_{2026};
    // 64512 bytes, counted against everything that ModelUsed adds up, headers included.
    uint64_t capacity_ = 126 * 512;

    uint64_t ModelUsed() const {
        // 20 bytes for the table header, and below 20 more for each GUID that still has a
        // variable. Deleting the last variable of a GUID must give its 20 back.
        uint64_t used = 20;
        std::set<int> groups;
        for (const auto& [key, value] : model_) {
            groups.insert(key.first);
            used += EntrySize(key.second, value);
        }
        return used + 20 * groups.size();
    }

    std::string RandomName() {
        static const char letters[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        size_t length = 1 + rng_() % 12;
        std::string name;
        // The size of the array includes the terminating null, which must not end up in a name.
        for (size_t i = 0; i < length; ++i) name += letters[rng_() % (sizeof letters - 1)];
        return name;
    }

    Key PickKey() {
        // Two picks in three reuse a stored key, so replacements, deletions and successful reads
        // are common; the rest are mostly misses or new names.
        if (!model_.empty() && rng_() % 3 != 0) {
            auto it = model_.begin();
            std::advance(it, rng_() % model_.size());
            return it->first;
        }
        return {static_cast<int>(1 + rng_() % 4), RandomName()};
    }

    void CheckRead(VariableTableHandle* t, const Key& key) {
        auto it = model_.find(key);
        // Larger than anything the run stores (2000 data bytes, 40 of metadata), so a too-small
        // answer cannot occur and would fail the test.
        Bytes data(2048), meta(40);
        uint32_t size = static_cast<uint32_t>(data.size()), metaSize = 40;
        EFI_STATUS status = GetVariableEx(t, Name(key.second).data(), G(key.first), &size,
                                          data.data(), meta.data(), &metaSize);
        if (it == model_.end()) {
            EXPECT_EQ(status, EFI_NOT_FOUND);
            return;
        }
        ASSERT_EQ(status, EFI_SUCCESS);
        ASSERT_EQ(size, it->second.data.size());
        EXPECT_EQ(Bytes(data.begin(), data.begin() + size), it->second.data);
        ASSERT_EQ(metaSize, it->second.meta.size());
        EXPECT_EQ(Bytes(meta.begin(), meta.begin() + metaSize), it->second.meta);
    }

    void CheckEnumeration(VariableTableHandle* t) {
        std::set<Key> seen;
        // The empty name starts the enumeration. Afterwards name and guid hold the last result and
        // tell the next call where to go on, so they must not be touched inside the loop.
        CHAR16 name[64] = {};
        EFI_GUID guid{};
        for (;;) {
            // Set again on each round because the call overwrites it with the length of the name
            // it returned.
            uint32_t size = sizeof name;
            EFI_STATUS status = GetNextVariableNameEx(t, &size, name, &guid);
            if (status == EFI_NOT_FOUND) break;
            ASSERT_EQ(status, EFI_SUCCESS);
            int g = 0;
            for (int i = 1; i <= 4; ++i) {
                if (memcmp(&guid, G(static_cast<uint8_t>(i)), 16) == 0) g = i;
            }
            // The insert fails if a variable is listed twice. A GUID outside the four keeps g at 0
            // and is caught by the comparison with the model.
            EXPECT_TRUE(seen.insert({g, vaultra_test::Ascii(name)}).second);
        }
        std::set<Key> expected;
        for (const auto& kv : model_) expected.insert(kv.first);
        EXPECT_EQ(seen, expected);
    }
};

TEST_F(VariableModelTest, RandomEditsMatchTheModelAndSurviveReopening) {
    TableInfoEntry entry = Entry(3, 7, 4);
    VariableTableHandle* t = nullptr;
    ASSERT_EQ(FormatTable(&t, &entry, 0, 0x7, 0), EFI_SUCCESS);
    int fullRefusals = 0;
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        Key key = PickKey();
        uint32_t op = rng_() % 10;
        // The first half fills the table; the second keeps it near full.
        bool filling = step < 2000;
        // Sets take 8 of 10 operations at first and 5 of 10 later, deletes 1 and then 2, reads the
        // rest.
        if (op < (filling ? 8u : 5u)) {
            Value v;
            size_t dataSize = 1 + (rng_() % 8 == 0 ? rng_() % 2000 : rng_() % 400);
            v.data = tee_test::RandomBytes(dataSize, rng_());
            static const size_t kMeta[] = {0, 8, 40};
            v.meta = tee_test::RandomBytes(kMeta[rng_() % 3], rng_());
            uint64_t used = ModelUsed();
            // Avoids wrapping below zero in unsigned arithmetic if the model ever exceeded the
            // capacity.
            uint64_t free = capacity_ > used ? capacity_ - used : 0;
            auto it = model_.find(key);
            bool groupExists = false;
            for (const auto& kv : model_) groupExists |= kv.first.first == key.first;
            uint64_t need = EntrySize(key.second, v) + (groupExists ? 0 : 20);
            uint64_t old = it == model_.end() ? 0 : EntrySize(key.second, it->second);
            // A replacement may use the space of the entry it replaces: with 10 bytes free, an old
            // entry of 100 and a need of 108, it fits. A refused set leaves the model, and so the
            // old value, unchanged.
            bool fits = free + old >= need;
            uint32_t metaSize = static_cast<uint32_t>(v.meta.size());
            EFI_STATUS status = SetVariableEx(t, Name(key.second).data(), G(key.first),
                                              static_cast<uint32_t>(v.data.size()), v.data.data(),
                                              v.meta.data(), &metaSize);
            ASSERT_EQ(status, fits ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES);
            if (fits) {
                model_[key] = v;
            } else {
                ++fullRefusals;
            }
        } else if (op < (filling ? 9u : 7u)) {
            EFI_STATUS status = DeleteVariableEx(t, Name(key.second).data(), G(key.first));
            // erase returns 0 or 1, so one call both updates the model and tells which status to
            // expect.
            ASSERT_EQ(status, model_.erase(key) ? EFI_SUCCESS : EFI_NOT_FOUND);
        } else {
            CheckRead(t, key);
        }
        // The image keeps its used size at offset 8. Checking it after each step, refusals
        // included, catches a leak or a miscount at the step that caused it.
        ASSERT_EQ(ReadU32(t->Image + 8), ModelUsed());
        if (step % 150 == 0) CheckEnumeration(t);
        if (step % 250 == 249) {
            ASSERT_EQ(SyncTable(t), EFI_SUCCESS);
            // Copied before the release, as the handle and its image cannot be used afterwards.
            // OpenTable then has only the partition to read from.
            Bytes image(t->Image, t->BufferEnd);
            ReleaseTable(&t);
            ASSERT_EQ(OpenTable(&t, &entry), EFI_SUCCESS);
            ASSERT_EQ(Bytes(t->Image, t->BufferEnd), image);
        }
    }
    CheckEnumeration(t);
    // Guards the test itself: with few refusals the run would have said little about full tables.
    EXPECT_GT(fullRefusals, 10) << "the run should reach a near-full table";
    EXPECT_GT(model_.size(), 50u);
}

}  // namespace
