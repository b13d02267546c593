#pragma once
// The command lines the panel runs, read from the stand-in's arguments.

#include <cstdint>

namespace sonavel::standin {

enum class CommandKind {
    invalid,
    listSinks,
    listSinkInputs,
    stat,
    setSinkInputMute,
    setSinkInputVolume,
    setSinkMute,
    setSinkVolume,
    moveSinkInput,
    setDefaultSink,
};

struct StandinCommand {
    CommandKind kind = CommandKind::invalid;
    uint32_t index = 0; // the sink or sink input acted on
    uint32_t value = 0; // mute flag, volume or target sink
};

// The command that argv names; kind invalid for any other argument list.
StandinCommand parseCommand(int argc, const char* const* argv);

// One line that lists the accepted command lines.
extern const char* const usageLine;

} // namespace sonavel::standin
