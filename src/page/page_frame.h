#pragma once
// The HTML document around the chosen view: head with the ten-second reload, tab bar, footer.

#include "page/page_content.h"
#include "sound/command_pipe.h"

namespace sonavel {

// The whole document; the statistics view runs "pacmd stat" on the pipe.
void writePage(const PageContent& page, CommandPipe& pipe);

} // namespace sonavel
