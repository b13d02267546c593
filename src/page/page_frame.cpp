#include "page/page_frame.h"

#include "page/clients_view.h"
#include "page/sinks_view.h"
#include "page/statistics_view.h"
#include "request/query_format.h"
#include "text/environment.h"
#include "text/page_writer.h"

namespace sonavel {
namespace {

const char* const footerText = "Sonavel v0.10 &middot; the page refreshes every 10 seconds";

void writeHead(const RequestState& state, const std::string& scriptName) {
    PageWriter::write("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                      "\"http://www.w3.org/TR/html4/loose.dtd\">",
                      true);
    PageWriter::write("<html>", true);
    PageWriter::write("  <head>", true);
    PageWriter::write("    <title>Sonavel</title>", true);
    PageWriter::write("    <meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">",
                      true);
    PageWriter::write("    <link rel=\"Stylesheet\" type=\"text/css\" href=\"style.css\">", true);
    PageWriter::write("    <link rel=\"shortcut icon\" href=\"favicon.png\">", true);
    PageWriter::write("    <meta http-equiv=\"refresh\" content=\"10; URL=" + scriptName +
                          reloadQuery(state.viewTab, state.selectedClient) + "\">",
                      true);
    PageWriter::write("  </head>", true);
    PageWriter::write("", true);
    PageWriter::write("  <body>", true);
    PageWriter::write("    <p class=\"maintitle\">Sonavel v0.10</p>", true);
    PageWriter::write("", true);
}

void writeTabBar(int32_t viewTab, const std::string& scriptName) {
    static const char* const labels[] = {"Input sinks", "Output sinks", "Informations"};
    PageWriter::write("    <table class=\"tabtable\">", true);
    PageWriter::write("      <tr>", true);
    for (int32_t view = 1; view <= 3; ++view) {
        PageWriter::write(viewTab == view ? "        <td class=\"activetab\">" : "        <td>",
                          false);
        PageWriter::write("<a href=\"" + scriptName + tabQuery(view) + "\">" + labels[view - 1] +
                              "</a></td>",
                          true);
    }
    PageWriter::write("      </tr>", true);
    PageWriter::write("    </table>", true);
    PageWriter::write("", true);
}

void writeFooter() {
    PageWriter::write("", true);
    PageWriter::write("    <hr class=\"footerdelimiter\">", true);
    PageWriter::write(std::string("    <p class=\"footertext\">") + footerText + "</p>", true);
    PageWriter::write("  </body>", true);
    PageWriter::write("</html>", true);
}

} // namespace

std::string reloadQuery(int32_t viewTab, int32_t selectedClient) {
    return selectedClient < 0 ? tabQuery(viewTab) : selectQuery(selectedClient);
}

void writePage(RequestState& state) {
    const std::string scriptName = environmentText("SCRIPT_NAME");
    writeHead(state, scriptName);
    writeTabBar(state.viewTab, scriptName);
    if (state.viewTab == 1)
        writeClientsView(state.clients, state.sinks, state.selectedClient, state.programDir);
    else if (state.viewTab == 2)
        writeSinksView(state.sinks, state.defaultSinkIndex);
    else if (state.viewTab == 3)
        writeStatisticsView(state.requestPipe);
    writeFooter();
}

} // namespace sonavel
