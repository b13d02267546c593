#pragma once
// View 1: the playing streams, each with icon, name, owner, mute, volume and output device.

#include "sound/client_table.h"
#include "sound/sink_table.h"

#include <cstdint>
#include <string>

namespace sonavel {

void writeClientsView(const ClientTable& clients, const SinkTable& sinks, int32_t selectedClient,
                      const std::string& programDir);

// "<iconName>.png" when that file can be opened in programDir, else "noicon.png".
std::string iconImage(const std::string& programDir, const std::string& iconName);

} // namespace sonavel
