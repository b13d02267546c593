#pragma once
// View 1: the playing streams, each with icon, name, owner, mute, volume and output device.

#include "page/page_content.h"

namespace sonavel {

void writeClientsView(const PageContent& page);

} // namespace sonavel
