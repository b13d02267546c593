// The two listings as pacmd might print them, read into the tables, and the page written from
// them: the listing text never becomes markup, and every link reads back as its row's object.
//
// Input: one byte that picks the view, the selection and the debug echo, then the sink
// listing, a 0x1e byte, the sink-input listing, a 0x1e byte, the statistics.

#include "canned_pipe.h"
#include "fuzz_checks.h"

#include "page/debug_echo.h"
#include "page/page_frame.h"
#include "request/query_command.h"
#include "text/numbers.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

using namespace sonavel;
using namespace sonavel::fuzz;

namespace {

const std::string scriptName = "/sonavel/sonavel";

struct Input {
    int32_t viewTab;
    bool selectOne; // expand the list of the client picked below
    size_t selectPick;
    bool debugEcho;
    std::string sinks, inputs, stat;
};

Input split(const uint8_t* data, size_t size) {
    Input in{};
    uint8_t control = size > 0 ? data[0] : 0;
    in.viewTab = control % 3 + 1;
    in.selectOne = (control & 0x04) != 0;
    in.debugEcho = (control & 0x08) != 0;
    in.selectPick = control >> 4;
    std::string rest(reinterpret_cast<const char*>(data) + (size > 0), size - (size > 0));
    size_t first = rest.find('\x1e');
    size_t second = first == std::string::npos ? first : rest.find('\x1e', first + 1);
    in.sinks = rest.substr(0, first);
    if (first != std::string::npos) in.inputs = rest.substr(first + 1, second - first - 1);
    if (second != std::string::npos) in.stat = rest.substr(second + 1);
    return in;
}

// Every byte but the line ends made harmless: the same lines, text that escapes to itself.
std::string plainLines(const std::string& text) {
    std::string plain = text;
    for (char& c : plain)
        if (c != '\n' && c != '\r') c = 'x';
    return plain;
}

// What one page is written from: the tables and the choices of the request.
struct PageInput {
    SinkTable sinks;
    ClientTable clients;
    int32_t viewTab = 1;
    int32_t selectedClient = -1;
    int32_t defaultSinkIndex = 0;
};

// The same tables with every text replaced by text that escapes to itself.
void plainTexts(PageInput& state) {
    for (int32_t i = 1; i <= state.sinks.count; ++i) {
        SinkRecord& sink = state.sinks.records[i];
        sink.cardName = sink.longCardName = "x";
    }
    for (int32_t i = 1; i <= state.clients.count; ++i) {
        ClientRecord& client = state.clients.records[i];
        client.appName = client.binary = client.user = client.host = client.iconName = "x";
    }
}

std::string writtenPage(const PageInput& state, const std::string& stat) {
    canned::reset();
    canned::setOutput("pacmd stat", stat);
    CommandPipe pipe;
    const PageContent content{state.sinks,
                              state.clients,
                              state.viewTab,
                              state.selectedClient,
                              state.defaultSinkIndex,
                              scriptName,
                              "/nonexistent/sonavel-fuzz"};
    beginPage();
    writePage(content, pipe);
    return endPage();
}

// The rows of the one content table, each from its "<tr>" line to its "</tr>" line.
std::vector<std::string> rowsOf(const std::string& page) {
    std::vector<std::string> rows;
    size_t table = page.find("<table class=\"contenttable\">");
    if (table == std::string::npos) return rows;
    const std::string open = "\n      <tr>\n", close = "\n      </tr>\n";
    for (size_t at = page.find(open, table); at != std::string::npos; at = page.find(open, at)) {
        size_t end = page.find(close, at);
        require(end != std::string::npos, "every row is closed");
        rows.push_back(page.substr(at, end - at));
        at = end;
    }
    return rows;
}

std::string volumeCommand(const char* verb, int32_t index, int32_t step) {
    return std::string("pacmd ") + verb + " " + decimalText(index) + " " +
           decimalText(toolVolume(step));
}

// The links of one row, read back: each names the row's own object.
void checkRowLinks(const std::string& row, int32_t index, int32_t muted, const char* muteVerb,
                   const char* volumeVerb, int32_t view, std::vector<LinkDecision>& others) {
    int32_t steps = 0, mutes = 0;
    const std::string muteCommand =
        std::string("pacmd ") + muteVerb + " " + decimalText(index) + (muted != 0 ? " 0" : " 1");
    for (const std::string& href : hrefsOf(row)) {
        const std::string query = queryOfLink(href, scriptName);
        require(!query.empty(), "every link leads to the panel itself", href);
        LinkDecision d = decodeQuery(query);
        if (d.command.rfind(std::string("pacmd ") + volumeVerb + " ", 0) == 0) {
            ++steps;
            require(d.command == volumeCommand(volumeVerb, index, steps),
                    "step N of the bar sets N percent of its own row's object",
                    href + " -> " + d.command);
            require(d.viewTab == view, "a volume link shows its view again", href);
        } else if (d.command.rfind(std::string("pacmd ") + muteVerb + " ", 0) == 0) {
            ++mutes;
            require(d.command == muteCommand, "the mute link toggles its own row's object",
                    href + " -> " + d.command);
            require(d.viewTab == view, "a mute link shows its view again", href);
        } else {
            others.push_back(d);
        }
    }
    require(steps == 100, "a bar of one hundred steps", row.substr(0, 300));
    require(mutes == 1, "one mute link per row", row.substr(0, 300));
}

bool hasSink(const SinkTable& sinks, int32_t index) {
    for (int32_t i = 1; i <= sinks.count; ++i)
        if (sinks.records[i].index == index) return true;
    return false;
}

void checkClientRows(const std::string& page, const PageInput& state) {
    std::vector<std::string> rows = rowsOf(page);
    require(static_cast<int32_t>(rows.size()) == state.clients.count, "one row per client");
    for (int32_t i = 1; i <= state.clients.count; ++i) {
        const ClientRecord& client = state.clients.records[i];
        const bool selected = client.index == state.selectedClient;
        std::vector<LinkDecision> others;
        checkRowLinks(rows[i - 1], client.index, client.muted, "set-sink-input-mute",
                      "set-sink-input-volume", 1, others);
        for (const LinkDecision& d : others) {
            require(d.viewTab == 1, "an output link shows the clients again");
            if (d.command.empty()) {
                // The current device: expands a collapsed list, collapses an expanded one.
                require(hasSink(state.sinks, client.sink), "only a listed device is current");
                require(d.selectedClient == (selected ? -1 : client.index),
                        "the current device's link toggles its own row's list", d.command);
            } else {
                const std::string prefix =
                    "pacmd move-sink-input " + decimalText(client.index) + " ";
                require(selected, "only an expanded list offers moves");
                require(d.command.rfind(prefix, 0) == 0, "a move link moves its own row's stream",
                        d.command);
                int32_t target = static_cast<int32_t>(
                    std::strtol(d.command.c_str() + prefix.size(), nullptr, 10));
                require(hasSink(state.sinks, target) && target != client.sink,
                        "a move goes to another listed device", d.command);
            }
        }
    }
}

void checkSinkRows(const std::string& page, const PageInput& state) {
    std::vector<std::string> rows = rowsOf(page);
    require(static_cast<int32_t>(rows.size()) == state.sinks.count, "one row per sink");
    for (int32_t i = 1; i <= state.sinks.count; ++i) {
        const SinkRecord& sink = state.sinks.records[i];
        std::vector<LinkDecision> others;
        checkRowLinks(rows[i - 1], sink.index, sink.muted, "set-sink-mute", "set-sink-volume", 2,
                      others);
        const bool isDefault = sink.index == state.defaultSinkIndex;
        require(others.size() == (isDefault ? 0u : 1u), "every sink but the default has a link");
        for (const LinkDecision& d : others)
            require(d.command == "pacmd set-default-sink " + decimalText(sink.index) &&
                        d.viewTab == 2,
                    "the default link names its own row's sink", d.command);
    }
}

// The tab bar and the reload: each shows its view, the reload keeps the selection.
void checkFrameLinks(const std::string& page, const PageInput& state) {
    std::vector<std::string> hrefs;
    for (const std::string& href : hrefsOf(page))
        if (!queryOfLink(href, scriptName).empty()) hrefs.push_back(href);
    require(hrefs.size() >= 3, "the tab bar has three links");
    for (int32_t view = 1; view <= 3; ++view) {
        LinkDecision d = decodeQuery(queryOfLink(hrefs[view - 1], scriptName));
        require(d.viewTab == view && d.command.empty() && d.selectedClient == -1,
                "tab N shows view N", hrefs[view - 1]);
    }
    const std::string marker = "content=\"10; URL=";
    size_t at = page.find(marker);
    require(at != std::string::npos, "the page reloads itself");
    at += marker.size();
    const std::string target = page.substr(at, page.find('"', at) - at);
    LinkDecision reload = decodeQuery(queryOfLink(target, scriptName));
    require(reload.command.empty() && reload.viewTab == state.viewTab &&
                reload.selectedClient == (state.selectedClient < 0 ? -1 : state.selectedClient),
            "the reload shows the same view and selection", target);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Input in = split(data, size);
    auto state = std::make_unique<PageInput>();
    state->viewTab = in.viewTab;

    canned::reset();
    canned::setOutput("pacmd list-sinks", in.sinks);
    canned::setOutput("pacmd list-sink-inputs", in.inputs);
    CommandPipe pipe;
    std::vector<std::string> listed;
    loadSinkTable(pipe, state->sinks, state->defaultSinkIndex, in.debugEcho ? &listed : nullptr);
    loadClientTable(pipe, state->clients);
    beginPage();
    writeDebugEcho(listed);
    const std::string echo = endPage();
    require(state->sinks.count <= tableCapacity && state->clients.count <= tableCapacity,
            "the tables hold at most their capacity");
    if (in.selectOne && state->viewTab == 1 && state->clients.count > 0)
        state->selectedClient =
            state->clients.records[in.selectPick % state->clients.count + 1].index;

    // The debug echo: one comment per listing line, its text escaped.
    require(in.debugEcho || echo.empty(), "no echo without the debug level");
    for (size_t at = 0; at < echo.size();) {
        size_t end = echo.find('\n', at);
        require(end != std::string::npos, "every echo line ends in a line feed");
        const std::string line = echo.substr(at, end - at);
        require(line.rfind("<!-- ", 0) == 0 && line.size() >= 9 &&
                    line.compare(line.size() - 4, 4, " -->") == 0 && markupSkeleton(line) == "<>",
                "an echo line is one comment of escaped text", line);
        at = end + 1;
    }
    requireEscapedAmpersands(echo);

    const std::string page = writtenPage(*state, in.stat);
    require(page.size() >= 8 && page.compare(page.size() - 8, 8, "</html>\n") == 0,
            "the page ends with </html> and a line feed", page.substr(page.size() - 40));
    requireEscapedAmpersands(page);

    // Written again with harmless texts, the page's markup must be the same: no listing text
    // turned into a tag, an attribute or the end of one.
    auto plain = std::make_unique<PageInput>(*state);
    plainTexts(*plain);
    const std::string plainPage = writtenPage(*plain, plainLines(in.stat));
    require(markupSkeleton(page) == markupSkeleton(plainPage), "listing text never becomes markup",
            page);

    checkFrameLinks(page, *state);
    if (state->viewTab == 1) checkClientRows(page, *state);
    if (state->viewTab == 2) checkSinkRows(page, *state);
    return 0;
}
