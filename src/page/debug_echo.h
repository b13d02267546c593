#pragma once
// The debug echo: listing lines written as HTML comments ahead of the document.

#include <string>
#include <vector>

namespace sonavel {

// One "<!-- line -->" per line, each escaped.
void writeDebugEcho(const std::vector<std::string>& lines);

} // namespace sonavel
