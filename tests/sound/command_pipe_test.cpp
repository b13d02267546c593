#include "sound/command_pipe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace sonavel;

namespace {

// Every line the reading pattern yields: start, read while not at end, close.
std::vector<std::string> linesOf(const std::string& command) {
    CommandPipe pipe;
    std::vector<std::string> lines;
    start(pipe, command);
    while (!atEnd(pipe))
        lines.push_back(readLine(pipe));
    close(pipe);
    EXPECT_TRUE(atEnd(pipe));
    return lines;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(CommandPipe, EndOfOutputRules) {
    struct Case {
        const char* command;
        Lines expected;
    } cases[] = {
        {"printf 'a\\nb\\n'", {"a", "b", ""}},
        {"printf 'a\\nb'", {"a", "b"}},
        {"true", {""}},
        {"printf 'x\\r\\n'", {"x", ""}},
        {"printf 'a\\rb\\n'", {"a\rb", ""}},
        {"printf 'x\\r'", {"x"}},
        {"printf 'x\\r\\r\\n'", {"x\r", ""}},
        {"printf '\\n\\n'", {"", "", ""}},
        {"printf 'a\\000b\\n'", {std::string("a\0b", 3), ""}},
        {"nonexistent-command-for-test 2>/dev/null", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linesOf(c.command), c.expected) << c.command;
}

TEST(CommandPipe, LongLinesComeWhole) {
    Lines lines = linesOf("head -c 200000 /dev/zero | tr '\\0' x; printf '\\nend'");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(200000, 'x'));
    EXPECT_EQ(lines[1], "end");
}

TEST(CommandPipe, ManyLinesAcrossReads) {
    Lines lines = linesOf("seq 1 50000");
    ASSERT_EQ(lines.size(), 50001u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[49999], "50000");
    EXPECT_EQ(lines[50000], "");
}

TEST(CommandPipe, AtEndStaysAndReadGivesEmpty) {
    CommandPipe pipe;
    EXPECT_TRUE(atEnd(pipe));
    close(pipe); // closing a closed pipe does nothing
    start(pipe, "printf 'only'");
    EXPECT_FALSE(atEnd(pipe));
    EXPECT_EQ(readLine(pipe), "only");
    EXPECT_TRUE(atEnd(pipe));
    EXPECT_EQ(readLine(pipe), "");
    EXPECT_EQ(readLine(pipe), "");
    close(pipe);
    // The same pipe starts again after close.
    start(pipe, "printf 'again\\n'");
    EXPECT_EQ(readLine(pipe), "again");
    EXPECT_FALSE(atEnd(pipe));
    close(pipe);
}

TEST(CommandPipe, RunAndDrainWaitsForTheCommand) {
    char dir[] = "/tmp/pipe-test-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string marker = std::string(dir) + "/done";
    CommandPipe pipe;
    // The shell runs the command line with exec: a list of commands needs a shell of its own.
    runAndDrain(pipe, "sh -c 'seq 1 100000; sleep 0.2; touch " + marker + "'");
    EXPECT_EQ(access(marker.c_str(), F_OK), 0);
    EXPECT_TRUE(atEnd(pipe));
    unlink(marker.c_str());
    rmdir(dir);
}

TEST(CommandPipe, ChildGetsDefaultSigpipe) {
    // The panel ignores SIGPIPE; a command writing into a closed pipe must still die of it
    // rather than spin on EPIPE.
    signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(linesOf("yes | head -n 2"), (Lines{"y", "y", ""}));
    // An ignored SIGPIPE would be inherited: the shell would outlive a SIGPIPE of its own.
    EXPECT_EQ(linesOf("kill -s PIPE $$; echo survived"), Lines{""});
}

TEST(CommandPipe, CommandSeesTheEnvironment) {
    setenv("SONAVEL_PIPE_TEST", "seen", 1);
    EXPECT_EQ(linesOf("printf %s \"$SONAVEL_PIPE_TEST\""), Lines{"seen"});
}

TEST(CommandPipe, TheCommandReplacesTheShellInAGroupOfItsOwn) {
    // Fields 1 and 5 of the command's own stat line: its pid and its process group.
    CommandPipe pipe;
    start(pipe, "cut -d ' ' -f 1,5 /proc/self/stat");
    const std::string pid = std::to_string(pipe.pid);
    EXPECT_EQ(readLine(pipe), pid + " " + pid);
    close(pipe);
}

namespace {

// Whether the process still runs: neither gone nor a zombie waiting for whoever adopted it.
bool stillRuns(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    return line[line.rfind(')') + 2] != 'Z';
}

// Waits a while for a killed process to vanish; true when it is still there.
bool outlives(pid_t pid) {
    for (int i = 0; i < 100 && stillRuns(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return stillRuns(pid);
}

CommandPipe pipeWithDeadline(std::chrono::milliseconds left) {
    CommandPipe pipe;
    pipe.deadline = RunClock::now() + left;
    return pipe;
}

} // namespace

TEST(CommandPipeDeadline, AHangingCommandIsEndedAndItsOutputSoFarKept) {
    CommandPipe pipe = pipeWithDeadline(std::chrono::milliseconds(1000));
    start(pipe, "sh -c 'printf \"a\\nb\"; exec sleep 30'");
    const pid_t pid = pipe.pid;
    Lines lines;
    while (!atEnd(pipe))
        lines.push_back(readLine(pipe));
    close(pipe);
    EXPECT_EQ(lines, (Lines{"a", "b"}));
    EXPECT_FALSE(outlives(pid));
    // Reaped: no zombie of the command is left to the panel.
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
    // After the deadline no command starts.
    start(pipe, "printf 'late\\n'");
    EXPECT_TRUE(atEnd(pipe));
    EXPECT_EQ(pipe.pid, -1);
}

TEST(CommandPipeDeadline, AChildThatHoldsTheOutputEndsWithTheCommand) {
    CommandPipe pipe = pipeWithDeadline(std::chrono::milliseconds(1000));
    // The command leaves at once; its child keeps the output open and sleeps.
    start(pipe, "sh -c 'sleep 30 & echo $!'");
    const pid_t child = std::stoi(readLine(pipe));
    while (!atEnd(pipe))
        readLine(pipe);
    close(pipe);
    EXPECT_FALSE(outlives(child));
}

TEST(CommandPipeDeadline, ACommandThatClosesItsOutputIsWaitedForOnlyUntilTheDeadline) {
    CommandPipe pipe = pipeWithDeadline(std::chrono::milliseconds(1000));
    start(pipe, "sh -c 'exec >/dev/null; exec sleep 30'");
    const pid_t pid = pipe.pid;
    EXPECT_EQ(readLine(pipe), "");
    EXPECT_TRUE(atEnd(pipe));
    close(pipe);
    EXPECT_FALSE(outlives(pid));
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
}

TEST(CommandPipeDeadline, CommandsThatEndInTimeAreLeftAlone) {
    CommandPipe pipe = pipeWithDeadline(std::chrono::seconds(20));
    runAndDrain(pipe, "sh -c 'sleep 0.2'");
    start(pipe, "sh -c 'sleep 0.1; printf \"x\\ny\\n\"'");
    Lines lines;
    while (!atEnd(pipe))
        lines.push_back(readLine(pipe));
    close(pipe);
    EXPECT_EQ(lines, (Lines{"x", "y", ""}));
}
