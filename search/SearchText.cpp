#include "search/SearchText.h"

#include <charconv>
#include <climits>

#include "diagram/ObjectTextDraw.h"
#include "platform/ShiftJis.h"

namespace tessaro {

namespace {

inline std::size_t CharLen(std::string_view s, std::size_t pos) {
    return sjis::IsLeadByte(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size() ? 2 : 1;
}

}  // namespace

void NormaliseSearchText(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        if (sjis::IsLeadByte(c) && pos + 1 < text.size()) {
            // Full-width blank 0x81 0x40; any other double-byte character stays whole.
            if (!(c == 0x81 && text[pos + 1] == '\x40')) out.append(text.data() + pos, 2);
            pos += 2;
            continue;
        }
        if (c != ' ' && c != '\r' && c != '\n' && c != '\t') out.push_back(static_cast<char>(c));
        ++pos;
    }
}

std::string NormaliseSearchText(std::string_view text) {
    std::string out;
    NormaliseSearchText(text, out);
    return out;
}

std::string ApplyCaseRule(std::string_view text, bool matchCase) {
    return matchCase ? std::string(text) : LowerCaseCp932(text);
}

void ApplyCaseRuleInPlace(std::string& text, bool matchCase) {
    if (matchCase) return;
    // The same mapping as LowerCaseCp932, without a copy: passes fold every text of the
    // document.
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t len = CharLen(text, pos);
        auto& b0 = reinterpret_cast<unsigned char&>(text[pos]);
        if (len == 1) {
            if (b0 >= 'A' && b0 <= 'Z') b0 = static_cast<unsigned char>(b0 + ('a' - 'A'));
        } else {
            auto& b1 = reinterpret_cast<unsigned char&>(text[pos + 1]);
            if (b0 == 0x82 && b1 >= 0x60 && b1 <= 0x79) b1 = static_cast<unsigned char>(b1 + 0x21);
        }
        pos += len;
    }
}

std::size_t FindPhrase(std::string_view text, std::string_view phrase, std::size_t from) {
    if (from > text.size()) return std::string_view::npos;
    if (phrase.empty()) return from;
    // Byte search finds the candidates; `start` walks the character starts alongside, so
    // the whole search stays linear in the text however many candidates there are.
    std::size_t start = from;
    std::size_t p = from;
    while ((p = text.find(phrase, p)) != std::string_view::npos) {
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
