#include "platform/ShiftJis.h"

#include <algorithm>
#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace tessaro::sjis {

std::size_t CharLength(std::string_view s, std::size_t pos) {
    if (pos >= s.size()) return 0;
    if (IsLeadByte(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size()) return 2;
    return 1;
}

std::size_t NextChar(std::string_view s, std::size_t pos) {
    if (pos >= s.size()) return s.size();
    return pos + CharLength(s, pos);
}

std::string_view CutBytes(std::string_view s, std::size_t max_bytes) {
    std::size_t end = 0;
    while (end < s.size()) {
        const std::size_t next = NextChar(s, end);
        if (next > max_bytes) break;
        end = next;
    }
    return s.substr(0, end);
}

namespace {

// One conversion descriptor per direction and thread: iconv_open is far from free and these
// conversions run for every string that crosses the UI boundary.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

    // Converts as much of [in, in+left) as possible, appending to `out`. Returns 0 when all
    // input was consumed, otherwise the errno that stopped it (in/left point at the trouble).
    int Run(const char*& in, std::size_t& left, std::string& out) {
        char buf[1024];
        while (left > 0) {
            char* src = const_cast<char*>(in);
            char* dst = buf;
            std::size_t room = sizeof buf;
            const std::size_t r = iconv(cd_, &src, &left, &dst, &room);
            const int err = (r == static_cast<std::size_t>(-1)) ? errno : 0;
            out.append(buf, static_cast<std::size_t>(dst - buf));
            in = src;
            if (err == E2BIG) continue;
            if (err != 0) return err;
        }
        return 0;
    }

private:
    iconv_t cd_;
};

Converter& ToUtf8Converter() {
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

Converter& FromUtf8Converter() {
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// Length of the well-formed UTF-8 sequence at the start of [p, p+n), or 0 when it is not one.
std::size_t Utf8SequenceLength(const unsigned char* p, std::size_t n) {
    if (n == 0) return 0;
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (n < len) return 0;
    if (p[1] < lo || p[1] > hi) return 0;
    for (std::size_t i = 2; i < len; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    return len;
}

bool IsValidUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t len = Utf8SequenceLength(p + i, s.size() - i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

}  // namespace

std::string ToUtf8(std::string_view cp932) {
    std::string out;
    out.reserve(cp932.size() * 3 / 2);
    Converter& conv = ToUtf8Converter();
    if (!conv.ok()) {
        // No CP932 tables on this system: keep ASCII, mark everything else.
        for (std::size_t i = 0; i < cp932.size(); i = NextChar(cp932, i)) {
            const unsigned char c = static_cast<unsigned char>(cp932[i]);
            if (c < 0x80) out.push_back(static_cast<char>(c));
            else out += kReplacement;
        }
        return out;
    }
    conv.Reset();
    const char* in = cp932.data();
    std::size_t left = cp932.size();
    while (left > 0) {
        if (conv.Run(in, left, out) == 0) break;
        // An invalid or unmapped character: one replacement per character, so a bad
        // double-byte pair does not turn its trail byte into a stray ASCII letter.
        const auto c = static_cast<unsigned char>(in[0]);
        std::size_t skip = 1;
        if (IsLeadByte(c) && left >= 2 && IsTrailByte(static_cast<unsigned char>(in[1]))) skip = 2;
        out += kReplacement;
        in += skip;
        left -= skip;
        conv.Reset();
    }
    return out;
}

std::optional<std::string> FromUtf8(std::string_view utf8) {
    if (!IsValidUtf8(utf8)) return std::nullopt;
    Converter& conv = FromUtf8Converter();
    if (!conv.ok()) {
        for (unsigned char c : utf8)
            if (c >= 0x80) return std::nullopt;
        return std::string(utf8);
    }
    conv.Reset();
    std::string out;
    out.reserve(utf8.size());
    const char* in = utf8.data();
    std::size_t left = utf8.size();
    if (conv.Run(in, left, out) != 0) return std::nullopt;
    return out;
}

std::string FirstCharacterOutsideCp932(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[pos]);
        std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        len = std::min(len, utf8.size() - pos);
        const std::string_view ch = utf8.substr(pos, len);
        if (!FromUtf8(ch)) return std::string(ch);
        pos += len;
    }
    return {};
}

std::string FromUtf8Lossy(std::string_view utf8) {
    Converter& conv = FromUtf8Converter();
    std::string out;
    out.reserve(utf8.size());
    const auto* base = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t i = 0;
    if (conv.ok()) conv.Reset();
    while (i < utf8.size()) {
        // Convert the longest run of well-formed UTF-8 in one call; iconv then stops at a
        // character CP932 lacks, which becomes '?'.
        std::size_t end = i;
        while (end < utf8.size()) {
            const std::size_t len = Utf8SequenceLength(base + end, utf8.size() - end);
            if (len == 0) break;
            end += len;
        }
        if (end > i) {
            const char* in = utf8.data() + i;
            std::size_t left = end - i;
            if (!conv.ok()) {
                for (std::size_t k = i; k < end;) {
                    const std::size_t len = Utf8SequenceLength(base + k, end - k);
                    out.push_back(len == 1 ? static_cast<char>(base[k]) : '?');
                    k += len;
                }
                i = end;
                continue;
            }
            while (left > 0) {
                if (conv.Run(in, left, out) == 0) break;
                const std::size_t len =
                    Utf8SequenceLength(reinterpret_cast<const unsigned char*>(in), left);
                const std::size_t skip = len == 0 ? 1 : len;
                out.push_back('?');
                in += skip;
                left -= skip;
                conv.Reset();
            }
            i = end;
        } else {
            // Not UTF-8 at all: one '?' per stray byte.
            out.push_back('?');
            ++i;
        }
    }
    return out;
}

}  // namespace tessaro::sjis
