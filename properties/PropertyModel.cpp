#include "properties/PropertyModel.h"

#include <cstdlib>
#include <span>

#include "app/NameTables.h"
#include "diagram/ObjectTextLayout.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/ShiftJis.h"
#include "platform/UserDataFolder.h"
#include "properties/PropertyCodes.h"
#include "view/ContentBounds.h"
#include "view/InPlaceEditing.h"
#include "view/TableEditing.h"

namespace tessaro {

// ---- contexts ---------------------------------------------------------------------------------

ObjectRecord* PropertyBuildContext::Object() {
    DocumentData& doc = core_.Document();
    if (index_ < 0 || index_ >= doc.ObjectsInUse()) return nullptr;
    return &doc.ObjectArray[static_cast<std::size_t>(index_)];
}

TableRecord* PropertyBuildContext::Table() {
    DocumentData& doc = core_.Document();
    const int t = TableIndex();
    if (t < 0 || t >= doc.TablesInUse()) return nullptr;
    return &doc.TableArray[static_cast<std::size_t>(t)];
}

void RowEdit::CopyToSelection(int code) { ApplyPropertyToSelection(core_, code, tx_); }

void RowEdit::ResetTextLayout() {
    ObjectWorkArray& work = core_.Work();
    ResetTextLayoutCache(std::span<ObjectWork>(work.data(), work.size()), index_);
}

// ---- the model ---------------------------------------------------------------------------------

PropertyModel::PropertyModel(EditorCore& core, PropertySetBuilders builders)
    : core_(core), builders_(std::move(builders)) {
    // The cell range the table engine keeps; a window may put another source in its place.
    SelectedCellRange = [this] {
        const CTableSub& t = TableEngine(core_);
        return CellRange{t.RangeTable, t.RangeFirstColumn, t.RangeLastColumn, t.RangeFirstRow, t.RangeLastRow};
    };
    core_.App().Changes.Subscribe(this);
}

PropertyModel::~PropertyModel() { core_.App().Changes.Unsubscribe(this); }

void PropertyModel::ShowPropertiesFor(int what) {
    DocumentData& doc = core_.Document();
    const DocumentHeader& h = doc.DocumentHeader;
    int index = -1;
    int set = kPropertySetNone;
    if (what == 0) {
        // Nothing.
    } else if (what >= kFocusedTableBase) {
        if (what - kFocusedTableBase < doc.TablesInUse()) {
            index = what;
            set = kPropertySetTable;
        }
    } else {
        const int f = h.FocusedObject;
        if (f >= kFocusedTableBase) {
            // A focused table shows the table set; its index is no object to read.
            if (f - kFocusedTableBase < doc.TablesInUse()) {
                index = f;
                set = kPropertySetTable;
            } else {
                set = kPropertySetView;
            }
        } else if (f < 0 || f >= doc.ObjectsInUse()) {
            set = kPropertySetView;
        } else {
            index = f;
            const ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(f)];
            if (r.IsNode()) set = kPropertySetNode;
            else if (r.IsArc()) set = (h.FocusedPart == 0 || h.FocusedPart == 9) ? kPropertySetArcEnd : kPropertySetArc;
        }
    }
    currentIndex_ = index;
    setType_ = set;
    shownPart_ = h.FocusedPart;
    Build();
}

void PropertyModel::Refresh() {
    // An empty pane, or one whose record went, shows the focus again (the page when nothing is
    // focused): a blank pane would stay blank until the next selection.
    if (!StillValid()) {
        ShowPropertiesFor(1);
        return;
    }
    Build();
}

void PropertyModel::Build() {
    groups_.clear();
    PropertyBuildContext ctx(*this, core_, currentIndex_);
    if (setType_ > kPropertySetNone && setType_ < static_cast<int>(builders_.groups.size()))
        for (const GroupBuilder& b : builders_.groups[static_cast<std::size_t>(setType_)]) b(ctx, groups_);
    ++revision_;
    if (Rebuilt) Rebuilt();
}

std::string PropertyModel::Caption() const { return sjis::ToUtf8(PropertyPaneTitle(setType_)); }

const PropertyRow* PropertyModel::FindRow(const std::string& name) const {
    for (const PropertyGroup& g : groups_)
        for (const PropertyRow& r : g.rows)
            if (r.name == name) return &r;
    return nullptr;
}

bool PropertyModel::StillValid() const {
    DocumentData& doc = core_.Document();
    const DocumentHeader& h = doc.DocumentHeader;
    switch (setType_) {
        case kPropertySetView: return currentIndex_ == -1;
        case kPropertySetTable:
            return currentIndex_ >= kFocusedTableBase && currentIndex_ - kFocusedTableBase < doc.TablesInUse();
        case kPropertySetNode:
        case kPropertySetArc:
        case kPropertySetArcEnd: {
            // The copy to the selection reads the focused object: it must be the pane's.
            if (currentIndex_ < 0 || currentIndex_ >= doc.ObjectsInUse() || h.FocusedObject != currentIndex_)
                return false;
            const ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(currentIndex_)];
            if (setType_ == kPropertySetNode) return r.IsNode();
            if (!r.IsArc()) return false;
            return setType_ == kPropertySetArc || h.FocusedPart == shownPart_;
        }
        default: return false;
    }
}

PropertyModel::CommitResult PropertyModel::Commit(const std::string& rowName, const PropertyInput& input) {
    if (committing_) return CommitResult::Ignored;
    // What is typed in an editor on the canvas is stored first, so the value lands on the
    // document as it then is and the editor's closing cannot store over it. An editor that
    // must stay open (a character the document cannot store) keeps the value from landing.
    if (!EndOpenEditors(core_)) {
        Build();
        return CommitResult::Ignored;
    }
    const PropertyRow* row = FindRow(rowName);
    if (row == nullptr || !row->apply) return CommitResult::Ignored;
    // The pane may show a record that an edit elsewhere removed or replaced: show the focus
    // again instead of writing into whatever that index holds now.
    if (!StillValid()) {
        ShowPropertiesFor(1);
        return CommitResult::Ignored;
    }
    // The row may go with a rebuild while it runs (a dialog, a notification).
    const RowApply apply = row->apply;
    committing_ = true;
    EditTransaction tx(core_);
    tx.SetOrigin(this);
    RowEdit edit(*this, core_, tx, currentIndex_);
    const RowResult result = apply(edit, input);
    if (result == RowResult::Unchanged) {
        tx.Cancel();
        committing_ = false;
        // What the pane shows goes back to what the document holds.
        Build();
        return CommitResult::Unchanged;
    }
    tx.Commit();
    committing_ = false;
    Build();
    return CommitResult::Changed;
}

void PropertyModel::Press(const std::string& rowName) {
    // The button's dialog or question works on the document with the open editor's text in it.
    if (FindRow(rowName) == nullptr || !EndOpenEditors(core_)) return;
    const PropertyRow* row = FindRow(rowName);
    if (row == nullptr || !row->press || !StillValid()) return;
    const auto press = row->press;
    press(*this);
}

void PropertyModel::OnDocumentChanged(const DocumentChange& change) {
    // The write-back builds again itself once its transaction is done.
    if (committing_ && change.origin == this) return;
    if (change.what & (kChangeSelection | kChangeDocument)) {
        ShowPropertiesFor(1);
        return;
    }
    if (change.what & (kChangeObjects | kChangePages | kChangeView)) Refresh();
}

// ---- operations of the rows -------------------------------------------------------------------

bool PropertyModel::EditGradation(int row) {
    const std::string folder = UserDataFolder::SubFolder("Grade");
    if (folder.empty()) {
        ShowMessage(30002, Owner, {}, MB_OK | MB_ICONERROR);
        return false;
    }
    if (!RunGradationDialog) return false;
    DocumentData& doc = core_.Document();
    DocumentHeader& h = doc.DocumentHeader;
    GradationRequest request;
    request.slotFolder = folder;
    if (row == -1) {
        request.forPage = true;
        request.gradation.Type = h.PageBackgroundType;
        request.gradation.Colors = h.PageBackgroundColors;
    } else {
        if (row < 0 || row >= doc.ObjectsInUse()) return false;
        request.gradation = doc.ObjectArray[static_cast<std::size_t>(row)].Gradation;
    }
    const std::optional<Gradation> result = RunGradationDialog(request);
    if (!result) return false;
    if (row == -1) {
        h.PageBackgroundType = result->Type;
        h.PageBackgroundColors = result->Colors;
    } else {
        // The record may have gone while the dialog ran.
        if (row >= doc.ObjectsInUse()) return false;
        doc.ObjectArray[static_cast<std::size_t>(row)].Gradation = *result;
    }
    return true;
}

void PropertyModel::SetPageSize(EditTransaction& tx, int height, int width) {
    CanvasController& canvas = core_.Canvas();
    DocumentHeader& h = core_.Header();
    const double zoom = canvas.Zoom();
    const Rect bounds = GetContentBounds(core_.Document(), core_.Work(), zoom);
    // The page never cuts off content, whatever the spin range says.
    if (zoom > 0.0) {
        width = std::max(width, TruncToInt(bounds.right / zoom));
        height = std::max(height, TruncToInt(bounds.bottom / zoom));
    }
    h.PageWidth = width;
    h.PageHeight = height;
    canvas.UpdateScrollSizes();
    canvas.ScrollTo(h.SavedScrollPos);
    if (PageListWindow* list = core_.App().ThePageList) list->RecalcThumbnailLayout();
    tx.SetChange(kChangePages);
    tx.SetScope(EditTransaction::Scope::AllPages);
}

bool PropertyModel::SetPageColor(EditTransaction& tx, std::int32_t color) {
    DocumentHeader& h = core_.Header();
    if (color == -1) {
        if (!EditGradation(-1)) return false;
    } else {
        h.PageBackgroundType = -1;
    }
    h.PageColor = color;
    tx.SetChange(kChangePages);
    tx.SetScope(EditTransaction::Scope::AllPages);
    return true;
}

void PropertyModel::DeleteLink() {
    if (currentIndex_ < 0 || currentIndex_ >= core_.Document().ObjectsInUse()) return;
    if (!core_.Document().ObjectArray[static_cast<std::size_t>(currentIndex_)].HasLink()) return;
    if (ShowMessage(30023, Owner, {}, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const int index = currentIndex_;
    EditTransaction tx(core_);
    ObjectRecord& r = core_.Document().ObjectArray[static_cast<std::size_t>(index)];
    r.Link.clear();
    r.Link.shrink_to_fit();
}

void PropertyModel::EditText() {
    if (currentIndex_ < 0 || !EditObjectText) return;
    if (EditObjectText()) Refresh();
}

// ---- grid colours -----------------------------------------------------------------------------

std::array<std::uint32_t, 7> LoadGridColors() {
    std::array<std::uint32_t, 7> colors = {0xFEF3E4, 0xA5462E, 0xD1ECC8, 0x316621, 0xD8E5FF, 0x000080, 0x0000FF};
    for (int n = 0; n < 7; ++n) {
        const std::string text = AppProfile().GetString("Subject", "Col" + std::to_string(n), "");
        if (text.empty()) continue;
        char* end = nullptr;
        const long long v = std::strtoll(text.c_str(), &end, 10);
        if (end == text.c_str() || v < 0 || v > 0xFFFFFF) continue;
        colors[static_cast<std::size_t>(n)] = static_cast<std::uint32_t>(v);
    }
    return colors;
}

}  // namespace tessaro
