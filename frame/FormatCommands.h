#pragma once
// The commands that change the selected objects without the mouse: turning them by fixed
// angles, the placement of their texts, separating texts and fixing objects, copying the
// focused node's attributes to the other selected nodes, and saving the focused object's
// attributes as the defaults of new objects.
#include "view/CommandTable.h"

namespace tessaro {
class EditorCore;
class EditTransaction;
}  // namespace tessaro

namespace tessaro::frame {

void RegisterFormatCommands(CommandTable& table, EditorCore& core);

// Shifts every node whose turned box (with its line) reaches out of the page, and every line
// with an end out of it, back into the page: on every page or on the current one. Counts of
// the nodes and lines moved.
struct FitResult {
    int nodes = 0;
    int arcs = 0;
};
FitResult FitObjectsIntoPage(EditorCore& core, bool allPages, EditTransaction& tx);

// Turns every selected object of the current page (its separated text in text mode) by
// `degrees` added to its angle; 0 sets the angle to 0, and makes a straight line horizontal
// (unless its ends are less than 5 units apart across). Nodes keep their centre in the page,
// arcs both ends. False when no object is focused.
bool RotateSelection(EditorCore& core, int degrees, EditTransaction& tx);

// Copies attributes of the focused object to every other selected node of the current page
// that is no image: 464 the kind, 462 the fill, 463 the frame line, 465 the text attributes,
// 32944 everything but the text (its rectangle and the centre stay). Each attribute goes only
// to the nodes it fits, as the property pane copies it: a focused line gives the nodes its
// line and text attributes but not its shape. False when no object is focused.
bool ApplyToOtherNodes(EditorCore& core, int command, EditTransaction& tx);

// "初期値にする": after the user's yes, the focused object's attributes (its own section,
// "NODE" or "ARC", and the fonts in "TEXT") or, for 460, its text rectangle's ("TEXT") become
// the defaults of new objects. False when nothing was saved.
bool SaveObjectDefaults(EditorCore& core);
bool SaveTextDefaults(EditorCore& core);

}  // namespace tessaro::frame
