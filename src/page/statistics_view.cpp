/*
 * Runs "pacmd stat" while the page is being written and copies its output line by line; without
 * output the paragraph stays empty.
 */
#include "page/statistics_view.h"

#include "text/html_escape.h"
#include "text/page_writer.h"

namespace sonavel {

void writeStatisticsView(CommandPipe& pipe) {
    PageWriter::writeLine("    <p class=\"sysinfoHeader\">System statistics:</p>");
    PageWriter::writeLine("    <p class=\"sysinfo\">");
    start(pipe, "pacmd stat");
    while (!atEnd(pipe))
        PageWriter::writeLine("      " + htmlEscape(readLine(pipe)) + "<br>");
    close(pipe);
    PageWriter::writeLine("    </p>");
}

} // namespace sonavel
