#include "sound/command_pipe.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sonavel {
namespace {

constexpr size_t readChunk = 65536;

// Reads more output into the buffer; false at the end of the output or on a read error.
bool fillBuffer(CommandPipe& pipe) {
    if (pipe.bufferPos > 0) {
        pipe.buffer.erase(0, pipe.bufferPos);
        pipe.bufferPos = 0;
    }
    size_t old = pipe.buffer.size();
    pipe.buffer.resize(old + readChunk);
    ssize_t got;
    do {
        got = ::read(pipe.fd, pipe.buffer.data() + old, readChunk);
    } while (got < 0 && errno == EINTR);
    pipe.buffer.resize(old + (got > 0 ? static_cast<size_t>(got) : 0));
    return got > 0;
}

} // namespace

void start(CommandPipe& pipe, const std::string& command) {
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
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    char shell[] = "/bin/sh";
    char flag[] = "-c";
    std::string line = command;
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

bool atEnd(const CommandPipe& pipe) {
    return pipe.fd < 0 || pipe.ended;
}

std::string readLine(CommandPipe& pipe) {
    if (pipe.fd < 0 || pipe.ended) return {};
    size_t searchFrom = pipe.bufferPos;
    for (;;) {
        size_t lf = pipe.buffer.find('\n', searchFrom);
        if (lf != std::string::npos) {
            size_t end = lf;
            if (end > pipe.bufferPos && pipe.buffer[end - 1] == '\r') --end;
            std::string line = pipe.buffer.substr(pipe.bufferPos, end - pipe.bufferPos);
            pipe.bufferPos = lf + 1;
            return line;
        }
        size_t scanned = pipe.buffer.size() - pipe.bufferPos;
        if (!fillBuffer(pipe)) break;
        searchFrom = pipe.bufferPos + scanned;
    }
    // The output ended before a line feed: what is left is the last line.
    pipe.ended = true;
    std::string line = pipe.buffer.substr(pipe.bufferPos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    pipe.buffer.clear();
    pipe.bufferPos = 0;
    return line;
}

void close(CommandPipe& pipe) {
    if (pipe.fd < 0) return;
    ::close(pipe.fd);
    int status;
    while (waitpid(pipe.pid, &status, 0) < 0 && errno == EINTR) {
    }
    pipe.fd = -1;
    pipe.pid = -1;
    pipe.ended = false;
    pipe.buffer.clear();
    pipe.bufferPos = 0;
}

void runAndDrain(CommandPipe& pipe, const std::string& command) {
    start(pipe, command);
    while (!atEnd(pipe))
        readLine(pipe);
    close(pipe);
}

} // namespace sonavel
