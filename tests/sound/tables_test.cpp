#include "fake_pacmd.h"
#include "sound/client_table.h"
#include "sound/sink_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace sonavel;

namespace {

// pacmd writes percentages three wide, padded with blanks.
std::string percentText(int percent) {
    std::string digits = std::to_string(percent);
    return std::string(digits.size() < 3 ? 3 - digits.size() : 0, ' ') + digits;
}

std::string sinkBlock(int index, const std::string& name, bool isDefault = false) {
    return std::string(isDefault ? "  * index: " : "    index: ") + std::to_string(index) +
           "\n\tvolume: front-left: 65536 / " + percentText(index % 100) +
           "% / 0.00 dB\n\tmuted: yes\n\tproperties:\n\t\talsa.card_name = \"" + name + "\"\n";
}

std::string streamBlock(int index, const std::string& binary) {
    return "    index: " + std::to_string(index) + "\n\tsink: 3 <x>\n\tproperties:\n" +
           "\t\tapplication.process.binary = \"" + binary + "\"\n";
}

struct Sinks {
    std::unique_ptr<SinkTable> table = std::make_unique<SinkTable>();
    int32_t defaultIndex = 0;
};

Sinks loadSinks(const std::string& listing) {
    FakePacmd pacmd(listing, "");
    Sinks sinks;
    CommandPipe pipe;
    loadSinkTable(pipe, *sinks.table, sinks.defaultIndex);
    return sinks;
}

std::unique_ptr<ClientTable> loadClients(const std::string& listing) {
    FakePacmd pacmd("", listing);
    auto table = std::make_unique<ClientTable>();
    CommandPipe pipe;
    loadClientTable(pipe, *table);
    return table;
}

} // namespace

TEST(SinkTable, BlocksFillRecordsInOrder) {
    Sinks s = loadSinks("2 sink(s) available.\n\tvolume: 1 / 77% / 0 dB\n" + sinkBlock(4, "First") +
                        "\tmuted: no\n" + sinkBlock(9, "Second", true) +
                        "\tbase volume: 65536 / 100% / 0.00 dB\n");
    ASSERT_EQ(s.table->count, 2);
    EXPECT_EQ(s.table->records[1].index, 4);
    EXPECT_EQ(s.table->records[1].volume, 4);
    EXPECT_EQ(s.table->records[1].muted, 0); // the later line wins
    EXPECT_EQ(s.table->records[1].cardName, "First");
    EXPECT_EQ(s.table->records[2].index, 9);
    EXPECT_EQ(s.table->records[2].volume, 9); // "base volume:" is not "volume:"
    EXPECT_EQ(s.table->records[2].muted, 1);
    EXPECT_EQ(s.table->records[2].longCardName, "");
    EXPECT_EQ(s.defaultIndex, 9);
}

TEST(SinkTable, DescriptionNamesADeviceWithoutCardName) {
    struct Case {
        const char* properties;
        const char* name;
    } cases[] = {
        {"\t\tdevice.description = \"Headset \\\"BT\\\"\"\n", "Headset \"BT\""},
        {"\t\tdevice.description = \"Desc\"\n\t\talsa.card_name = \"Card\"\n", "Card"},
        {"\t\talsa.card_name = \"Card\"\n\t\tdevice.description = \"Desc\"\n", "Card"},
        {"\t\talsa.card_name = \"\"\n\t\tdevice.description = \"Desc\"\n", ""},
        {"\t\tdevice.class = \"abstract\"\n", ""},
    };
    for (const Case& c : cases) {
        // The second block has no properties: nothing carries over from the first.
        Sinks s = loadSinks("    index: 3\n\tproperties:\n" + std::string(c.properties) +
                            "    index: 4\n\tmuted: no\n");
        ASSERT_EQ(s.table->count, 2) << c.properties;
        EXPECT_EQ(s.table->records[1].cardName, c.name) << c.properties;
        EXPECT_EQ(s.table->records[2].cardName, "") << c.properties;
        Sinks last = loadSinks("    index: 4\n    index: 3\n" + std::string(c.properties));
        EXPECT_EQ(last.table->records[2].cardName, c.name) << c.properties;
    }
}

TEST(SinkTable, NoDefaultMarkerLeavesZero) {
    Sinks s = loadSinks(sinkBlock(3, "a") + sinkBlock(5, "b"));
    EXPECT_EQ(s.defaultIndex, 0);
    s = loadSinks(sinkBlock(3, "a", true) + sinkBlock(5, "b", true));
    EXPECT_EQ(s.defaultIndex, 5);
}

TEST(SinkTable, BlocksPastTheHundredthChangeNoRecord) {
    std::string listing;
    for (int i = 0; i < 100; ++i)
        listing += sinkBlock(i, "sink" + std::to_string(i));
    listing += sinkBlock(500, "intruder", true) + "\tmuted: no\n";
    Sinks s = loadSinks(listing);
    ASSERT_EQ(s.table->count, 100);
    const SinkRecord& last = s.table->records[100];
    EXPECT_EQ(last.index, 99);
    EXPECT_EQ(last.cardName, "sink99");
    EXPECT_EQ(last.volume, 99);
    EXPECT_EQ(last.muted, 1);
    EXPECT_EQ(s.defaultIndex, 500); // the marker still names the server's default
}

TEST(SinkTable, HandsOverEveryTrimmedLineWhenAsked) {
    FakePacmd pacmd(" \t1 sink(s) available.\n  * index: 4\n\t<b>\t \n\n", "");
    auto table = std::make_unique<SinkTable>();
    int32_t defaultIndex = 0;
    std::vector<std::string> lines;
    CommandPipe pipe;
    loadSinkTable(pipe, *table, defaultIndex, &lines);
    // The empty last line stands for the end of the output, as the reader sees it.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"1 sink(s) available.", "* index: 4", "<b>", "", ""}));
    EXPECT_EQ(defaultIndex, 4);
}

TEST(ClientTable, FallbacksFromTheBinary) {
    auto t = loadClients(
        "3 sink input(s) available.\n\tapplication.name = \"orphan\"\n"
        "    index: 7\n\tsink: 1 <alsa_output.usb>\n\tvolume: mono: 1 /  37% / 0 dB\n"
        "\tmuted: yes\n\t\tapplication.name = \"\"\n"
        "\t\tapplication.process.binary = \"MPlayer\"\n"
        "  * index: 8\n\t\tapplication.name = \"  \"\n\t\tapplication.icon_name = \"Web-Browser\"\n"
        "\t\tapplication.process.user = \"alice\"\n\t\tapplication.process.host = \"desk\"\n"
        "\t\tapplication.process.binary = \"firefox\"\n"
        "    index: 9\n");
    ASSERT_EQ(t->count, 3);
    const ClientRecord& a = t->records[1];
    EXPECT_EQ(a.index, 7);
    EXPECT_EQ(a.sink, 1);
    EXPECT_EQ(a.volume, 37);
    EXPECT_EQ(a.muted, 1);
    EXPECT_EQ(a.appName, "MPlayer");
    EXPECT_EQ(a.iconName, "mplayer");
    const ClientRecord& b = t->records[2];
    EXPECT_EQ(b.index, 8);
    EXPECT_EQ(b.appName, "  "); // only emptiness is replaced
    EXPECT_EQ(b.iconName, "web-browser");
    EXPECT_EQ(b.user, "alice");
    EXPECT_EQ(b.host, "desk");
    const ClientRecord& c = t->records[3];
    EXPECT_EQ(c.appName, "");
    EXPECT_EQ(c.iconName, "");
}

TEST(ClientTable, BlocksPastTheHundredthChangeNoRecord) {
    std::string listing;
    for (int i = 0; i < 101; ++i)
        listing += streamBlock(1000 + i, "App" + std::to_string(i));
    auto t = loadClients(listing);
    ASSERT_EQ(t->count, 100);
    EXPECT_EQ(t->records[100].index, 1099);
    EXPECT_EQ(t->records[100].appName, "App99");
    EXPECT_EQ(t->records[100].iconName, "app99");
}
