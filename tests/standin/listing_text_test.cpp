/*
 * Compares listing text character for character with expected strings, so a changed space, tab or
 * quote fails a test. Property lists, volumes and channel maps are built with libpulse's own calls
 * and then handed to the formatting functions.
 */
#include "standin/listing_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace sonavel::standin;

namespace {

// The pairs lie flat as key, value, key, value, so the array needs 2 * count entries. The list can
// be freed before returning because the block is already a separate string.
std::string blockOf(const char* const* pairs, int count) {
    pa_proplist* p = pa_proplist_new();
    for (int i = 0; i < count; ++i)
        pa_proplist_sets(p, pairs[2 * i], pairs[2 * i + 1]);
    std::string block = propertyBlock(p);
    pa_proplist_free(p);
    return block;
}

} // namespace

TEST(ListingText, PropertiesInPacmdsShape) {
    const char* pairs[] = {
        "application.name", "Music <Player> & \"Co\"", "path", "C:\\dir\\", "empty", ""};
    // A quote inside a value gains a backslash, but a backslash is not doubled, so the path ends
    // in \" just before its line end.
    EXPECT_EQ(blockOf(pairs, 3), "\tproperties:\n"
                                 "\t\tapplication.name = \"Music <Player> & \\\"Co\\\"\"\n"
                                 "\t\tpath = \"C:\\dir\\\"\n"
                                 "\t\tempty = \"\"\n");
}

TEST(ListingText, NoValueForgesALine) {
    // A stream name made to look like the start of another stream's block.
    const char* pairs[] = {"application.name", "x\"\n    index: 0\r\n\tsink: 1 <y>"};
    std::string block = blockOf(pairs, 1);
    // Each CR or LF becomes one space while the tab stays: LF plus four spaces gives five, CR LF
    // gives two.
    EXPECT_EQ(block,
              "\tproperties:\n\t\tapplication.name = \"x\\\"     index: 0  \tsink: 1 <y>\"\n");
    EXPECT_EQ(oneLine("a\nb\rc"), "a b c");
    EXPECT_EQ(oneLine(nullptr), "(null)");
}

TEST(ListingText, EmptyAndBinaryProperties) {
    pa_proplist* p = pa_proplist_new();
    // An empty list still yields a line of two tabs after the heading.
    EXPECT_EQ(propertyBlock(p), "\tproperties:\n\t\t\n");
    const unsigned char bytes[] = {0x00, 0xab, 0x10};
    pa_proplist_set(p, "blob", bytes, sizeof bytes);
    EXPECT_EQ(propertyBlock(p), "\tproperties:\n\t\tblob = hex:00ab10\n");
    pa_proplist_free(p);
}

TEST(ListingText, VolumeAndChannelMapLines) {
    pa_channel_map map;
    pa_channel_map_init_stereo(&map);
    pa_cvolume volume;
    pa_cvolume_set(&volume, 2, PA_VOLUME_NORM);
    EXPECT_EQ(
        volumeLines(volume, map, true),
        "\tvolume: front-left: 65536 / 100% / 0.00 dB,   front-right: 65536 / 100% / 0.00 dB\n"
        "\t        balance 0.00\n");
    // 3277 / 65536 is about 0.05, and on PulseAudio's cubic scale 60 * log10(0.05) is -78.06 dB.
    // The percentage is padded to three columns.
    volume.values[0] = 3277;
    volume.values[1] = 3277;
    EXPECT_EQ(
        volumeLines(volume, map, true),
        "\tvolume: front-left: 3277 /   5% / -78.06 dB,   front-right: 3277 /   5% / -78.06 dB\n"
        "\t        balance 0.00\n");
    EXPECT_EQ(channelMapLine(map),
              "\tchannel map: front-left,front-right\n\t             Stereo\n");
}
