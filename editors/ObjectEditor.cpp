// The editor's data: loading and storing the working definition, opening, block queries,
// canvas mapping, selection, labels, undo and closing.
#include "editors/ObjectEditor.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "platform/Profile.h"
#include "platform/ShiftJis.h"

namespace tessaro {
namespace {

// The teardrop a new shape starts from.
constexpr std::array<Point, 6> kDefaultShape{{{500, 500}, {600, 600}, {400, 600}, {500, 500}, {500, 500}, {500, 500}}};

// Profile values can be edited by hand, so an out-of-range number is pulled to the nearest bound:
// a "Futosa" of 50 gives 10.
int ProfileIntIn(const char* key, int def, int lo, int hi) {
    return std::clamp(AppProfile().GetInt("ObjEdit", key, def), lo, hi);
}

}  // namespace

ObjectEditor::ObjectEditor() = default;

// Selection, clipboard and undo counts are untouched here. Open resets them and looks at
// PointCount to decide on the default shape, so the definition has to be loaded first.
void ObjectEditor::LoadFrom(const PlusObjectDef& def) {
    Name = def.NameString();
    BlockFill = def.BlockFill;
    PointCount = std::clamp(def.PointCount, 0, kPlusObjectMaxPoints);
    Points = def.Points;
    Palette = def.Palette;
}

void ObjectEditor::StoreTo(PlusObjectDef& def) const {
    def.SetName(Name);
    def.BlockFill = BlockFill;
    def.PointCount = std::clamp(PointCount, 0, kPlusObjectMaxPoints);
    def.Points.fill(Point{});
    std::copy_n(Points.begin(), def.PointCount, def.Points.begin());
    def.Palette = Palette;
}

void ObjectEditor::Open() {
    GridFront = false;
    GridPause = true;
    ImageInverted = ImageOnly = Preview = TrimMode = false;
    CurrentPoint = -1;
    SelectedBlock = -1;
    BlockClipboard = {};
    Selected.fill(0);
    PointCount = std::clamp(PointCount, 0, kPlusObjectMaxPoints);
    // The default shape is one closed block: three points, then the start repeated three times as
    // its terminator.
    if (PointCount == 0) {
        std::copy(kDefaultShape.begin(), kDefaultShape.end(), Points.begin());
        PointCount = static_cast<int>(kDefaultShape.size());
    }
    CurrentPoint = 0;
    Selected[0] = 1;
    PointButtonsEnabled = true;
    undoCount_ = redoCount_ = 0;

    const std::string line = AppProfile().GetString("ObjEdit", "refLine", "0");
    long colour = 0;
    // from_chars leaves the variable alone when the text is no number, so the colour then stays 0.
    std::from_chars(line.data(), line.data() + line.size(), colour);
    LineColor = static_cast<std::int32_t>(colour);
    LineWidth = ProfileIntIn("Futosa", 1, 1, 10);
    PointSize = ProfileIntIn("PosR", 6, 3, 10);
    const int expand = AppProfile().GetInt("ObjEdit", "Expand", 0);
    Expand = expand == 1 ? ExpandMode::Width : expand == 2 ? ExpandMode::Height : ExpandMode::Whole;
}

// ---- block queries ------------------------------------------------------------------------

std::optional<BlockSpan> ObjectEditor::Block(int block) const {
    // The blocks are scanned afresh from the points on each call, so a block number is just a
    // position in the current list. The span is returned by value and goes stale once points are
    // inserted or removed.
    const std::vector<BlockSpan> blocks = Blocks();
    if (block < 0 || block >= static_cast<int>(blocks.size())) return std::nullopt;
    return blocks[static_cast<std::size_t>(block)];
}

int ObjectEditor::BlockLastControl(int block) const {
    const auto b = Block(block);
    return b ? b->LastControl() : -1;
}

void ObjectEditor::SetBlockTerminator(int block, Point p) {
    const auto b = Block(block);
    if (!b) return;
    // The last three entries of a block are its terminator and repeat its start point; for a block
    // whose End() is 6 these are entries 3, 4 and 5.
    for (int i = b->End() - 3; i < b->End(); ++i) Points[static_cast<std::size_t>(i)] = p;
}

ObjectEditor::Structure ObjectEditor::CurrentStructure() const {
    Structure s;
    s.blocks = Blocks();
    const std::size_t n = static_cast<std::size_t>(std::clamp(PointCount, 0, kPlusObjectMaxPoints));
    s.startOf.assign(n, -1);
    s.pointIndex.assign(n, 0);
    for (std::size_t b = 0; b < s.blocks.size(); ++b) {
        s.startOf[static_cast<std::size_t>(s.blocks[b].start)] = static_cast<int>(b);
        // Terminator entries keep 0, so IsPoint is false for them, as it is for points outside the
        // scanned blocks.
        for (int i = s.blocks[b].start; i < s.blocks[b].End() - 3; ++i) s.pointIndex[static_cast<std::size_t>(i)] = 1;
    }
    return s;
}

// The terminator is found through `s` and not by a new scan, so one Structure can serve a whole
// series of moves. It must be taken again after an insertion or deletion, because its indices
// would no longer match.
void ObjectEditor::MovePointTo(const Structure& s, int i, Point p) {
    if (i < 0 || i >= PointCount) return;
    Points[static_cast<std::size_t>(i)] = p;
    if (const BlockSpan* b = s.StartingAt(i))
        for (int k = b->End() - 3; k < b->End(); ++k) Points[static_cast<std::size_t>(k)] = p;
}

std::vector<Point> ObjectEditor::GetBlockPoints(int block) const {
    const auto b = Block(block);
    if (!b) return {};
    return std::vector<Point>(Points.begin() + b->start, Points.begin() + b->End());
}

Rect ObjectEditor::GetBlockRect(int block) const {
    const auto b = Block(block);
    if (!b) return {};
    // Inverted extremes let the first point set all four sides. The comparison runs on mapped
    // pixels, so the result depends on the current CanvasRect.
    Rect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int i = b->start; i < b->End() - 3; ++i) {
        const Point c = GridToCanvas(Points[static_cast<std::size_t>(i)]);
        r.left = std::min(r.left, c.x);
        r.top = std::min(r.top, c.y);
        r.right = std::max(r.right, c.x);
        r.bottom = std::max(r.bottom, c.y);
    }
    return r;
}

void ObjectEditor::InsertPoint(int index, Point p) {
    if (index < 0 || index > PointCount || PointCount >= kPlusObjectMaxPoints) return;
    // The ranges overlap, so the copy runs from the top down; a forward copy would overwrite
    // points before they had moved. An index equal to PointCount appends. Selected and
    // CurrentPoint are not shifted along.
    std::copy_backward(Points.begin() + index, Points.begin() + PointCount, Points.begin() + PointCount + 1);
    Points[static_cast<std::size_t>(index)] = p;
    ++PointCount;
}

// ---- mapping ------------------------------------------------------------------------------

Point ObjectEditor::GridToCanvas(Point g) const {
    // 64-bit products keep large coordinates from overflowing. On a canvas 500 wide, grid x 500
    // becomes 250.
    const std::int64_t w = CanvasWidth(), h = CanvasHeight();
    return {ClampToInt(w * g.x / 999), ClampToInt(h * g.y / 999)};
}

// Truncation makes the round trip lossy: on a canvas 500 wide, pixel 250 gives 249750 / 500 = 499,
// although it came from grid 500. The divisors are at least 1 even for an empty CanvasRect.
Point ObjectEditor::CanvasToGrid(Point c) const {
    return {ClampToInt(static_cast<std::int64_t>(c.x) * 999 / CanvasWidth()),
            ClampToInt(static_cast<std::int64_t>(c.y) * 999 / CanvasHeight())};
}

Point ObjectEditor::GridToClient(Point g) const {
    const Point c = GridToCanvas(g);
    return {c.x + CanvasRect.left, c.y + CanvasRect.top};
}

Point ObjectEditor::ClientToGrid(Point c) const {
    return CanvasToGrid({c.x - CanvasRect.left, c.y - CanvasRect.top});
}

// ---- selection ----------------------------------------------------------------------------

bool ObjectEditor::ClearPointSelection() {
    // CurrentPoint alone decides: at -1 the flags and the selected block stay as they are.
    if (CurrentPoint == -1) return false;
    Selected.fill(0);
    CurrentPoint = -1;
    SelectedBlock = -1;
    EnablePointButtons(false);
    return true;
}

int ObjectEditor::LowestSelectedIndex() const {
    // The bound leaves out the final terminator: with 6 points, indices 0 to 2 are looked at. With
    // three points or fewer the loop does not run.
    for (int i = 0; i < PointCount - 3; ++i)
        if (Selected[static_cast<std::size_t>(i)]) return i;
    return -1;
}

void ObjectEditor::DropSelectionPastEnd() {
    for (int i = std::max(PointCount, 0); i < kPlusObjectMaxPoints; ++i) Selected[static_cast<std::size_t>(i)] = 0;
    if (CurrentPoint >= PointCount) CurrentPoint = -1;
    // CountBlocks scans the points, so Points and PointCount must already hold the shortened list.
    if (SelectedBlock >= CountBlocks()) SelectedBlock = -1;
}

// ---- labels -------------------------------------------------------------------------------

std::string ObjectEditor::PointCountLabel() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "(%d / %d)", PointCount, kPlusObjectMaxPoints);
    return buf;
}

std::string ObjectEditor::PositionLabel() const {
    if (CurrentPoint < 0 || CurrentPoint >= PointCount) return {};
    const Point p = Points[static_cast<std::size_t>(CurrentPoint)];
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%3d, %3d)", p.x, p.y);
    return buf;
}

std::string ObjectEditor::BlockSizeLabel() const {
    const auto b = Block(SelectedBlock);
    if (!b) return {};
    char buf[24];
    std::snprintf(buf, sizeof buf, "(%d)", b->count);
    return buf;
}

// ---- undo ---------------------------------------------------------------------------------

void ObjectEditor::Capture(Step& s) const {
    // A step holds fills, count and points. Name, palette and selection are not part of it, so
    // undo does not bring them back.
    s.fill = BlockFill;
    s.count = std::clamp(PointCount, 0, kPlusObjectMaxPoints);
    s.points = Points;
}

void ObjectEditor::Restore(const Step& s) {
    BlockFill = s.fill;
    PointCount = s.count;
    std::copy_n(s.points.begin(), s.count, Points.begin());
    // A shorter list must not leave selections pointing past its end.
    DropSelectionPastEnd();
}

// The array is kept as a stack with the newest step at count - 1. On entry count is at most 9, so
// the slot written always exists. Storing the tenth step makes count 10; the steps then move down
// one place, the oldest is overwritten, and count returns to 9.
void ObjectEditor::Push(std::array<Step, kEditorUndoSlots>& ring, int& count, Step step) {
    ring[static_cast<std::size_t>(count)] = std::move(step);
    ++count;
    if (count == kEditorUndoSlots) {
        std::move(ring.begin() + 1, ring.end(), ring.begin());
        count = kEditorUndoSlots - 1;
    }
}

// Must be called before the change, since it records the present state. A new edit makes the
// undone steps unreachable, so redo is emptied by its count.
void ObjectEditor::SaveEditorUndo() {
    Step s;
    Capture(s);
    Push(undo_, undoCount_, std::move(s));
    redoCount_ = 0;
}

// Undo and redo are the same exchange in opposite directions: the present state goes onto the
// other stack and the newest step of this one replaces it. An undo followed by a redo therefore
// gives back the same fills and points.
bool ObjectEditor::StepEditorUndo(bool undo) {
    auto& from = undo ? undo_ : redo_;
    auto& to = undo ? redo_ : undo_;
    int& fromCount = undo ? undoCount_ : redoCount_;
    int& toCount = undo ? redoCount_ : undoCount_;
    if (fromCount == 0) return false;
    Step current;
    Capture(current);
    const Step restored = from[static_cast<std::size_t>(fromCount - 1)];
    --fromCount;
    Push(to, toCount, std::move(current));
    Restore(restored);
    return true;
}

// ---- closing ------------------------------------------------------------------------------

bool ObjectEditor::AcceptName(std::string_view name) {
    if (name.empty()) {
        ShowMessage(30311, Owner, {}, MB_OK | MB_ICONERROR);
        return false;
    }
    // The name becomes the export's file name: a "/" would make it a path.
    if (name.find('/') != std::string_view::npos) {
        ShowMessage(30316, Owner, "/\n", MB_OK | MB_ICONERROR);
        return false;
    }
    if (name.size() > static_cast<std::size_t>(kPlusNameMaxBytes)) {
        char prefix[48];
        std::snprintf(prefix, sizeof prefix, "最大長 %dバイト\n", kPlusNameMaxBytes);
        ShowMessage(30315, Owner, prefix, MB_OK | MB_ICONERROR);
        return false;
    }
    Name = std::string(name);
    return true;
}

bool ObjectEditor::AcceptNameText(std::string_view utf8) {
    // Converted before the length check because the limit counts CP932 bytes: ten kanji take 30
    // bytes in UTF-8 but 20 here, and pass.
    const std::optional<std::string> cp932 = sjis::FromUtf8(utf8);
    if (!cp932) {
        const std::string bad = sjis::FirstCharacterOutsideCp932(utf8);
        ShowMessage(30319, Owner, bad.empty() ? std::string() : bad + "\n", MB_OK | MB_ICONERROR);
        return false;
    }
    return AcceptName(*cp932);
}

int ObjectEditor::AskCancel() {
    // Redo steps count as well: after undoing everything the undo count is 0, yet closing would
    // still lose the steps that could be redone.
    if (undoCount_ == 0 && redoCount_ == 0) return IDCANCEL;
    switch (ShowMessage(30113, Owner, {}, MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES: return IDOK;
        case IDNO: return IDCANCEL;
        default: return 0;
    }
}

// ---- the size dialog's ratios -------------------------------------------------------------

std::optional<float> AcceptRatioText(std::string_view utf8, MessageOwner owner) {
    std::size_t i = 0;
    while (i < utf8.size() && (utf8[i] == ' ' || utf8[i] == '\t')) ++i;
    bool negative = false;
    if (i < utf8.size() && (utf8[i] == '+' || utf8[i] == '-')) negative = utf8[i++] == '-';
    float value = 0.0f;
    const char* first = utf8.data() + i;
    const char* last = utf8.data() + utf8.size();
    // Only plain decimal forms; from_chars ignores the locale, so "0.5" reads the same
    // everywhere.
    if (first < last && (std::isdigit(static_cast<unsigned char>(*first)) || *first == '.')) {
        if (std::from_chars(first, last, value, std::chars_format::fixed).ec != std::errc()) value = 0.0f;
    }
    if (negative) value = -value;
    // Both ends are excluded. Text without a number arrives here as 0 and is refused the same way;
    // " +0.5" gives 0.5, while "-0.5" is refused.
    if (value > 0.0f && value < 10.0f) return value;
    ShowMessage(30074, owner, std::string(utf8) + "\n", MB_OK | MB_ICONERROR);
    return std::nullopt;
}

}  // namespace tessaro
