#include "page/cells.h"

#include "text/numbers.h"
#include "text/page_writer.h"
#include "text/query_format.h"

namespace sonavel {

void writeMuteCell(const std::string& pagePath, const std::string& muteCode, int32_t index,
                   int32_t muted) {
    const std::string href = pagePath + indexQuery(muteCode, index, muted != 0 ? "000" : "001");
    if (muted != 0)
        PageWriter::writeLine("        <td class=\"tdMute\"><a href=\"" + href +
                              "\" title=\"unmute\"><img src=\"muted.png\" "
                              "class=\"muted\"></a></td>");
    else
        PageWriter::writeLine("        <td class=\"tdMute\"><a href=\"" + href +
                              "\" title=\"mute\"><img src=\"unmuted.png\" "
                              "class=\"unmuted\"></a></td>");
}

void writeVolumeCell(const std::string& pagePath, const std::string& volumeCode, int32_t index,
                     int32_t volume) {
    // The link of every step is the same but for the step's digits: build its two halves once.
    const std::string linkStart = "<a href=\"" + pagePath + volumeCode + pad3(index);
    const std::string linkEnd = indexSuffix(index) + "\" title=\"";
    // The whole bar goes out in one write: a hundred steps would be three hundred calls.
    std::string cell = "        <td class=\"tdVol\">";
    cell.reserve(cell.size() + 100 * (linkStart.size() + linkEnd.size() + 50) + 32);
    for (int32_t step = 1; step <= 100; ++step) {
        cell += linkStart;
        cell += pad3(step);
        cell += linkEnd;
        cell += decimalText(step);
        cell += "%\"><img src=\"vol.png\" class=\"";
        cell += volume < step ? "vol2" : "vol1";
        cell += "\"></a>";
    }
    cell += " (Vol: " + decimalText(volume) + "%)</td>";
    PageWriter::writeLine(cell);
}

} // namespace sonavel
