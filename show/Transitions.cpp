/*
 * Turns a slide change into a series of images written into `current`, with `previous` as the
 * source of the old slide or as storage. A factory function checks that both images fit together,
 * copies the new slide where the effect will overwrite it, and returns a step generator. The
 * caller runs Step until it returns false, or stops early, then calls Complete to leave the end
 * image in `current`. The generators hold references to both images, so these must outlive the
 * transition and stay untouched by others meanwhile. The arithmetic sits in the pixels functions,
 * which keep no state of their own between calls.
 */
#include "show/Transitions.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace tessaro::show {
namespace {

// Tied to the amounts in DarkenStep: 32 steps of 8 take a byte from 255 to 0 (32 * 8 = 256), and
// at 16 bits 32 steps of 1, 2 and 1 cover the ranges 31, 63 and 31. Fewer steps with the same
// amounts would stop before black.
constexpr int kFadeSteps = 32;
constexpr int kPlayerFadeSteps16 = 3;
constexpr int kInterlaceDelayMs = 30;

// Goes through memcpy so that the pixel address needs no 16-bit alignment and no pointer cast
// breaks the aliasing rules.
inline std::uint16_t Load16(const std::uint8_t* p) {
    std::uint16_t w;
    std::memcpy(&w, p, 2);
    return w;
}
inline void Store16(std::uint8_t* p, std::uint16_t w) { std::memcpy(p, &w, 2); }
// Nothing is masked here: r and b must lie in 0..31 and g in 0..63, or a component spills into its
// neighbour's bits.
inline std::uint16_t Pack565(int r, int g, int b) {
    return static_cast<std::uint16_t>((r << 11) | (g << 5) | b);
}

// Counts the bytes of the pixels alone, so callers go row by row through Row() and don't assume
// that one row directly follows another.
std::size_t RowBytes(const PixelView& v) {
    return static_cast<std::size_t>(v.width) * static_cast<std::size_t>(v.BytesPerPixel());
}

// The size comes from `from` alone; `to` must have at least as many rows, of at least that many
// bytes.
void CopyView(const PixelView& from, const PixelView& to) {
    const std::size_t bytes = RowBytes(from);
    for (int y = 0; y < from.height; ++y) std::memcpy(to.Row(y), from.Row(y), bytes);
}

// A copy of `source` of the same size and depth; invalid when memory runs out.
ShowImage Duplicate(const ShowImage& source) {
    ShowImage copy = ShowImage::Create(source.Width(), source.Height(), source.Depth());
    if (copy.IsValid() && !copy.CopyFrom(source)) return ShowImage();
    return copy;
}

// The pixel loops take width, height and depth from one view and apply them to the others, so
// equal shapes are a precondition of all the effects. The factories test this before they touch
// either image.
bool CanRun(const ShowImage& current, const ShowImage& previous) {
    return current.IsValid() && previous.IsValid() && IsTransitionDepth(current.Depth()) &&
           current.Depth() == previous.Depth() && current.Width() == previous.Width() &&
           current.Height() == previous.Height();
}

// ---- the transitions --------------------------------------------------------------------------

class FadeOut final : public Transition {
public:
    FadeOut(ShowImage& current, ShowImage& previous, TransitionStyle style)
        : Transition(current, style == TransitionStyle::Player && current.Depth() == 16 ? kPlayerFadeSteps16 : kFadeSteps,
                     StepShow::Repaint, false, 0),
          previous_(previous),
          style_(style) {}

private:
    // Step 0 replaces whatever `current` held by the previous slide. From then on each step
    // darkens the result of the step before, so the steps can't be skipped or repeated.
    void DoStep(int step) override {
        if (step == 0) current_.CopyFrom(previous_);
        pixels::DarkenStep(current_.View(), style_);
        current_.MarkDirty();
    }
    // A fade cut short goes to black directly; after a full run the image of the last step stays
    // as it is.
    void DoComplete(bool allStepsDone) override {
        if (!allStepsDone) current_.FillBlack();
    }
    ShowImage& previous_;
    TransitionStyle style_;
};

// Each step is computed afresh from the private copy of the new slide, so rounding doesn't add up
// from step to step, and `current` can be overwritten freely.
class FadeIn final : public Transition {
public:
    FadeIn(ShowImage& current, ShowImage& previous, ShowImage slide, int steps)
        : Transition(current, steps, StepShow::Repaint, true, 0), slide_(std::move(slide)) {
        // The old slide is gone from `previous` as soon as the object exists, even if no step ever
        // runs.
        previous.FillBlack();
    }

private:
    void DoStep(int step) override {
        pixels::BrightenStep(slide_.View(), current_.View(), step, StepCount());
        current_.MarkDirty();
    }
    void DoComplete(bool allStepsDone) override {
        if (!allStepsDone) current_.CopyFrom(slide_);
    }
    ShowImage slide_;
};

// Works on three images: the copy of the new slide, the previous slide, and `current`, which
// carries the mix from one step to the next. `previous` must keep the old slide until step 1 has
// copied it.
class CrossFade final : public Transition {
public:
    CrossFade(ShowImage& current, ShowImage& previous, ShowImage fresh)
        : Transition(current, current.Depth() == 16 ? 64 : 32, StepShow::CopyToScreen, true, 0),
          previous_(previous),
          fresh_(std::move(fresh)) {}

private:
    void DoStep(int step) override {
        pixels::CrossFadeStep(fresh_.View(), previous_.View(), current_.View(), step, StepCount());
        current_.MarkDirty();
    }
    void DoComplete(bool allStepsDone) override {
        if (!allStepsDone) current_.CopyFrom(fresh_);
    }
    ShowImage& previous_;
    ShowImage fresh_;
};

// Rows (or columns) of the new slide are copied over the previous one, one at a time; the
// image is shown after every `group`-th of them and once more when all are in.
class Wipe final : public Transition {
public:
    Wipe(ShowImage& current, ShowImage& previous, ShowImage fresh, int direction)
        : Transition(current, StepsFor(current, direction), StepShow::Repaint, false, 0),
          previous_(previous),
          fresh_(std::move(fresh)),
          direction_(direction) {}

    static bool Vertical(int direction) { return direction == kTransitionWipeTop || direction == kTransitionWipeBottom; }
    static int Group(int direction) { return Vertical(direction) ? 8 : 10; }
    static int Lines(const ShowImage& img, int direction) { return Vertical(direction) ? img.Height() : img.Width(); }
    // One step for the first line, then the rest in groups, rounded up. 480 rows in groups of 8
    // give 60 + 1 = 61 steps: step 0 copies row 0, steps 1 to 59 copy 8 rows each up to row 472,
    // and step 60 copies the last 7.
    static int StepsFor(const ShowImage& img, int direction) {
        const int lines = Lines(img, direction), group = Group(direction);
        return (lines + group - 1) / group + 1;
    }

private:
    // Copies the lines with sequence numbers first..last (inclusive) and notes where they are.
    void CopyLines(int first, int last) {
        const PixelView src = fresh_.View();
        const PixelView dst = current_.View();
        const int lines = Lines(current_, direction_);
        last = std::min(last, lines - 1);
        // Happens on the last step when the line count is one more than a multiple of the group.
        // With 481 rows, step 60 already copies up to row 480 and step 61 asks for 481..480, so
        // nothing changes and the rectangle is empty.
        if (last < first) {
            changed_ = PaintRect{};
            return;
        }
        // Sequence numbers count from the edge where the wipe starts, so for bottom and right they
        // are mirrored; `hi` is exclusive. With 480 rows, numbers 1..8 from the bottom are rows
        // 478 down to 471, which gives lo = 471 and hi = 479.
        const int lo = direction_ == kTransitionWipeTop || direction_ == kTransitionWipeLeft ? first : lines - 1 - last;
        const int hi = direction_ == kTransitionWipeTop || direction_ == kTransitionWipeLeft ? last + 1 : lines - first;
        changed_ = Vertical(direction_) ? PaintRect{0, lo, current_.Width(), hi} : PaintRect{lo, 0, hi, current_.Height()};
        const int bpp = src.BytesPerPixel();
        for (int seq = first; seq <= last && seq < lines; ++seq) {
            switch (direction_) {
                case kTransitionWipeTop: std::memcpy(dst.Row(seq), src.Row(seq), RowBytes(src)); break;
                case kTransitionWipeBottom: {
                    const int y = lines - 1 - seq;
                    std::memcpy(dst.Row(y), src.Row(y), RowBytes(src));
                    break;
                }
                default: {
                    const int x = direction_ == kTransitionWipeLeft ? seq : lines - 1 - seq;
                    // A column isn't contiguous in memory, so it is copied as one pixel from each
                    // row.
                    for (int y = 0; y < src.height; ++y)
                        std::memcpy(dst.Row(y) + x * bpp, src.Row(y) + x * bpp, static_cast<std::size_t>(bpp));
                    break;
                }
            }
        }
    }
    void DoStep(int step) override {
        const int group = Group(direction_);
        const int lines = Lines(current_, direction_);
        if (step == 0) {
            current_.CopyFrom(previous_);
            CopyLines(0, 0);
            // Must follow CopyLines, which has just narrowed the rectangle to one line, while the
            // copy of the previous slide has rewritten the whole image.
            changed_ = PaintRect{0, 0, current_.Width(), current_.Height()};
        } else if (step < StepCount() - 1) {
            CopyLines(group * (step - 1) + 1, group * step);
        } else {
            CopyLines(group * (step - 1) + 1, lines - 1);
        }
        current_.MarkDirty();
    }
    void DoComplete(bool allStepsDone) override {
        if (!allStepsDone) current_.CopyFrom(fresh_);
    }
    ShowImage& previous_;
    ShowImage fresh_;
    int direction_;
};

// Shows the new slide in blocks that shrink from step to step. The old slide takes no part: its
// image serves as storage for the new one, which saves a third buffer.
class Interlace final : public Transition {
public:
    Interlace(ShowImage& current, ShowImage& previous, TransitionStyle style)
        : Transition(current, static_cast<int>(BlockSizes(current, style).size()), StepShow::Repaint, true,
                     current.Depth() == 16 ? 0 : kInterlaceDelayMs),
          previous_(previous),
          sizes_(BlockSizes(current, style)) {
        // The exact slide waits in the previous image until the end.
        previous_.CopyFrom(current_);
    }

private:
    // Static because the base class needs the step count before sizes_ exists. Both calls get the
    // same arguments, so each step number is a valid index into sizes_.
    static std::vector<int> BlockSizes(const ShowImage& img, TransitionStyle style) {
        if (style == TransitionStyle::Player && img.Depth() == 16) return {18, 9};
        std::vector<int> sizes;
        for (int b = 16; b >= 1; --b) sizes.push_back(b);
        return sizes;
    }
    void DoStep(int step) override {
        pixels::BlockAverage(previous_.View(), current_.View(), sizes_[static_cast<std::size_t>(step)]);
        current_.MarkDirty();
    }
    // Copies even after a full run: the list 18, 9 ends on blocks, not on the exact slide. After
    // the list that ends with size 1 the copy changes nothing visible.
    void DoComplete(bool) override { current_.CopyFrom(previous_); }
    ShowImage& previous_;
    std::vector<int> sizes_;
};

}  // namespace

std::string_view TransitionName(int value) {
    switch (value) {
        case kTransitionDirect: return "ダイレクト";
        case kTransitionFade: return "フェードイン・アウト";
        case kTransitionCrossFade: return "クロス・フェード";
        case kTransitionWipeTop: return "ワイプ（上から）";
        case kTransitionWipeBottom: return "ワイプ（下から）";
        case kTransitionWipeLeft: return "ワイプ（左から）";
        case kTransitionWipeRight: return "ワイプ（右から）";
        case kTransitionInterlace: return "インターレス";
        default: return {};
    }
}

Transition::Transition(ShowImage& current, int stepCount, StepShow show, bool repaintAtEnd, int delayMs)
    : current_(current), stepCount_(stepCount), show_(show), repaintAtEnd_(repaintAtEnd), delayMs_(delayMs) {}

bool Transition::Step() {
    if (Done() || completed_) return false;
    // Set before DoStep, so that an effect which changes less can narrow it and the others needn't
    // mention it.
    changed_ = PaintRect{0, 0, current_.Width(), current_.Height()};
    DoStep(stepsDone_);
    ++stepsDone_;
    return true;
}

// Only the first call has an effect, and Step returns false afterwards. Done() tells the effect
// whether its last step ran or it was cut short.
void Transition::Complete() {
    if (completed_) return;
    completed_ = true;
    DoComplete(Done());
}

// The cross-fade and the wipes get their copy of the new slide here, since their steps overwrite
// `current`. When that copy fails, null is returned with both images unchanged, and the caller can
// still show `current` directly.
std::unique_ptr<Transition> MakeTransition(int value, ShowImage& current, ShowImage& previous, TransitionStyle style) {
    if (!CanRun(current, previous)) return nullptr;
    switch (value) {
        case kTransitionCrossFade: {
            ShowImage fresh = Duplicate(current);
            if (!fresh.IsValid()) return nullptr;
            return std::make_unique<CrossFade>(current, previous, std::move(fresh));
        }
        case kTransitionWipeTop:
        case kTransitionWipeBottom:
        case kTransitionWipeLeft:
        case kTransitionWipeRight: {
            ShowImage fresh = Duplicate(current);
            if (!fresh.IsValid()) return nullptr;
            return std::make_unique<Wipe>(current, previous, std::move(fresh), value);
        }
        case kTransitionInterlace: return std::make_unique<Interlace>(current, previous, style);
        default: return nullptr;
    }
}

std::unique_ptr<Transition> MakeFadeOut(ShowImage& current, ShowImage& previous, TransitionStyle style) {
    if (!CanRun(current, previous)) return nullptr;
    return std::make_unique<FadeOut>(current, previous, style);
}

// The slide is copied before the object is built, so a failed copy leaves `previous` as it was;
// the constructor would black it out.
std::unique_ptr<Transition> MakeFadeIn(ShowImage& current, ShowImage& previous, TransitionStyle style) {
    if (!CanRun(current, previous)) return nullptr;
    ShowImage slide = Duplicate(current);
    if (!slide.IsValid()) return nullptr;
    const int steps = style == TransitionStyle::Player && current.Depth() == 16 ? kPlayerFadeSteps16 : kFadeSteps;
    return std::make_unique<FadeIn>(current, previous, std::move(slide), steps);
}

// ---- pixel work ------------------------------------------------------------------------------

namespace pixels {

void DarkenStep(const PixelView& v, TransitionStyle style) {
    if (v.depth == 16) {
        const bool player = style == TransitionStyle::Player;
        const int dr = player ? 10 : 1, dg = player ? 20 : 2, db = player ? 10 : 1;
        for (int y = 0; y < v.height; ++y) {
            std::uint8_t* p = v.Row(y);
            for (int x = 0; x < v.width; ++x, p += 2) {
                const std::uint16_t w = Load16(p);
                // Each component is clamped at 0 on its own. Without that, a negative value would
                // run into the other components when packed.
                const int r = std::max(((w >> 11) & 31) - dr, 0);
                const int g = std::max(((w >> 5) & 63) - dg, 0);
                const int b = std::max((w & 31) - db, 0);
                Store16(p, Pack565(r, g, b));
            }
        }
        return;
    }
    // Every byte of the row at once: the fourth byte of a pixel carries nothing.
    const std::size_t bytes = RowBytes(v);
    for (int y = 0; y < v.height; ++y) {
        std::uint8_t* p = v.Row(y);
        for (std::size_t i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(p[i] > 8 ? p[i] - 8 : 0);
    }
}

// The last step, s = steps - 1, gives the slide exactly at either kind of depth: the factor
// becomes steps / steps, or the amount subtracted becomes 0.
void BrightenStep(const PixelView& slide, const PixelView& out, int s, int steps) {
    if (slide.depth == 16) {
        for (int y = 0; y < slide.height; ++y) {
            const std::uint8_t* p = slide.Row(y);
            std::uint8_t* q = out.Row(y);
            for (int x = 0; x < slide.width; ++x, p += 2, q += 2) {
                const std::uint16_t w = Load16(p);
                // Multiplies before dividing, as (s + 1) / steps alone would be 0 until the last
                // step. A red of 20 at s = 15 of 32 gives 20 * 16 / 32 = 10.
                const int r = ((w >> 11) & 31) * (s + 1) / steps;
                const int g = ((w >> 5) & 63) * (s + 1) / steps;
                const int b = (w & 31) * (s + 1) / steps;
                Store16(q, Pack565(r, g, b));
            }
        }
        return;
    }
    // Fades by subtraction, so bright parts appear first. In 32 steps a byte of 200 is 0 at s = 0
    // (248 subtracted), 32 at s = 10 (168 subtracted) and 200 at s = 31.
    const int sub = 8 * (steps - 1 - s);
    const std::size_t bytes = RowBytes(slide);
    // Above 255 the amount no longer fits the byte below and would wrap to a small one. With 32
    // steps it peaks at 248, so this takes 33 steps or more.
    if (sub > 255) {
        for (int y = 0; y < out.height; ++y) std::memset(out.Row(y), 0, bytes);
        return;
    }
    const auto d = static_cast<std::uint8_t>(sub);
    for (int y = 0; y < slide.height; ++y) {
        const std::uint8_t* p = slide.Row(y);
        std::uint8_t* q = out.Row(y);
        for (std::size_t i = 0; i < bytes; ++i) q[i] = static_cast<std::uint8_t>(p[i] > d ? p[i] - d : 0);
    }
}

// Steps from 1 on must run in order on the same `out`, because each adds only its own share of
// pixels. After step s the residues 0..s show the new slide, that is s + 1 of every n pixels.
void CrossFadeStep(const PixelView& fresh, const PixelView& old, const PixelView& out, int s, int n) {
    const int bpp = fresh.BytesPerPixel();
    if (s <= 0) {
        CopyView(fresh, out);
        return;
    }
    // Step 1 starts again from the previous slide; every later step only moves the pixels whose
    // number k has k mod n = s over to the new slide, which is the whole difference between two
    // steps (the last step, s = n - 1, completes it).
    int lo = s, hi = s;
    if (s == 1) {
        CopyView(old, out);
        // Step 0 left no pixels that step 1 can build on, so step 1 places residue 0 together with
        // its own.
        lo = 0;
    }
    const long long w = fresh.width;
    for (int y = 0; y < fresh.height; ++y) {
        const std::uint8_t* p = fresh.Row(y);
        std::uint8_t* q = out.Row(y);
        // k = y * w + x; the first x of the row with k mod n = m is (m - y * w) mod n.
        const int base = static_cast<int>((static_cast<long long>(y) * w) % n);
        for (int m = lo; m <= hi; ++m) {
            // The remainder of a negative number is negative or zero in C++, hence the added n.
            // With w = 100, y = 3 and n = 32, base is 300 mod 32 = 12; m = 1 gives -11, then x =
            // 21, and k = 321 indeed has remainder 1.
            int x = ((m - base) % n + n) % n;
            for (; x < fresh.width; x += n) std::memcpy(q + x * bpp, p + x * bpp, static_cast<std::size_t>(bpp));
        }
    }
}

void BlockAverage(const PixelView& slide, const PixelView& out, int b) {
    if (b <= 1) {
        CopyView(slide, out);
        return;
    }
    // Clipped blocks are divided by the full area too, so they come out darker. At b = 16 and a
    // width of 100 the last block is 4 pixels wide, and an even value of 200 gives 200 * 64 / 256
    // = 50.
    const std::uint32_t area = static_cast<std::uint32_t>(b) * static_cast<std::uint32_t>(b);
    const int w = slide.width;
    // Column sums of one band of b rows; at most 255 * b per byte, well inside 16 bits for the
    // block sizes used (b <= 18 in every style). Every row of a band's output is the same, so
    // the first is computed and copied into the others.
    const bool wide = slide.depth != 16;
    const std::size_t lanes = static_cast<std::size_t>(w) * (wide ? 4u : 3u);
    std::vector<std::uint16_t> columns(lanes);
    const std::size_t rowBytes = RowBytes(slide);
    for (int top = 0; top < slide.height; top += b) {
        // The last band may be shorter than b rows; this bound keeps both the summing and the
        // copying inside the image.
        const int bottom = std::min(top + b, slide.height);
        std::fill(columns.begin(), columns.end(), std::uint16_t{0});
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* row = slide.Row(y);
            if (wide) {
                // Byte by byte, the unused fourth byte included: a loop the compiler widens.
                std::uint16_t* c = columns.data();
                for (std::size_t i = 0; i < lanes; ++i) c[i] = static_cast<std::uint16_t>(c[i] + row[i]);
            } else {
                // One plane per component, so the loop runs over contiguous words.
                std::uint16_t* red = columns.data();
                std::uint16_t* green = red + w;
                std::uint16_t* blue = green + w;
                for (int x = 0; x < w; ++x) {
                    const std::uint16_t v = Load16(row + 2 * x);
                    red[x] = static_cast<std::uint16_t>(red[x] + (v >> 11));
                    green[x] = static_cast<std::uint16_t>(green[x] + ((v >> 5) & 63));
                    blue[x] = static_cast<std::uint16_t>(blue[x] + (v & 31));
                }
            }
        }
        std::uint8_t* first = out.Row(top);
        for (int x0 = 0; x0 < w; x0 += b) {
            const int x1 = std::min(x0 + b, w);
            // Interleaved by pixel at 24 and 32 bits, one plane per component at 16.
            const std::size_t step = wide ? 4 : 1;
            const std::size_t plane = wide ? 1 : static_cast<std::size_t>(w);
            // These need 32 bits, unlike the column sums: an 18 x 18 block of 255 adds up to
            // 82,620.
            std::uint32_t s0 = 0, s1 = 0, s2 = 0;
            for (int x = x0; x < x1; ++x) {
                const std::uint16_t* c = &columns[static_cast<std::size_t>(x) * step];
                s0 += c[0];
                s1 += c[plane];
                s2 += c[2 * plane];
            }
            if (wide) {
                // s0 goes into the low byte, which the memcpy below puts first in memory on a
                // little-endian machine, matching the byte order in which the columns were summed.
                // The fourth byte is written as 0.
                const std::uint32_t px = std::min<std::uint32_t>(s0 / area, 255) | (std::min<std::uint32_t>(s1 / area, 255) << 8) |
                                         (std::min<std::uint32_t>(s2 / area, 255) << 16);
                for (int x = x0; x < x1; ++x) std::memcpy(first + 4 * x, &px, 4);
            } else {
                const std::uint16_t px = Pack565(static_cast<int>(std::min<std::uint32_t>(s0 / area, 31)),
                                                 static_cast<int>(std::min<std::uint32_t>(s1 / area, 63)),
                                                 static_cast<int>(std::min<std::uint32_t>(s2 / area, 31)));
                for (int x = x0; x < x1; ++x) Store16(first + 2 * x, px);
            }
        }
        // Row `top` must be complete by now, as it is the source for the rest of its band.
        for (int y = top + 1; y < bottom; ++y) std::memcpy(out.Row(y), first, rowBytes);
    }
}

}  // namespace pixels

}  // namespace tessaro::show
