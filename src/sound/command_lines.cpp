// The line rules of a command's output, apart from how the output is got, so that every pipe
// (and the fuzz targets' in-memory one) hands out lines the same way.

#include "sound/command_pipe.h"

namespace sonavel {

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
        if (!readMoreOutput(pipe)) break;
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

void runAndDrain(CommandPipe& pipe, const std::string& command) {
    start(pipe, command);
    while (!atEnd(pipe))
        readLine(pipe);
    close(pipe);
}

} // namespace sonavel
