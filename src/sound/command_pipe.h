#pragma once
// Runs one shell command line at a time and hands its standard output back as lines.

#include <string>
#include <sys/types.h>

namespace sonavel {

struct CommandPipe {
    int fd = -1;    // read end of the command's standard output; -1 while closed
    pid_t pid = -1; // the shell running the command
    bool ended = false;
    std::string buffer; // bytes read but not yet handed out
    size_t bufferPos = 0;
};

// Starts "/bin/sh -c command" with its standard output on the pipe; stays closed when the
// shell cannot be started.
void start(CommandPipe& pipe, const std::string& command);

// True when closed, or after a read has met the end of the output.
bool atEnd(const CommandPipe& pipe);

// The next line without its line feed and one carriage return before it; empty at the end.
std::string readLine(CommandPipe& pipe);

// Closes the pipe and waits for the command to end.
void close(CommandPipe& pipe);

// Runs the command and drops its output.
void runAndDrain(CommandPipe& pipe, const std::string& command);

} // namespace sonavel
