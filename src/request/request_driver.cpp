#include "request/request_driver.h"

#include "page/page_frame.h"
#include "request/query_command.h"
#include "request/request_state.h"
#include "request/settings_file.h"
#include "text/environment.h"
#include "text/executable_dir.h"
#include "text/numbers.h"
#include "text/page_writer.h"

#include <memory>

namespace sonavel {
namespace {

void readSettings(RequestState& state) {
    const std::string path = state.programDir + "/sonavel.cfg";
    state.homeDir = getSetting(path, "HomeDir");
    state.debugLevel = toInt(parseNumber(getSetting(path, "Debug")));
}

void writeCgiHeader() {
    PageWriter::write("Content-type: text/html; charset=utf-8", true);
    PageWriter::write("", true);
}

} // namespace

int runRequest() {
    preparePageOutput();
    // The two tables are large; keep them off the stack.
    auto state = std::make_unique<RequestState>();
    state->programDir = executableDir();
    readSettings(*state);
    writeCgiHeader();
    // Exported even when empty, so pacmd never falls back to the web server's HOME.
    exportVariable("HOME", state->homeDir);
    if (environmentText("QUERY_STRING").size() >= 9) applyQueryCommand(*state);
    loadSinkTable(state->requestPipe, state->debugLevel, state->sinks, state->defaultSinkIndex);
    loadClientTable(state->requestPipe, state->clients);
    writePage(*state);
    return 0;
}

} // namespace sonavel
