#include "diagram/ObjectTextMeasurer.h"

#include "platform/ShiftJis.h"

namespace tessaro {

PainterTextMeasurer::PainterTextMeasurer(Painter& painter)
    : painter_(painter), previous_(painter.GetFont()) {}

PainterTextMeasurer::~PainterTextMeasurer() { painter_.SetFont(previous_); }

bool PainterTextMeasurer::SelectFont(const FontSpec& font) {
    if (!painter_.IsValid()) return false;
    painter_.SetFont(font);
    return painter_.FontMetrics().height > 0;
}

int PainterTextMeasurer::TextWidth(std::string_view cp932) {
    if (cp932.empty()) return 0;
    // The painter drops CR and LF before shaping, so they take no room.
    return painter_.MeasureText(sjis::ToUtf8(cp932)).width;
}

int PainterTextMeasurer::LineHeight() { return painter_.MeasureText("DUMMY").height; }

}  // namespace tessaro
