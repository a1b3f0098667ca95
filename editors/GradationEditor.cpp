/*
 * Edits one gradation held in value_: the one-click operations and the cell clicks change its type
 * and its 17 colours in place, and the slot commands copy type and colours to and from a
 * GradationSlots object that the editor does not own. Whatever depends on the pattern, such as
 * which cells show and which ones Reverse exchanges, is looked up by type in one table through
 * FindPattern. Type and colours are independent, so changing the pattern leaves every colour as it
 * was. The slot commands ask their questions before they write or delete a file, and do nothing
 * without a slots object.
 */
#include "editors/GradationEditor.h"

#include <algorithm>

#include "platform/ImageSurface.h"
#include "platform/SafeFile.h"

namespace tessaro {
namespace {

// One row per pattern. The numbers in `cells` and `pairs` must stay below kGradationColorCount,
// because Reverse indexes the colours with them unchecked. The pairs name only cells of their own
// row, and no cell stands in two pairs of a row, so the order of the swaps does not matter.
struct PatternInfo {
    int type;
    const char* name;
    std::initializer_list<int> cells;
    std::span<const std::pair<int, int>> pairs;
};

// The number in a name is the lowest pattern using the list; patterns 1, 11 and 12 borrow one.
// Cell 8, the centre, is in no pair and so keeps its colour when the others change places.
constexpr std::pair<int, int> kPairs0[] = {{0, 2}};
constexpr std::pair<int, int> kPairs2[] = {{0, 2}, {4, 6}};
constexpr std::pair<int, int> kPairs3[] = {{0, 2}, {5, 7}};
constexpr std::pair<int, int> kPairs4[] = {{0, 2}, {4, 5}, {6, 7}};
constexpr std::pair<int, int> kPairs5[] = {{0, 2}, {4, 6}, {9, 13}, {10, 14}};
constexpr std::pair<int, int> kPairs6[] = {{0, 2}, {5, 7}, {11, 15}, {12, 16}};
constexpr std::pair<int, int> kPairs10[] = {{0, 2}, {1, 3}};
constexpr std::pair<int, int> kPairs13[] = {{0, 2}, {1, 3}, {4, 6}, {5, 7}};
constexpr std::pair<int, int> kPairs14[] = {{0, 2}, {1, 3}, {4, 6}, {9, 13}, {10, 14}};
constexpr std::pair<int, int> kPairs15[] = {{0, 2}, {1, 3}, {5, 7}, {11, 15}, {12, 16}};
constexpr std::pair<int, int> kPairs16[] = {{0, 2}, {1, 3}, {4, 6}, {5, 7}, {9, 13}, {10, 14}, {11, 15}, {12, 16}};

const PatternInfo* FindPattern(int type) {
    // Must be static: callers keep the returned pointer and read the cell lists after this
    // function has returned.
    static const PatternInfo kInfo[] = {
        {0, "水平方向", {0, 2}, kPairs0},
        {1, "垂直方向", {0, 2}, kPairs0},
        {2, "水平方向（２分割）", {0, 2, 4, 6}, kPairs2},
        {3, "垂直方向（２分割）", {0, 2, 5, 7}, kPairs3},
        {4, "上下２段水平方向", {0, 2, 4, 5, 6, 7, 8}, kPairs4},
        {5, "水平方向（４分割）", {0, 2, 4, 6, 9, 10, 13, 14}, kPairs5},
        {6, "垂直方向（４分割）", {0, 2, 5, 7, 11, 12, 15, 16}, kPairs6},
        {10, "左上から右下方向", {0, 1, 2, 3}, kPairs10},
        {11, "左下から右上方向", {0, 1, 2, 3}, kPairs10},
        {12, "対角線方向（４分割）", {0, 1, 2, 3, 8}, kPairs10},
        {13, "対角線方向（８分割）", {0, 1, 2, 3, 4, 5, 6, 7, 8}, kPairs13},
        {14, "水平方向（８分割）", {0, 1, 2, 3, 4, 6, 9, 10, 13, 14}, kPairs14},
        {15, "垂直方向（８分割）", {0, 1, 2, 3, 5, 7, 11, 12, 15, 16}, kPairs15},
        {16, "対角線方向（１６分割）", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, kPairs16},
    };
    for (const PatternInfo& p : kInfo)
        if (p.type == type) return &p;
    return nullptr;
}

bool ValidCell(int cell) { return cell >= 0 && cell < kGradationColorCount; }

}  // namespace

bool IsGradationPattern(int type) { return FindPattern(type) != nullptr; }

std::string_view GradationPatternName(int type) {
    const PatternInfo* p = FindPattern(type);
    return p ? std::string_view(p->name) : std::string_view();
}

std::bitset<kGradationColorCount> GradationCellsShown(int type) {
    std::bitset<kGradationColorCount> shown;
    if (const PatternInfo* p = FindPattern(type))
        for (int c : p->cells) shown.set(static_cast<std::size_t>(c));
    return shown;
}

std::span<const std::pair<int, int>> GradationReversePairs(int type) {
    const PatternInfo* p = FindPattern(type);
    return p ? p->pairs : std::span<const std::pair<int, int>>();
}

// Works on the three channels separately and is not reversible at the ends of the range. With
// 0x0082FF and delta 5, red stays 255, green goes from 130 to 135 and blue from 0 to 5, giving
// 0x0587FF; a following -5 then leaves red at 250.
std::int32_t ShiftColorBrightness(std::int32_t color, int delta) {
    const auto c = static_cast<ColorRef>(color);
    auto shift = [delta](int channel) { return std::clamp(channel + delta, 0, 255); };
    return static_cast<std::int32_t>(
        MakeColorRef(shift(ColorRefRed(c)), shift(ColorRefGreen(c)), shift(ColorRefBlue(c))));
}

GradationEditor::GradationEditor(const Gradation& start, bool forPage, GradationSlots* slots)
    : value_(start), forPage_(forPage), slots_(slots) {
    if (forPage_) value_.RotateWithObject = 0;
    // Types 7, 8 and 9 have no pattern either, so they also lose their colours to the preset here.
    if (!IsGradationPattern(value_.Type)) Rainbow();
    // Comes after the preset, so an opening that fell back to the rainbow has its red as the
    // picked colour.
    picked_ = value_.Colors[0];
}

// The -1 for a cell out of range is also the value of a "none" colour, so the result alone does
// not tell the two apart.
std::int32_t GradationEditor::Color(int cell) const {
    return ValidCell(cell) ? value_.Colors[static_cast<std::size_t>(cell)] : -1;
}

void GradationEditor::SetRotateWithObject(bool on) {
    if (!forPage_) value_.RotateWithObject = on ? 1 : 0;
}

bool GradationEditor::SetType(int type) {
    if (!IsGradationPattern(type)) return false;
    value_.Type = type;
    return true;
}

// The range check has to come first, since bitset::test throws for a position outside the set.
bool GradationEditor::CellShown(int cell) const {
    return ValidCell(cell) && GradationCellsShown(value_.Type).test(static_cast<std::size_t>(cell));
}

void GradationEditor::Rainbow() {
    // Colours are 0xBBGGRR with red in the low byte, so 0x0000FF is red and 0x0082FF is red 255
    // with green 130.
    constexpr std::int32_t kRed = 0x0000FF, kBlue = 0xFF0000, kYellow = 0x00FFFF, kOrange = 0x0082FF,
                           kGreen = 0x00FF00;
    auto& c = value_.Colors;
    c[0] = kRed;
    for (int i : {1, 2, 3}) c[static_cast<std::size_t>(i)] = kBlue;
    for (int i : {4, 5, 6, 7, 8}) c[static_cast<std::size_t>(i)] = kYellow;
    for (int i : {9, 11, 14, 16}) c[static_cast<std::size_t>(i)] = kOrange;
    for (int i : {10, 12, 13, 15}) c[static_cast<std::size_t>(i)] = kGreen;
    value_.Type = 16;
}

// Changes all 17 colours, including cells the current pattern does not show, so that they stay in
// step if the pattern is switched later.
void GradationEditor::Brighter() {
    for (std::int32_t& c : value_.Colors) c = ShiftColorBrightness(c, 5);
}

void GradationEditor::Darker() {
    for (std::int32_t& c : value_.Colors) c = ShiftColorBrightness(c, -5);
}

// Applying it twice restores the colours, as long as the type stays the same in between. Cells the
// pattern does not use are left alone.
void GradationEditor::Reverse() {
    for (const auto& [a, b] : GradationReversePairs(value_.Type))
        std::swap(value_.Colors[static_cast<std::size_t>(a)], value_.Colors[static_cast<std::size_t>(b)]);
}

bool GradationEditor::ClickCell(int cell) {
    if (!ValidCell(cell)) return false;
    switch (mode_) {
        case Mode::SetColor: return true;
        case Mode::Eyedropper: picked_ = value_.Colors[static_cast<std::size_t>(cell)]; return false;
        case Mode::Paste: value_.Colors[static_cast<std::size_t>(cell)] = picked_; return false;
    }
    return false;
}

void GradationEditor::SetCellColor(int cell, std::int32_t color) {
    if (ValidCell(cell)) value_.Colors[static_cast<std::size_t>(cell)] = color;
}

bool GradationEditor::SaveSlot(int slot, int width, int height) {
    if (slots_ == nullptr || !GradationSlots::ValidSlot(slot)) return false;
    // Asks by the file on disk, not by Filled, so a picture that exists but could not be loaded is
    // not overwritten without a question either.
    if (slots_->PictureExists(slot) &&
        ShowMessage(30062, owner_, {}, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // Only type and colours go into the slot; the rotate flag is left out, and LoadSlot
    // accordingly keeps the flag the editor has.
    SlotGradation g;
    g.type = value_.Type;
    g.colors = value_.Colors;
    switch (slots_->Save(slot, g, width, height)) {
        case GradationSlots::SaveResult::Saved: ShowMessage(30057, owner_, {}, MB_OK | MB_ICONINFORMATION); return true;
        case GradationSlots::SaveResult::NoSurface: ShowMessage(30001, owner_, {}, MB_OK | MB_ICONERROR); return false;
        case GradationSlots::SaveResult::Failed: ShowMessage(30059, owner_, {}, MB_OK | MB_ICONERROR); return false;
        case GradationSlots::SaveResult::DiskFull: ShowMessage(kMsgDiskFull, owner_, {}, MB_OK | MB_ICONERROR); return false;
    }
    return false;
}

bool GradationEditor::LoadSlot(int slot) {
    // Filled looks at the loaded pictures, so the slots must have had LoadPreviews (or a Save)
    // before anything can be taken from them.
    if (slots_ == nullptr || !slots_->Filled(slot)) return false;
    const std::optional<SlotGradation> g = slots_->Read(slot);
    if (!g) {
        ShowMessage(30060, owner_, {}, MB_OK | MB_ICONERROR);
        return false;
    }
    value_.Colors = g->colors;
    // Types 7, 8 and 9 have no pattern: the pattern stays as it is.
    SetType(g->type);
    return true;
}

void GradationEditor::DeleteSlot(int slot, bool ask) {
    if (slots_ == nullptr || !slots_->Filled(slot)) return;
    if (ask && ShowMessage(30064, owner_, {}, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    slots_->Delete(slot);
}

void GradationEditor::DeleteAllSlots() {
    if (slots_ == nullptr) return;
    if (ShowMessage(30064, owner_, "すべての", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The single question above covers all slots, so each deletion runs with `ask` off; empty
    // slots are passed over inside DeleteSlot.
    for (int s = 0; s < kGradationSlotCount; ++s) DeleteSlot(s, false);
}

}  // namespace tessaro
