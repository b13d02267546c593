#include "page/cells.h"

#include "text/numbers.h"
#include "text/page_writer.h"
#include "text/query_format.h"

#include <cstring>
#include <memory>
#include <string_view>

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

// Copies text to out and returns the end of the copy.
char* put(char* out, const std::string& text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

} // namespace

void writeVolumeCell(const std::string& pagePath, const std::string& volumeCode, int32_t index,
                     int32_t volume) {
    // A step's link is the same for all hundred steps but for its digits and its class: its
    // two fixed parts are built once, and each step copies them and fills in the rest.
    const std::string opener = "        <td class=\"tdVol\">";
    const std::string head = "<a href=\"" + pagePath + volumeCode + pad3(index);
    const std::string link = head + "000" + indexSuffix(index) + "\" title=\"";
    const std::string image = "%\"><img src=\"vol.png\" class=\"vol1\"></a>";
    const size_t classDigit = image.rfind('1');
    const std::string figures = " (Vol: " + decimalText(volume) + "%)</td>\n";
    // Steps 1 to 9 write one digit in their title, 10 to 99 two, 100 three: 192 in all.
    const size_t size = opener.size() + 100 * (link.size() + image.size()) + 192 + figures.size();
    const std::unique_ptr<char[]> cell(new char[size]);
    char* out = put(cell.get(), opener);
    for (int32_t step = 1; step <= 100; ++step) {
        char* digits = out + head.size();
        out = put(out, link);
        digits[0] = static_cast<char>('0' + step / 100);
        digits[1] = static_cast<char>('0' + step / 10 % 10);
        digits[2] = static_cast<char>('0' + step % 10);
        if (step >= 100) *out++ = '1';
        if (step >= 10) *out++ = static_cast<char>('0' + step / 10 % 10);
        *out++ = static_cast<char>('0' + step % 10);
        char* mark = out + classDigit;
        out = put(out, image);
        if (volume < step) *mark = '2';
    }
    put(out, figures);
    // The whole bar goes out in one write: a hundred steps would be three hundred calls.
    PageWriter::write(std::string_view(cell.get(), size), false);
}

} // namespace sonavel
