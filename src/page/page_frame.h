#pragma once
// The HTML document around the chosen view: head with the ten-second reload, tab bar, footer.

#include "request/request_state.h"

namespace sonavel {

void writePage(RequestState& state);

// What the page reloads itself with: the current view, or the current selection.
std::string reloadQuery(int32_t viewTab, int32_t selectedClient);

} // namespace sonavel
