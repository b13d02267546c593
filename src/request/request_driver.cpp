#include "request/request_driver.h"

#include "page/debug_echo.h"
#include "page/page_frame.h"
#include "request/query_command.h"
#include "request/request_state.h"
#include "request/settings_file.h"
#include "text/environment.h"
#include "text/executable_dir.h"
#include "text/html_escape.h"
#include "text/numbers.h"
#include "text/page_writer.h"

#include <memory>
#include <vector>

namespace sonavel {
namespace {

void readSettings(RequestState& state) {
    loadSettingsOnce(state.programDir + "/sonavel.cfg");
    state.homeDir = getSetting("HomeDir");
    state.debugLevel = toInt(parseNumber(getSetting("Debug")));
}

void writeCgiHeader() {
    PageWriter::writeLine("Content-type: text/html; charset=utf-8");
    PageWriter::writeLine("");
}

// The sink listing, echoed ahead of the document when debugging.
void readSinks(RequestState& state) {
    std::vector<std::string> echo;
    loadSinkTable(state.requestPipe, state.sinks, state.defaultSinkIndex,
                  state.debugLevel > 0 ? &echo : nullptr);
    writeDebugEcho(echo);
}

void writeWholePage(RequestState& state) {
    const PageContent page{state.sinks,          state.clients,          state.viewTab,
                           state.selectedClient, state.defaultSinkIndex, state.pagePath,
                           state.programDir};
    writePage(page, state.requestPipe);
}

} // namespace

int runRequest(std::chrono::milliseconds deadline) {
    const RunClock::time_point started = RunClock::now();
    preparePageOutput();
    // The two tables are large; keep them off the stack.
    auto state = std::make_unique<RequestState>();
    state->requestPipe.deadline = started + deadline;
    state->programDir = executableDir();
    // The path only ever stands in attributes: a server's path with '"' or '<' in it must
    // not make markup of its own.
    state->pagePath = htmlEscape(environmentText("SCRIPT_NAME"));
    readSettings(*state);
    writeCgiHeader();
    // Exported even when empty, so pacmd never falls back to the web server's HOME.
    exportVariable("HOME", state->homeDir);
    applyQueryCommand(*state);
    readSinks(*state);
    loadClientTable(state->requestPipe, state->clients);
    writeWholePage(*state);
    return 0;
}

} // namespace sonavel
