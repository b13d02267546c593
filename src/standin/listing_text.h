#pragma once
// Pieces of pacmd's listing lines, made from what libpulse reports.

#include <pulse/channelmap.h>
#include <pulse/proplist.h>
#include <pulse/volume.h>

#include <string>

namespace sonavel::standin {

// The text as one listing line can hold it: line feeds and carriage returns become blanks,
// so no value can forge a line of its own; a missing text reads "(null)".
std::string oneLine(const char* text);

// The "\tproperties:" block: one "\t\tkey = \"value\"" line per property, with a backslash
// before a double quote inside the value (as pacmd writes it, a backslash itself stays bare).
std::string propertyBlock(const pa_proplist* properties);

// "volume: front-left: 65536 / 100% / 0.00 dB, ..." and the balance line below it.
std::string volumeLines(const pa_cvolume& volume, const pa_channel_map& map, bool decibels);

// "channel map: front-left,front-right" and, when the map has a name, the line naming it.
std::string channelMapLine(const pa_channel_map& map);

// "%0.2f" without regard to any locale.
std::string twoDecimals(double x);

} // namespace sonavel::standin
