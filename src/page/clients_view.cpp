#include "page/clients_view.h"

#include "page/cells.h"
#include "request/query_format.h"
#include "text/environment.h"
#include "text/html_escape.h"
#include "text/page_writer.h"

#include <fcntl.h>
#include <unistd.h>

namespace sonavel {
namespace {

void writeAppCell(const ClientRecord& client, const std::string& programDir) {
    PageWriter::write("        <td class=\"tdApp\"><img src=\"" +
                          htmlEscape(iconImage(programDir, client.iconName)) +
                          "\" class=\"AppIcon\" title=\"" + htmlEscape(client.iconName) + "\">" +
                          htmlEscape(client.appName) + "<span class=\"ownerspan\"><br>Owner: " +
                          htmlEscape(client.user) + "@" + htmlEscape(client.host) + "</span></td>",
                      true);
}

void writeOutputLinks(const ClientRecord& client, const SinkTable& sinks, bool selected) {
    const std::string scriptName = environmentText("SCRIPT_NAME");
    for (int32_t i = 1; i <= sinks.count; ++i) {
        const SinkRecord& entry = sinks.records[i];
        std::string link;
        if (entry.index == client.sink) {
            link = "          <a href=\"" + scriptName +
                   (selected ? tabQuery(1) : selectQuery(client.index)) +
                   "\" class=\"OutSinkActiveItem\">" + htmlEscape(entry.cardName) + "</a>";
        } else if (selected) {
            link = "          <a href=\"" + scriptName + moveQuery(client.index, entry.index) +
                   "\" class=\"OutSinkItem\">" + htmlEscape(entry.cardName) + "</a>";
        } else {
            continue;
        }
        PageWriter::write(i < sinks.count ? link + "<br>" : link, true);
    }
}

} // namespace

std::string iconImage(const std::string& programDir, const std::string& iconName) {
    // A name that could leave the program's directory, or that no file can carry, is missing.
    if (iconName.find('/') != std::string::npos || iconName.find('\0') != std::string::npos)
        return "noicon.png";
    const std::string path = programDir + "/" + iconName + ".png";
    // Non-blocking, so a FIFO of that name cannot stall the page.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "noicon.png";
    ::close(fd);
    return iconName + ".png";
}

void writeClientsView(const ClientTable& clients, const SinkTable& sinks, int32_t selectedClient,
                      const std::string& programDir) {
    PageWriter::write("    <table class=\"contenttable\">", true);
    if (clients.count == 0)
        PageWriter::write("      <tr><td>No clients connected to the PulseAudio daemon.</td></tr>",
                          true);
    for (int32_t i = 1; i <= clients.count; ++i) {
        const ClientRecord& client = clients.records[i];
        PageWriter::write("      <tr>", true);
        writeAppCell(client, programDir);
        writeMuteCell("?MUT", client.index, client.muted);
        writeVolumeCell("?VOL", client.index, client.volume);
        PageWriter::write("        <td class=\"tdOut\">", true);
        writeOutputLinks(client, sinks, client.index == selectedClient);
        PageWriter::write("        </td>", true);
        PageWriter::write("      </tr>", true);
    }
    PageWriter::write("    </table>", true);
}

} // namespace sonavel
