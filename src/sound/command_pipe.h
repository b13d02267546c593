#pragma once
// Runs one shell command line at a time and hands its standard output back as lines.

#include <chrono>
#include <string>
#include <sys/types.h>

namespace sonavel {

using RunClock = std::chrono::steady_clock;

struct CommandPipe {
    int fd = -1;    // read end of the command's standard output; -1 while closed
    pid_t pid = -1; // the command, leader of a process group of its own
    bool ended = false;
    std::string buffer; // bytes read but not yet handed out
    size_t bufferPos = 0;
    // By then every command must be over: one still running is ended with its whole process
    // group, what it wrote so far counts as its output, and no command starts afterwards.
    RunClock::time_point deadline = RunClock::time_point::max();
};

// Starts "/bin/sh -c 'exec command'" in a process group of its own, with its standard output
// on the pipe; stays closed when the shell cannot be started or the deadline has passed.
void start(CommandPipe& pipe, const std::string& command);

// True when closed, or after a read has met the end of the output.
bool atEnd(const CommandPipe& pipe);

// The next line without its line feed and one carriage return before it; empty at the end.
std::string readLine(CommandPipe& pipe);

// Reads more of the command's output into the buffer; false at the end of the output, on a
// read error, or at the deadline, which ends the command. readLine's only way to the command.
bool readMoreOutput(CommandPipe& pipe);

// Closes the pipe and waits for the command to end, until the deadline at most.
void close(CommandPipe& pipe);

// Runs the command and drops its output.
void runAndDrain(CommandPipe& pipe, const std::string& command);

} // namespace sonavel
