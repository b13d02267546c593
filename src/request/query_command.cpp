#include "request/query_command.h"

#include "request/sender_origin.h"
#include "text/environment.h"
#include "text/numbers.h"
#include "text/query_format.h"
#include "text/text_ops.h"

#include <algorithm>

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
        // The field holds up to 999, or 1e9 written short: far past what a speaker survives.
        return toolVolume(std::min(queryField(query, 7, 3), highestPercent));
    case QueryArgument::target:
        return fieldWithSuffix(query, 7, 3, "&to=");
    default:
        return 0;
    }
}

// A page elsewhere can embed an action link as an image or link to it. A browser marks
// where a request comes from with Sec-Fetch-Site, but only towards HTTPS and localhost;
// over plain HTTP to a host name the Referer must show the panel's own origin instead. The
// panel's own links carry one under every browser's default referrer policy; a request
// with neither header, or with anything else in them, runs no action.
bool senderRefused(const QueryRequest& request) {
    if (request.fetchSite)
        return *request.fetchSite != "same-origin" && *request.fetchSite != "none";
    return !sameOriginReferer(request.referer, request.host, request.https);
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
    QueryRequest request;
    request.query = environmentText("QUERY_STRING");
    request.fetchSite = environmentEntry("HTTP_SEC_FETCH_SITE");
    request.referer = environmentText("HTTP_REFERER");
    request.host = environmentText("HTTP_HOST");
    const std::optional<std::string> https = environmentEntry("HTTPS");
    request.https = https && lowerText(*https) != "off";
    return request;
}

void applyQueryCommand(RequestState& state) {
    const QueryDecision decision = decideQuery(requestFromEnvironment());
    state.viewTab = decision.viewTab;
    state.selectedClient = decision.selectedClient;
    if (!decision.commandLine.empty()) runAndDrain(state.requestPipe, decision.commandLine);
}

} // namespace sonavel
