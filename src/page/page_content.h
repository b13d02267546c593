#pragma once
// What the page is given to write: it reads nothing else of the run or of the environment.

#include "sound/client_table.h"
#include "sound/sink_table.h"

#include <cstdint>
#include <string>

namespace sonavel {

struct PageContent {
    const SinkTable& sinks;
    const ClientTable& clients;
    int32_t viewTab;          // 1 clients, 2 sinks, 3 statistics
    int32_t selectedClient;   // -1 when none
    int32_t defaultSinkIndex; // the server's default sink
    std::string pagePath;     // SCRIPT_NAME, HTML-escaped: every link and the reload target
                              // start with it
    std::string programDir;   // where the application icons are looked for
};

} // namespace sonavel
