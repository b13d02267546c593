// Any query string, from any sender, through a whole run: only the nine command lines with
// decimal numbers, at most one action and none but from the panel's own page, and a complete
// page that reloads into the view it shows.
//
// Input: one byte that picks the Sec-Fetch-Site and Referer headers, then the query string.

#include "canned_pipe.h"
#include "fuzz_checks.h"

#include "request/query_command.h"
#include "request/request_driver.h"
#include "text/text_ops.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

using namespace sonavel;
using namespace sonavel::fuzz;

namespace {

const std::string scriptName = "/sonavel/sonavel";

std::string fixture(const char* name) {
    std::ifstream in(std::string(SONAVEL_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    require(in.good() || in.eof(), "fixture readable", name);
    return text.str();
}

const char* const senders[] = {nullptr, "same-origin", "none", "same-site", "cross-site", "x", ""};
constexpr size_t senderCount = sizeof senders / sizeof senders[0];
// The request's Host is always panel.home:8080; only the first Referer names its origin.
const char* const host = "panel.home:8080";
const char* const referers[] = {"http://panel.home:8080/sonavel/sonavel?TAB002000", nullptr,
                                "http://other.home:8080/", "http://panel.home:8081/",
                                "http://panel.home:8080@other.home/"};
constexpr size_t refererCount = sizeof referers / sizeof referers[0];

void setOrUnset(const char* name, const char* value) {
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

bool isActionCode(const std::string& code) {
    for (const char* action : {"MUT", "VOL", "SMT", "SVL", "MOV", "SDS"})
        if (code == action) return true;
    return false;
}

// The view whose tab the page marks active.
int32_t shownView(const std::string& page) {
    const std::string marker = "<td class=\"activetab\"><a href=\"" + scriptName + "?TAB00";
    size_t at = page.find(marker);
    require(at != std::string::npos, "one tab is active");
    return page[at + marker.size()] - '0';
}

std::string reloadTarget(const std::string& page) {
    const std::string marker = "content=\"10; URL=";
    size_t at = page.find(marker);
    require(at != std::string::npos, "the page reloads itself");
    at += marker.size();
    return page.substr(at, page.find('"', at) - at);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string sinks = fixture("pacmd-16.1/list-sinks.txt");
    static const std::string inputs = fixture("pacmd-16.1/list-sink-inputs.txt");
    if (size == 0) return 0;
    const char* sender = senders[data[0] % senderCount];
    const char* referer = referers[data[0] / senderCount % refererCount];
    // The environment cannot hold a NUL: the query ends at the first.
    const std::string query(reinterpret_cast<const char*>(data) + 1,
                            strnlen(reinterpret_cast<const char*>(data) + 1, size - 1));

    setenv("SCRIPT_NAME", scriptName.c_str(), 1);
    setenv("QUERY_STRING", query.c_str(), 1);
    setOrUnset("HTTP_SEC_FETCH_SITE", sender);
    setOrUnset("HTTP_REFERER", referer);
    setenv("HTTP_HOST", host, 1);
    unsetenv("HTTPS");
    canned::reset();
    canned::setOutput("pacmd list-sinks", sinks);
    canned::setOutput("pacmd list-sink-inputs", inputs);
    beginPage();
    require(runRequest() == 0, "the exit status is 0");
    const std::string page = endPage();
    const std::vector<std::string> commands = canned::startedCommands();

    std::string all;
    for (const std::string& line : commands)
        all += line + "\n";
    size_t actions = 0;
    for (const std::string& line : commands) {
        require(isCommandShape(line), "every command line has a fixed shape", line);
        actions += isActionCommand(line);
    }
    require(actions <= 1, "at most one action per run", all);
    const bool ownPage = sender
                             ? std::string(sender) == "same-origin" || std::string(sender) == "none"
                             : referer == referers[0];
    const bool mayAct = query.size() >= 9 && isActionCode(upperText(leftText(query, 3))) && ownPage;
    require(mayAct || actions == 0, "an action only from an action code and the panel's own page",
            all);
    const size_t listings = actions;
    require(commands.size() >= listings + 2 && commands[listings] == "pacmd list-sinks" &&
                commands[listings + 1] == "pacmd list-sink-inputs",
            "the action first, then both listings", all);

    const std::string header = "Content-type: text/html; charset=utf-8\n\n";
    require(page.compare(0, header.size(), header) == 0, "the header comes first");
    require(page.size() >= 8 && page.compare(page.size() - 8, 8, "</html>\n") == 0,
            "the page ends with </html> and a line feed");
    const int32_t view = shownView(page);
    require(view >= 1 && view <= 3, "the view is 1, 2 or 3");
    require((commands.size() == listings + 3 && commands.back() == "pacmd stat") == (view == 3),
            "the statistics run exactly when they are shown", all);

    // The run did what the decoder, asked alone, decides.
    QueryRequest request;
    request.query = query;
    if (sender) request.fetchSite = sender;
    request.referer = referer ? referer : "";
    request.host = host;
    const QueryDecision decision = decideQuery(request);
    require(decision.viewTab == view, "the run shows the view the decoder decides");
    require(decision.commandLine == (actions ? commands[0] : std::string()),
            "the run carries out the action the decoder decides", all);
    require(!decision.refused || actions == 0, "a refused action runs nothing", all);

    LinkDecision reload = decodeQuery(queryOfLink(reloadTarget(page), scriptName));
    require(reload.command.empty() && reload.viewTab == view, "the reload keeps the view",
            reloadTarget(page));
    return 0;
}
