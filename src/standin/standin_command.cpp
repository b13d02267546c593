/*
 * Turns an argument list into a StandinCommand by looking up the command word in a table that
 * gives its argument count and largest second value. Numbers are accepted only as plain decimal
 * digits within range. The kind is set last, so a list that fails at any check comes back as
 * invalid.
 */
#include "standin/standin_command.h"

#include <pulse/def.h>
#include <pulse/volume.h>

#include <cstring>

namespace sonavel::standin {
namespace {

struct CommandShape {
    const char* name;
    CommandKind kind;
    int argumentCount;
    uint32_t valueLimit; // largest second argument
};

// Indexes may use the whole range but the invalid index; a volume stops at the largest valid one.
constexpr uint32_t indexLimit = PA_INVALID_INDEX - 1;

// A row with two arguments has its second checked against the last column, so a mute flag can only
// be 0 or 1.
constexpr CommandShape shapes[] = {
    {"list-sinks", CommandKind::listSinks, 0, 0},
    {"list-sink-inputs", CommandKind::listSinkInputs, 0, 0},
    {"stat", CommandKind::stat, 0, 0},
    {"set-sink-input-mute", CommandKind::setSinkInputMute, 2, 1},
    {"set-sink-input-volume", CommandKind::setSinkInputVolume, 2, PA_VOLUME_MAX},
    {"set-sink-mute", CommandKind::setSinkMute, 2, 1},
    {"set-sink-volume", CommandKind::setSinkVolume, 2, PA_VOLUME_MAX},
    {"move-sink-input", CommandKind::moveSinkInput, 2, indexLimit},
    {"set-default-sink", CommandKind::setDefaultSink, 1, 0},
};
constexpr int shapeCount = sizeof shapes / sizeof shapes[0];

// Plain decimal digits only, no sign or blank, at most limit.
bool readDecimal(const char* text, uint32_t limit, uint32_t& out) {
    // Without this, empty text would pass as 0.
    if (!*text) return false;
    uint64_t n = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        n = n * 10 + static_cast<uint64_t>(*p - '0');
        // Tested after each digit, so n never grows beyond about ten times a 32-bit limit and
        // cannot wrap, however long the text. With limit 1, "12" is refused at its second digit.
        if (n > limit) return false;
    }
    out = static_cast<uint32_t>(n);
    return true;
}

} // namespace

const char* const usageLine =
    "usage: pacmd list-sinks | list-sink-inputs | stat | set-sink-input-mute INPUT 0|1 | "
    "set-sink-input-volume INPUT VOLUME | set-sink-mute SINK 0|1 | set-sink-volume SINK VOLUME | "
    "move-sink-input INPUT SINK | set-default-sink SINK";

StandinCommand parseCommand(int argc, const char* const* argv) {
    StandinCommand command;
    if (argc < 2) return command;
    for (int i = 0; i < shapeCount; ++i) {
        const CommandShape& shape = shapes[i];
        if (std::strcmp(argv[1], shape.name) != 0) continue;
        // The 2 stands for the program name and the command word; extra arguments are refused like
        // missing ones.
        if (argc != 2 + shape.argumentCount) return command;
        if (shape.argumentCount >= 1 && !readDecimal(argv[2], indexLimit, command.index)) {
            return command;
        }
        if (shape.argumentCount == 2 && !readDecimal(argv[3], shape.valueLimit, command.value)) {
            return command;
        }
        command.kind = shape.kind;
        return command;
    }
    return command;
}

} // namespace sonavel::standin
