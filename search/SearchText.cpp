#include "search/SearchText.h"

#include <charconv>
#include <cstring>

#include "diagram/ObjectTextDraw.h"
#include "platform/ShiftJis.h"

namespace tessaro {

namespace {

inline std::size_t CharLen(std::string_view s, std::size_t pos) {
    return sjis::IsLeadByte(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size() ? 2 : 1;
}

// Per byte value, for a byte that is a character of its own: what it becomes under each case
// rule, and whether it is kept (blanks are not).
struct SingleByteTables {
    unsigned char exact[256];
    unsigned char folded[256];
    unsigned char keep[256];
    unsigned char lead[256];
    SingleByteTables() {
        for (int c = 0; c < 256; ++c) {
            exact[c] = static_cast<unsigned char>(c);
            folded[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
            keep[c] = (c == ' ' || c == '\r' || c == '\n' || c == '\t') ? 0 : 1;
            lead[c] = sjis::IsLeadByte(static_cast<unsigned char>(c)) ? 1 : 0;
        }
    }
};

const SingleByteTables& Tables() {
    static const SingleByteTables t;
    return t;
}

}  // namespace

void PrepareSearchText(std::string_view text, bool matchCase, std::string& out) {
    // Every text of the document goes through here once per command: one pass over the
    // bytes, writing straight into the buffer with few branches.
    const SingleByteTables& tb = Tables();
    const unsigned char* single = matchCase ? tb.exact : tb.folded;
    const std::size_t n = text.size();
    out.resize(n + 1);  // a double-byte step always writes two bytes
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    std::size_t w = 0;
    std::size_t pos = 0;
    while (pos < n) {
        const unsigned char c = in[pos];
        if (tb.lead[c] && pos + 1 < n) {
            unsigned char t = in[pos + 1];
            const bool fold = !matchCase && c == 0x82 && t >= 0x60 && t <= 0x79;
            t = static_cast<unsigned char>(t + (fold ? 0x21 : 0));
            dst[w] = c;
            dst[w + 1] = t;
            // The full-width blank 0x81 0x40 is left out.
            w += (c == 0x81 && t == 0x40) ? 0 : 2;
            pos += 2;
        } else {
            dst[w] = single[c];
            w += tb.keep[c];
            ++pos;
        }
    }
    out.resize(w);
}

std::string NormaliseSearchText(std::string_view text) {
    std::string out;
    PrepareSearchText(text, /*matchCase=*/true, out);
    return out;
}

std::string ApplyCaseRule(std::string_view text, bool matchCase) {
    return matchCase ? std::string(text) : LowerCaseCp932(text);
}

std::size_t FindPhrase(std::string_view text, std::string_view phrase, std::size_t from) {
    if (from > text.size()) return std::string_view::npos;
    if (phrase.empty()) return from;
    // Byte search finds the candidates; `start` walks the character starts alongside, so
    // the whole search stays linear in the text however many candidates there are.
    std::size_t start = from;
    std::size_t p = from;
    for (;;) {
        // glibc's memmem is much faster than a first-byte scan on CP932 text, where one lead
        // byte (0x82 for all of hiragana) starts every other character.
        const void* hit = ::memmem(text.data() + p, text.size() - p, phrase.data(), phrase.size());
        if (hit == nullptr) break;
        p = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        while (start < p) start += CharLen(text, start);
        if (start == p) {
            // The match must also end on a boundary: a phrase ending in a lone lead byte
            // must not take the first half of a double-byte character.
            const std::size_t end = p + phrase.size();
            std::size_t q = p;
            while (q < end) q += CharLen(text, q);
            if (q == end) return p;
        }
        ++p;
    }
    return std::string_view::npos;
}

std::size_t ReplaceAllOccurrences(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return 0;
    std::size_t count = 0;
    std::size_t pos = FindPhrase(text, from, 0);
    if (pos == std::string_view::npos) return 0;
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    while (pos != std::string_view::npos) {
        out.append(text, copied, pos - copied);
        out.append(to);
        copied = pos + from.size();
        ++count;
        pos = FindPhrase(text, from, copied);
    }
    out.append(text, copied, std::string::npos);
    text = std::move(out);
    return count;
}

std::string SearchHitLine(std::string_view text, int objectId) {
    std::string line(sjis::CutBytes(text, kHitLineTextBytes));
    line += '(';
    line += std::to_string(objectId);
    line += ')';
    return line;
}

std::optional<int> ObjectIdOfHitLine(std::string_view line) {
    const std::size_t open = line.rfind('(');
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = line.find(')', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view digits = line.substr(open + 1, close - open - 1);
    int id = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return std::nullopt;
    return id;
}

}  // namespace tessaro
