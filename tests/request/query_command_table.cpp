// Prints the query command table, one row a line: code, view, pacmd verb (or "-") and the
// kinds of its two arguments. The end-to-end sweep builds its command shapes from this.

#include "request/query_command.h"

#include <cstdio>

namespace {

const char* argumentName(sonavel::QueryArgument argument) {
    switch (argument) {
    case sonavel::QueryArgument::index:
        return "index";
    case sonavel::QueryArgument::flag:
        return "flag";
    case sonavel::QueryArgument::percent:
        return "percent";
    case sonavel::QueryArgument::target:
        return "target";
    case sonavel::QueryArgument::view:
        return "view";
    case sonavel::QueryArgument::selection:
        return "selection";
    default:
        return "none";
    }
}

} // namespace

int main() {
    for (const sonavel::QueryCommandRow& row : sonavel::queryCommands)
        std::printf("%s\t%d\t%s\t%s\t%s\n", row.code, static_cast<int>(row.view),
                    row.verb ? row.verb : "-", argumentName(row.first), argumentName(row.second));
    return 0;
}
