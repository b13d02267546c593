/*
 * Writes the HTML document from doctype to closing tag, with one view chosen by viewTab between
 * the tab bar and the footer. The parts go out in document order as they are built, so the CGI
 * header has to be written before. The sinks and clients views draw on tables already loaded,
 * while the statistics view runs its own command on the pipe.
 */
#include "page/page_frame.h"

#include "page/clients_view.h"
#include "page/sinks_view.h"
#include "page/statistics_view.h"
#include "text/page_writer.h"
#include "text/query_format.h"

namespace sonavel {
namespace {

// The version comes from the build, which has the one copy of it.
const char* const titleText = "Sonavel v" SONAVEL_VERSION;

// What the page reloads itself with: the current view, or the current selection.
std::string reloadQuery(int32_t viewTab, int32_t selectedClient) {
    // A selection wins over the tab, so an open list of outputs survives the reload; the CFG row
    // shows view 1 anyway.
    return selectedClient < 0 ? tabQuery(viewTab) : selectQuery(selectedClient);
}

void writeHead(const PageContent& page) {
    PageWriter::writeLine("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                          "\"http://www.w3.org/TR/html4/loose.dtd\">");
    PageWriter::writeLine("<html>");
    PageWriter::writeLine("  <head>");
    PageWriter::writeLine("    <title>Sonavel</title>");
    PageWriter::writeLine(
        "    <meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">");
    PageWriter::writeLine("    <link rel=\"Stylesheet\" type=\"text/css\" href=\"style.css\">");
    PageWriter::writeLine("    <link rel=\"shortcut icon\" href=\"favicon.png\">");
    // The target is built from the view and selection, not from the query received. After a "?MUT"
    // action the page reloads with a tab query, so the action does not run again every ten
    // seconds.
    PageWriter::writeLine("    <meta http-equiv=\"refresh\" content=\"10; URL=" + page.pagePath +
                          reloadQuery(page.viewTab, page.selectedClient) + "\">");
    PageWriter::writeLine("  </head>");
    PageWriter::writeLine("");
    PageWriter::writeLine("  <body>");
    // The std::string is needed because two plain character pointers cannot be joined with +.
    PageWriter::writeLine(std::string("    <p class=\"maintitle\">") + titleText + "</p>");
    PageWriter::writeLine("");
}

void writeTabBar(int32_t viewTab, const std::string& pagePath) {
    static const char* const labels[] = {"Input sinks", "Output sinks", "Informations"};
    PageWriter::writeLine("    <table class=\"tabtable\">");
    PageWriter::writeLine("      <tr>");
    for (int32_t view = 1; view <= 3; ++view) {
        // The opening tag goes out separately because only its class depends on the active view;
        // the call below completes the cell.
        PageWriter::write(viewTab == view ? "        <td class=\"activetab\">" : "        <td>",
                          false);
        PageWriter::writeLine("<a href=\"" + pagePath + tabQuery(view) + "\">" + labels[view - 1] +
                              "</a></td>");
    }
    PageWriter::writeLine("      </tr>");
    PageWriter::writeLine("    </table>");
    PageWriter::writeLine("");
}

void writeFooter() {
    PageWriter::writeLine("");
    PageWriter::writeLine("    <hr class=\"footerdelimiter\">");
    PageWriter::writeLine(std::string("    <p class=\"footertext\">") + titleText +
                          " &middot; the page refreshes every 10 seconds</p>");
    PageWriter::writeLine("  </body>");
    PageWriter::writeLine("</html>");
}

} // namespace

// A viewTab outside 1 to 3 would give a page with tab bar and footer but no view; decideQuery
// yields only those three.
void writePage(const PageContent& page, CommandPipe& pipe) {
    writeHead(page);
    writeTabBar(page.viewTab, page.pagePath);
    if (page.viewTab == 1)
        writeClientsView(page);
    else if (page.viewTab == 2)
        writeSinksView(page);
    else if (page.viewTab == 3)
        writeStatisticsView(pipe);
    writeFooter();
}

} // namespace sonavel
