#pragma once
// The query commands: one table row per code, a decoder that only decides, and the stage
// that carries the decision out.

#include "request/request_state.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sonavel {

// What a command's field stands for, and where it is read.
enum class QueryArgument {
    none,
    index,     // positions 4 to 6, or the "&id=" suffix: the object acted on
    flag,      // position 9: 0 unmutes, any other number mutes
    percent,   // positions 7 to 9: a volume, handed to pacmd as toolVolume
    target,    // positions 7 to 9, or the "&to=" suffix: the sink a stream moves to
    view,      // positions 4 to 6: the view to show, when it is 1 to 3
    selection, // positions 4 to 9, or the "&id=" suffix: the client whose outputs are listed
};

struct QueryCommandRow {
    const char* code;     // three letters, matched in any case
    int32_t view;         // the view shown; 0 when the view field names it
    const char* verb;     // the pacmd action, or nullptr when nothing runs
    QueryArgument first;  // the first field, and the first number after the verb
    QueryArgument second; // the second number after the verb, if any
};

inline constexpr QueryCommandRow queryCommands[] = {
    {"MUT", 1, "set-sink-input-mute", QueryArgument::index, QueryArgument::flag},
    {"VOL", 1, "set-sink-input-volume", QueryArgument::index, QueryArgument::percent},
    {"SMT", 2, "set-sink-mute", QueryArgument::index, QueryArgument::flag},
    {"SVL", 2, "set-sink-volume", QueryArgument::index, QueryArgument::percent},
    {"MOV", 1, "move-sink-input", QueryArgument::index, QueryArgument::target},
    {"TAB", 0, nullptr, QueryArgument::view, QueryArgument::none},
    {"SDS", 2, "set-default-sink", QueryArgument::index, QueryArgument::none},
    {"CFG", 1, nullptr, QueryArgument::selection, QueryArgument::none},
};
inline constexpr int32_t queryCommandCount = sizeof queryCommands / sizeof queryCommands[0];

// The facts of one request that decide what its query does.
struct QueryRequest {
    std::string query;                    // QUERY_STRING
    std::optional<std::string> fetchSite; // the browser's Sec-Fetch-Site header, when sent
    std::string referer;                  // the Referer header; empty when not sent
    std::string host;                     // the Host header the request was sent with
    bool https = false;                   // HTTPS set, and not "off"
};

// The loudest volume an action sets, in percent; a higher one is taken as this.
inline constexpr int32_t highestPercent = 150;

// What a query asks for, decided before anything runs.
struct QueryDecision {
    int32_t viewTab = 1;
    int32_t selectedClient = -1;
    std::string commandLine;              // the pacmd action to run; empty for none
    bool refused = false;                 // an action whose sender is not the panel's own page
    const QueryCommandRow* row = nullptr; // the row of the code; nullptr for none
};

// Decodes the query. Runs nothing and writes nothing, so any text may be fed to it.
QueryDecision decideQuery(const QueryRequest& request);

// The request's facts as the web server passed them in the environment.
QueryRequest requestFromEnvironment();

// Decides on the request's query, then sets the view and selection and runs the action.
void applyQueryCommand(RequestState& state);

// pacmd's absolute volume for a percentage (65535 is 100 %), rounded toward minus infinity.
int64_t toolVolume(int32_t percent);

} // namespace sonavel
