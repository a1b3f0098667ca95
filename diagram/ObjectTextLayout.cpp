#include "diagram/ObjectTextLayout.h"

#include <algorithm>
#include <cmath>

#include "app/MathSub.h"
#include "app/Utility.h"
#include "diagram/CNodeSub.h"
#include "diagram/ObjectTextDraw.h"
#include "platform/ShiftJis.h"

namespace tessaro {

namespace {

// Device coordinates stay within +-2^24, as the node engine keeps them: far beyond any page
// at any zoom, and no sum of a few of them can overflow.
constexpr int kCoordLimit = 1 << 24;

// Object indices the memo keeps keys for (the document holds at most 10,000 objects).
constexpr int kMemoIndexLimit = 1 << 16;

int Zoomed(double v, double zoom) {
    return std::clamp(TruncToInt(v * zoom), -kCoordLimit, kCoordLimit);
}

std::uint16_t Clamp16(std::int64_t v) {
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(v, 0, 0xFFFF));
}

// Byte length of the character at pos (a lead byte at the end counts alone).
std::size_t CharAt(std::string_view text, std::size_t pos) {
    return sjis::IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

// What a fitting search found: the bytes and characters of the longest fitting prefix, and
// its width when the search measured it (-1 otherwise).
struct Fit {
    int bytes = 0;
    std::size_t chars = 0;
    int width = -1;
};

// FitTextPrefix, knowing that the first `known` bytes (whole characters) fit already, and
// trying `guess` characters first (the previous line's count: lines of one paragraph tend to
// be alike, which saves most of the measuring).
Fit FitTextPrefixFrom(TextMeasurer& measurer, std::string_view text, int width, std::size_t known,
                      std::size_t guess = 0) {
    if (text.size() > static_cast<std::size_t>(kMaxTextLineBytes))
        text = sjis::CutBytes(text, static_cast<std::size_t>(kMaxTextLineBytes));
    known = std::min(known, text.size());
    std::vector<std::size_t> ends;  // byte end of each character
    std::size_t good = 0;           // characters known to fit
    for (std::size_t pos = 0; pos < text.size();) {
        pos += CharAt(text, pos);
        ends.push_back(pos);
        if (pos <= known) good = ends.size();
    }
    int goodWidth = -1;  // of `good` characters, when measured
    auto fits = [&](std::size_t chars) {
        const int w = measurer.TextWidth(text.substr(0, ends[chars - 1]));
        if (w > width) return false;
        goodWidth = w;  // callers move `good` up to `chars` on success
        return true;
    };
    const std::size_t n = ends.size();
    std::size_t bad = n + 1;  // fewest characters known not to fit
    // A first try: the guess, or after a window that fitted whole (characters of no width, a
    // very long line) the whole of the larger one, which most likely fits as well.
    const std::size_t first = good > 0 ? n : guess;
    if (first > good && first <= n) {
        if (fits(first))
            good = first;
        else
            bad = first;
    }
    if (good != first) goodWidth = -1;
    for (std::size_t step = 1; good < n; step *= 2) {
        const std::size_t probe = std::min(good + step, n);
        if (probe >= bad) break;
        if (!fits(probe)) {
            bad = probe;
            break;
        }
        good = probe;
    }
    while (bad - good > 1) {
        const std::size_t mid = good + (bad - good) / 2;
        if (fits(mid))
            good = mid;
        else
            bad = mid;
    }
    Fit fit;
    fit.chars = good;
    fit.bytes = good == 0 ? 0 : static_cast<int>(ends[good - 1]);
    fit.width = good == 0 ? 0 : goodWidth;
    return fit;
}

// A place in the stored text as the layout walks through it: a byte of the text, and how many
// of the four blanks of a TAB just before it are still to come (a line may end inside them).
struct TextCursor {
    std::size_t pos = 0;
    std::size_t blanks = 0;
};

// Bytes of the expanded text (TABs as four blanks) from `at` to `end` of the stored text.
std::size_t ExpandedLength(std::string_view text, TextCursor at, std::size_t end) {
    const std::size_t tabs = static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(at.pos),
                                                                  text.begin() + static_cast<std::ptrdiff_t>(end), '\t'));
    return at.blanks + (end - at.pos) + 3 * tabs;
}

// The expanded text from `at`, at most `limit` bytes of it and never past `end`, into `out`.
void Expand(std::string_view text, TextCursor at, std::size_t end, std::size_t limit, std::string& out) {
    out.clear();
    out.append(std::min(at.blanks, limit), ' ');
    for (std::size_t p = at.pos; p < end && out.size() < limit; ++p) {
        if (text[p] == '\t')
            out.append(std::min<std::size_t>(4, limit - out.size()), ' ');
        else
            out += text[p];
    }
}

// `at` moved forward over `bytes` bytes of expanded text.
TextCursor Advance(std::string_view text, TextCursor at, std::size_t bytes) {
    const std::size_t from_blanks = std::min(at.blanks, bytes);
    at.blanks -= from_blanks;
    bytes -= from_blanks;
    while (bytes > 0 && at.pos < text.size()) {
        const std::size_t width = text[at.pos] == '\t' ? 4 : 1;
        ++at.pos;
        if (bytes < width) {
            at.blanks = width - bytes;
            break;
        }
        bytes -= width;
    }
    return at;
}

// The fitting part of the rest of a paragraph (from `at` to `end`), in expanded bytes. Only a
// window of the rest is expanded and measured, doubled while the whole window fits: a line
// costs what it shows, however long its paragraph. `window` is scratch space; on return it
// starts with the fitting part.
Fit FitRest(TextMeasurer& measurer, std::string_view text, TextCursor at, std::size_t end, int width,
            std::size_t guess, std::string& window) {
    constexpr std::size_t kFirstWindow = 256;
    // FitTextPrefix looks at no more than kMaxTextLineBytes; two more bytes tell whether the
    // character after the window's fitting part is whole.
    constexpr std::size_t kLastWindow = static_cast<std::size_t>(kMaxTextLineBytes) + 2;
    std::size_t known = 0;  // bytes a smaller window showed to fit
    for (std::size_t limit = kFirstWindow;; limit = std::min(limit * 2, kLastWindow)) {
        Expand(text, at, end, limit, window);
        const Fit fit = FitTextPrefixFrom(measurer, window, width, known, known == 0 ? guess : 0);
        known = static_cast<std::size_t>(fit.bytes);
        // Settled when the window holds the whole rest, or a whole character after the part
        // that fits (the window's last character may be cut in two).
        if (window.size() < limit || known + 2 <= window.size() || limit == kLastWindow) return fit;
    }
}

// Paragraphs (pieces between LFs) of the text, counted up to `cap`.
int CountParagraphs(std::string_view text, int cap) {
    int n = 1;
    for (std::size_t p = text.find('\n'); p != std::string_view::npos && n < cap; p = text.find('\n', p + 1)) ++n;
    return n;
}

// One line as the walk through a text found it.
struct WalkedLine {
    std::size_t source = 0;  // bytes the line moves through the text (expanded)
    std::size_t drawn = 0;   // bytes drawn
    int width = -1;          // pixel width of the drawn bytes when the fit measured it
    TextCursor at;           // where the line starts
    std::size_t end = 0;     // the end of its paragraph in the stored text
};

// The lines of a text as LayoutObjectText breaks them, up to `limit` lines. Lines without
// word wrap before `fitFrom` are their whole paragraphs and not fitted (nothing of them is
// drawn); widths are kept where the fitting measured them and left to the caller otherwise.
std::vector<WalkedLine> WalkLines(TextMeasurer& measurer, std::string_view text, int lineLength, bool wrap,
                                  int limit, int fitFrom) {
    std::vector<WalkedLine> lines;
    std::string window;
    std::size_t start = 0;
    std::size_t guess = 0;
    while (static_cast<int>(lines.size()) < limit) {
        const std::size_t lf = text.find('\n', start);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        TextCursor at{start, 0};
        if (!wrap) {
            WalkedLine line{ExpandedLength(text, at, end), 0, 0, at, end};
            if (static_cast<int>(lines.size()) >= fitFrom) {
                const Fit fit = FitRest(measurer, text, at, end, lineLength, guess, window);
                guess = fit.chars;
                line.drawn = static_cast<std::size_t>(fit.bytes);
                line.width = fit.width;
            }
            lines.push_back(line);
        } else {
            while (static_cast<int>(lines.size()) < limit) {
                const Fit fit = FitRest(measurer, text, at, end, lineLength, guess, window);
                const bool restEmpty = at.pos >= end && at.blanks == 0;
                if (fit.bytes == 0 && !restEmpty) {
                    lines.push_back(WalkedLine{ExpandedLength(text, at, end), 0, 0, at, end});
                    break;
                }
                if (fit.chars > 0) guess = fit.chars;
                const auto bytes = static_cast<std::size_t>(fit.bytes);
                lines.push_back(WalkedLine{bytes, bytes, fit.width, at, end});
                at = Advance(text, at, bytes);
                if (at.pos >= end && at.blanks == 0) break;
            }
        }
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    return lines;
}

// LayoutObjectText for painting alone (params.shownOnly), the font selected.
void LayoutShownLines(TextMeasurer& measurer, const ObjectRecord& record, ObjectWork& work, std::size_t t,
                      const TextRenderParams& params) {
    const std::string_view text = record.Text;
    const TextArea area = ComputeTextArea(record, params.zoom);
    const bool vertical = IsVerticalText(record);
    const bool wrap = record.WordWrap != 0;
    const int h = measurer.LineHeight();
    // The slots as drawing plans them (ObjectTextDraw's PlanLines).
    const int across = vertical ? area.availableWidth : area.availableHeight;
    const int align = vertical ? record.AlignH : record.AlignV;
    const int direction = vertical ? record.TextDirection : kTextHorizontal;
    auto plan = [&](int lineCount) {
        return PlanTextSlots(lineCount, h, record.LineSpacing, params.zoom, across, align, direction);
    };
    const TextSlots most = plan(kMaxTextLines);

    int count = 1;                      // the line count the slots are planned with
    bool countIsTheText = false;        // ... and the number of lines the text makes
    std::vector<WalkedLine> lines;
    int first = 0, shown = 0;           // the lines painted: [first, first + shown)
    if (!most.offsets.empty()) {
        const TextSlotAnchor anchor = SlotAnchorOf(align, direction);
        if (anchor == TextSlotAnchor::Start) {
            // From the start side: as many lines as there are slots.
            const int limit = std::min(most.slots, kMaxTextLines);
            lines = WalkLines(measurer, text, area.lineLength, wrap, limit, 0);
            count = std::max(static_cast<int>(lines.size()), 1);
            countIsTheText = static_cast<int>(lines.size()) < limit;
        } else {
            // Which lines show depends on how many there are: known at once when the text has
            // lines without word wrap, or at least as many paragraphs as lines are kept.
            const int paragraphs = CountParagraphs(text, kMaxTextLines);
            if (!wrap || paragraphs >= kMaxTextLines) {
                count = paragraphs;
                countIsTheText = true;
                const TextSlots s = plan(count);
                lines = WalkLines(measurer, text, area.lineLength, wrap, s.first + static_cast<int>(s.offsets.size()),
                                  s.first);
            } else {
                lines = WalkLines(measurer, text, area.lineLength, wrap, kMaxTextLines, 0);
                count = std::max(static_cast<int>(lines.size()), 1);
                countIsTheText = true;
            }
        }
        const TextSlots s = plan(count);
        first = s.first;
        shown = static_cast<int>(s.offsets.size());
    }

    auto& source = work.LineSourceLength[t];
    auto& drawn = work.LineLength[t];
    auto& widths = work.LineWidth[t];
    source.fill(0);
    drawn.fill(0);
    widths.fill(0);
    std::string bytes;
    for (std::size_t k = 0; k < lines.size() && k < static_cast<std::size_t>(kMaxTextLines); ++k) {
        const WalkedLine& line = lines[k];
        source[k] = Clamp16(static_cast<std::int64_t>(line.source));
        const int ki = static_cast<int>(k);
        if (ki < first || ki >= first + shown) continue;
        drawn[k] = Clamp16(static_cast<std::int64_t>(line.drawn));
        int width = line.width;
        if (width < 0) {
            Expand(text, line.at, line.end, line.drawn, bytes);
            width = measurer.TextWidth(bytes);
        }
        widths[k] = Clamp16(width);
    }
    work.TextLayoutValid[t] = count;
    work.TextLineHeight[t] = h;
    // Every line laid out and shown: that is the whole layout.
    const bool whole = countIsTheText && first == 0 && shown == count && static_cast<int>(lines.size()) == count;
    work.TextLayoutShownOnly[t] = whole ? 0 : 1;
}

}  // namespace

double ObjectTextAngle(const ObjectRecord& record) {
    if (record.TextSeparated != 0) return record.TextRectAngle;
    if (record.TextRotates == 0) return 0.0;
    double a = record.Angle;
    if (record.FlipH != 0) a = kHalfTurn - a;
    if (record.FlipV != 0) a = kHalfTurn - a;
    if (a < 0.0) a += kFullTurn;
    if (a > kFullTurn) a -= kFullTurn;
    return a;
}

int TextAngleDegrees(double radians) { return TruncToInt(radians * 180.0 / kHalfTurn); }

FontSpec ObjectTextFont(const ObjectRecord& record, const TextRenderParams& params,
                        bool forDrawing) {
    const bool vertical = IsVerticalText(record);
    std::string face = sjis::ToUtf8(record.FontNameString());
    if (face.empty()) face = kDefaultFontName;
    if (vertical) face = "@" + face;
    const int points = params.printerFonts ? record.FontSize
                                           : TruncToInt(static_cast<double>(record.FontSize) * params.zoom);
    int degrees = 0;
    if (forDrawing) degrees = TextAngleDegrees(ObjectTextAngle(record));
    if (vertical) degrees = SatAdd(degrees, 270);
    FontSpec spec = MakeFontSpec(face, points, record.Italic != 0, record.StrikeOut != 0,
                                 record.Underline != 0, degrees, record.Bold != 0);
    spec.vertical = vertical;
    return spec;
}

TextArea ComputeTextArea(const ObjectRecord& record, double zoom) {
    TextArea t;
    if (record.NodeKind == 2 && record.TextSeparated == 0) {
        t.area = GetZoomedObjectRect(record, zoom);
    } else {
        const Rect& r = record.TextRect;
        const double width = static_cast<double>(r.right) - r.left;
        const double height = static_cast<double>(r.bottom) - r.top;
        t.area.left = Zoomed(r.left, zoom);
        t.area.top = Zoomed(r.top, zoom);
        t.area.right = std::clamp(t.area.left + Zoomed(width, zoom), -kCoordLimit, kCoordLimit);
        t.area.bottom = std::clamp(t.area.top + Zoomed(height, zoom), -kCoordLimit, kCoordLimit);
    }
    t.width = t.area.right - t.area.left;
    t.height = t.area.bottom - t.area.top;
    for (std::size_t k = 0; k < 4; ++k) t.margins[k] = Zoomed(record.TextMargins[k], zoom);
    t.availableWidth = t.width - t.margins[2] - t.margins[0];
    t.availableHeight = t.height - t.margins[3] - t.margins[1];
    t.lineLength = IsVerticalText(record) ? t.availableHeight : t.availableWidth;
    return t;
}

std::string ObjectDrawText(std::string_view text, std::size_t limit) {
    std::string out;
    out.reserve(std::min(text.size(), limit));
    for (std::size_t i = 0; i < text.size() && out.size() < limit; ++i) {
        const char c = text[i];
        if (c == '\t')
            out.append(std::min<std::size_t>(4, limit - out.size()), ' ');
        else if (c != '\n')
            out += c;
    }
    return out;
}

int FitTextPrefix(TextMeasurer& measurer, std::string_view text, int width) {
    return FitTextPrefixFrom(measurer, text, width, 0).bytes;
}

int LayoutObjectText(TextMeasurer& measurer, const ObjectRecord& record, ObjectWork& work,
                     const TextRenderParams& params) {
    const std::size_t t = static_cast<std::size_t>(ClampTarget(params.target));
    if (!measurer.SelectFont(ObjectTextFont(record, params, false))) return 0;
    if (params.shownOnly) {
        LayoutShownLines(measurer, record, work, t, params);
        return 1;
    }
    // The stored text is walked as it is, TABs expanded only in the pieces that get measured:
    // the work stays in proportion to the (at most 100) lines laid out, not to the text.
    const std::string_view text = record.Text;
    const int lineLength = ComputeTextArea(record, params.zoom).lineLength;
    const bool wrap = record.WordWrap != 0;

    auto& source = work.LineSourceLength[t];
    auto& drawn = work.LineLength[t];
    auto& widths = work.LineWidth[t];
    int k = 0;
    std::string window;
    auto addLine = [&](std::size_t sourceBytes, std::string_view line, int width) {
        source[static_cast<std::size_t>(k)] = Clamp16(static_cast<std::int64_t>(sourceBytes));
        drawn[static_cast<std::size_t>(k)] = Clamp16(static_cast<std::int64_t>(line.size()));
        widths[static_cast<std::size_t>(k)] = Clamp16(width >= 0 ? width : measurer.TextWidth(line));
        ++k;
    };

    // Paragraphs are the pieces between LFs (an LF byte is never a trail byte); each keeps
    // the CR of its CR LF.
    std::size_t start = 0;
    std::size_t guess = 0;  // characters of the line before
    while (k < kMaxTextLines) {
        const std::size_t lf = text.find('\n', start);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        TextCursor at{start, 0};
        if (!wrap) {
            // The part that fits is drawn; the rest of the paragraph is cut at the edge.
            const Fit fit = FitRest(measurer, text, at, end, lineLength, guess, window);
            guess = fit.chars;
            addLine(ExpandedLength(text, at, end), std::string_view(window).substr(0, static_cast<std::size_t>(fit.bytes)),
                    fit.width);
        } else {
            while (k < kMaxTextLines) {
                const Fit fit = FitRest(measurer, text, at, end, lineLength, guess, window);
                const bool restEmpty = at.pos >= end && at.blanks == 0;
                if (fit.bytes == 0 && !restEmpty) {
                    // A character wider than the line: what is left of the paragraph cannot
                    // be shown. The line still accounts for those bytes, so the lines after
                    // it start where their own text starts.
                    addLine(ExpandedLength(text, at, end), std::string_view(), 0);
                    break;
                }
                if (fit.chars > 0) guess = fit.chars;
                addLine(static_cast<std::size_t>(fit.bytes),
                        std::string_view(window).substr(0, static_cast<std::size_t>(fit.bytes)), fit.width);
                at = Advance(text, at, static_cast<std::size_t>(fit.bytes));
                if (at.pos >= end && at.blanks == 0) break;
            }
        }
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }

    work.TextLayoutValid[t] = k;
    work.TextLineHeight[t] = measurer.LineHeight();
    work.TextLayoutShownOnly[t] = 0;
    return 1;
}

void ResetTextLayoutCache(std::span<ObjectWork> work, int objectIndex) {
    if (objectIndex == -1) {
        for (ObjectWork& w : work) w.ResetTextLayout();
        return;
    }
    if (objectIndex >= 0 && static_cast<std::size_t>(objectIndex) < work.size())
        work[static_cast<std::size_t>(objectIndex)].ResetTextLayout();
}

TextSlotAnchor SlotAnchorOf(int align, int direction) {
    const int startSide = direction == kTextVerticalRightToLeft ? 2 : 0;
    const int endSide = direction == kTextVerticalRightToLeft ? 0 : 2;
    if (align == startSide) return TextSlotAnchor::Start;
    if (align == 1) return TextSlotAnchor::Centre;
    if (align == endSide) return TextSlotAnchor::End;
    return TextSlotAnchor::Start;
}

std::uint64_t TextLayoutInputs(const ObjectRecord& r) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    auto add = [&h](std::int64_t v) {
        for (int k = 0; k < 8; ++k) {
            h ^= static_cast<std::uint64_t>(v >> (8 * k)) & 0xFF;
            h *= 0x100000001B3ull;
        }
    };
    add(r.NodeKind);
    add(r.TextSeparated);
    add(r.HalfSize.x);
    add(r.HalfSize.y);
    add(static_cast<std::int64_t>(r.TextRect.right) - r.TextRect.left);
    add(static_cast<std::int64_t>(r.TextRect.bottom) - r.TextRect.top);
    for (const auto m : r.TextMargins) add(m);
    add(r.AlignH);
    add(r.AlignV);
    add(r.LineSpacing);
    add(r.WordWrap);
    add(r.TextDirection);
    add(r.FontSize);
    add(r.Bold);
    add(r.Italic);
    add(r.StrikeOut);
    add(r.Underline);
    for (const char c : r.FontNameString()) add(static_cast<unsigned char>(c));
    add(static_cast<std::int64_t>(r.Text.size()));
    return h;
}

bool TextLayoutKey::ServedBy(const TextLayoutKey& made) const {
    if (made == *this) return true;
    if (!shownOnly || made.shownOnly) return false;
    TextLayoutKey whole = *this;
    whole.shownOnly = false;
    return made == whole;
}

TextLayoutKey MakeTextLayoutKey(const ObjectRecord& record, const ObjectWork& work, const TextRenderParams& params,
                                std::uint64_t context) {
    TextLayoutKey key;
    key.stamp = work.TextLayoutStamp;
    key.objectId = record.ObjectId;
    key.inputs = TextLayoutInputs(record);
    key.zoom = params.zoom;
    key.printerFonts = params.printerFonts;
    key.context = context;
    key.shownOnly = params.shownOnly;
    return key;
}

bool TextLayoutMemo::IsCurrent(int index, int target, const TextLayoutKey& key, const ObjectWork& work) const {
    const std::size_t t = static_cast<std::size_t>(ClampTarget(target));
    if (work.TextLayoutValid[t] == 0) return false;
    if (index < 0 || static_cast<std::size_t>(index) >= keys_.size()) return false;
    const Key& made = keys_[static_cast<std::size_t>(index)][t];
    return made.set && key.ServedBy(made.key);
}

void TextLayoutMemo::Reserve(int count) {
    const auto n = static_cast<std::size_t>(std::clamp(count, 0, kMemoIndexLimit));
    if (keys_.size() < n) keys_.resize(n);
}

void TextLayoutMemo::Remember(int index, int target, const TextLayoutKey& key) {
    if (index < 0 || index >= kMemoIndexLimit) return;
    if (static_cast<std::size_t>(index) >= keys_.size()) keys_.resize(static_cast<std::size_t>(index) + 1);
    Key& made = keys_[static_cast<std::size_t>(index)][static_cast<std::size_t>(ClampTarget(target))];
    made.set = true;
    made.key = key;
}

}  // namespace tessaro
