// Power cuts across a whole session through the request gate: one boot per
// forked child, cut before every sector write and torn inside every header
// and copy sector. After each cut the next boot must find exactly the writes
// that had become durable, each table's sync in flight wholly in or out,
// never fall back to memory, and refuse every replayed payload it kept.
//
// Durability: before ExitBootServices a write lasts once a later sync of its
// table succeeds; after it, success from SetVariable means the table is on
// storage. A sync of all tables is not atomic across tables. Volatile tables
// are lost at reboot.
//
// VAULTRA_POWER_CUT_SEEDS sets how many seeded random sessions run (default
// 2); VAULTRA_POWER_CUT_SAMPLES how many cuts each of them takes (default
// 24; 0: every write).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "AuthenticatedVariable.h"
#include "SetVariable.h"
#include "VariableInitialize.h"
#include "VariableState.h"
#include "VaultraTestSupport.h"
#include "tvex/tee_control.h"

namespace {

using vaultra_test::Bytes;
using vaultra_test::Fixture;
using vaultra_test::Name;
using vaultra_test::Name16;
using vaultra_test::NwClient;

constexpr uint32_t kNvTables[] = {kTableBsNvNs, kTableRtNvS, kTableRtNvNs, kTableRtNvNsHr};
constexpr EFI_GUID kPlainGuid = {
    0x3C2B1A09, 0x8F7E, 0x4D6C, {0x5B, 0x4A, 0x39, 0x28, 0x17, 0x06, 0xF5, 0xE4}};

struct Step {
    enum Kind { kInit, kSet, kSync, kExitBootServices } kind;
    Name16 name;
    EFI_GUID guid{};
    uint32_t attributes = 0;
    Bytes data;
    uint32_t syncId = 0;
    // An authenticated payload that, once durable, a replay must not pass.
    bool replayRefused = false;
    bool refused = false;  // the session expects this step to fail
};

Step Init() { return {Step::kInit, {}, {}, 0, {}, 0, false}; }
Step Sync(uint32_t id) { return {Step::kSync, {}, {}, 0, {}, id, false}; }
Step Ebs() { return {Step::kExitBootServices, {}, {}, 0, {}, 0, false}; }
Step Plain(const std::string& name, uint32_t attributes, Bytes data) {
    const bool hwErr = (attributes & EFI_VARIABLE_HARDWARE_ERROR_RECORD) != 0;
    return {Step::kSet, Name(name),      hwErr ? gEfiHardwareErrorVariableGuid : kPlainGuid,
            attributes, std::move(data), 0,
            false};
}
Step Signed(const std::string& name, const EFI_GUID& guid, uint32_t attributes,
            const std::string& fixture) {
    return {Step::kSet,
            Name(name),
            guid,
            attributes,
            Fixture("sigs/" + fixture),
            0,
            (attributes & EFI_VARIABLE_APPEND_WRITE) == 0};
}
Step Refused(Step s) {
    s.refused = true;
    return s;
}
const EFI_GUID kPrivateGuid = {
    0x99999999, 0x8888, 0x7777, {0x66, 0x66, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

EFI_STATUS RunStep(const NwClient& client, const Step& s) {
    switch (s.kind) {
        case Step::kInit:
            return client.Initialize(vaultra_test::DefaultParameterBlock());
        case Step::kSet:
            return client.SetVariable(s.name, s.guid, s.attributes, s.data);
        case Step::kSync:
            return client.SyncVarTables(s.syncId);
        case Step::kExitBootServices:
            return client.ExitBootServices();
    }
    return EFI_ABORTED;
}

// The non-volatile content of one table: (name, GUID bytes) -> attributes
// and data.
using Key = std::pair<Name16, std::string>;
struct Value {
    uint32_t attributes;
    Bytes data;
    bool operator==(const Value& o) const { return attributes == o.attributes && data == o.data; }
};
using Table = std::map<Key, Value>;
using Store = std::map<uint32_t, Table>;

uint32_t TableOf(uint32_t attributes) {
    switch (attributes & ~EFI_VARIABLE_APPEND_WRITE) {
        case kClassBsNvNs:
            return kTableBsNvNs;
        case kClassRtNvS:
            return kTableRtNvS;
        case kClassRtNvNs:
            return kTableRtNvNs;
        case kClassRtNvNsHr:
            return kTableRtNvNsHr;
    }
    return 0;  // volatile
}

Key KeyOf(const Name16& name, const EFI_GUID& guid) {
    return {name, std::string(reinterpret_cast<const char*>(&guid), sizeof guid)};
}

// What the store holds now, non-volatile variables by table.
Store ReadStore(const NwClient& client) {
    Store store;
    for (uint32_t t : kNvTables) store[t];
    std::vector<NwClient::VariableId> ids;
    EXPECT_EQ(client.Enumerate(&ids), EFI_SUCCESS);
    for (const NwClient::VariableId& id : ids) {
        Bytes data;
        uint32_t attributes = 0;
        // After ExitBootServices boot-service variables do not read.
        if (client.GetVariable(id.Name, id.Guid, &data, &attributes) != EFI_SUCCESS) continue;
        const uint32_t table = TableOf(attributes);
        if (table != 0) store[table][KeyOf(id.Name, id.Guid)] = {attributes, data};
    }
    return store;
}

std::string Describe(const Table& table) {
    std::string text;
    for (const auto& [key, value] : table) {
        text += " " + vaultra_test::Ascii(key.first.data()) + "(" +
                std::to_string(value.data.size()) + ")";
    }
    return text.empty() ? " (empty)" : text;
}

// One step of the reference run: its status, the store after it, and the
// table of each sector it wrote.
struct StepRecord {
    EFI_STATUS status;
    Store after;
    size_t firstWrite;
    std::vector<uint32_t> writeTables;
};

struct CutPoint {
    size_t write;  // index of the write the cut falls on
    uint32_t torn;
};

class PowerCutCampaignTest : public vaultra_test::VaultraTest {
  protected:
    // Runs the session uncut and records every step.
    void Reference(const std::vector<Step>& steps) {
        Wipe();
        vaultra_test::LoadApplication(true);
        tee_ctl_journal_clear();
        records_.clear();
        for (const Step& s : steps) {
            StepRecord r;
            r.firstWrite = tee_ctl_journal_count();
            r.status = RunStep(client_, s);
            for (size_t i = r.firstWrite; i < tee_ctl_journal_count(); ++i) {
                tee_journal_entry e{};
                tee_ctl_journal_entry(i, &e);
                r.writeTables.push_back(e.partition_number);
            }
            r.after = ReadStore(client_);
            records_.push_back(std::move(r));
        }
        writes_ = tee_ctl_journal_count();
    }

    // Every sector write cut before it, and every header and copy sector
    // (the first and last write of a table's sync) torn inside.
    std::vector<CutPoint> AllCuts() const {
        std::vector<CutPoint> cuts;
        for (size_t k = 0; k < writes_; ++k) cuts.push_back({k, 0});
        for (const StepRecord& r : records_) {
            const auto& w = r.writeTables;
            for (size_t i = 0; i < w.size(); ++i) {
                const bool first = i == 0 || w[i - 1] != w[i];
                const bool last = i + 1 == w.size() || w[i + 1] != w[i];
                if (!first && !last) continue;
                for (uint32_t torn : {1u, 47u, 48u, 511u}) cuts.push_back({r.firstWrite + i, torn});
            }
        }
        return cuts;
    }

    // The session cut at `cut`, then a boot that checks the store.
    void CutAndCheck(const std::vector<Step>& steps, const CutPoint& cut) {
        SCOPED_TRACE("cut at write " + std::to_string(cut.write) + " torn at " +
                     std::to_string(cut.torn));
        Wipe();
        struct Session {
            const std::vector<Step>* steps;
            CutPoint cut;
        } session{&steps, cut};
        const int status = tee_test::RunInChild(
            [](void* arg) {
                auto* s = static_cast<Session*>(arg);
                vaultra_test::LoadApplication(true);
                tee_ctl_power_cut(static_cast<int64_t>(s->cut.write), s->cut.torn);
                const NwClient client;
                for (const Step& step : *s->steps) RunStep(client, step);
                _exit(0);
            },
            &session);
        ASSERT_EQ(status, TEE_POWER_CUT_EXIT);

        // The step the cut fell in, and which tables it had finished.
        size_t inFlight = 0;
        while (inFlight + 1 < records_.size() && records_[inFlight + 1].firstWrite <= cut.write) {
            ++inFlight;
        }
        const StepRecord& r = records_[inFlight];
        const uint32_t cutTable = r.writeTables[cut.write - r.firstWrite];
        std::set<uint32_t> done, pending;
        for (size_t i = 0; i < r.writeTables.size(); ++i) {
            (r.firstWrite + i < cut.write ? done : pending).insert(r.writeTables[i]);
        }
        const Store before = DurableBefore(inFlight);

        vaultra_test::LoadApplication(true);
        ASSERT_EQ(client_.Initialize(vaultra_test::DefaultParameterBlock()), EFI_SUCCESS);
        Bytes volatileTables;
        EXPECT_EQ(client_.GetVariable(Name("VolatileTables"), gPelkTokenSpaceGuid, &volatileTables),
                  EFI_NOT_FOUND)
            << "a table fell back to memory";
        const Store found = ReadStore(client_);
        // The last step whose write of each table the store holds.
        std::map<uint32_t, long> lastDurable;
        for (size_t i = 0; i < inFlight; ++i) {
            for (uint32_t t : records_[i].writeTables) lastDurable[t] = static_cast<long>(i);
        }
        for (uint32_t t : kNvTables) {
            const Table& old = before.at(t);
            const Table& now = r.after.at(t);
            const Table& got = found.at(t);
            if (t == cutTable) {
                EXPECT_TRUE(got == old || got == now)
                    << "table " << t << " in flight:" << Describe(got) << "\n old:" << Describe(old)
                    << "\n new:" << Describe(now);
                if (got == now && !(got == old)) lastDurable[t] = static_cast<long>(inFlight);
            } else if (done.count(t) != 0 && pending.count(t) == 0) {
                EXPECT_EQ(got, now) << "table " << t << " synced:" << Describe(got);
                lastDurable[t] = static_cast<long>(inFlight);
            } else {
                EXPECT_EQ(got, old)
                    << "table " << t << ":" << Describe(got) << "\n durable:" << Describe(old);
            }
        }
        // Every authenticated write that had become durable refuses its
        // replay.
        for (size_t i = 0; i < steps.size(); ++i) {
            const Step& s = steps[i];
            if (!s.replayRefused || records_[i].status != EFI_SUCCESS) continue;
            const uint32_t t = TableOf(s.attributes);
            if (lastDurable.count(t) == 0 || static_cast<long>(i) > lastDurable[t]) continue;
            EXPECT_EQ(client_.SetVariable(s.name, s.guid, s.attributes, s.data),
                      EFI_SECURITY_VIOLATION)
                << "replay of step " << i;
        }
    }

    // The durable store when step `index` starts: each table as it stood
    // after the last step that wrote it to storage.
    Store DurableBefore(size_t index) const {
        Store store;
        for (uint32_t t : kNvTables) store[t];
        for (size_t i = 0; i < index; ++i) {
            for (uint32_t t : std::set<uint32_t>(records_[i].writeTables.begin(),
                                                 records_[i].writeTables.end())) {
                store[t] = records_[i].after.at(t);
            }
        }
        return store;
    }

    static void Wipe() {
        for (const auto& entry : std::filesystem::directory_iterator(tee_ctl_dir())) {
            std::filesystem::remove_all(entry.path());
        }
    }

    std::vector<StepRecord> records_;
    size_t writes_ = 0;
    NwClient client_;
};

// The scripted session: enrolment, appends, plain writes and deletes in
// every non-volatile table, each kind of sync, ExitBootServices, writes
// after it.
std::vector<Step> ScriptedSession() {
    const EFI_GUID& global = gEfiGlobalVariableGuid;
    const EFI_GUID& image = gEfiImageSecurityDatabaseGuid;
    return {
        Init(),
        Signed("PK", global, 0x27, "PK.auth"),
        Signed("KEK", global, 0x27, "KEK.auth"),
        Signed("db", image, 0x27, "db.auth"),
        Signed("dbx", image, 0x27, "dbx.auth"),
        Sync(0),
        Signed("db", image, 0x67, "db_append.auth"),
        Signed("dbx", image, 0x67, "dbx_append.auth"),
        Signed("Private", kPrivateGuid, 0x27, "private_a.auth"),
        Plain("Plain", 0x7, Bytes(700, 0x11)),
        Plain("Boot", 0x3, Bytes(300, 0x22)),
        Plain("HwErrRec0001", 0xF, Bytes(100, 0x33)),
        Sync(3),
        Sync(4),
        Sync(2),
        Sync(6),
        Plain("Plain", 0x7, {}),
        Plain("Plain2", 0x7, Bytes(40, 0x44)),
        Plain("Boot", 0x3, Bytes(900, 0x55)),
        Plain("HwErrRec0002", 0xF, Bytes(60, 0x66)),
        Sync(0),
        Plain("Boot", 0x3, Bytes(10, 0x77)),  // never synced: lost
        Ebs(),
        Refused(Plain("Boot", 0x3, Bytes(20, 0x99))),
        Plain("Late", 0x7, Bytes(1200, 0x88)),
        Plain("Plain2", 0x7, {}),
        Plain("HwErrRec0001", 0xF, {}),
        Signed("Private", kPrivateGuid, 0x27, "private_a_later.auth"),
        Signed("db", image, 0x67, "db_append_mixed.auth"),
    };
}

TEST_F(PowerCutCampaignTest, ScriptedSessionKeepsEveryDurableWrite) {
    const std::vector<Step> steps = ScriptedSession();
    Reference(steps);
    // The session itself: everything passes but the boot-service write
    // after ExitBootServices.
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(records_[i].status != EFI_SUCCESS, steps[i].refused) << "step " << i;
    }
    ASSERT_GT(writes_, 0u);
    for (const CutPoint& cut : AllCuts()) {
        CutAndCheck(steps, cut);
        if (HasFatalFailure()) return;
    }
}

size_t Setting(const char* name, size_t fallback) {
    const char* value = getenv(name);
    return value != nullptr && *value != '\0' ? strtoul(value, nullptr, 10) : fallback;
}

// A seeded session: enrolment, then plain writes and deletes in the three
// tables that take them, syncs of every id (more than 8 per table), and
// ExitBootServices somewhere in the second half.
std::vector<Step> RandomSession(uint32_t seed) {
    std::mt19937 rng(seed);
    const EFI_GUID& global = gEfiGlobalVariableGuid;
    std::vector<Step> steps = {Init(), Signed("PK", global, 0x27, "PK.auth"),
                               Signed("KEK", global, 0x27, "KEK.auth")};
    const uint32_t classes[] = {0x3, 0x7, 0xF};
    const uint32_t syncIds[] = {0, 2, 3, 4, 6};
    // Syncs that write for sure: explicit ones, and writes after
    // ExitBootServices.
    std::map<uint32_t, int> syncs;
    bool exited = false;
    for (size_t i = 0; i < 600; ++i) {
        if (!exited && i >= 40 && syncs[2] > 8) {
            steps.push_back(Ebs());
            exited = true;
            continue;
        }
        if (exited && syncs[3] > 8 && syncs[4] > 8 && syncs[6] > 8) break;
        if (rng() % 3 == 0) {
            const uint32_t id = syncIds[rng() % 5];
            if (id != 0 && !(exited && id == 2)) ++syncs[id];
            steps.push_back(Sync(id));
            continue;
        }
        const uint32_t attributes = classes[rng() % 3];
        const uint32_t n = rng() % 4;
        const std::string name = attributes == 0xF
                                     ? "HwErrRec000" + std::to_string(n)
                                     : "Var" + std::to_string(attributes) + "_" + std::to_string(n);
        const size_t size = rng() % 4 == 0 ? 0 : 1 + rng() % 1500;
        steps.push_back(Plain(name, attributes, Bytes(size, static_cast<uint8_t>(rng()))));
        if (exited && size != 0 && attributes != 0x3) ++syncs[TableOf(attributes)];
    }
    return steps;
}

TEST_F(PowerCutCampaignTest, SeededRandomSessionsKeepEveryDurableWrite) {
    const size_t seeds = Setting("VAULTRA_POWER_CUT_SEEDS", 2);
    const size_t samples = Setting("VAULTRA_POWER_CUT_SAMPLES", 24);
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<Step> steps = RandomSession(seed);
        Reference(steps);
        std::map<uint32_t, int> tableSyncs;
        for (const StepRecord& r : records_) {
            for (size_t i = 0; i < r.writeTables.size(); ++i) {
                tableSyncs[r.writeTables[i]] += i == 0 || r.writeTables[i - 1] != r.writeTables[i];
            }
        }
        for (uint32_t t : kNvTables) EXPECT_GT(tableSyncs[t], 8) << "table " << t;
        std::vector<CutPoint> cuts = AllCuts();
        if (samples != 0 && samples < cuts.size()) {
            std::mt19937 rng(seed * 7919u);
            std::shuffle(cuts.begin(), cuts.end(), rng);
            cuts.resize(samples);
        }
        for (const CutPoint& cut : cuts) {
            CutAndCheck(steps, cut);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
