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

// Runs the body in a child process with SIGPIPE at its default, as a web server starts the
// panel; the child's exit status, or the signal that ended it.
template <typename Body> int inChild(Body body) {
    pid_t child = fork();
    if (child == 0) {
        signal(SIGPIPE, SIG_DFL);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(PageWriter, ReaderGoneIsNotFatal) {
    // A browser that goes away mid-page: the run must go on to its end and exit 0, not die
    // of SIGPIPE.
    EXPECT_EQ(inChild([] {
                  preparePageOutput();
                  int ends[2];
                  if (pipe(ends) != 0) return 2;
                  close(ends[0]);
                  dup2(ends[1], STDOUT_FILENO);
                  close(ends[1]);
                  PageWriter::write(std::string(100000, 'x'), true);
                  PageWriter::write("more", true);
                  return 0;
              }),
              0);
}

TEST(PageWriter, ClosedStandardDescriptorsAreReopened) {
    // A web server may start the panel with descriptors 0 to 2 closed. The command pipe opened
    // later must not land on one of them, or the page would be written into it.
    EXPECT_EQ(inChild([] {
                  close(STDIN_FILENO);
                  close(STDOUT_FILENO);
                  close(STDERR_FILENO);
                  preparePageOutput();
                  for (int fd = 0; fd <= 2; ++fd)
                      if (fcntl(fd, F_GETFD) == -1) return 10 + fd;
                  int ends[2];
                  if (pipe(ends) != 0) return 2;
                  return ends[0] > 2 && ends[1] > 2 ? 0 : 3;
              }),
              0);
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
