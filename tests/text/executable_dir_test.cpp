/*
 * Checks that a path's directory comes back without a trailing slash, and that the running test
 * binary can be found in its own.
 */
#include "text/executable_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace sonavel;

TEST(ExecutableDir, DirectoryOfTheLinkTarget) {
    EXPECT_EQ(directoryOf("/srv/cgi/panel"), "/srv/cgi");
    // A file directly under the root gives empty text, just like a bare name.
    EXPECT_EQ(directoryOf("/panel"), "");
    EXPECT_EQ(directoryOf("panel"), "");
}

TEST(ExecutableDir, NamesTheTestBinarysOwnDirectory) {
    std::string dir = executableDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir.back(), '/');
    EXPECT_EQ(access((dir + "/sonavel_unit_tests").c_str(), X_OK), 0) << dir;
}
