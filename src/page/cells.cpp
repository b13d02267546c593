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

namespace {

// The step in the three digits of its link, 001 to 100.
void appendStep(std::string& cell, int32_t step) {
    cell += static_cast<char>('0' + step / 100);
    cell += static_cast<char>('0' + step / 10 % 10);
    cell += static_cast<char>('0' + step % 10);
}

// The step as a plain decimal, 1 to 100.
void appendStepText(std::string& cell, int32_t step) {
    if (step >= 100) cell += '1';
    if (step >= 10) cell += static_cast<char>('0' + step / 10 % 10);
    cell += static_cast<char>('0' + step % 10);
}

} // namespace

void writeVolumeCell(const std::string& pagePath, const std::string& volumeCode, int32_t index,
                     int32_t volume) {
    // The link of every step is the same but for the step's digits: build its two halves once.
    const std::string linkStart = "<a href=\"" + pagePath + volumeCode + pad3(index);
    const std::string linkEnd = indexSuffix(index) + "\" title=\"";
    static constexpr char opener[] = "        <td class=\"tdVol\">";
    static constexpr char image[] = "%\"><img src=\"vol.png\" class=\"";
    static constexpr char closer[] = "\"></a>";
    // The whole bar goes out in one write: a hundred steps would be three hundred calls.
    std::string cell;
    cell.reserve(sizeof opener +
                 100 * (linkStart.size() + linkEnd.size() + sizeof image + sizeof closer + 10) +
                 32);
    cell += opener;
    for (int32_t step = 1; step <= 100; ++step) {
        cell += linkStart;
        appendStep(cell, step);
        cell += linkEnd;
        appendStepText(cell, step);
        cell += image;
        cell += volume < step ? "vol2" : "vol1";
        cell += closer;
    }
    cell += " (Vol: ";
    cell += decimalText(volume);
    cell += "%)</td>\n";
    PageWriter::write(cell, false);
}

} // namespace sonavel
