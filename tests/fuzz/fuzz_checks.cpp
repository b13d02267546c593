#include "fuzz_checks.h"

#include "request/query_command.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace sonavel::fuzz {
namespace {

int pageFd = -1;
int savedStdout = -1;

bool isDecimal(const std::string& text) {
    size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
    if (i == text.size() || text.size() > 20) return false;
    if (text[i] == '0') return text.size() == 1; // no leading zero, no "-0"
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// The words after a fixed prefix, split at single blanks.
bool wordsAfter(const std::string& line, const std::string& prefix,
                std::vector<std::string>& words) {
    if (line.compare(0, prefix.size(), prefix) != 0) return false;
    words.clear();
    size_t at = prefix.size();
    for (;;) {
        size_t blank = line.find(' ', at);
        words.push_back(line.substr(at, blank == std::string::npos ? blank : blank - at));
        if (blank == std::string::npos) return true;
        at = blank + 1;
    }
}

} // namespace

void require(bool holds, const char* rule, const std::string& detail) {
    if (holds) return;
    std::fprintf(stderr, "\nbroken rule: %s\n%s\n", rule, detail.substr(0, 4000).c_str());
    std::abort();
}

void beginPage() {
    if (pageFd < 0) {
        pageFd = memfd_create("sonavel-page", 0);
        savedStdout = dup(STDOUT_FILENO);
        require(pageFd >= 0 && savedStdout >= 0, "page capture set up");
    }
    require(ftruncate(pageFd, 0) == 0 && lseek(pageFd, 0, SEEK_SET) == 0, "page capture reset");
    dup2(pageFd, STDOUT_FILENO);
}

std::string endPage() {
    dup2(savedStdout, STDOUT_FILENO);
    off_t size = lseek(pageFd, 0, SEEK_CUR);
    std::string page(static_cast<size_t>(size), '\0');
    require(pread(pageFd, page.data(), page.size(), 0) == size, "page read back");
    return page;
}

bool isCommandShape(const std::string& line) {
    if (line == "pacmd list-sinks" || line == "pacmd list-sink-inputs" || line == "pacmd stat")
        return true;
    struct Shape {
        const char* prefix;
        size_t words;
        bool flagLast;   // the last word is 0 or 1
        bool volumeLast; // the last word is a volume of at most 150 % (98302)
    };
    static const Shape shapes[] = {
        {"pacmd set-sink-input-mute ", 2, true, false},
        {"pacmd set-sink-input-volume ", 2, false, true},
        {"pacmd set-sink-mute ", 2, true, false},
        {"pacmd set-sink-volume ", 2, false, true},
        {"pacmd move-sink-input ", 2, false, false},
        {"pacmd set-default-sink ", 1, false, false},
    };
    std::vector<std::string> words;
    for (const Shape& shape : shapes) {
        if (!wordsAfter(line, shape.prefix, words)) continue;
        if (words.size() != shape.words) return false;
        for (const std::string& word : words)
            if (!isDecimal(word)) return false;
        const std::string& last = words.back();
        if (shape.volumeLast && last[0] != '-' && (last.size() > 5 || std::stol(last) > 98302))
            return false;
        return !shape.flagLast || words.back() == "0" || words.back() == "1";
    }
    return false;
}

bool isActionCommand(const std::string& line) {
    return line != "pacmd list-sinks" && line != "pacmd list-sink-inputs" && line != "pacmd stat";
}

namespace {

// Walks the page as a browser would read its markup: text, tags, and quoted attribute
// values, each value with the name of its attribute.
struct MarkupPiece {
    enum Kind { text, value } kind;
    std::string attribute; // for a value
    size_t begin, end;
};

std::vector<MarkupPiece> piecesOf(const std::string& page) {
    std::vector<MarkupPiece> pieces;
    size_t i = 0, textStart = 0;
    while (i < page.size()) {
        if (page[i] != '<') {
            ++i;
            continue;
        }
        pieces.push_back({MarkupPiece::text, "", textStart, i});
        // Inside a tag: names, '=' and quoted values up to the closing '>'.
        for (++i; i < page.size() && page[i] != '>'; ++i) {
            if (page[i] != '"') continue;
            size_t name = i;
            if (name > 0 && page[name - 1] == '=') --name;
            size_t nameStart = name;
            while (nameStart > 0 && page[nameStart - 1] != ' ' && page[nameStart - 1] != '<')
                --nameStart;
            size_t close = page.find('"', i + 1);
            require(close != std::string::npos, "every attribute value is closed");
            pieces.push_back(
                {MarkupPiece::value, page.substr(nameStart, name - nameStart), i + 1, close});
            i = close;
        }
        require(i < page.size(), "every tag is closed");
        textStart = ++i;
    }
    pieces.push_back({MarkupPiece::text, "", textStart, page.size()});
    return pieces;
}

} // namespace

std::vector<std::string> hrefsOf(const std::string& page) {
    std::vector<std::string> hrefs;
    for (const MarkupPiece& piece : piecesOf(page))
        if (piece.kind == MarkupPiece::value && piece.attribute == "href")
            hrefs.push_back(page.substr(piece.begin, piece.end - piece.begin));
    return hrefs;
}

std::string markupSkeleton(const std::string& page) {
    std::string skeleton;
    for (char c : page)
        if (c == '<' || c == '>' || c == '"') skeleton += c;
    return skeleton;
}

void requireEscapedAmpersands(const std::string& page) {
    static const char* const references[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&middot;"};
    for (const MarkupPiece& piece : piecesOf(page)) {
        // A link's query (and the reload's) joins its fields with '&'; no listing text goes
        // into a link.
        if (piece.kind == MarkupPiece::value &&
            (piece.attribute == "href" || piece.attribute == "content"))
            continue;
        for (size_t i = piece.begin; i < piece.end; ++i) {
            if (page[i] != '&') continue;
            bool known = false;
            for (const char* reference : references)
                known = known ||
                        page.compare(i, std::char_traits<char>::length(reference), reference) == 0;
            require(known, "no bare '&' in the page's text", page.substr(i > 60 ? i - 60 : 0, 120));
        }
    }
}

LinkDecision decodeQuery(const std::string& query) {
    // The panel's own links, followed in the panel's own page.
    QueryRequest request;
    request.query = query;
    request.fetchSite = "same-origin";
    const QueryDecision decision = decideQuery(request);
    require(decision.commandLine.empty() || isCommandShape(decision.commandLine),
            "every command line has a fixed shape", decision.commandLine);
    return {decision.viewTab, decision.selectedClient, decision.commandLine};
}

std::string queryOfLink(const std::string& href, const std::string& scriptName) {
    if (href.compare(0, scriptName.size() + 1, scriptName + "?") != 0) return {};
    return href.substr(scriptName.size() + 1);
}

} // namespace sonavel::fuzz
