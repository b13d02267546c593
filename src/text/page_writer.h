#pragma once
// The only way output reaches the web server.

#include <string>
#include <string_view>

namespace sonavel {

// Makes a closed or vanished reader of standard output harmless: the run goes on and exits 0.
void preparePageOutput();

namespace PageWriter {
// Writes the text, then a line feed when lineEnd is set, in one write(2) call; short writes
// and interruptions are retried; other failures are ignored.
void write(std::string_view text, bool lineEnd);

// write(text, true): the text as one whole line.
inline void writeLine(std::string_view text) {
    write(text, true);
}
} // namespace PageWriter

} // namespace sonavel
