#include "page/cells.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

using namespace sonavel;

namespace {

// What one volume cell writes, caught from standard output (a cell is far less than a pipe
// holds).
std::string volumeCell(const std::string& path, const std::string& code, int32_t index,
                       int32_t volume) {
    int ends[2];
    if (pipe(ends) != 0) return "no pipe";
    int saved = dup(STDOUT_FILENO);
    dup2(ends[1], STDOUT_FILENO);
    ::close(ends[1]);
    writeVolumeCell(path, code, index, volume);
    dup2(saved, STDOUT_FILENO);
    ::close(saved);
    std::string out;
    char chunk[4096];
    for (ssize_t got; (got = read(ends[0], chunk, sizeof chunk)) > 0;)
        out.append(chunk, static_cast<size_t>(got));
    ::close(ends[0]);
    return out;
}

// The same cell written out the plain way, step by step.
std::string expectedCell(const std::string& path, const std::string& code,
                         const std::string& digits, const std::string& suffix, int32_t volume) {
    std::string cell = "        <td class=\"tdVol\">";
    for (int32_t step = 1; step <= 100; ++step) {
        std::string three = std::to_string(step);
        three.insert(0, 3 - three.size(), '0');
        cell += "<a href=\"" + path + code + digits + three + suffix + "\" title=\"" +
                std::to_string(step) + "%\"><img src=\"vol.png\" class=\"" +
                (volume < step ? "vol2" : "vol1") + "\"></a>";
    }
    return cell + " (Vol: " + std::to_string(volume) + "%)</td>\n";
}

} // namespace

TEST(VolumeCell, EveryStepItsDigitsTitleAndClass) {
    struct Case {
        const char* path;
        const char* code;
        int32_t index;
        const char* digits;
        const char* suffix;
        int32_t volume;
    } cases[] = {
        {"/sonavel/sonavel", "?SVL", 5, "005", "", 0},
        {"/sonavel/sonavel", "?VOL", 12, "012", "", 1},
        {"/sonavel/sonavel", "?VOL", 12, "012", "", 9},
        {"/sonavel/sonavel", "?VOL", 12, "012", "", 10},
        {"/p", "?SVL", 999, "999", "", 37},
        {"/p", "?SVL", 3, "003", "", 99},
        {"/p", "?SVL", 3, "003", "", 100},
        {"", "?VOL", 0, "000", "", 150},
        {"/p", "?VOL", 1234, "234", "&id=1234", 74},
        {"/p", "?VOL", -3, "0-3", "&id=-3", -5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(volumeCell(c.path, c.code, c.index, c.volume),
                  expectedCell(c.path, c.code, c.digits, c.suffix, c.volume))
            << c.code << c.index << " at " << c.volume;
}
