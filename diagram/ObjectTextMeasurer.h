#pragma once
// How the object text layout measures text. The layout rules (line breaking, the 100-line
// limit, the source byte counts) only need a width per piece of text and a line height, so
// they run against this interface: the program measures with the painter's real fonts, the
// tests with a fixed-width fake.
#include <string_view>

#include "platform/FontSpec.h"
#include "platform/Painter.h"

namespace tessaro {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Makes the font current for the calls that follow; false when it cannot be made.
    virtual bool SelectFont(const FontSpec& font) = 0;
    // Advance width in pixels of CP932 text in the current font. A CR is not a glyph and adds
    // nothing (it still counts in the byte lengths the layout keeps).
    virtual int TextWidth(std::string_view cp932) = 0;
    // Height of a text line in the current font (the cell height of "DUMMY").
    virtual int LineHeight() = 0;
};

// Measures with the painter's text engine (Pango at the painter's resolution). The painter's
// font is put back when the measurer goes away.
class PainterTextMeasurer final : public TextMeasurer {
public:
    explicit PainterTextMeasurer(Painter& painter);
    ~PainterTextMeasurer() override;
    PainterTextMeasurer(const PainterTextMeasurer&) = delete;
    PainterTextMeasurer& operator=(const PainterTextMeasurer&) = delete;

    bool SelectFont(const FontSpec& font) override;
    int TextWidth(std::string_view cp932) override;
    int LineHeight() override;

private:
    Painter& painter_;
    FontSpec previous_;
};

}  // namespace tessaro
