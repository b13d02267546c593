#include "page/sinks_view.h"

#include "page/cells.h"
#include "request/query_format.h"
#include "text/environment.h"
#include "text/html_escape.h"
#include "text/numbers.h"
#include "text/page_writer.h"

namespace sonavel {
namespace {

void writeDeviceCell(const SinkRecord& sink, bool isDefault) {
    const std::string icon = "<img src=\"sndcard.png\" class=\"CardIcon\" title=\"[" +
                             decimalText(sink.index) + "] " + htmlEscape(sink.longCardName) + "\">";
    if (isDefault) {
        PageWriter::write("        <td class=\"tdDefSink\">" + icon + htmlEscape(sink.cardName) +
                              " (default)</td>",
                          true);
        return;
    }
    PageWriter::write("        <td class=\"tdSink\">" + icon + "<a href=\"" +
                          environmentText("SCRIPT_NAME") + indexQuery("?SDS", sink.index, "000") +
                          "\" title=\"Set this sink as the default output\">" +
                          htmlEscape(sink.cardName) + "</a></td>",
                      true);
}

} // namespace

void writeSinksView(const SinkTable& sinks, int32_t defaultSinkIndex) {
    PageWriter::write("    <table class=\"contenttable\">", true);
    if (sinks.count == 0)
        PageWriter::write("      <tr><td>No PulseAudio sink detected.</td></tr>", true);
    for (int32_t i = 1; i <= sinks.count; ++i) {
        const SinkRecord& sink = sinks.records[i];
        PageWriter::write("      <tr>", true);
        writeDeviceCell(sink, sink.index == defaultSinkIndex);
        writeMuteCell("?SMT", sink.index, sink.muted);
        writeVolumeCell("?SVL", sink.index, sink.volume);
        PageWriter::write("      </tr>", true);
    }
    PageWriter::write("    </table>", true);
}

} // namespace sonavel
