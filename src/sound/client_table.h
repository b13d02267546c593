#pragma once
// The server's playing streams as "pacmd list-sink-inputs" lists them.

#include "sound/command_pipe.h"
#include "sound/sink_table.h"

#include <cstdint>
#include <string>

namespace sonavel {

struct ClientRecord {
    int32_t index = 0;
    std::string appName; // application.name, or the binary's name
    std::string binary;  // application.process.binary
    int32_t volume = 0;  // percent, first channel
    int32_t muted = 0;
    std::string user;
    std::string host;
    std::string iconName; // application.icon_name lower-cased, or the binary's name lower-cased
    int32_t sink = 0;     // index of the sink the stream plays to
};

struct ClientTable {
    ClientRecord records[tableCapacity + 1]; // 1-based; slot 0 unused
    int32_t count = 0;
};

// Reads "pacmd list-sink-inputs" into the table, then fills missing names and icon names
// from the stream's executable.
void loadClientTable(CommandPipe& pipe, ClientTable& table);

} // namespace sonavel
