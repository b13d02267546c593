#pragma once
// View 3: every line of "pacmd stat", escaped.

#include "sound/command_pipe.h"

namespace sonavel {

void writeStatisticsView(CommandPipe& pipe);

} // namespace sonavel
