#pragma once
// The shape editor of one plus object, without its window: the working definition (name, fill
// indices, points, palette), the editor state (point selection, selected block, block
// clipboard, display modes, the tracing picture), the editor's own undo and redo, and every
// command and transform the dialog offers. The dialog (editors/ui/CObjEditDlg) turns clicks
// and keys into calls here and repaints afterwards; the mouse and painting live in
// EditorCanvas.
//
// The editor works on its own copy: the caller loads a definition, runs the dialog and copies
// the working definition back only when the dialog ends with OK.
//
// Coordinates are on the 0..999 grid, x to the right and y downwards. Canvas pixels are the
// drawing area's own (0, 0 at its top-left corner); client pixels add the area's corner.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/Geometry.h"
#include "app/PlusObjectDef.h"
#include "editors/PlusBlocks.h"
#include "editors/TracingImage.h"
#include "platform/Messages.h"

namespace tessaro {

// Longest plus-object name the dialogs accept, in CP932 bytes.
inline constexpr int kPlusNameMaxBytes = 20;
// Undo and redo keep ten slots; storing the tenth drops the oldest, so nine steps remain.
inline constexpr int kEditorUndoSlots = 10;

// Stock blocks of the add-block menu.
enum class StockBlock { Minimal, Square, Ellipse };

// What the step-scaling, fit and expand commands act on.
enum class ExpandMode { Whole = 0, Width = 1, Height = 2 };

class ObjectEditor {
public:
    ObjectEditor();

    // ---- the working definition ---------------------------------------------------------
    std::string Name;  // CP932
    std::array<std::int32_t, kPlusObjectMaxBlocks> BlockFill{};
    int PointCount = 0;
    std::array<Point, kPlusObjectMaxPoints> Points{};
    std::array<std::int32_t, kPlusObjectPaletteSize> Palette{};

    void LoadFrom(const PlusObjectDef& def);
    // Copies name, fill indices, the points in use and the palette into `def` (points past
    // the count are cleared, so stored records compare equal whatever was edited before).
    void StoreTo(PlusObjectDef& def) const;

    // ---- editor state -------------------------------------------------------------------
    std::array<std::uint8_t, kPlusObjectMaxPoints> Selected{};
    int CurrentPoint = -1;   // the main selection, -1 none
    int SelectedBlock = -1;  // the block shown with box, handles and ring, -1 none
    struct Clipboard {
        std::vector<Point> points;
        std::int32_t fill = 0;
    } BlockClipboard;

    std::int32_t LineColor = 0;  // outline colour
    int LineWidth = 1;           // 1..10 pixels
    int PointSize = 6;           // 3..10: radius of the point marks
    ExpandMode Expand = ExpandMode::Whole;
    bool GridFront = false;
    bool GridPause = true;
    bool ImageInverted = false;
    bool ImageOnly = false;
    bool Preview = false;
    bool TrimMode = false;
    TracingImage BackgroundImage;
    std::string CharFace;  // UTF-8
    bool CharBold = false;
    bool CharItalic = false;

    // The drawing area in client pixels (W x H at L, T).
    Rect CanvasRect{0, 0, 999, 999};
    // Owner of the editor's message boxes.
    MessageOwner Owner = nullptr;

    // Opening: display and tool modes off, no block selected, the clipboard and the undo
    // history empty, the default teardrop when there are no points, point 0 selected and
    // current, settings read from the profile (section ObjEdit).
    void Open();

    // ---- block queries ------------------------------------------------------------------
    std::span<const Point> PointSpan() const {
        return {Points.data(), static_cast<std::size_t>(std::clamp(PointCount, 0, kPlusObjectMaxPoints))};
    }
    std::vector<BlockSpan> Blocks() const { return ScanBlocks(PointSpan()); }
    int CountBlocks() const { return static_cast<int>(Blocks().size()); }
    bool IsPointIndex(int index) const { return tessaro::IsPointIndex(PointSpan(), index); }
    int BlockIndexOfStart(int index) const { return tessaro::BlockIndexOfStart(PointSpan(), index); }
    int BlockLastControl(int block) const;
    void SetBlockTerminator(int block, Point p);
    // The block structure as it is now, for commands that move block starts: once a start
    // moved, its block no longer scans as closed until its terminator follows.
    struct Structure {
        std::vector<BlockSpan> blocks;
        std::vector<int> startOf;      // per index: the block starting there, else -1
        std::vector<char> pointIndex;  // per index: IsPointIndex
        bool IsPoint(int i) const { return i >= 0 && i < static_cast<int>(pointIndex.size()) && pointIndex[static_cast<std::size_t>(i)]; }
        const BlockSpan* StartingAt(int i) const {
            if (i < 0 || i >= static_cast<int>(startOf.size()) || startOf[static_cast<std::size_t>(i)] < 0) return nullptr;
            return &blocks[static_cast<std::size_t>(startOf[static_cast<std::size_t>(i)])];
        }
    };
    Structure CurrentStructure() const;
    // Moves point i; when it starts a block of `s`, the block's terminator follows.
    void MovePointTo(const Structure& s, int i, Point p);
    std::optional<BlockSpan> Block(int block) const;
    // The whole block, terminator included; empty when it does not exist.
    std::vector<Point> GetBlockPoints(int block) const;
    // Bounding rectangle in canvas pixels of the block's points without the terminator;
    // an empty rectangle when the block does not exist.
    Rect GetBlockRect(int block) const;
    // Moves points index.. one place up and stores p at index (the caller checks the room).
    void InsertPoint(int index, Point p);
    bool IsDrawingPoint(int index) const { return index >= 0 && index % 3 == 0; }
    std::int32_t FillOfBlock(int block) const {
        return block >= 0 && block < kPlusObjectMaxBlocks ? BlockFill[static_cast<std::size_t>(block)] : 0;
    }

    // ---- canvas mapping -----------------------------------------------------------------
    int CanvasWidth() const { return std::max(CanvasRect.right - CanvasRect.left, 1); }
    int CanvasHeight() const { return std::max(CanvasRect.bottom - CanvasRect.top, 1); }
    Point GridToCanvas(Point g) const;
    Point CanvasToGrid(Point c) const;
    Point GridToClient(Point g) const;
    Point ClientToGrid(Point c) const;

    // ---- selection ----------------------------------------------------------------------
    // False (and nothing done) when there is no current point.
    bool ClearPointSelection();
    bool PointButtonsEnabled = true;  // insert before, insert after, delete
    void EnablePointButtons(bool on) { PointButtonsEnabled = on; }
    // The lowest selected index below PointCount - 3, or -1.
    int LowestSelectedIndex() const;
    // After the point list got shorter: flags past its end cleared, a current point or
    // selected block that no longer exists becomes -1.
    void DropSelectionPastEnd();

    // ---- labels -------------------------------------------------------------------------
    std::string PointCountLabel() const;  // "(n / 240)"
    std::string PositionLabel() const;    // "(x, y)" of the current point, or empty
    std::string BlockSizeLabel() const;   // "(n)" points of the selected block, or empty

    // ---- undo ---------------------------------------------------------------------------
    void SaveEditorUndo();
    // Undo (true) or redo (false); false when there was no step.
    bool StepEditorUndo(bool undo);
    int UndoCount() const { return undoCount_; }
    int RedoCount() const { return redoCount_; }

    // ---- closing ------------------------------------------------------------------------
    // OK with the text of the name field (CP932): refused with 30311 (empty), 30316 (a "/",
    // since the name becomes the exported file's name) or 30315 (over 20 bytes); otherwise the
    // name is taken and true returned.
    bool AcceptName(std::string_view name);
    // The same for the name as typed (UTF-8); a character CP932 cannot hold is refused with
    // 30319 and that character.
    bool AcceptNameText(std::string_view utf8);
    // Cancel: IDCANCEL to close without saving, IDOK to run OK, 0 to stay. Asks 30113 when
    // there are undo or redo steps.
    int AskCancel();

    // ---- point commands -----------------------------------------------------------------
    void InsertSegmentPoints(bool after);
    void DeleteDrawingPoints();
    // The Delete key: the selected block, else the selected drawing points.
    void DeleteKey();
    void DeleteSelectedBlock();
    // Aligns the selected points on the current point's y (alignY) or x.
    void AlignToCurrentPoint(bool alignY);
    void AlignOnStraightLine();
    void MovePointsByKey(int dx, int dy, bool ctrl);
    void NextPoint();
    void PreviousPoint();
    void SelectAll();

    // ---- block commands -----------------------------------------------------------------
    void CopyBlock();
    void PasteBlock();
    void AddStockBlock(StockBlock kind);
    // Appends a complete block list (the block file's points) after the checks of a paste:
    // 30326 at 30 blocks (or when the new blocks would pass 30), 30073 beyond 240 points.
    // The first control point of the first new block becomes current. False when refused.
    bool AppendBlocks(std::span<const Point> blockPoints);
    void SetSelectedBlockFill(int fill);
    void MoveBlockToEnd(bool front);
    void SelectNeighbourBlock(bool next);

    // ---- palette and display settings (written to the profile) --------------------------
    void SetPaletteEntry(int index, std::int32_t colour);
    void SetLineColor(std::int32_t colour);
    void SetLineWidth(int width);
    void SetPointSize(int size);
    void SetExpandMode(ExpandMode mode);

    // ---- shape transforms (block when one is selected, else the whole shape) ------------
    void FlipShape(bool horizontal);
    void RotateShapeQuarter(int degrees);
    // Stretches the whole shape over the grid; nothing when it already spans it.
    void FitShapeToGrid(ExpandMode mode);
    void ScaleByStep(ExpandMode mode, bool grow);
    void ScaleShapeByRatio(float ratioH, float ratioV);
    void ArrangeBlockOnCircle();

    // ---- block resizing and rotation by the mouse (canvas part) -------------------------
    // Scales the selected block so its pixel rectangle becomes `newRect` (canvas pixels),
    // the side opposite the handle fixed. An axis without extent is left as it is.
    void ResizeSelectedBlock(int handle, const Rect& newRect);
    // Turns the selected block about the centre of its pixel rectangle.
    void RotateSelectedBlock(double angle);

    // ---- painting support ---------------------------------------------------------------
    // Blocks whose start and the next two points are equal would read as ending at once:
    // their first control point is moved by one unit.
    void FixDegenerateBlockStarts();

    // ---- tracing picture (editors/TracingImage.cpp) --------------------------------------
    // Sets the picture file of `path` (the type from its extension; an unknown one does
    // nothing). With `remember` the path and type go to Last/BkImagePath and Last/BkImageExt
    // once the picture is loaded.
    bool LoadBackground(const std::string& path, bool remember);
    // The picture named by Last/BkImagePath and Last/BkImageExt; nothing when they are empty.
    bool LoadLastBackground();
    // Crops the picture to the band (client pixels, normalised); TrimMode ends.
    void CropBackground(const Rect& band);

    // ---- glyph import (editors/GlyphImport.cpp) ------------------------------------------
    // Replaces the shape by the outline of the first character of `text` (UTF-8) in the font
    // of CharFace, CharBold, CharItalic. The outline is converted into scratch first; the
    // shape is replaced (after an undo step) only when it fits 240 points and 30 blocks.
    // Returns the new point count, 0 when nothing changed.
    int ImportCharacterOutline(std::string_view text);

    // Glyph import result (editors/GlyphImport.cpp): the scratch of the last conversion.
    struct GlyphScratch {
        std::vector<Point> points;
        int blocks = 0;
    } GlyphPoints;

private:
    struct Step {
        std::array<std::int32_t, kPlusObjectMaxBlocks> fill{};
        int count = 0;
        std::array<Point, kPlusObjectMaxPoints> points{};
    };
    void Capture(Step& s) const;
    void Restore(const Step& s);
    static void Push(std::array<Step, kEditorUndoSlots>& ring, int& count, Step step);

    // The selected block's points, or all points, as index ranges for the transforms.
    std::vector<int> TransformIndices() const;
    Rect GridBounds(const std::vector<int>& indices) const;
    // Rebuilds the list from blocks in the given order (fill indices follow).
    void RebuildFromBlocks(const std::vector<int>& order);

    std::array<Step, kEditorUndoSlots> undo_{};
    std::array<Step, kEditorUndoSlots> redo_{};
    int undoCount_ = 0;
    int redoCount_ = 0;
};

// Reads a ratio as the size dialog does: leading blanks, an optional sign, digits with a
// decimal point (text that is not a number reads as 0). Accepted when 0 < value < 10;
// otherwise message 30074 with the text before it and nullopt.
std::optional<float> AcceptRatioText(std::string_view utf8, MessageOwner owner = nullptr);

}  // namespace tessaro
