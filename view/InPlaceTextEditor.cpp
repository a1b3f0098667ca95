#include "view/InPlaceTextEditor.h"

#include <algorithm>

#include "app/Utility.h"
#include "diagram/FaceFill.h"
#include "diagram/ObjectTextDraw.h"
#include "diagram/ObjectTextLayout.h"
#include "diagram/ObjectTextMeasurer.h"
#include "platform/Messages.h"
#include "platform/Painter.h"
#include "platform/ShiftJis.h"

namespace tessaro {

namespace {

ColorRef Colour(std::int32_t c) { return c == -1 ? kColorRefNone : static_cast<ColorRef>(c) & 0xFFFFFFu; }

// A background of none shows the page; with no page colour either, nothing.
ColorRef BackgroundOrPage(std::int32_t background, const DocumentHeader& h) {
    return Colour(background == -1 ? h.PageColor : background);
}

// A gradation's colour at (fx, fy), fractions of its rectangle: its mesh shaded on a small
// square, whose colours sit at the same fractions as on any other rectangle. None for a type
// that paints nothing.
ColorRef GradationColourAt(const std::array<std::int32_t, kGradationColorCount>& colors, int type, double fx,
                           double fy) {
    constexpr int kSide = 33;
    const auto tile = BuildGradientBrush(colors, type, Rect{0, 0, kSide, kSide});
    if (!tile) return kColorRefNone;
    const int x = std::clamp(TruncToInt(fx * (kSide - 1) + 0.5), 0, kSide - 1);
    const int y = std::clamp(TruncToInt(fy * (kSide - 1) + 0.5), 0, kSide - 1);
    return tile->GetPixel(x, y);
}

// Where the text is on the page (page units): the middle of a separated text's rectangle, an
// arc's midpoint, a node's centre.
Point TextMiddle(const ObjectRecord& r) {
    auto mid = [](int a, int b) { return static_cast<int>((static_cast<long long>(a) + b) / 2); };
    if (r.TextSeparated != 0) return {mid(r.TextRect.left, r.TextRect.right), mid(r.TextRect.top, r.TextRect.bottom)};
    if (r.IsArc()) return {mid(r.StartPoint.x, r.EndPoint.x), mid(r.StartPoint.y, r.EndPoint.y)};
    return r.Centre;
}

// The page behind a point: its gradation's colour there, or its colour.
ColorRef PageBehind(const DocumentHeader& h, Point at) {
    if (h.PageBackgroundType != -1 && h.PageWidth > 0 && h.PageHeight > 0) {
        const ColorRef c = GradationColourAt(h.PageBackgroundColors, h.PageBackgroundType,
                                             static_cast<double>(at.x) / h.PageWidth,
                                             static_cast<double>(at.y) / h.PageHeight);
        if (c != kColorRefNone) return c;
    }
    return Colour(h.PageColor);
}

// What the canvas paints behind an object's text.
ColorRef ObjectTextBackground(const DocumentHeader& h, const ObjectRecord& r) {
    const Point at = TextMiddle(r);
    if (r.TextSeparated != 0) return r.TextRectFillColor == -1 ? PageBehind(h, at) : Colour(r.TextRectFillColor);
    if (!r.IsNode() || r.FillKind <= kFillNone) return PageBehind(h, at);
    switch (r.FillKind) {
        case kFillGradation: {
            // The text sits in the middle of the face, where the gradation's middle is at any turn.
            const ColorRef c = GradationColourAt(r.Gradation.Colors, r.Gradation.Type == -1 ? 0 : r.Gradation.Type, 0.5, 0.5);
            return c != kColorRefNone ? c : PageBehind(h, at);
        }
        case kFillBrightRandom:
        case kFillDarkRandom:
            return NodeRandomColor(r.ObjectId, r.FillKind == kFillBrightRandom);
        default:
            return r.FillColor == -1 ? PageBehind(h, at) : Colour(r.FillColor);
    }
}

// The height the canvas gives a line of the text at the zoom.
int CanvasLineHeight(const ObjectRecord& r, double zoom) {
    ImageSurface scratch = ImageSurface::Create(1, 1, PixelFormat::Argb32);
    if (!scratch.IsValid()) return 0;
    Painter painter(scratch);
    PainterTextMeasurer measurer(painter);
    if (!measurer.SelectFont(ObjectTextFont(r, TextRenderParams{zoom, kTargetCanvas, false}, false))) return 0;
    return measurer.LineHeight();
}

const TableCell* EditCell(const DocumentData& doc, int index, int column, int row) {
    const int t = index - kFocusedTableBase;
    if (t < 0 || t >= doc.TablesInUse()) return nullptr;
    if (column < 0 || row < 0 || column >= kTableMaxColumns || row >= kTableMaxRows) return nullptr;
    return &doc.TableArray[static_cast<std::size_t>(t)].Cell(column, row);
}

// Length of the UTF-8 sequence starting with byte c (1 for a stray byte).
std::size_t Utf8Length(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::optional<InPlaceEditorSetup> BeginInPlaceEdit(const DocumentData& doc, int index, int editColumn,
                                                   int editRow, double zoom, int dpi) {
    if (index < 0) return std::nullopt;
    InPlaceEditorSetup s;
    std::string face;
    int size = 0;
    bool bold = false, italic = false;
    std::string stored;
    if (index >= kFocusedTableBase) {
        const TableCell* cell = EditCell(doc, index, editColumn, editRow);
        if (cell == nullptr) return std::nullopt;
        face = cell->FontNameString();
        size = cell->FontSize;
        bold = cell->Bold != 0;
        s.alignH = cell->AlignH;
        stored = cell->TextString();
        s.cell = true;
    } else {
        if (index >= doc.ObjectsInUse()) return std::nullopt;
        const ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(index)];
        face = r.FontNameString();
        size = r.FontSize;
        bold = r.Bold != 0;
        italic = r.Italic != 0;
        s.alignH = r.AlignH;
        stored = r.Text;
    }
    // The face's first 31 bytes, as a font name holds.
    face = std::string(sjis::CutBytes(face, 31));
    std::string faceUtf8 = sjis::ToUtf8(face);
    if (faceUtf8.empty()) faceUtf8 = kDefaultFontName;
    // 12 points at zoom 0.5 are edited at 6; at 0.1 at 1 (never at nothing, which would mean
    // the toolkit's default size).
    const int points = std::max(TruncToInt(static_cast<double>(size) * zoom), 1);
    s.font = MakeFontSpec(faceUtf8, points, italic, false, false, 0, bold, dpi);
    s.font.height = -std::max(MulDiv(points, dpi, 72), 1);
    s.text = StoredTextToEditor(stored);
    if (const auto colors = InPlaceEditorColorsFor(doc, index, editColumn, editRow)) {
        s.textColor = colors->text;
        s.background = colors->background;
    }
    return s;
}

std::optional<InPlaceEditorColors> InPlaceEditorColorsFor(const DocumentData& doc, int editedObject,
                                                          int editColumn, int editRow) {
    if (editedObject == -1) return std::nullopt;
    const DocumentHeader& h = doc.DocumentHeader;
    InPlaceEditorColors c;
    if (editedObject >= kFocusedTableBase) {
        const TableCell* cell = EditCell(doc, editedObject, editColumn, editRow);
        if (cell == nullptr) {
            c.text = 0;
            c.background = Colour(h.PageColor);
        } else {
            c.text = Colour(cell->TextColor);
            c.background = BackgroundOrPage(cell->BackColor, h);
        }
        return c;
    }
    if (editedObject < 0 || editedObject >= doc.ObjectsInUse()) return std::nullopt;
    const ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(editedObject)];
    c.text = Colour(r.TextColor);
    c.background = ObjectTextBackground(h, r);
    return c;
}

int InPlaceTextPlacement::FirstLineTop(int lineCount) const {
    if (!aligned || lineHeight <= 0 || lineCount <= 0) return top;
    const TextSlots slots = PlanTextSlots(lineCount, lineHeight, lineSpacing, zoom, across, alignV, kTextHorizontal);
    return slots.offsets.empty() ? top : SatAdd(top, slots.offsets.front());
}

InPlaceTextPlacement InPlaceTextPlacementFor(const ObjectRecord& r, double zoom, const Rect& editorRect,
                                             bool ownRect) {
    InPlaceTextPlacement p;
    if (zoom <= 0.0) return p;
    // The editor's own rectangle is laid out as the separated text rectangle it becomes.
    ObjectRecord own;
    if (ownRect) {
        own = r;
        own.Text.clear();
        own.TextSeparated = 1;
        const auto page = [zoom](int v) { return TruncToInt(v / zoom); };
        own.TextRect = {page(editorRect.left), page(editorRect.top), page(editorRect.right), page(editorRect.bottom)};
    }
    const ObjectRecord& laid = ownRect ? own : r;
    const TextArea area = ComputeTextArea(laid, zoom);
    const Rect box = ObjectTextBox(laid, zoom);
    p.set = true;
    p.left = SatSub(box.left, editorRect.left);
    p.right = SatSub(editorRect.right, SatAdd(box.left, std::max(area.availableWidth, 0)));
    p.top = SatSub(box.top, editorRect.top);
    p.across = area.availableHeight;
    p.lineSpacing = r.LineSpacing;
    p.alignV = r.AlignV;
    p.aligned = !IsVerticalText(r);
    p.zoom = zoom;
    ObjectRecord horizontal = r;
    horizontal.Text.clear();
    horizontal.TextDirection = kTextHorizontal;
    p.lineHeight = CanvasLineHeight(horizontal, zoom);
    return p;
}

std::string StoredTextToEditor(std::string_view cp932) {
    std::string lf;
    lf.reserve(cp932.size());
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        // CR LF becomes LF; a CR is never the second byte of a double-byte character.
        if (cp932[i] == '\r' && i + 1 < cp932.size() && cp932[i + 1] == '\n') continue;
        lf += cp932[i];
    }
    return sjis::ToUtf8(lf);
}

std::optional<std::string> EditorTextToStored(std::string_view utf8, bool cell, std::string* refused) {
    // Every line break as one LF first, whatever the toolkit or a paste brought.
    std::string lf;
    lf.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r') {
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
            lf += '\n';
        } else {
            lf += utf8[i];
        }
    }
    std::optional<std::string> cp932 = sjis::FromUtf8(lf);
    if (!cp932) {
        if (refused != nullptr) {
            refused->clear();
            for (std::size_t i = 0; i < lf.size();) {
                const std::size_t n = std::min(Utf8Length(static_cast<unsigned char>(lf[i])), lf.size() - i);
                const std::string_view ch(lf.data() + i, n);
                if (!sjis::FromUtf8(ch)) {
                    *refused = std::string(ch);
                    break;
                }
                i += n;
            }
        }
        return std::nullopt;
    }
    if (cell) return cp932;
    std::string crlf;
    crlf.reserve(cp932->size() + 16);
    for (char c : *cp932) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return crlf;
}

void ShowCharacterNotStorable(std::string_view character, void* owner) {
    std::string prefix = "「";
    prefix += character;
    prefix += "」\n";
    ShowMessage(kMsgCharacterNotStorable, owner, prefix, MB_OK | MB_ICONERROR);
}

}  // namespace tessaro
