#include "text/page_writer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace sonavel;

namespace {

// Runs the writes with standard output on a pipe and returns what came through.
template <typename Writes> std::string captured(Writes writes) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    int saved = dup(STDOUT_FILENO);
    dup2(ends[1], STDOUT_FILENO);
    close(ends[1]);
    writes();
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(ends[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    close(ends[0]);
    return out;
}

} // namespace

TEST(PageWriter, LineEndsAndEmptyText) {
    EXPECT_EQ(captured([] { PageWriter::write("", true); }), "\n");
    EXPECT_EQ(captured([] { PageWriter::write("", false); }), "");
    EXPECT_EQ(captured([] {
                  PageWriter::write("x", false);
                  PageWriter::write("y", true);
              }),
              "xy\n");
    EXPECT_EQ(captured([] { PageWriter::write(std::string("a\0b", 3), true); }),
              std::string("a\0b\n", 4));
}

TEST(PageWriter, ReaderGoneIsNotFatal) {
    preparePageOutput();
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    int saved = dup(STDOUT_FILENO);
    dup2(ends[1], STDOUT_FILENO);
    close(ends[1]);
    PageWriter::write(std::string(100000, 'x'), true);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    SUCCEED() << "still running after EPIPE";
}

TEST(PageWriter, LargeTextGoesOutWhole) {
    // Larger than a pipe's buffer: the writer has to keep going after short writes.
    std::string big(1 << 20, 'z');
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    pid_t child = fork();
    if (child == 0) {
        close(ends[1]);
        size_t total = 0;
        char buf[65536];
        ssize_t n;
        while ((n = read(ends[0], buf, sizeof buf)) > 0)
            total += static_cast<size_t>(n);
        _exit(total == big.size() + 1 ? 0 : 1);
    }
    close(ends[0]);
    int saved = dup(STDOUT_FILENO);
    dup2(ends[1], STDOUT_FILENO);
    close(ends[1]);
    PageWriter::write(big, true);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
