// Linked in place of src/sound/command_pipe.cpp: starting and closing a command over output
// held in memory; the line rules are the panel's own (command_lines.cpp).

#include "canned_pipe.h"

#include "sound/command_pipe.h"

#include <map>

namespace sonavel {
namespace {

std::map<std::string, std::string> outputs;
std::vector<std::string> started;

} // namespace

namespace canned {

void setOutput(const std::string& command, const std::string& output) {
    outputs[command] = output;
}

void reset() {
    outputs.clear();
    started.clear();
}

const std::vector<std::string>& startedCommands() {
    return started;
}

} // namespace canned

void start(CommandPipe& pipe, const std::string& command) {
    started.push_back(command);
    auto found = outputs.find(command);
    pipe.buffer = found == outputs.end() ? std::string() : found->second;
    pipe.bufferPos = 0;
    pipe.ended = false;
    pipe.fd = 0; // open; never read from
}

// The whole output is in the buffer from the start.
bool readMoreOutput(CommandPipe&) {
    return false;
}

void close(CommandPipe& pipe) {
    pipe.fd = -1;
    pipe.ended = false;
    pipe.buffer.clear();
    pipe.bufferPos = 0;
}

} // namespace sonavel
