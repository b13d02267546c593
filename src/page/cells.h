#pragma once
// The mute and volume cells that every row of the clients and sinks views carries.

#include <cstdint>
#include <string>

namespace sonavel {

// One icon link that mutes an audible object or unmutes a muted one.
void writeMuteCell(const std::string& pagePath, const std::string& muteCode, int32_t index,
                   int32_t muted);

// A bar of one hundred links, each setting its own percentage, then the volume in figures.
void writeVolumeCell(const std::string& pagePath, const std::string& volumeCode, int32_t index,
                     int32_t volume);

} // namespace sonavel
