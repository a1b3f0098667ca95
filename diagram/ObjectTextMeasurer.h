#pragma once
// How the object text layout measures text. The layout rules (line breaking, the 100-line
// limit, the source byte counts) only need a width per piece of text and a line height, so
// they run against this interface: the program measures with the painter's real fonts, the
// tests with a fixed-width fake.
#include <cstddef>
#include <cstdint>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    // What the widths depend on besides the font (the kind of surface, its scale): layouts
    // made with measurers of different contexts are never taken for one another.
    virtual std::uint64_t MeasureContext() { return 0; }
};

// Widths already measured, per font and measuring context: copies of one node, and the lines
// of a text that repeats a phrase, ask for the same strings over and over, and a width found
// once is the width for good. Shared by the paints of one renderer, on any thread. It holds a
// bounded number of strings and starts afresh when it is full.
class TextWidthMemo {
public:
    // The widths of one font in one context.
    class Widths {
    public:
        // The width remembered for the text, or -1.
        int Find(std::string_view cp932) const;
        void Remember(std::string_view cp932, int width);

    private:
        friend class TextWidthMemo;
        struct Hash {
            using is_transparent = void;
            std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
        };
        mutable std::mutex mutex_;
        std::unordered_map<std::string, int, Hash, std::equal_to<>> widths_;
        std::size_t bytes_ = 0;
        std::atomic<TextWidthMemo*> owner_{nullptr};
    };

    TextWidthMemo() = default;
    ~TextWidthMemo();
    TextWidthMemo(const TextWidthMemo&) = delete;
    TextWidthMemo& operator=(const TextWidthMemo&) = delete;

    // The widths of a font in a context, made when first asked for.
    std::shared_ptr<Widths> For(const FontSpec& font, std::uint64_t context);
    void Clear();
    // Strings remembered (all fonts).
    std::size_t Size() const;

    // A string longer than this is measured every time (a line is never that long; a search
    // window of a long paragraph may be, and is seldom asked for twice).
    static constexpr std::size_t kLongestKept = 1024;
    // What all fonts together keep at most before they start afresh.
    static constexpr std::size_t kBytesKept = std::size_t{8} << 20;

private:
    struct FontKey {
        std::string face;
        int height = 0;
        int weight = 0;
        bool italic = false;
        bool underline = false;
        bool strikeout = false;
        bool vertical = false;
        std::uint64_t context = 0;
        friend bool operator==(const FontKey&, const FontKey&) = default;
    };
    // Called by Widths when it grew by `bytes`.
    bool Grow(std::size_t bytes);

    mutable std::mutex mutex_;
    std::vector<std::pair<FontKey, std::shared_ptr<Widths>>> fonts_;
    std::size_t bytes_ = 0;
};

// Measures with the painter's text engine (Pango at the painter's resolution). The painter's
// font is put back when the measurer goes away. With a memo, widths measured before in the
// same font and context are taken from it.
class PainterTextMeasurer final : public TextMeasurer {
public:
    explicit PainterTextMeasurer(Painter& painter, TextWidthMemo* memo = nullptr);
    ~PainterTextMeasurer() override;
    PainterTextMeasurer(const PainterTextMeasurer&) = delete;
    PainterTextMeasurer& operator=(const PainterTextMeasurer&) = delete;

    bool SelectFont(const FontSpec& font) override;
    int TextWidth(std::string_view cp932) override;
    int LineHeight() override;
    std::uint64_t MeasureContext() override;

private:
    Painter& painter_;
    FontSpec previous_;
    TextWidthMemo* memo_ = nullptr;
    std::shared_ptr<TextWidthMemo::Widths> widths_;
};

// The measuring context of a painter: its kind of surface, the linear part of its transform
// and its font options (a hash; equal contexts give equal values).
std::uint64_t PainterMeasureContext(Painter& painter);

}  // namespace tessaro
