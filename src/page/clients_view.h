#pragma once
// View 1: the playing streams, each with icon, name, owner, mute, volume and output device.

#include "page/page_content.h"

#include <string>

namespace sonavel {

void writeClientsView(const PageContent& page);

// "<iconName>.png" when that file can be opened in programDir, else "noicon.png".
std::string iconImage(const std::string& programDir, const std::string& iconName);

} // namespace sonavel
