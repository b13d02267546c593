#pragma once
// What the fuzz targets share: catching the page, the rules every page and command line
// keep, and reading a link back the way the panel reads a request.

#include <cstdint>
#include <string>
#include <vector>

namespace sonavel::fuzz {

// Stops the run with the rule that broke, so that libFuzzer keeps the input.
void require(bool holds, const char* rule, const std::string& detail = {});

// Standard output goes into memory between beginPage() and endPage(), which returns it.
void beginPage();
std::string endPage();

// One of the nine command lines the panel may run, its numbers plain decimal integers.
bool isCommandShape(const std::string& line);
bool isActionCommand(const std::string& line); // neither listing nor statistics

// Every href value of the page, in order.
std::vector<std::string> hrefsOf(const std::string& page);

// The page's '<', '>' and '"' in order: the markup, whatever the texts between.
std::string markupSkeleton(const std::string& page);

// Every '&' outside a link starts a character reference.
void requireEscapedAmpersands(const std::string& page);

// What the panel does with this query string: the view, the selection, the command line
// it runs (empty for none).
struct LinkDecision {
    int32_t viewTab;
    int32_t selectedClient;
    std::string command;
};
LinkDecision decodeQuery(const std::string& query);

// The query of a link to the panel's own path, "" when the link leads elsewhere.
std::string queryOfLink(const std::string& href, const std::string& scriptName);

} // namespace sonavel::fuzz
