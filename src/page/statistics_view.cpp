#include "page/statistics_view.h"

#include "text/html_escape.h"
#include "text/page_writer.h"

namespace sonavel {

void writeStatisticsView(CommandPipe& pipe) {
    PageWriter::write("    <p class=\"sysinfoHeader\">System statistics:</p>", true);
    PageWriter::write("    <p class=\"sysinfo\">", true);
    start(pipe, "pacmd stat");
    while (!atEnd(pipe))
        PageWriter::write("      " + htmlEscape(readLine(pipe)) + "<br>", true);
    close(pipe);
    PageWriter::write("    </p>", true);
}

} // namespace sonavel
