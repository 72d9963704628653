// The framework of the TEE stand-in: its objects' reference counts, the
// memory-space map, the session opener and the knobs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TeeTestSupport.h"
#include "tvex/tabase.h"
#include "tvex/tee_control.h"
#include "tvex/tvex.h"

namespace {

// Drives the framework objects and life-cycle calls directly and checks what the control interface
// reports about them: reference counts, the event list and the stored properties. The sandbox is a
// member, so each test has its own. Failure knobs are set between calls, and an expected error is
// set against a call that succeeds.
class TeeFrameworkTest : public ::testing::Test {
  protected:
    tee_test::TeeSandbox sandbox_;
};

TEST_F(TeeFrameworkTest, ObjectsCountTheReferencesHeld) {
    // Getting an object from the control interface takes no reference, so the counts start at 0.
    FennObject environment = tee_ctl_environment();
    FennObject space = tee_ctl_memory_space();
    Fenn_retain(environment);
    Fenn_retain(environment);
    Fenn_retain(space);
    EXPECT_EQ(tee_ctl_object_refs(environment), 2);
    EXPECT_EQ(tee_ctl_object_refs(space), 1);
    EXPECT_EQ(tee_ctl_object_refs_total(), 3);
    Fenn_release(environment);
    Fenn_release(environment);
    Fenn_release(environment);  // one too many shows
    Fenn_release(space);
    // Two retains and three releases give -1. Counts are not clamped at 0, so a surplus release
    // stays visible, in the total as well.
    EXPECT_EQ(tee_ctl_object_refs(environment), -1);
    EXPECT_EQ(tee_ctl_object_refs_total(), -1);
    // Retain and release take no arguments.
    FennArg arg;
    // The argument is left unfilled on purpose: the counts word announces one input object, and
    // that alone must lead to the refusal.
    EXPECT_EQ(Fenn_invoke(space, FENN_OP_RETAIN, &arg, FENN_COUNTS(0, 0, 1, 0)),
              FENN_ERROR_INVALID);
    EXPECT_EQ(Fenn_invoke(environment, 0, nullptr, 0), FENN_ERROR_INVALID);
    // Three retains and four releases; the two refused invocations leave no event.
    EXPECT_EQ(tee_ctl_framework_event_count(), 7u);
    EXPECT_STREQ(tee_ctl_framework_event(0), "retain environment");
    EXPECT_STREQ(tee_ctl_framework_event(6), "release memory space");
    tee_ctl_reset();
    EXPECT_EQ(tee_ctl_object_refs_total(), 0);
    EXPECT_EQ(tee_ctl_framework_event_count(), 0u);
}

TEST_F(TeeFrameworkTest, MemorySpaceMapsMemoryObjectsOnly) {
    uint8_t bytes[48];
    FennObject memory = tee_ctl_memory_object_new(bytes, sizeof bytes);
    void* address = nullptr;
    uint64_t size = 0;
    ASSERT_EQ(IMemSpace_map(tee_ctl_memory_space(), memory, &address, &size), 0);
    // Mapping hands out the caller's own buffer, not a copy, and leaves no reference on the memory
    // object.
    EXPECT_EQ(address, bytes);
    EXPECT_EQ(size, sizeof bytes);
    EXPECT_EQ(tee_ctl_object_refs(memory), 0);

    EXPECT_NE(IMemSpace_map(tee_ctl_memory_space(), tee_ctl_environment(), &address, &size), 0);
    EXPECT_NE(IMemSpace_map(tee_ctl_memory_space(), Fenn_null(), &address, &size), 0);
    EXPECT_NE(IMemSpace_map(Fenn_null(), memory, &address, &size), 0);
    EXPECT_NE(IMemSpace_map(tee_ctl_environment(), memory, &address, &size), 0);
    // The map's output must hold both words.
    uint8_t out[15];
    FennArg args[2];
    args[0].b = {out, sizeof out};
    args[1].o = memory;
    EXPECT_EQ(Fenn_invoke(tee_ctl_memory_space(), IMEMSPACE_OP_MAP, args, FENN_COUNTS(0, 1, 1, 0)),
              FENN_ERROR_SIZE_OUT);
    tee_ctl_framework_fail(TEE_FW_IMEMSPACE_MAP, 9);
    EXPECT_EQ(IMemSpace_map(tee_ctl_memory_space(), memory, &address, &size), 9);
    // A knob stays set until it is put back to 0.
    tee_ctl_framework_fail(TEE_FW_IMEMSPACE_MAP, 0);
    EXPECT_EQ(IMemSpace_map(tee_ctl_memory_space(), memory, &address, &size), 0);
    tee_ctl_memory_object_free(memory);
}

TEST_F(TeeFrameworkTest, LifeCycleCallsAnswerTheirKnobs) {
    struct Case {
        tee_framework_call call;
        int (*run)();
    };
    // Static, so that the lambdas can use it without a capture; with one they would not convert to
    // plain function pointers.
    static const tabase_properties properties = {"x", "1", "d", 0,       0, 0, 0, 0, 0,
                                                 0,   0,   0,   nullptr, 0, 0, 0, 0, 0};
    const Case cases[] = {
        {TEE_FW_TABASE_INIT, [] { return tabase_init(&properties); }},
        {TEE_FW_GPAPPLIB_INIT, [] { return GPAppLib_init(); }},
        {TEE_FW_GPAPPLIB_APPINIT, [] { return GPAppLib_appInit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(c.run(), 0);
        tee_ctl_framework_fail(c.call, 6);
        EXPECT_EQ(c.run(), 6);
        // The second failing call shows that the knob is not used up by the first.
        EXPECT_EQ(c.run(), 6);
        tee_ctl_framework_fail(c.call, 0);
        EXPECT_EQ(c.run(), 0);
    }
    // Compares pointers, not text: the name must be the very one passed to init.
    EXPECT_EQ(tee_ctl_properties()->name, properties.name);
    tabase_release();
    EXPECT_EQ(tee_ctl_properties(), nullptr);
    EXPECT_EQ(tabase_init(nullptr), TVEX_E_BAD_ARGUMENT);
}

TEST_F(TeeFrameworkTest, SessionOpenerCallsTheEntryPointsWithTheArguments) {
    struct Seen {
        uint32_t operation;
        uint32_t counts;
        FennArg* args;
    };
    // Static for the same reason: the entry point is a function pointer, so its lambda cannot
    // capture a local.
    static Seen seen;
    FennObject entryPoints{[](void*, uint32_t operation, FennArg* args, uint32_t counts) {
                               seen = {operation, counts, args};
                               return int32_t{42};
                           },
                           nullptr};
    FennArg args[2];
    EXPECT_EQ(CApp_openSession(entryPoints, args, FENN_COUNTS(1, 0, 0, 1)), 42);
    EXPECT_EQ(seen.operation, 0u);
    EXPECT_EQ(seen.counts, FENN_COUNTS(1, 0, 0, 1));
    // The argument array must arrive as the same pointer, so that outputs written by the entry
    // point reach the caller.
    EXPECT_EQ(seen.args, args);
    EXPECT_EQ(CApp_openSession(Fenn_null(), args, 0), FENN_ERROR_INVALID);
}

}  // namespace
