#pragma once
// The gradation editor without its window: one gradation (a pattern and its 17 control
// colours, and for an object whether it turns with the object) being edited, the click mode
// of the colour cells, the one-click operations (rainbow, brighter, darker, reverse) and the
// saved gradations with their questions and messages. The dialog (editors/ui/CGradeDlg.h)
// shows this state and forwards the user's clicks here.
//
// Control colour k belongs to a fixed point of the gradation's rectangle: 0-3 the corners
// (top-left, top-right, bottom-right, bottom-left), 4-7 the edge middles (top, right, bottom,
// left), 8 the centre, 9-16 the quarter points of the edges. A pattern uses some of them;
// the others keep their colours and are saved with the gradation.
#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "app/ObjectRecord.h"
#include "editors/GradationSlots.h"
#include "platform/Messages.h"

namespace tessaro {

// The 14 patterns, in the order of their buttons: 0..6 and 10..16.
inline constexpr std::array<int, 14> kGradationPatterns = {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16};

// True for a type that has a pattern button.
bool IsGradationPattern(int type);
// The pattern's name as its button's tip shows it (UTF-8); empty for other types.
std::string_view GradationPatternName(int type);
// The cells the pattern uses (none for other types).
std::bitset<kGradationColorCount> GradationCellsShown(int type);
// The pairs of cells Reverse exchanges for the pattern.
std::span<const std::pair<int, int>> GradationReversePairs(int type);

// Each of red, green and blue moved by `delta`, clamped to 0..255 (a "none" colour, -1, is
// taken as white and becomes a plain colour).
std::int32_t ShiftColorBrightness(std::int32_t color, int delta);

class GradationEditor {
public:
    // What a click on a colour cell does.
    enum class Mode { SetColor = 1, Eyedropper = 2, Paste = 3 };

    // Opens on `start`. A type without a pattern (-1, "not set") starts with the rainbow
    // preset, which is pattern 16. `forPage`: the page background, which has no rotate flag.
    GradationEditor(const Gradation& start, bool forPage, GradationSlots* slots = nullptr);

    const Gradation& Value() const { return value_; }
    int Type() const { return value_.Type; }
    std::int32_t Color(int cell) const;
    bool ForPage() const { return forPage_; }
    bool RotateWithObject() const { return value_.RotateWithObject != 0; }
    void SetRotateWithObject(bool on);

    // A pattern button: the type changes, the colours stay. False (nothing changes) for a type
    // without a button.
    bool SetType(int type);
    bool CellShown(int cell) const;

    void Rainbow();
    void Brighter();
    void Darker();
    void Reverse();

    Mode CellMode() const { return mode_; }
    void SetMode(Mode mode) { mode_ = mode; }
    // The eyedropper's colour; c0 of the opening until the eyedropper picks another.
    std::int32_t PickedColor() const { return picked_; }

    // A click on a cell. In set-colour mode the caller asks the user for a colour starting at
    // the cell's (result true) and stores it with SetCellColor; the eyedropper picks the
    // cell's colour, paste gives the cell the picked colour (results false).
    bool ClickCell(int cell);
    void SetCellColor(int cell, std::int32_t color);

    // ---- saved gradations -----------------------------------------------------------------
    GradationSlots* Slots() const { return slots_; }
    // Owner of the questions and messages of the slot commands.
    void SetMessageOwner(MessageOwner owner) { owner_ = owner; }
    // Saves the gradation into the slot (asking before a filled one is overwritten) with a
    // picture of width x height pixels, and tells the user how it went. True when saved.
    bool SaveSlot(int slot, int width, int height);
    // Takes the slot's gradation (nothing for an empty slot). A damaged slot is reported and
    // changes nothing. True when the gradation was taken.
    bool LoadSlot(int slot);
    // Deletes a filled slot after asking (when `ask`); nothing for an empty one.
    void DeleteSlot(int slot, bool ask = true);
    // Asks once, then deletes every filled slot.
    void DeleteAllSlots();

private:
    Gradation value_;
    bool forPage_ = false;
    Mode mode_ = Mode::SetColor;
    std::int32_t picked_ = 0;
    GradationSlots* slots_ = nullptr;
    MessageOwner owner_ = nullptr;
};

}  // namespace tessaro
