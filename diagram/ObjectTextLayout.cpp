#include "diagram/ObjectTextLayout.h"

#include <algorithm>
#include <cmath>

#include "app/MathSub.h"
#include "app/Utility.h"
#include "diagram/CNodeSub.h"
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

std::string ExpandTabs(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // A TAB byte is never the trail byte of a double-byte character, so bytes will do.
    for (const char c : text) {
        if (c == '\t')
            out += "    ";
        else
            out += c;
    }
    return out;
}

std::string ObjectDrawText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\t')
            out += "    ";
        else if (c != '\n')
            out += c;
    }
    return out;
}

int FitTextPrefix(TextMeasurer& measurer, std::string_view text, int width) {
    if (text.size() > static_cast<std::size_t>(kMaxTextLineBytes))
        text = sjis::CutBytes(text, static_cast<std::size_t>(kMaxTextLineBytes));
    std::vector<std::size_t> ends;  // byte end of each character
    for (std::size_t pos = 0; pos < text.size();) {
        pos += CharAt(text, pos);
        ends.push_back(pos);
    }
    auto fits = [&](std::size_t chars) {
        return measurer.TextWidth(text.substr(0, ends[chars - 1])) <= width;
    };
    const std::size_t n = ends.size();
    std::size_t good = 0;     // characters known to fit
    std::size_t bad = n + 1;  // fewest characters known not to fit
    for (std::size_t step = 1; good < n; step *= 2) {
        const std::size_t probe = std::min(good + step, n);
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
    return good == 0 ? 0 : static_cast<int>(ends[good - 1]);
}

int LayoutObjectText(TextMeasurer& measurer, const ObjectRecord& record, ObjectWork& work,
                     const TextRenderParams& params) {
    const std::size_t t = static_cast<std::size_t>(ClampTarget(params.target));
    if (!measurer.SelectFont(ObjectTextFont(record, params, false))) return 0;
    const std::string text = ExpandTabs(record.Text);
    const int lineLength = ComputeTextArea(record, params.zoom).lineLength;
    const bool wrap = record.WordWrap != 0;

    auto& source = work.LineSourceLength[t];
    auto& drawn = work.LineLength[t];
    auto& widths = work.LineWidth[t];
    int k = 0;
    auto addLine = [&](std::size_t sourceBytes, std::string_view line) {
        source[static_cast<std::size_t>(k)] = Clamp16(static_cast<std::int64_t>(sourceBytes));
        drawn[static_cast<std::size_t>(k)] = Clamp16(static_cast<std::int64_t>(line.size()));
        widths[static_cast<std::size_t>(k)] = Clamp16(measurer.TextWidth(line));
        ++k;
    };

    // Paragraphs are the pieces between LFs (an LF byte is never a trail byte); each keeps
    // the CR of its CR LF.
    std::size_t start = 0;
    while (k < kMaxTextLines) {
        const std::size_t lf = text.find('\n', start);
        const std::size_t end = lf == std::string::npos ? text.size() : lf;
        std::string_view rest(text.data() + start, end - start);
        if (!wrap) {
            // The part that fits is drawn; the rest of the paragraph is cut at the edge.
            const int fit = FitTextPrefix(measurer, rest, lineLength);
            addLine(rest.size(), rest.substr(0, static_cast<std::size_t>(fit)));
        } else {
            while (k < kMaxTextLines) {
                const int fit = FitTextPrefix(measurer, rest, lineLength);
                if (fit == 0 && !rest.empty()) {
                    // A character wider than the line: what is left of the paragraph cannot
                    // be shown. The line still accounts for those bytes, so the lines after
                    // it start where their own text starts.
                    addLine(rest.size(), std::string_view());
                    break;
                }
                addLine(static_cast<std::size_t>(fit), rest.substr(0, static_cast<std::size_t>(fit)));
                rest.remove_prefix(static_cast<std::size_t>(fit));
                if (rest.empty()) break;
            }
        }
        if (lf == std::string::npos) break;
        start = lf + 1;
    }

    work.TextLayoutValid[t] = k;
    work.TextLineHeight[t] = measurer.LineHeight();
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

bool TextLayoutMemo::IsCurrent(int index, const ObjectRecord& record, const ObjectWork& work,
                               const TextRenderParams& params) const {
    const std::size_t t = static_cast<std::size_t>(ClampTarget(params.target));
    if (work.TextLayoutValid[t] == 0) return false;
    if (index < 0 || static_cast<std::size_t>(index) >= keys_.size()) return false;
    const Key& key = keys_[static_cast<std::size_t>(index)][t];
    return key.set && key.objectId == record.ObjectId && key.zoom == params.zoom &&
           key.printerFonts == params.printerFonts;
}

void TextLayoutMemo::Remember(int index, const ObjectRecord& record,
                              const TextRenderParams& params) {
    if (index < 0 || index >= kMemoIndexLimit) return;
    if (static_cast<std::size_t>(index) >= keys_.size())
        keys_.resize(static_cast<std::size_t>(index) + 1);
    Key& key = keys_[static_cast<std::size_t>(index)][static_cast<std::size_t>(ClampTarget(params.target))];
    key.set = true;
    key.objectId = record.ObjectId;
    key.zoom = params.zoom;
    key.printerFonts = params.printerFonts;
}

}  // namespace tessaro
