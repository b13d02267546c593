#pragma once
// The server's output devices as "pacmd list-sinks" lists them.

#include "sound/command_pipe.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sonavel {

struct SinkRecord {
    int32_t index = 0;
    std::string cardName;     // alsa.card_name, the name shown
    std::string longCardName; // alsa.long_card_name, the tooltip
    int32_t volume = 0;       // percent, first channel
    int32_t muted = 0;
};

constexpr int32_t tableCapacity = 100;

struct SinkTable {
    SinkRecord records[tableCapacity + 1]; // 1-based; slot 0 unused
    int32_t count = 0;
};

// Reads "pacmd list-sinks" into the table and the default sink's index. With listedLines
// given, every trimmed line of the listing is also appended to it, in order.
void loadSinkTable(CommandPipe& pipe, SinkTable& table, int32_t& defaultSinkIndex,
                   std::vector<std::string>* listedLines = nullptr);

} // namespace sonavel
