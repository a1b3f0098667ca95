#pragma once
// The property pane without its window: which property set the pane shows for the focus
// (ShowPropertiesFor), the rows of that set built from the document, and the write-back of a
// committed value through one edit transaction (undo snapshot, store, copy to the selection,
// refresh). The window (properties/ui/CPropertiesWnd.h) binds a property grid to it.
//
// The sets are assembled from group builders, one list per set; the object group of the node,
// arc and arc-end sets is assembled from row builders (the kind rows of a node or of an arc,
// then the rows every object has). Further groups and rows plug in by adding a builder to
// PropertySetBuilders; nothing else changes.
//
// The model listens to the document's changes: after every change it builds the rows of the
// focus again, so what the pane shows is what the document holds.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/DocumentChanges.h"
#include "app/ObjectRecord.h"
#include "properties/CellProperties.h"
#include "properties/PropertyRow.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"

namespace tessaro {

class PropertyModel;

// What a builder reads.
class PropertyBuildContext {
public:
    PropertyBuildContext(PropertyModel& model, EditorCore& core, int currentIndex)
        : model_(model), core_(core), index_(currentIndex) {}
    PropertyModel& Model() { return model_; }
    EditorCore& Core() { return core_; }
    DocumentData& Document() { return core_.Document(); }
    DocumentHeader& Header() { return core_.Header(); }
    // The pane's current index: -1, an object index, or 10,000 + a table.
    int CurrentIndex() const { return index_; }
    // The pane's object (the set is built only while the index names one); null otherwise.
    ObjectRecord* Object();
    // The pane's table; null otherwise.
    TableRecord* Table();
    int TableIndex() const { return index_ >= kFocusedTableBase ? index_ - kFocusedTableBase : -1; }

private:
    PropertyModel& model_;
    EditorCore& core_;
    int index_;
};

// What a row's write-back works with: the pane's record, the open edit transaction and the
// shared steps of the write-back.
class RowEdit {
public:
    RowEdit(PropertyModel& model, EditorCore& core, EditTransaction& tx, int currentIndex)
        : model_(model), core_(core), tx_(tx), index_(currentIndex) {}
    PropertyModel& Model() { return model_; }
    EditorCore& Core() { return core_; }
    EditTransaction& Transaction() { return tx_; }
    DocumentData& Document() { return core_.Document(); }
    DocumentHeader& Header() { return core_.Header(); }
    int CurrentIndex() const { return index_; }
    int ObjectIndex() const { return index_; }
    int TableIndex() const { return index_ - kFocusedTableBase; }
    ObjectRecord& Object() { return core_.Document().ObjectArray[static_cast<std::size_t>(index_)]; }
    TableRecord& Table() { return core_.Document().TableArray[static_cast<std::size_t>(TableIndex())]; }

    // Copies the field the code names from the focused object to the other selected objects of
    // the current page (ApplyPropertyToSelection).
    void CopyToSelection(int code);
    // The pane's object was reshaped: its outline and the arc ends attached to it follow.
    void Outline() { tx_.Touch(index_); }
    // The pane's object's text is laid out again at the next paint.
    void ResetTextLayout();

private:
    PropertyModel& model_;
    EditorCore& core_;
    EditTransaction& tx_;
    int index_;
};

using GroupBuilder = std::function<void(PropertyBuildContext&, std::vector<PropertyGroup>&)>;
using RowsBuilder = std::function<void(PropertyBuildContext&, std::vector<PropertyRow>&)>;

struct PropertySetBuilders {
    // Group builders of sets 1..5 (index = PropertySetType), in the order the groups show.
    std::array<std::vector<GroupBuilder>, 6> groups;
    // The object group "オブジェクト": the kind rows of a node or of an arc, then the rows
    // every object has.
    std::vector<RowsBuilder> nodeKindRows;
    std::vector<RowsBuilder> arcKindRows;
    std::vector<RowsBuilder> commonObjectRows;
};
// Every group the program has.
PropertySetBuilders DefaultPropertySetBuilders();

// A gradation to edit in the gradation editor, and where its saved gradations live.
struct GradationRequest {
    Gradation gradation;
    bool forPage = false;     // the page background: no rotate flag
    std::string slotFolder;   // the saved gradations' folder
};
// Runs the editor; the edited gradation, or nothing when the user cancelled.
using GradationDialog = std::function<std::optional<Gradation>(const GradationRequest&)>;

class PropertyModel : public DocumentListener {
public:
    explicit PropertyModel(EditorCore& core, PropertySetBuilders builders = DefaultPropertySetBuilders());
    ~PropertyModel() override;
    PropertyModel(const PropertyModel&) = delete;
    PropertyModel& operator=(const PropertyModel&) = delete;

    EditorCore& Core() { return core_; }
    const PropertySetBuilders& Builders() const { return builders_; }

    // ---- what the pane shows ------------------------------------------------------------
    // 0: nothing (caption "プロパティ"). 10,000 + t: table t. Anything else: the focus - the
    // view set when nothing is focused, the table set for a focused table, a node's or an
    // arc's set, the arc-end set for an arc focused on an end.
    void ShowPropertiesFor(int what);
    // Builds the rows of what is shown again from the document.
    void Refresh();

    int CurrentIndex() const { return currentIndex_; }
    int SetType() const { return setType_; }
    // "プロパティ", "プロパティ[ビュー]", ... (UTF-8)
    std::string Caption() const;
    const std::vector<PropertyGroup>& Groups() const { return groups_; }
    const PropertyRow* FindRow(const std::string& name) const;
    // Counts the builds; a window compares it to know when to show the rows again.
    unsigned Revision() const { return revision_; }
    // Told after every build.
    std::function<void()> Rebuilt;

    // ---- write-back ---------------------------------------------------------------------
    enum class CommitResult {
        Ignored,    // no such row, or the pane no longer matches the document: no undo step
        Unchanged,  // an undo step was taken, nothing stored
        Changed,
    };
    // Writes a committed value back: undo snapshot, the row's conversion, clamp and store,
    // the copy to the selection and the refresh, in one edit transaction. Open in-place
    // editors are ended first (EndOpenEditors); one that stays open stops the write-back.
    CommitResult Commit(const std::string& rowName, const PropertyInput& input);
    // The button of a TextButton or LinkButton row; open in-place editors are ended first, as
    // for Commit.
    void Press(const std::string& rowName);
    // True while the pane's index still names what the shown set was built for.
    bool StillValid() const;

    // ---- operations of the rows ---------------------------------------------------------
    // Runs the gradation editor on the page background (row -1) or on the object `row`, and
    // stores the result; nothing is redrawn (the caller's transaction refreshes). True when
    // the user applied.
    bool EditGradation(int row);
    // The page size (kept within the content) and the page background; the caller's
    // transaction refreshes every page.
    void SetPageSize(EditTransaction& tx, int height, int width);
    // -1 opens the gradation editor on the page background. False when nothing changed.
    bool SetPageColor(EditTransaction& tx, std::int32_t color);
    // The hyperlink button: after asking, removes the link of the pane's object (only that one).
    void DeleteLink();
    // The text button: edits the pane's object's text through EditObjectText.
    void EditText();

    // ---- hooks of the window side -------------------------------------------------------
    GradationDialog RunGradationDialog;
    // The selected cell range (nothing selected: an invalid range); by default the table
    // engine's.
    std::function<CellRange()> SelectedCellRange;
    // The text dialog on the focused object (the window runs its command); true when it ran.
    std::function<bool()> EditObjectText;
    // Owner of the questions the rows ask.
    MessageOwner Owner = nullptr;

private:
    void OnDocumentChanged(const DocumentChange& change) override;
    void Build();

    EditorCore& core_;
    PropertySetBuilders builders_;
    int currentIndex_ = -1;
    int setType_ = kPropertySetNone;
    int shownPart_ = -1;  // FocusedPart the arc-end set was built for
    std::vector<PropertyGroup> groups_;
    unsigned revision_ = 0;
    bool committing_ = false;
};

// The grid's colours from the profile (section "Subject", "Col0".."Col6", decimal colour
// values; an empty or unreadable value keeps the default): background, text, group
// background, group text, description background, description text, lines.
std::array<std::uint32_t, 7> LoadGridColors();

}  // namespace tessaro
