#include "request/query_command.h"

#include "text/environment.h"
#include "text/numbers.h"
#include "text/query_format.h"
#include "text/text_ops.h"

namespace sonavel {
namespace {

const QueryCommandRow* findRow(const std::string& query) {
    const std::string code = upperText(leftText(query, 3));
    for (const QueryCommandRow& row : queryCommands)
        if (code == row.code) return &row;
    return nullptr;
}

int32_t fieldWithSuffix(const std::string& query, long position, long length,
                        const std::string& suffix) {
    int32_t value = queryField(query, position, length);
    suffixNumber(query, suffix, value);
    return value;
}

// The number an action's command line carries for the argument.
int64_t argumentValue(const std::string& query, QueryArgument argument) {
    switch (argument) {
    case QueryArgument::index:
        return fieldWithSuffix(query, 4, 3, "&id=");
    case QueryArgument::flag:
        return queryField(query, 9, 1) != 0 ? 1 : 0;
    case QueryArgument::percent:
        return toolVolume(queryField(query, 7, 3));
    case QueryArgument::target:
        return fieldWithSuffix(query, 7, 3, "&to=");
    default:
        return 0;
    }
}

// A page elsewhere can embed an action link as an image; browsers mark such requests.
bool senderRefused(const QueryRequest& request) {
    return request.fetchSite == "cross-site";
}

} // namespace

int64_t toolVolume(int32_t percent) {
    int64_t product = int64_t{percent} * 65535;
    int64_t quotient = product / 100;
    if (product % 100 != 0 && product < 0) --quotient;
    return quotient;
}

QueryDecision decideQuery(const QueryRequest& request) {
    QueryDecision decision;
    const std::string& query = request.query;
    if (query.size() < commandLength) return decision;
    decision.row = findRow(query);
    if (!decision.row) return decision;
    const QueryCommandRow& row = *decision.row;
    if (row.first == QueryArgument::view) {
        int32_t view = queryField(query, 4, 3);
        if (view >= 1 && view <= 3) decision.viewTab = view;
        return decision;
    }
    decision.viewTab = row.view;
    if (row.first == QueryArgument::selection) {
        decision.selectedClient = fieldWithSuffix(query, 4, 6, "&id=");
        return decision;
    }
    if (!row.verb) return decision;
    if (senderRefused(request)) {
        decision.refused = true;
        return decision;
    }
    std::string& line = decision.commandLine;
    line = "pacmd ";
    line += row.verb;
    line += ' ';
    line += decimalText(argumentValue(query, row.first));
    if (row.second != QueryArgument::none) {
        line += ' ';
        line += decimalText(argumentValue(query, row.second));
    }
    return decision;
}

QueryRequest requestFromEnvironment() {
    return {environmentText("QUERY_STRING"), environmentText("HTTP_SEC_FETCH_SITE")};
}

void applyQueryCommand(RequestState& state) {
    const QueryDecision decision = decideQuery(requestFromEnvironment());
    state.viewTab = decision.viewTab;
    state.selectedClient = decision.selectedClient;
    if (!decision.commandLine.empty()) runAndDrain(state.requestPipe, decision.commandLine);
}

} // namespace sonavel
