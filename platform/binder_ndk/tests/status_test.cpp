/*
 * Checks ndk::ScopedAStatus through a table: each row builds a status with one factory and lists
 * what the getters and the description must then give. One loop runs the rows, so covering a
 * further form takes just another row. The rows also pin how exception, service-specific and
 * transport codes stay apart, since each has its own getter.
 */
#include <android/binder_auto_utils.h>
#include <gtest/gtest.h>

namespace {

using ndk::ScopedAStatus;

TEST(StatusTest, EachFormHasItsDescriptionAndGetters) {
    // The same number can land in different fields: -5 from fromServiceSpecificError shows in
    // serviceSpecific with transport STATUS_OK, while -5 from fromStatus shows in transport with
    // serviceSpecific 0.
    struct Case {
        const char* name;
        ScopedAStatus status;
        bool ok;
        binder_exception_t exception;
        int32_t serviceSpecific;
        binder_status_t transport;
        const char* description;
    };
    // ScopedAStatus can be moved but not copied, so the rows sit in a plain array, which takes the
    // temporaries directly; a std::vector filled from a braced list would have to copy them.
    Case cases[] = {
        {"ok", ScopedAStatus::ok(), true, EX_NONE, 0, STATUS_OK, "No error"},
        {"fromStatus(0)", ScopedAStatus::fromStatus(STATUS_OK), true, EX_NONE, 0, STATUS_OK,
         "No error"},
        {"exception", ScopedAStatus::fromExceptionCode(EX_NULL_POINTER), false, EX_NULL_POINTER, 0,
         STATUS_OK, "Status(-4, EX_NULL_POINTER): ''"},
        {"exception with message",
         ScopedAStatus::fromExceptionCodeWithMessage(EX_UNSUPPORTED_OPERATION, "not here"), false,
         EX_UNSUPPORTED_OPERATION, 0, STATUS_OK,
         "Status(-7, EX_UNSUPPORTED_OPERATION): 'not here'"},
        {"unknown exception", ScopedAStatus::fromExceptionCodeWithMessage(-42, "odd"), false, -42,
         0, STATUS_OK, "Status(-42, -42): 'odd'"},
        {"service-specific", ScopedAStatus::fromServiceSpecificErrorWithMessage(2, "unknown"),
         false, EX_SERVICE_SPECIFIC, 2, STATUS_OK, "Status(-8, EX_SERVICE_SPECIFIC): '2: unknown'"},
        {"service-specific without message", ScopedAStatus::fromServiceSpecificError(-5), false,
         EX_SERVICE_SPECIFIC, -5, STATUS_OK, "Status(-8, EX_SERVICE_SPECIFIC): '-5: '"},
        {"transport status", ScopedAStatus::fromStatus(STATUS_DEAD_OBJECT), false,
         EX_TRANSACTION_FAILED, 0, STATUS_DEAD_OBJECT,
         "Status(-129, EX_TRANSACTION_FAILED): 'STATUS_DEAD_OBJECT (-32)'"},
        {"unexpected null", ScopedAStatus::fromStatus(STATUS_UNEXPECTED_NULL), false,
         EX_TRANSACTION_FAILED, 0, STATUS_UNEXPECTED_NULL,
         "Status(-129, EX_TRANSACTION_FAILED): 'STATUS_UNEXPECTED_NULL (-2147483640)'"},
        {"unnamed status", ScopedAStatus::fromStatus(-5), false, EX_TRANSACTION_FAILED, 0, -5,
         "Status(-129, EX_TRANSACTION_FAILED): 'STATUS (-5)'"},
        {"transaction failed exception", ScopedAStatus::fromExceptionCode(EX_TRANSACTION_FAILED),
         false, EX_TRANSACTION_FAILED, 0, STATUS_FAILED_TRANSACTION,
         "Status(-129, EX_TRANSACTION_FAILED): 'STATUS_FAILED_TRANSACTION (-2147483646)'"},
    };
    for (Case& c : cases) {
        // The rows share the expectation lines below, so a failure could not be told apart without
        // the row's name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.status.isOk(), c.ok);
        EXPECT_EQ(c.status.getExceptionCode(), c.exception);
        EXPECT_EQ(c.status.getServiceSpecificError(), c.serviceSpecific);
        EXPECT_EQ(c.status.getStatus(), c.transport);
        // The left side is a std::string, so this compares text and not addresses.
        EXPECT_EQ(c.status.getDescription(), c.description);
    }
    // An empty owner reads as success.
    EXPECT_TRUE(ScopedAStatus().isOk());
    EXPECT_EQ(ScopedAStatus().getDescription(), "No error");
}

}  // namespace
