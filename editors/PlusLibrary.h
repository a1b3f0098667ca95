#pragma once
// The document's plus-object library as its dialog manages it, without the window: the
// selection, the 10 x 10 grid of previews, new and modified definitions from the shape editor,
// deleting definitions no node uses (renumbering every reference), importing .plus files and
// catalogue entries, exporting, and the button states. Every change takes effect in the
// document at once; the caller is told before (BeforeChange) and after (AfterChange), so that
// each change is one undo step and marks the document modified.
#include <functional>
#include <string>
#include <vector>

#include "app/DocumentData.h"
#include "app/Geometry.h"
#include "platform/ImageSurface.h"
#include "platform/Messages.h"
#include "platform/Painter.h"

namespace tessaro {

class ObjectEditor;

// The first object (array order) that draws definition k: a node of kind 1000 + k, or a
// plus-object node whose overlay slots 0..14 hold k. -1 when none does.
int FindNodeUsingPlusObject(const DocumentData& doc, int k);
// Removes definition k and renumbers the kinds and overlay slots above it.
void DeletePlusObjectDef(DocumentData& doc, int k);

class PlusLibrary {
public:
    PlusLibrary(DocumentData& doc, MessageOwner owner = nullptr);

    int SelectedIndex = -1;
    bool SelectionButtons = false;  // export, modify, delete, delete all
    bool ImportEnabled = true;
    // Around every command that may change the document: BeforeChange first, while the
    // document is as it was; then AfterChange, saying whether it changed after all.
    std::function<void()> BeforeChange;
    std::function<void(bool changed)> AfterChange;

    int Count() const { return doc_.PlusObjectsInUse(); }
    bool NewEnabled() const { return Count() < kMaxPlusObjects; }
    std::string CountLabel() const;  // "(n / 100)"
    static std::string CountLabelFor(int count);
    const PlusObjectDef* Selected() const;

    // ---- grid -----------------------------------------------------------------------------
    // The cell k of the drawing area (the grid rectangle deflated by 3).
    static Rect CellRect(const Rect& area, int k);
    // The definition under a point of the grid rectangle (undeflated), or -1.
    int HitTest(const Rect& grid, Point p) const;
    // Paints the grid rectangle (client pixels) into `surface` made at its size.
    void Render(ImageSurface& surface, const Rect& grid) const;

    // ---- selection ------------------------------------------------------------------------
    void Click(int index);
    // Arrow keys: step -1, +1, -10, +10, wrapping to the last or the first definition.
    void MoveSelection(int step);

    // ---- new and modify through the shape editor ------------------------------------------
    // The working definition of a new shape: "無題", every fill index 1, no points (the editor
    // starts from its teardrop), seven random light colours.
    void PrepareNew(ObjectEditor& editor) const;
    // After the editor's OK: appends the shape (when there is room).
    bool AddNew(const ObjectEditor& editor);
    bool PrepareModify(ObjectEditor& editor) const;
    bool ApplyModify(const ObjectEditor& editor);

    // ---- delete ---------------------------------------------------------------------------
    // Deletes the selection unless a node uses it; then asks 30042 and returns the index of
    // the first such object when the user wants to see it (-1 otherwise).
    int DeleteSelected();
    // Deletes every definition no node uses, without asking.
    void DeleteAllUnused();

    // ---- import and export ----------------------------------------------------------------
    // Imports .plus files in order until the library is full (30051 once, import disabled).
    int ImportFiles(const std::vector<std::string>& paths);
    // One catalogue entry; the new definition becomes the selection.
    bool AddCatalogEntry(int category, int index);
    // A whole category: entries until one is refused or the category ends.
    int AddCatalogCategory(int category);
    bool ExportSelected(const std::string& path) const;

private:
    void Begin();
    void End(bool changed);
    void SelectionButtonsFromCount();

    DocumentData& doc_;
    MessageOwner owner_;
};

}  // namespace tessaro
