/*
 * Writes one table row per playing stream. Each row combines the icon and owner cell built here,
 * the mute and volume cells shared with the sinks view, and a list of output links. That list
 * looks up the stream's sink in the sink table, so both tables must be filled before the page is
 * written. Nothing is changed here: a click sends a query, which a later run carries out.
 */
#include "page/clients_view.h"

#include "page/cells.h"
#include "text/html_escape.h"
#include "text/page_writer.h"
#include "text/query_format.h"

#include <fcntl.h>
#include <unistd.h>

namespace sonavel {
namespace {

// "<iconName>.png" when that file can be opened in programDir, else "noicon.png".
std::string iconImage(const std::string& programDir, const std::string& iconName) {
    // A name that could leave the program's directory, or that no file can carry, is missing.
    if (iconName.find('/') != std::string::npos || iconName.find('\0') != std::string::npos)
        return "noicon.png";
    const std::string path = programDir + "/" + iconName + ".png";
    // Non-blocking, so a FIFO of that name cannot stall the page.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Opening the file is the test itself, so an icon that exists but cannot be read by this
    // process also falls back.
    if (fd < 0) return "noicon.png";
    ::close(fd);
    // Only the bare file name is returned, because the browser resolves it against the page's
    // address and not against programDir.
    return iconName + ".png";
}

void writeAppCell(const ClientRecord& client, const std::string& programDir) {
    PageWriter::writeLine("        <td class=\"tdApp\"><img src=\"" +
                          htmlEscape(iconImage(programDir, client.iconName)) +
                          "\" class=\"AppIcon\" title=\"" + htmlEscape(client.iconName) + "\">" +
                          htmlEscape(client.appName) + "<span class=\"ownerspan\"><br>Owner: " +
                          htmlEscape(client.user) + "@" + htmlEscape(client.host) + "</span></td>");
}

// An unselected stream gets just its current sink, whose link selects the stream. Once selected it
// lists every sink: the current one links to tab 1, which drops the selection, and the others move
// the stream. With sinks 0 and 3 and a selected stream on 0, sink 0 closes the list and sink 3
// moves the stream.
void writeOutputLinks(const ClientRecord& client, const SinkTable& sinks, bool selected,
                      const std::string& pagePath) {
    for (int32_t i = 1; i <= sinks.count; ++i) {
        const SinkRecord& entry = sinks.records[i];
        std::string link;
        if (entry.index == client.sink) {
            link = "          <a href=\"" + pagePath +
                   (selected ? tabQuery(1) : selectQuery(client.index)) +
                   "\" class=\"OutSinkActiveItem\">" + htmlEscape(entry.cardName) + "</a>";
        } else if (selected) {
            link = "          <a href=\"" + pagePath + moveQuery(client.index, entry.index) +
                   "\" class=\"OutSinkItem\">" + htmlEscape(entry.cardName) + "</a>";
        } else {
            continue;
        }
        PageWriter::writeLine(i < sinks.count ? link + "<br>" : link);
    }
}

} // namespace

void writeClientsView(const PageContent& page) {
    const ClientTable& clients = page.clients;
    PageWriter::writeLine("    <table class=\"contenttable\">");
    if (clients.count == 0)
        PageWriter::writeLine(
            "      <tr><td>No clients connected to the PulseAudio daemon.</td></tr>");
    for (int32_t i = 1; i <= clients.count; ++i) {
        const ClientRecord& client = clients.records[i];
        PageWriter::writeLine("      <tr>");
        writeAppCell(client, page.programDir);
        writeMuteCell(page.pagePath, "?MUT", client.index, client.muted);
        writeVolumeCell(page.pagePath, "?VOL", client.index, client.volume);
        PageWriter::writeLine("        <td class=\"tdOut\">");
        // selectedClient is -1 when nothing is selected, and a selection that matches no listed
        // stream expands no row.
        writeOutputLinks(client, page.sinks, client.index == page.selectedClient, page.pagePath);
        PageWriter::writeLine("        </td>");
        PageWriter::writeLine("      </tr>");
    }
    PageWriter::writeLine("    </table>");
}

} // namespace sonavel
