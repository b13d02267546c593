// Linked in place of src/sound/command_pipe.cpp: the same operations, the same line rules,
// over output held in memory.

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

bool atEnd(const CommandPipe& pipe) {
    return pipe.fd < 0 || pipe.ended;
}

std::string readLine(CommandPipe& pipe) {
    if (pipe.fd < 0 || pipe.ended) return {};
    size_t lf = pipe.buffer.find('\n', pipe.bufferPos);
    std::string line;
    if (lf == std::string::npos) {
        // The output ends without a line feed: the rest is the last line.
        line = pipe.buffer.substr(pipe.bufferPos);
        pipe.bufferPos = pipe.buffer.size();
        pipe.ended = true;
    } else {
        line = pipe.buffer.substr(pipe.bufferPos, lf - pipe.bufferPos);
        pipe.bufferPos = lf + 1;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void close(CommandPipe& pipe) {
    pipe.fd = -1;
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
