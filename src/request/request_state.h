#pragma once
// Everything one run shares between its stages.

#include "sound/client_table.h"
#include "sound/command_pipe.h"
#include "sound/sink_table.h"

#include <cstdint>
#include <string>

namespace sonavel {

struct RequestState {
    std::string programDir; // executableDir(), looked up once per run
    std::string pagePath;   // SCRIPT_NAME, read once per run and HTML-escaped
    std::string homeDir;
    int32_t debugLevel = 0;
    int32_t viewTab = 1; // 1 clients, 2 sinks, 3 statistics
    int32_t selectedClient = -1;
    int32_t defaultSinkIndex = 0;
    SinkTable sinks;
    ClientTable clients;
    CommandPipe requestPipe;
};

} // namespace sonavel
