#pragma once
// View 2: the output devices, the default marked, each with mute and volume.

#include "page/page_content.h"

namespace sonavel {

void writeSinksView(const PageContent& page);

} // namespace sonavel
