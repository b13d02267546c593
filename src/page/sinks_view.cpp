/*
 * Writes one table row per output device: a device cell built here, then the same mute and volume
 * cells as the clients view, with the sink codes "?SMT" and "?SVL" in place of the stream codes.
 * The caller supplies the filled sink table and the default sink's index.
 */
#include "page/sinks_view.h"

#include "page/cells.h"
#include "text/html_escape.h"
#include "text/numbers.h"
#include "text/page_writer.h"
#include "text/query_format.h"

namespace sonavel {
namespace {

// The default sink is plain text, since choosing it again would change nothing; any other sink's
// name is a link that makes it the default.
void writeDeviceCell(const SinkRecord& sink, bool isDefault, const std::string& pagePath) {
    const std::string icon = "<img src=\"sndcard.png\" class=\"CardIcon\" title=\"[" +
                             decimalText(sink.index) + "] " + htmlEscape(sink.longCardName) + "\">";
    if (isDefault) {
        PageWriter::writeLine("        <td class=\"tdDefSink\">" + icon +
                              htmlEscape(sink.cardName) + " (default)</td>");
        return;
    }
    // The SDS row has no second argument, so the "000" adds nothing to the command.
    PageWriter::writeLine("        <td class=\"tdSink\">" + icon + "<a href=\"" + pagePath +
                          indexQuery("?SDS", sink.index, "000") +
                          "\" title=\"Set this sink as the default output\">" +
                          htmlEscape(sink.cardName) + "</a></td>");
}

} // namespace

void writeSinksView(const PageContent& page) {
    const SinkTable& sinks = page.sinks;
    PageWriter::writeLine("    <table class=\"contenttable\">");
    if (sinks.count == 0)
        PageWriter::writeLine("      <tr><td>No PulseAudio sink detected.</td></tr>");
    for (int32_t i = 1; i <= sinks.count; ++i) {
        const SinkRecord& sink = sinks.records[i];
        PageWriter::writeLine("      <tr>");
        writeDeviceCell(sink, sink.index == page.defaultSinkIndex, page.pagePath);
        writeMuteCell(page.pagePath, "?SMT", sink.index, sink.muted);
        writeVolumeCell(page.pagePath, "?SVL", sink.index, sink.volume);
        PageWriter::writeLine("      </tr>");
    }
    PageWriter::writeLine("    </table>");
}

} // namespace sonavel
