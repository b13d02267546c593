/*
 * Turns each given line into its own HTML comment, in order; no lines, no output.
 */
#include "page/debug_echo.h"

#include "text/html_escape.h"
#include "text/page_writer.h"

namespace sonavel {

void writeDebugEcho(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        PageWriter::writeLine("<!-- " + htmlEscape(line) + " -->");
}

} // namespace sonavel
