#include "sound/command_pipe.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sonavel {
namespace {

constexpr size_t readChunk = 65536;

// Milliseconds left until the deadline, rounded up; 0 once it has passed, -1 for none.
int millisecondsLeft(RunClock::time_point deadline) {
    if (deadline == RunClock::time_point::max()) return -1;
    const auto left = deadline - RunClock::now();
    if (left <= RunClock::duration::zero()) return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

// The command and whatever it started: one signal to the process group ends them all.
void endCommand(const CommandPipe& pipe) {
    ::kill(-pipe.pid, SIGKILL);
}

// A wait for the command with a deadline wakes on its SIGCHLD, so the signal stays blocked
// (and pending until taken) and is not ignored: a web server may pass on an ignored SIGCHLD,
// under which the command would be reaped unseen.
bool holdChildSignals() {
    std::signal(SIGCHLD, SIG_DFL);
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    sigprocmask(SIG_BLOCK, &child, nullptr);
    return true;
}

// Waits until the command has output to read; false when the deadline came first.
bool awaitOutput(const CommandPipe& pipe) {
    for (;;) {
        const int timeout = millisecondsLeft(pipe.deadline);
        if (timeout == 0) return false;
        pollfd ready{pipe.fd, POLLIN, 0};
        const int got = ::poll(&ready, 1, timeout);
        if (got > 0 || (got < 0 && errno != EINTR)) return true;
    }
}

void waitForEnd(pid_t pid) {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Reaps the command; one that outlives the deadline is ended first.
void reap(const CommandPipe& pipe) {
    if (pipe.deadline == RunClock::time_point::max()) return waitForEnd(pipe.pid);
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    for (;;) {
        int status;
        const pid_t got = waitpid(pipe.pid, &status, WNOHANG);
        if (got == pipe.pid || (got < 0 && errno != EINTR)) return;
        if (got < 0) continue;
        const int timeout = millisecondsLeft(pipe.deadline);
        if (timeout == 0) break;
        const timespec wait{timeout / 1000, (timeout % 1000) * 1000000L};
        sigtimedwait(&child, nullptr, &wait);
    }
    endCommand(pipe);
    waitForEnd(pipe.pid);
}

} // namespace

void start(CommandPipe& pipe, const std::string& command) {
    [[maybe_unused]] static const bool childSignalsHeld = holdChildSignals();
    if (millisecondsLeft(pipe.deadline) == 0) return;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawnattr_init(&attr);
    // The panel ignores SIGPIPE for itself; the command gets the default back.
    sigset_t defaults, empty;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&empty);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &empty);
    // A group of its own, so that at the deadline whatever the command started ends with it.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                        POSIX_SPAWN_SETPGROUP);

    char shell[] = "/bin/sh";
    char flag[] = "-c";
    // The shell becomes the command instead of waiting for it: one process fewer, and the
    // same arguments, environment and output for the command.
    std::string line = "exec " + command;
    char* argv[] = {shell, flag, line.data(), nullptr};
    pid_t pid;
    int failed = posix_spawn(&pid, shell, &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        return;
    }
    pipe.fd = ends[0];
    pipe.pid = pid;
    pipe.ended = false;
    pipe.buffer.clear();
    pipe.bufferPos = 0;
}

bool readMoreOutput(CommandPipe& pipe) {
    if (pipe.bufferPos > 0) {
        pipe.buffer.erase(0, pipe.bufferPos);
        pipe.bufferPos = 0;
    }
    if (!awaitOutput(pipe)) {
        endCommand(pipe);
        return false;
    }
    // Read into a chunk of its own: growing the buffer first would clear 64 KiB every time.
    char chunk[readChunk];
    ssize_t got;
    do {
        got = ::read(pipe.fd, chunk, readChunk);
    } while (got < 0 && errno == EINTR);
    if (got > 0) pipe.buffer.append(chunk, static_cast<size_t>(got));
    return got > 0;
}

void close(CommandPipe& pipe) {
    if (pipe.fd < 0) return;
    ::close(pipe.fd);
    reap(pipe);
    pipe.fd = -1;
    pipe.pid = -1;
    pipe.ended = false;
    pipe.buffer.clear();
    pipe.bufferPos = 0;
}

} // namespace sonavel
