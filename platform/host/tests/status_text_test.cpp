/*
 * Checks the text android::statusToString gives for a table of statuses: a status with a named
 * constant gives that name, another number gives itself with the errno text in parentheses.
 */
#include <gtest/gtest.h>
#include <utils/Errors.h>

#include <cerrno>
#include <string>

namespace {

struct StatusTextCase {
    android::status_t status;
    const char* text;
};

TEST(StatusTextTest, ConstantsByNameOtherNumbersWithTheirErrnoText) {
    // The errno text is that of the negated status, so 7 asks for error -7. ENODATA is 61 on
    // Linux, which makes the row below it -1061.
    const StatusTextCase cases[] = {
        {android::OK, "OK"},
        {android::UNKNOWN_ERROR, "UNKNOWN_ERROR"},
        {-EINVAL, "BAD_VALUE"},
        {-ENOSYS, "INVALID_OPERATION"},
        {-ENOENT, "NAME_NOT_FOUND"},
        {-EPIPE, "DEAD_OBJECT"},
        {-EAGAIN, "WOULD_BLOCK"},
        {-EBADMSG, "UNKNOWN_TRANSACTION"},
        {android::FAILED_TRANSACTION, "FAILED_TRANSACTION"},
        {android::UNEXPECTED_NULL, "UNEXPECTED_NULL"},
        {-EIO, "-5 (Input/output error)"},
        {-EACCES, "-13 (Permission denied)"},
        {-ENODATA - 1000, "-1061 (Unknown error 1061)"},
        {7, "7 (Unknown error -7)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(android::statusToString(c.status), c.text) << c.status;
    }
}

}  // namespace
