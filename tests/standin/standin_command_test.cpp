/*
 * Feeds whole command lines to parseCommand as an argument vector and checks the result. One table
 * holds lines that must be accepted, with their kind, index and value; the other holds near misses
 * that must come back as CommandKind::invalid.
 */
#include "standin/standin_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace sonavel::standin;

namespace {

// Splits the line at whitespace behind a leading program name, so an empty line leaves just that
// name. The pointers are taken in a second pass, once words has stopped growing, since growth
// could move the strings; they stay valid until parse returns.
StandinCommand parse(const std::string& line) {
    std::vector<std::string> words{"pacmd"};
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    return parseCommand(static_cast<int>(argv.size()), argv.data());
}

} // namespace

TEST(StandinCommand, ThePanelsCommandLines) {
    // A command without an index or value must report 0 for it. The large numbers are the upper
    // limits: 2147483647 for a volume and 4294967294 for an index, one below PulseAudio's invalid
    // index.
    struct Case {
        const char* line;
        CommandKind kind;
        uint32_t index, value;
    } cases[] = {
        {"list-sinks", CommandKind::listSinks, 0, 0},
        {"list-sink-inputs", CommandKind::listSinkInputs, 0, 0},
        {"stat", CommandKind::stat, 0, 0},
        {"set-sink-input-mute 1042 1", CommandKind::setSinkInputMute, 1042, 1},
        {"set-sink-input-mute 7 0", CommandKind::setSinkInputMute, 7, 0},
        {"set-sink-input-volume 12 26214", CommandKind::setSinkInputVolume, 12, 26214},
        {"set-sink-mute 0 1", CommandKind::setSinkMute, 0, 1},
        {"set-sink-volume 3 65535", CommandKind::setSinkVolume, 3, 65535},
        {"set-sink-volume 3 2147483647", CommandKind::setSinkVolume, 3, 2147483647},
        {"move-sink-input 1042 47", CommandKind::moveSinkInput, 1042, 47},
        {"set-default-sink 4294967294", CommandKind::setDefaultSink, 4294967294u, 0},
    };
    for (const Case& c : cases) {
        StandinCommand command = parse(c.line);
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_EQ(command.index, c.index) << c.line;
        EXPECT_EQ(command.value, c.value) << c.line;
    }
}

TEST(StandinCommand, AnythingElseIsRefused) {
    // The numeric limits are each passed by one here: 4294967295 as an index and 2147483648 as a
    // volume. Numbers must be bare decimal digits, so a sign, 0x or % refuses the command, as do a
    // missing or extra word, a mute value of 2 and capitals.
    const char* lines[] = {
        "",
        "list-sinks 1",
        "list-sources",
        "LIST-SINKS",
        "set-sink-mute 1",
        "set-sink-mute 1 2",
        "set-sink-mute 1 yes",
        "set-sink-mute 1 1 1",
        "set-sink-mute -1 1",
        "set-sink-mute +1 1",
        "set-sink-mute 0x1 1",
        "set-sink-mute 4294967295 1",
        "set-sink-mute 99999999999999999999 1",
        "set-sink-volume 1 2147483648",
        "set-sink-volume 1 50%",
        "set-sink-input-volume 1 -5",
        "move-sink-input 1",
        "move-sink-input 1 4294967295",
        "set-default-sink",
        "set-default-sink name",
        "set-default-sink 1 2",
        "help",
    };
    for (const char* line : lines) {
        EXPECT_EQ(parse(line).kind, CommandKind::invalid) << line;
    }
}
