#include "sound/client_table.h"

#include "sound/listing_fields.h"
#include "text/text_ops.h"

namespace sonavel {
namespace {

// Where the property values are looked for: from the last byte of "application.name", and
// just past "application.process.user" for that key, its siblings and the icon name.
constexpr long appNameValueStart = 16;
constexpr long processValueStart = 25;

// Blocks past the table's capacity change no record, so a row never mixes two streams.
ClientRecord* openRecord(ClientTable& table) {
    if (table.count >= tableCapacity) return nullptr;
    return &table.records[++table.count];
}

void readClientLine(const std::string& line, ClientTable& table, ClientRecord*& current) {
    if (keyMatches(line, "index:")) {
        current = openRecord(table);
        if (current) current->index = numberAfterKey(line, "index:");
        return;
    }
    if (!current) return;
    if (keyMatches(line, "sink:"))
        current->sink = numberAfterKey(line, "sink:");
    else if (keyMatches(line, "volume:"))
        current->volume = percentVolume(line);
    else if (keyMatches(line, "muted:"))
        current->muted = mutedFlag(line);
    else if (keyMatches(line, "application.name"))
        current->appName = quotedValue(line, appNameValueStart);
    else if (keyMatches(line, "application.process.user"))
        current->user = quotedValue(line, processValueStart);
    else if (keyMatches(line, "application.process.host"))
        current->host = quotedValue(line, processValueStart);
    else if (keyMatches(line, "application.process.binary"))
        current->binary = quotedValue(line, processValueStart);
    else if (keyMatches(line, "application.icon_name"))
        current->iconName = lowerText(quotedValue(line, processValueStart));
}

} // namespace

void loadClientTable(CommandPipe& pipe, ClientTable& table) {
    ClientRecord* current = nullptr;
    start(pipe, "pacmd list-sink-inputs");
    while (!atEnd(pipe))
        readClientLine(trimAny(readLine(pipe), clientListingTrim), table, current);
    close(pipe);
    for (int32_t i = 1; i <= table.count; ++i) {
        ClientRecord& client = table.records[i];
        if (client.appName.empty()) client.appName = client.binary;
        if (client.iconName.empty()) client.iconName = lowerText(client.binary);
    }
}

} // namespace sonavel
