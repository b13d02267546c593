#pragma once
// View 2: the output devices, the default marked, each with mute and volume.

#include "sound/sink_table.h"

#include <cstdint>

namespace sonavel {

void writeSinksView(const SinkTable& sinks, int32_t defaultSinkIndex);

} // namespace sonavel
