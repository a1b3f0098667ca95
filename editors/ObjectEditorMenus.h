#pragma once
// The shape editor's command ids, its three menus (the right-button menus "View" and "Block",
// and the add-block menu of its block button) and the rules by which they grey and tick their
// items. The dialog keeps a command table of its own built here; its menus open through the
// pop-up helper with that table, like every other menu of the editor.
#include <functional>
#include <vector>

#include "editors/EditorCanvas.h"
#include "view/CommandTable.h"
#include "view/MenuEntry.h"

namespace tessaro::editors {

// Command ids of the editor's buttons, menus and keys.
enum ObjEditCommand : int {
    kEdInsertAfter = 1006, kEdDelete = 1007, kEdInsertBefore = 1009, kEdBlockMenu = 1010,
    kEdUndo = 1013, kEdCheck = 1019, kEdRedo = 1020, kEdChars = 1023,
    kEdAlignH = 1034, kEdAlignV = 1035, kEdStraight = 1036, kEdExpand = 1037, kEdContract = 1038,
    kEdUndoKey = 336, kEdRedoKey = 337, kEdSelectAll = 347,
    kEdFlipH = 415, kEdFlipV = 416, kEdKeyLeft = 451, kEdKeyRight = 452, kEdKeyUp = 453, kEdKeyDown = 454,
    kEdAlignHMenu = 455, kEdAlignVMenu = 456, kEdFront = 558, kEdBack = 560,
    kEdRotate90 = 562, kEdRotate180 = 563, kEdRotate270 = 564, kEdDeleteKey = 572, kEdFit = 573,
    kEdImageSet = 574, kEdTrim = 575, kEdImageLast = 576, kEdBrighten = 577, kEdDarken = 578,
    kEdInvert = 579, kEdTab = 584, kEdBackTab = 585, kEdImageClear = 586,
    kEdPaste = 655, kEdCopy = 656, kEdDeleteBlock = 657, kEdFill1 = 658, kEdFill7 = 664,
    kEdShrink = 665, kEdGrow = 666, kEdNextBlock = 668, kEdPrevBlock = 669, kEdFill0 = 670,
    kEdRatio = 671, kEdGridFront = 705, kEdFitWidth = 706, kEdFitHeight = 707,
    kEdGrowWidth = 708, kEdGrowHeight = 709, kEdShrinkWidth = 710, kEdShrinkHeight = 711,
    kEdCircle = 712, kEdImageCheck = 717,
    kEdSample1 = 32945, kEdSample7 = 32951, kEdGridPause = 32952,
    kEdAddMinimal = 33110, kEdAddSquare = 33111, kEdAddEllipse = 33112, kEdAddFromFile = 33113,
    kEdSaveBlock = 33114,
};

// The menus, by their number in the dialog's table.
inline constexpr MenuId kEditorViewMenu = 1;      // right click outside every block
inline constexpr MenuId kEditorBlockMenu = 2;     // right click on a block
inline constexpr MenuId kEditorAddBlockMenu = 3;  // the block button's menu

const std::vector<MenuEntry>& ObjectEditorMenuEntries(EditorPopup which);
const std::vector<MenuEntry>& AddBlockMenuEntries();
inline MenuId ObjectEditorMenuId(EditorPopup which) {
    return which == EditorPopup::View ? kEditorViewMenu : kEditorBlockMenu;
}

// Every item of the three menus runs `run` with its id. View: the picture commands are grey
// without a tracing picture, the six steps of growing and shrinking while a block is selected;
// the grid switches and the inversion are ticked while on. Block: the stacking order is grey
// with fewer than two blocks; the block's fill is ticked. Add-block: saving to a file is grey
// without a selected block.
void RegisterObjectEditorMenus(CommandTable& table, const EditorCanvas& canvas, std::function<void(int)> run);

}  // namespace tessaro::editors
