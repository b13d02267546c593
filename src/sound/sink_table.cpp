#include "sound/sink_table.h"

#include "sound/listing_fields.h"
#include "text/text_ops.h"

namespace sonavel {
namespace {

// The card name keys' values are looked for from here, past "alsa.card_name" and its blank.
constexpr long cardNameValueStart = 16;

// Blocks past the table's capacity change no record, so a row never mixes two devices.
SinkRecord* openRecord(SinkTable& table) {
    if (table.count >= tableCapacity) return nullptr;
    return &table.records[++table.count];
}

// Bluetooth, network and virtual devices have no ALSA card name; without their description
// they would show as a link with no text.
void nameFromDescription(SinkRecord* record, bool sawCardName, const std::string& description) {
    if (record && !sawCardName) record->cardName = description;
}

} // namespace

void loadSinkTable(CommandPipe& pipe, SinkTable& table, int32_t& defaultSinkIndex,
                   std::vector<std::string>* listedLines) {
    SinkRecord* current = nullptr;
    bool sawCardName = false;
    std::string description;
    start(pipe, "pacmd list-sinks");
    while (!atEnd(pipe)) {
        std::string line = trimAny(readLine(pipe), sinkListingTrim);
        if (listedLines) listedLines->push_back(line);
        bool opens = keyMatches(line, "* index:") || keyMatches(line, "index:");
        if (opens) {
            nameFromDescription(current, sawCardName, description);
            sawCardName = false;
            description.clear();
        }
        if (keyMatches(line, "* index:")) {
            current = openRecord(table);
            int32_t index = numberAfterKey(line, "* index:");
            if (current) current->index = index;
            defaultSinkIndex = index;
        } else if (keyMatches(line, "index:")) {
            current = openRecord(table);
            if (current) current->index = numberAfterKey(line, "index:");
        } else if (!current) {
            continue;
        } else if (keyMatches(line, "volume:")) {
            current->volume = percentVolume(line);
        } else if (keyMatches(line, "muted:")) {
            current->muted = mutedFlag(line);
        } else if (keyMatches(line, "alsa.card_name")) {
            current->cardName = quotedValue(line, cardNameValueStart);
            sawCardName = true;
        } else if (keyMatches(line, "device.description =")) {
            description = quotedValue(line, 19);
        } else if (keyMatches(line, "alsa.long_card_name")) {
            current->longCardName = quotedValue(line, cardNameValueStart);
        }
    }
    nameFromDescription(current, sawCardName, description);
    close(pipe);
}

} // namespace sonavel
