// The entry object, the application-file and application objects, the
// object list and the GP glue, against the TEE stand-in's objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppFileObject.h"
#include "AppObject.h"
#include "ElfFileObject.h"
#include "GPEntryPoints.h"
#include "GPParams.h"
#include "ObjectList.h"
#include "UefiLib.h"
#include "VaultraTestSupport.h"
#include "tvex/tabase.h"
#include "tvex/tee_control.h"
#include "tvex/tvex.h"

namespace {

using tee_test::Bytes;

// An operation number has meaning only for the object it is sent to: 0 opens on the entry and on
// the file object, but is a request on the application object.
constexpr uint32_t kOpen = 0;
constexpr uint32_t kFileShutdown = 1;
constexpr uint32_t kAppRequest = 0;
constexpr uint32_t kAppOpenSession = 2;
constexpr uint32_t kAppLookUp = 3;
constexpr uint32_t kAppReleaseObjects = 4;

std::vector<std::string> Events() {
    std::vector<std::string> events;
    for (size_t i = 0; i < tee_ctl_framework_event_count(); ++i) {
        events.push_back(tee_ctl_framework_event(i));
    }
    return events;
}

struct LogLine {
    uint32_t level;
    std::string text;
    // Equality and the stream operator below let EXPECT_EQ compare whole logs and print the lines
    // that differ.
    bool operator==(const LogLine& other) const {
        return level == other.level && text == other.text;
    }
};

std::ostream& operator<<(std::ostream& out, const LogLine& line) {
    return out << line.level << ": \"" << line.text << "\"";
}

std::vector<LogLine> Log() {
    std::vector<LogLine> lines;
    for (size_t i = 0; i < tee_ctl_log_count(); ++i) {
        uint32_t level = 0;
        const char* text = tee_ctl_log_line(i, &level);
        lines.push_back({level, text});
    }
    return lines;
}

bool FuseBlown() {
    // Starts at 0, so a call that writes nothing reads as not blown.
    uint8_t blown = 0;
    tvex_is_sw_fuse_blown(2, &blown, 1);
    return blown == 1;
}

class AppObjectsTest : public vaultra_test::VaultraTest {
  protected:
    // The application's object list is a global that outlives a test, so whatever a test left
    // started is given back here, the listed objects first and the environment last. This also
    // runs after tests that shut down themselves or never started, so each call has to cope with
    // nothing being held.
    ~AppObjectsTest() override {
        ObjectList_release(&gAppObjectList);
        tabase_release();
        ReleaseTeeEnvironment();
    }

    // Entry operation 0 with the stand-in's environment and memory space.
    int32_t Start(FennObject space, FennObject* file) {
        FennArg args[3];
        args[0].o = tee_ctl_environment();
        args[1].o = space;
        // Preset to null, so a start that fails without writing its output hands the caller a null
        // object.
        args[2].o = Fenn_null();
        // The counts are input buffers, output buffers, input objects and output objects, and args
        // holds them in that order: here two objects in and one out.
        int32_t result = CElfFile_invoke(nullptr, kOpen, args, FENN_COUNTS(0, 0, 2, 1));
        if (file != nullptr) *file = args[2].o;
        return result;
    }

    FennObject OpenApplication(FennObject file) {
        FennArg out[1];
        out[0].o = Fenn_null();
        // EXPECT rather than ASSERT, because an ASSERT cannot return from a function that has a
        // result. After a failure the caller gets the null object and must check for it.
        EXPECT_EQ(Fenn_invoke(file, kOpen, out, FENN_COUNTS(0, 0, 0, 1)), FENN_OK);
        return out[0].o;
    }

    // The identifier travels as a four-byte input buffer. On success the found object carries a
    // reference of its own, which the caller has to release; found is overwritten on failure too.
    int32_t LookUp(FennObject application, uint32_t id, FennObject* found) {
        uint8_t word[4];
        WriteU32(word, id);
        FennArg args[2];
        args[0].b = {word, sizeof word};
        args[1].o = Fenn_null();
        int32_t result = Fenn_invoke(application, kAppLookUp, args, FENN_COUNTS(1, 0, 0, 1));
        *found = args[1].o;
        return result;
    }
};

// Follows the memory space's count through a whole life: 1 after the start, 2 while a looked-up
// copy is held, 1 again after its release and 0 after shutdown.
TEST_F(AppObjectsTest, StartAndShutdownGiveEveryReferenceBack) {
    FennObject file;
    ASSERT_EQ(Start(tee_ctl_memory_space(), &file), FENN_OK);
    ASSERT_FALSE(Fenn_isNull(file));
    // The order matters as much as the set: the environment is retained before tabase_init, and
    // the memory space is registered before the GP library starts.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"retain environment", "tabase_init", "retain memory space",
                                        "GPAppLib_init", "GPAppLib_appInit"}));
    EXPECT_EQ(tee_ctl_object_refs(tee_ctl_environment()), 1);
    EXPECT_EQ(tee_ctl_object_refs(tee_ctl_memory_space()), 1);
    // The load step ran: this load is the boot's first.
    EXPECT_TRUE(FuseBlown());
    EXPECT_EQ(tee_ctl_log_mask(), 25u);

    FennObject application = OpenApplication(file);
    ASSERT_FALSE(Fenn_isNull(application));
    FennObject found;
    ASSERT_EQ(LookUp(application, CTAMemorySpace_UID, &found), FENN_OK);
    EXPECT_EQ(found.invoke, tee_ctl_memory_space().invoke);
    EXPECT_EQ(tee_ctl_object_refs(tee_ctl_memory_space()), 2);
    Fenn_release(found);
    EXPECT_EQ(LookUp(application, 7, &found), kObjectListNoObject);
    // 0x10006 does not fit in 16 bits. It must find nothing, whatever may be registered under its
    // low half, 6.
    EXPECT_EQ(LookUp(application, 0x10006, &found), kObjectListNoObject);
    Fenn_release(application);

    // Cleared so that the next comparison sees the shutdown's events alone.
    tee_ctl_framework_events_clear();
    ASSERT_EQ(Fenn_invoke(file, kFileShutdown, nullptr, 0), FENN_OK);
    // Shutdown gives things back in the reverse order of the start, with the environment last.
    EXPECT_EQ(Events(), (std::vector<std::string>{"GPAppLib_appShutdown", "release memory space",
                                                  "tabase_release", "release environment"}));
    EXPECT_EQ(tee_ctl_object_refs_total(), 0);
    EXPECT_EQ(tee_ctl_properties(), nullptr);
    // The file object still takes a release after its own shutdown.
    Fenn_release(file);
}

TEST_F(AppObjectsTest, PropertyBlockAsTheTeeReadsIt) {
    // Only the started state is needed here, so the file object is not asked for and the fixture's
    // destructor cleans up.
    ASSERT_EQ(Start(tee_ctl_memory_space(), nullptr), FENN_OK);
    const tabase_properties* p = tee_ctl_properties();
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->name, "pelk.tz.vaultra");
    EXPECT_STREQ(p->version, "1.0");
    EXPECT_STREQ(p->description, "None");
    EXPECT_EQ(p->accept_buffer_size, 4096u);
    // 0x14000 is 80 KiB of stack, and 0xD2000 below is 840 KiB of heap.
    EXPECT_EQ(p->stack_size, 0x14000u);
    EXPECT_EQ(p->heap_size, 0xD2000u);
    EXPECT_EQ(p->multi_session, 1);
    EXPECT_EQ(p->crypto_selftest, 0);
    EXPECT_EQ(p->files_no_persist, 0);
    EXPECT_EQ(p->storage_files, 60u);
    EXPECT_EQ(p->min_execution_timeout, 800u);
    EXPECT_EQ(p->min_wait_timeout, 50u);
    EXPECT_EQ(p->custom, nullptr);
    EXPECT_EQ(p->custom_count, 0u);
    // The bounds hold the application's own code and data.
    auto code = reinterpret_cast<uintptr_t>(&CElfFile_invoke);
    auto data = reinterpret_cast<uintptr_t>(&gAppObjectList);
    // Both ranges include their start and exclude their end, so code_end may equal data_start.
    EXPECT_LE(p->code_start, code);
    EXPECT_LT(code, p->code_end);
    EXPECT_LE(p->code_end, p->data_start);
    EXPECT_LE(p->data_start, data);
    EXPECT_LT(data, p->data_end);
}

// Each start-up failure: its level-8 line, answer 1, every reference given
// back, and the load step not run (so a later load still serves).
TEST_F(AppObjectsTest, StartUpFailuresLogAnswerOneAndGiveBack) {
    // One way to make the start fail: an injected result for a framework call, a null memory space
    // or a failing allocation. The line is the last one the log must hold.
    struct Case {
        const char* what;
        tee_framework_call call;  // TEE_FW_CALL_COUNT: none
        int32_t result;
        bool nullSpace;
        bool heapFails;
        const char* line;
    };
    // The number that ends each line is the failing step's own answer. An injected 7 shows up as
    // "7" in the log, while the start itself still answers plain 1. In the two registration cases
    // the number comes from the registration, not from an injected result.
    const Case cases[] = {
        {"tabase_init", TEE_FW_TABASE_INIT, 7, false, false, "Failure in tabase_init():  7"},
        {"null memory space", TEE_FW_CALL_COUNT, 0, true, false,
         "Failed to register CTAMemorySpace_UID:  10"},
        {"list node", TEE_FW_CALL_COUNT, 0, false, true,
         "Failed to register CTAMemorySpace_UID:  12"},
        {"GPAppLib_init", TEE_FW_GPAPPLIB_INIT, 3, false, false, "Failure in GPAppLib_init():  3"},
        {"GPAppLib_appInit", TEE_FW_GPAPPLIB_APPINIT, 4, false, false,
         "Failure in GPAppLib_appInit():  4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tee_ctl_reset();
        tee_ctl_log_clear();
        // TEE_FW_CALL_COUNT names no call and serves as the mark for a case that injects none.
        if (c.call != TEE_FW_CALL_COUNT) tee_ctl_framework_fail(c.call, c.result);
        // The first allocation of the start is the list node for the memory space, so failing
        // number 1 hits the registration.
        if (c.heapFails) tee_ctl_heap_fail_nth(1);
        FennObject file = Fenn_null();
        EXPECT_EQ(Start(c.nullSpace ? Fenn_null() : tee_ctl_memory_space(), &file), 1);
        EXPECT_TRUE(Fenn_isNull(file));
        std::vector<LogLine> log = Log();
        ASSERT_FALSE(log.empty());
        // Only the last line is compared, so steps before the failure may log lines of their own.
        EXPECT_EQ(log.back(), (LogLine{8, c.line}));
        EXPECT_EQ(tee_ctl_object_refs_total(), 0);
        EXPECT_FALSE(FuseBlown());
        // A result of 0 switches the injected failure off again, so it cannot reach the next case.
        if (c.call != TEE_FW_CALL_COUNT) tee_ctl_framework_fail(c.call, 0);
        tabase_release();
    }
}

TEST_F(AppObjectsTest, OperationsOutsideTheProtocolAnswerTwo) {
    // Zeroed arguments are enough, since the refused calls are judged by operation and counts
    // alone.
    FennArg args[3] = {};
    struct Case {
        uint32_t operation;
        uint32_t counts;
        int32_t expected;
    };
    // Open is accepted only as (0, 0, 2, 1). The rows leave out the output, leave out one input
    // and add a buffer. Retain and release answer 0, but only with no arguments.
    const Case entry[] = {
        {FENN_OP_RETAIN, 0, 0},
        {FENN_OP_RELEASE, 0, 0},
        {FENN_OP_RETAIN, FENN_COUNTS(1, 0, 0, 0), 2},
        {FENN_OP_RELEASE, FENN_COUNTS(0, 0, 1, 0), 2},
        {kOpen, FENN_COUNTS(0, 0, 2, 0), 2},
        {kOpen, FENN_COUNTS(0, 0, 1, 1), 2},
        {kOpen, FENN_COUNTS(1, 0, 2, 1), 2},
        {1, 0, 2},
        {0xFFFD, 0, 2},
    };
    for (const Case& c : entry) {
        SCOPED_TRACE(c.operation);
        SCOPED_TRACE(c.counts);
        EXPECT_EQ(CElfFile_invoke(nullptr, c.operation, args, c.counts), c.expected);
    }
    // No refused open got as far as the first step of the start, which would have recorded an
    // event.
    EXPECT_EQ(Events(), std::vector<std::string>{});

    FennObject file = AppFileObject();
    // Open on the file object takes exactly one output object and shutdown takes nothing; 2 is the
    // first number past its operations.
    const Case fileCases[] = {
        {FENN_OP_RETAIN, 0, 0},
        {FENN_OP_RELEASE, 0, 0},
        {kOpen, FENN_COUNTS(0, 0, 0, 0), 2},
        {kOpen, FENN_COUNTS(0, 1, 0, 1), 2},
        {kFileShutdown, FENN_COUNTS(1, 0, 0, 0), 2},
        {2, 0, 2},
    };
    for (const Case& c : fileCases) {
        SCOPED_TRACE(c.operation);
        EXPECT_EQ(Fenn_invoke(file, c.operation, args, c.counts), c.expected);
    }

    FennObject application = AppObject();
    // A request needs one input and one output buffer and may not return an object. Operation 1
    // lies between the known numbers yet is unassigned, so it is refused even with a request's
    // counts; 5 is the first number past the end.
    const Case appCases[] = {
        {FENN_OP_RETAIN, 0, 0},
        {FENN_OP_RELEASE, FENN_COUNTS(0, 0, 0, 1), 2},
        {kAppRequest, FENN_COUNTS(1, 0, 0, 0), 2},
        {kAppRequest, FENN_COUNTS(2, 1, 0, 0), 2},
        {kAppRequest, FENN_COUNTS(1, 1, 0, 1), 2},
        {1, 0, 2},
        {1, FENN_COUNTS(1, 1, 0, 0), 2},
        {kAppLookUp, FENN_COUNTS(1, 0, 0, 0), 2},
        {kAppReleaseObjects, FENN_COUNTS(1, 0, 0, 0), 2},
        {5, 0, 2},
    };
    for (const Case& c : appCases) {
        SCOPED_TRACE(c.operation);
        SCOPED_TRACE(c.counts);
        EXPECT_EQ(Fenn_invoke(application, c.operation, args, c.counts), c.expected);
    }
}

// The list can be emptied while the application object lives on: lookups then find nothing, and
// the later shutdown has to cope with the empty list.
TEST_F(AppObjectsTest, ApplicationReleasesItsListOnRequest) {
    FennObject file;
    ASSERT_EQ(Start(tee_ctl_memory_space(), &file), FENN_OK);
    FennObject application = OpenApplication(file);
    ASSERT_EQ(Fenn_invoke(application, kAppReleaseObjects, nullptr, 0), FENN_OK);
    EXPECT_EQ(tee_ctl_object_refs(tee_ctl_memory_space()), 0);
    FennObject found;
    EXPECT_EQ(LookUp(application, CTAMemorySpace_UID, &found), kObjectListNoObject);
    // Shutdown after it gives back nothing twice.
    ASSERT_EQ(Fenn_invoke(file, kFileShutdown, nullptr, 0), FENN_OK);
    EXPECT_EQ(tee_ctl_object_refs(tee_ctl_memory_space()), 0);
    EXPECT_EQ(tee_ctl_object_refs_total(), 0);
}

// A request with a TA memory object takes the GP path; one without goes to
// the variable service, whose log dump answers in the response buffer.
TEST_F(AppObjectsTest, RequestsGoToTheGpPathOrTheVariableService) {
    FennObject file;
    ASSERT_EQ(Start(tee_ctl_memory_space(), &file), FENN_OK);
    FennObject application = OpenApplication(file);

    // One buffer: the request, then the response.
    Bytes buffer(12 + 20 + 4096, 0xA5);
    // The request is three words: the command, its own size of 12, and 4096 bytes of room for log
    // data.
    uint8_t* request = buffer.data();
    uint8_t* response = buffer.data() + 12;
    WriteU32(request, 0x800C);
    WriteU32(request + 4, 12);
    WriteU32(request + 8, 4096);
    FennArg args[3];
    args[0].b = {request, 12};
    args[1].b = {response, buffer.size() - 12};
    ASSERT_EQ(Fenn_invoke(application, kAppRequest, args, FENN_COUNTS(1, 1, 0, 0)), FENN_OK);
    // The response repeats the command, then gives its total size, 20 + 4096 = 4116, and the
    // status; the data length is at offset 16 and the data starts at 20. The 0xA5 filling makes a
    // word that was not written stand out.
    EXPECT_EQ(ReadU32(response), 0x800Cu);
    EXPECT_EQ(ReadU32(response + 4), 20u + 4096u);
    EXPECT_EQ(ReadU32(response + 8), EFI_SUCCESS);
    EXPECT_EQ(ReadU32(response + 16), 4096u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(response + 20), 8), "VERSION:");

    Bytes shared(64, 0);
    FennObject memory = tee_ctl_memory_object_new(shared.data(), shared.size());
    tee_ctl_framework_events_clear();
    args[2].o = memory;
    // The buffers are the same as before; the one added input object alone moves the request to
    // the GP path.
    EXPECT_EQ(Fenn_invoke(application, kAppRequest, args, FENN_COUNTS(1, 1, 1, 0)),
              TVEX_E_UNSUPPORTED);
    EXPECT_EQ(Events(), std::vector<std::string>{"GPAppLib_handleRequest"});
    // The request borrowed the memory object and kept no reference, so it can be freed next.
    EXPECT_EQ(tee_ctl_object_refs(memory), 0);
    tee_ctl_memory_object_free(memory);
}

// Works on a list of its own, apart from the application's global one, so each count seen here
// comes from these calls.
TEST_F(AppObjectsTest, ObjectListAnswersAndKeepsOneReferenceEach) {
    ObjectList list = {nullptr};
    FennObject space = tee_ctl_memory_space();
    FennObject environment = tee_ctl_environment();
    Bytes bytes(8);
    FennObject memory = tee_ctl_memory_object_new(bytes.data(), bytes.size());

    EXPECT_EQ(ObjectList_append(&list, 1, Fenn_null()), kObjectListNoObject);
    EXPECT_EQ(ObjectList_append(&list, 1, space), FENN_OK);
    EXPECT_EQ(tee_ctl_object_refs(space), 1);
    // A taken identifier leaves both objects' references as they were.
    EXPECT_EQ(ObjectList_append(&list, 1, environment), kObjectListDuplicate);
    EXPECT_EQ(tee_ctl_object_refs(environment), 0);
    EXPECT_EQ(tee_ctl_object_refs(space), 1);
    tee_ctl_log_clear();
    tee_ctl_heap_fail_nth(1);
    // The failed append must not use up its identifier or retain the object: the same append
    // succeeds once memory is available again.
    EXPECT_EQ(ObjectList_append(&list, 2, environment), kObjectListNoMemory);
    EXPECT_EQ(Log(),
              (std::vector<LogLine>{{16, "ObjectList_append() out of memory: " +
                                             std::to_string(sizeof(ObjectListNode)) + " bytes"}}));
    EXPECT_EQ(tee_ctl_object_refs(environment), 0);
    EXPECT_EQ(ObjectList_append(&list, 2, environment), FENN_OK);
    EXPECT_EQ(ObjectList_append(&list, 0xFFFF, memory), FENN_OK);

    // Every node is found by its identifier; the ring closes both ways.
    FennObject found;
    // ObjectList_find lends the object without a new reference, unlike the application's lookup.
    // None of the finds here is followed by a release, yet the total must be 0 once the list is
    // released.
    ASSERT_EQ(ObjectList_find(&list, 1, &found), FENN_OK);
    EXPECT_EQ(found.context, space.context);
    ASSERT_EQ(ObjectList_find(&list, 2, &found), FENN_OK);
    EXPECT_EQ(found.context, environment.context);
    ASSERT_EQ(ObjectList_find(&list, 0xFFFF, &found), FENN_OK);
    EXPECT_EQ(found.context, memory.context);
    EXPECT_EQ(ObjectList_find(&list, 3, &found), kObjectListNoObject);
    // The list is a ring in order of insertion: 1, 2, 0xFFFF and back to 1. The first node's prev
    // is therefore the newest node, whose next is the first.
    ASSERT_NE(list.first, nullptr);
    EXPECT_EQ(list.first->id, 1);
    EXPECT_EQ(list.first->next->id, 2);
    EXPECT_EQ(list.first->prev->id, 0xFFFF);
    EXPECT_EQ(list.first->prev->next, list.first);

    uint64_t live = tee_ctl_heap_live();
    ObjectList_release(&list);
    EXPECT_EQ(list.first, nullptr);
    // One allocation per node, so releasing three nodes lowers the live count by three.
    EXPECT_EQ(tee_ctl_heap_live(), live - 3);
    EXPECT_EQ(tee_ctl_object_refs_total(), 0);
    EXPECT_EQ(ObjectList_find(&list, 1, &found), kObjectListNoObject);
    // Releasing an empty list is allowed, which repeated shutdowns depend on.
    ObjectList_release(&list);
    tee_ctl_memory_object_free(memory);
}

// The GP entry points are defaults: opening a session fails, and gives back
// what it took.
TEST_F(AppObjectsTest, GpSessionOpensNoneAndLogsAllocationFailures) {
    FennObject file;
    ASSERT_EQ(Start(tee_ctl_memory_space(), &file), FENN_OK);
    FennObject application = OpenApplication(file);
    // The type word and four 16-byte regions, all zero, which describes four parameters of type
    // none.
    uint8_t descriptor[4 + 16 * 4] = {};
    FennArg args[2];
    args[0].b = {descriptor, sizeof descriptor};
    args[1].o = Fenn_null();
    const uint32_t counts = FENN_COUNTS(1, 0, 0, 1);

    uint64_t live = tee_ctl_heap_live();
    tee_ctl_log_clear();
    EXPECT_EQ(Fenn_invoke(application, kAppOpenSession, args, counts),
              static_cast<int32_t>(TEE_ERROR_NOT_SUPPORTED));
    EXPECT_TRUE(Fenn_isNull(args[1].o));
    // Whatever the attempt allocated is freed again, although no session was opened.
    EXPECT_EQ(tee_ctl_heap_live(), live);
    EXPECT_EQ(tee_ctl_log_count(), 0u);

    // Opening a session allocates twice, the session first and then its parameters. Failing number
    // 1 stops at the session; failing number 2 lets the session be allocated, so that one has to
    // be freed again.
    tee_ctl_heap_fail_nth(1);
    EXPECT_EQ(Fenn_invoke(application, kAppOpenSession, args, counts), FENN_ERROR_MEM);
    tee_ctl_heap_fail_nth(2);
    EXPECT_EQ(Fenn_invoke(application, kAppOpenSession, args, counts), FENN_ERROR_MEM);
    EXPECT_EQ(Log(),
              (std::vector<LogLine>{
                  {16, "[CGPEntryPoints_openSession] Failed to allocate CGPEntryPointsSession: " +
                           std::to_string(2 * sizeof(void*)) + " bytes"},
                  {16, "[CGPEntryPoints_openSession] Out of memory: " +
                           std::to_string(sizeof(GPParams)) + " B"}}));
    // Checked after both failures, so a session left behind by the second one would show here.
    EXPECT_EQ(tee_ctl_heap_live(), live);
    EXPECT_EQ(Fenn_invoke(application, kAppOpenSession, args, FENN_COUNTS(1, 0, 0, 0)),
              FENN_ERROR_INVALID);
}

// Builds a parameter descriptor: a four-byte type word, then 16 bytes per region with the size
// first and the offset second, both 64-bit little-endian. Region 1 has its size at byte 20 and its
// offset at byte 28.
Bytes Descriptor(uint32_t types, const std::vector<std::pair<uint64_t, uint64_t>>& regions) {
    Bytes d(4 + 16 * regions.size());
    WriteU32(d.data(), types);
    for (size_t i = 0; i < regions.size(); ++i) {
        for (int b = 0; b < 8; ++b) {
            d[4 + 16 * i + b] = static_cast<uint8_t>(regions[i].first >> (8 * b));
            d[12 + 16 * i + b] = static_cast<uint8_t>(regions[i].second >> (8 * b));
        }
    }
    return d;
}

// Packs four bits per parameter, the first one lowest: Types(1, 7, 2, 5) is 0x5271.
constexpr uint32_t Types(uint32_t t0, uint32_t t1 = 0, uint32_t t2 = 0, uint32_t t3 = 0) {
    return t0 | t1 << 4 | t2 << 8 | t3 << 12;
}

TEST_F(AppObjectsTest, GpParametersFromMemoryObjectsAndValues) {
    Bytes shared(100);
    FennObject memory = tee_ctl_memory_object_new(shared.data(), shared.size());
    // Regions are matched to parameters by index, so value parameters hold a {0, 0} place. Region
    // 1 is 40 bytes at offset 60 and ends exactly at 100; region 3 is empty and starts at the very
    // end, which is still accepted.
    Bytes descriptor = Descriptor(Types(TEE_PARAM_TYPE_VALUE_INPUT, TEE_PARAM_TYPE_MEMREF_INOUT,
                                        TEE_PARAM_TYPE_VALUE_OUTPUT, TEE_PARAM_TYPE_MEMREF_INPUT),
                                  {{0, 0}, {40, 60}, {0, 0}, {0, 100}});
    uint8_t value[8] = {1, 0, 0, 0, 2, 0, 0, 0};
    FennArg args[4];
    // After the descriptor, buffers and objects are used up in parameter order. The output value
    // has no argument here and starts at zero, and both memory references use the same object.
    args[0].b = {descriptor.data(), descriptor.size()};
    args[1].b = {value, sizeof value};
    args[2].o = memory;
    args[3].o = memory;
    GPParams* params = nullptr;
    uint64_t live = tee_ctl_heap_live();
    ASSERT_EQ(GPParams_newFromFennInternal("test", tee_ctl_memory_space(), args,
                                           FENN_COUNTS(2, 0, 2, 0), &params),
              FENN_OK);
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->params[0].value.a, 1u);
    EXPECT_EQ(params->params[0].value.b, 2u);
    EXPECT_EQ(params->params[1].memref.buffer, shared.data() + 60);
    EXPECT_EQ(params->params[1].memref.size, 40u);
    EXPECT_EQ(params->params[2].value.a, 0u);
    EXPECT_EQ(params->params[3].memref.buffer, shared.data() + 100);
    EXPECT_EQ(params->params[3].memref.size, 0u);
    GPParams_delete(params);
    EXPECT_EQ(tee_ctl_heap_live(), live);
    // Mapping borrows the memory objects.
    EXPECT_EQ(tee_ctl_object_refs(memory), 0);
    tee_ctl_memory_object_free(memory);
}

TEST_F(AppObjectsTest, GpParameterFailuresLogTheirLine) {
    Bytes shared(100);
    FennObject memory = tee_ctl_memory_object_new(shared.data(), shared.size());
    uint8_t value[8] = {};
    // One descriptor that must be refused. The space flag chooses between the real memory space
    // and a null object, and a mapFailure of 0 lets the mapping succeed.
    struct Case {
        const char* what;
        Bytes descriptor;
        bool space;
        size_t valueSize;
        int32_t mapFailure;
        const char* line;
    };
    const uint32_t memref = Types(TEE_PARAM_TYPE_MEMREF_OUTPUT);
    // The bounds rows sit just past the limit of 100: 41 + 60 is 101, and offset 101 fails even
    // for an empty region. In the wrapping row 0xFFFFFFFF + 2 would be 1 in 32 bits and look
    // valid. A size of 0x100000000 cut to 32 bits would pass as an empty region, so it has to be
    // refused before it is narrowed.
    const Case cases[] = {
        {"no memory space", Descriptor(memref, {{1, 0}}), false, 8, 0,
         "[test] No TA Memory object, memory objects not supported"},
        {"no region", Descriptor(Types(0, TEE_PARAM_TYPE_MEMREF_INPUT), {{1, 0}}), true, 8, 0,
         "[test] No length/offset for the memory region 1"},
        {"size truncated", Descriptor(memref, {{0x100000000ull, 0}}), true, 8, 0,
         "[test] size/offset truncation 0: userSize=0x100000000, userOffset=0x0"},
        {"offset truncated", Descriptor(memref, {{0, 0x1FFFFFFFFull}}), true, 8, 0,
         "[test] size/offset truncation 0: userSize=0x0, userOffset=0x1ffffffff"},
        {"map fails", Descriptor(memref, {{1, 0}}), true, 8, 9,
         "[test] IMemSpace_map failed on parameter 0: 9"},
        {"past the end", Descriptor(memref, {{41, 60}}), true, 8, 0,
         "[test] Invalid size/offset for memory object 0: userSize=41, userOffset=60, actual "
         "size=100"},
        {"offset past the end", Descriptor(memref, {{0, 101}}), true, 8, 0,
         "[test] Invalid size/offset for memory object 0: userSize=0, userOffset=101, actual "
         "size=100"},
        {"wrapping", Descriptor(memref, {{0xFFFFFFFFull, 2}}), true, 8, 0,
         "[test] Invalid size/offset for memory object 0: userSize=4294967295, userOffset=2, "
         "actual size=100"},
        {"value too short", Descriptor(Types(TEE_PARAM_TYPE_VALUE_INOUT), {}), true, 7, 0,
         "[test] VALUE_INPUT Size does not match with buffer [0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tee_ctl_log_clear();
        tee_ctl_framework_fail(TEE_FW_IMEMSPACE_MAP, c.mapFailure);
        // The arguments have the same shape in each case, so a row may supply a value or an object
        // that its types never use.
        FennArg args[3];
        args[0].b = {const_cast<uint8_t*>(c.descriptor.data()), c.descriptor.size()};
        args[1].b = {value, c.valueSize};
        args[2].o = memory;
        // Starts as a non-null mark that is never dereferenced, so the check below proves that a
        // failure sets the output to null.
        GPParams* params = reinterpret_cast<GPParams*>(1);
        uint64_t live = tee_ctl_heap_live();
        // The exact error code is left open; the log line below tells which check refused the
        // input.
        EXPECT_NE(
            GPParams_newFromFennInternal("test", c.space ? tee_ctl_memory_space() : Fenn_null(),
                                         args, FENN_COUNTS(2, 0, 1, 0), &params),
            FENN_OK);
        EXPECT_EQ(params, nullptr);
        EXPECT_EQ(tee_ctl_heap_live(), live);
        // Exactly one line is expected, so a failure must be reported once and by one check only.
        EXPECT_EQ(Log(), (std::vector<LogLine>{{16, c.line}}));
    }
    tee_ctl_framework_fail(TEE_FW_IMEMSPACE_MAP, 0);
    tee_ctl_memory_object_free(memory);
}

}  // namespace
