/*
 * Shows the groups and rows of a PropertyModel in a property grid, with a description area below,
 * and carries edits back. A rebuilt model schedules a refill, which updates values in place while
 * the layout key stays the same and otherwise creates all items again. An edit reaches OnChanged,
 * is turned into a PropertyInput and committed, and the resulting rows return to the grid by the
 * same refill. Refills started by events wait until the event is over, because they can delete the
 * item that sent it. An event filter also commits a typed value before a click elsewhere in the
 * same top-level window takes effect.
 */
#include "properties/ui/CPropertiesWnd.h"

#include <algorithm>

#include <wx/image.h>
#include <wx/propgrid/propgrid.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "properties/PropertyImages.h"
#include "properties/ui/PropertyItems.h"

namespace tessaro {
namespace {

// The encoding is named explicitly, because a plain wxString conversion would use the locale's and
// could spoil the Japanese texts.
wxString U(const std::string& s) { return wxString::FromUTF8(s); }
wxString U(const char* s) { return wxString::FromUTF8(s); }

// Red is in the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255.
wxColour FromColorRef(std::uint32_t c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// What decides the grid's items: when only values differ they are updated in place.
std::string LayoutOf(const PropertyModel& model) {
    // Set type and index are part of the key, so another object gets new items even if its rows
    // look alike. Kind, label, visibility, automatic label and options are in it because ShowValue
    // cannot change them on an existing item. Numbers, texts and chosen indexes are left out;
    // otherwise each edit would rebuild the grid and lose the selection.
    std::string key = std::to_string(model.SetType()) + "|" + std::to_string(model.CurrentIndex());
    for (const PropertyGroup& g : model.Groups()) {
        key += "[" + g.name;
        for (const PropertyRow& r : g.rows) {
            key += "|" + r.name + ":" + std::to_string(static_cast<int>(r.kind)) + ":" + r.label + ":" +
                   (r.visible ? "v" : "h") + ":" + r.automaticLabel;
            for (const std::string& o : r.options) key += "," + o;
        }
        key += "]";
    }
    return key;
}

// Expects a valid surface; Picture checks this first. The pixels are copied one by one because
// wxImage keeps separate colour bytes.
wxBitmap ToBitmap(const ImageSurface& s) {
    wxImage image(s.Width(), s.Height());
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const ColorRef c = s.GetPixel(x, y);
            image.SetRGB(x, y, ColorRefRed(c), ColorRefGreen(c), ColorRefBlue(c));
        }
    return wxBitmap(image);
}

}  // namespace

// The child windows are created before the handlers and ApplyLook, which use them. The model gets
// its Rebuilt callback before its first ShowPropertiesFor.
CPropertiesWnd::CPropertiesWnd(wxWindow* parent, EditorCore& core, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(200, 200), wxCLIP_CHILDREN | wxCLIP_SIBLINGS | wxTAB_TRAVERSAL),
      core_(core),
      model_(core),
      slot_(core.App().ThePropertiesPane, this) {
    // The extra editors, the spin control among them, must be registered before an item uses one.
    wxPropertyGrid::RegisterAdditionalEditors();
    // These are static wxPropertyGrid settings and apply to the boolean items of other grids in
    // the program too.
    wxPropertyGridInterface::SetBoolChoices(U("する"), U("しない"));
    // A size from the start: the description box is laid out at once.
    grid_ = new PropertyGridCtrl(this, 2, wxSize(200, 120),
                                 wxPG_SPLITTER_AUTO_CENTER | wxPG_BOLD_MODIFIED | wxPG_DEFAULT_STYLE);
    // The description area under the grid: the item's name and a few lines of its description.
    description_ = new wxPanel(this, wxID_ANY);
    descriptionTitle_ = new wxStaticText(description_, wxID_ANY, wxEmptyString);
    descriptionTitle_->SetFont(descriptionTitle_->GetFont().Bold());
    // Without automatic resizing the text keeps the area its sizer gives it when the label
    // changes.
    descriptionText_ = new wxStaticText(description_, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                        wxST_NO_AUTORESIZE);
    auto* text = new wxBoxSizer(wxVERTICAL);
    text->Add(descriptionTitle_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kDescriptionMargin);
    text->Add(descriptionText_, 1, wxEXPAND | wxALL, kDescriptionMargin);
    description_->SetSizer(text);
    // The grid and the description share the pane by LayoutPane, not by a sizer: a sizer would
    // hand the grid a height of zero or less whenever the pane is lower than the description.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        LayoutPane();
    });
    grid_->Bind(wxEVT_PG_CHANGED, &CPropertiesWnd::OnChanged, this);
    grid_->Bind(wxEVT_PG_SELECTED, [this](wxPropertyGridEvent& e) {
        e.Skip();
        ShowDescription(e.GetProperty());
    });
    // The panel has nothing to type into, so focus given to it is passed to the grid.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        if (grid_) grid_->SetFocus();
    });
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& e) {
        e.Skip();
        ApplyLook();
    });
    model_.Owner = this;
    model_.Rebuilt = [this] { ScheduleRefill(); };
    ApplyLook();
    // An empty grid until the canvas shows something.
    model_.ShowPropertiesFor(0);
    // Fills the grid at once instead of waiting for the event loop. A refill already queued by the
    // line before still runs later, which does no harm.
    RefillNow();
    // Comes last, since from here on FilterEvent is called for the application's events and needs
    // the members to be ready.
    wxEvtHandler::AddFilter(this);
}

// The filter goes first, so that no event reaches a pane being destroyed. Rebuilt is cleared
// because its lambda holds this.
CPropertiesWnd::~CPropertiesWnd() {
    wxEvtHandler::RemoveFilter(this);
    model_.Rebuilt = {};
}

// Sees events before their windows handle them. Double clicks are listed because the second press
// arrives as its own event type, not as a button down. Event_Skip lets the click go on as usual,
// and an event object that is no window becomes null, which the commit ignores.
int CPropertiesWnd::FilterEvent(wxEvent& event) {
    const wxEventType t = event.GetEventType();
    if (t == wxEVT_LEFT_DOWN || t == wxEVT_RIGHT_DOWN || t == wxEVT_MIDDLE_DOWN || t == wxEVT_LEFT_DCLICK ||
        t == wxEVT_RIGHT_DCLICK)
        CommitEditorBeforeClickOn(wxDynamicCast(event.GetEventObject(), wxWindow));
    return wxEventFilter::Event_Skip;
}

void CPropertiesWnd::CommitEditorBeforeClickOn(wxWindow* target) {
    // A value typed into the grid is stored before the window clicked acts: the canvas would
    // otherwise change the focus first and the value would arrive for another object.
    if (!grid_ || target == nullptr || !grid_->GetEditorControl() || !grid_->IsEditorsValueModified()) return;
    // Clicks in the grid and its editor are the grid's own business; clicks in another window
    // (a dialog) leave the pane alone.
    if (target == grid_ || grid_->IsDescendant(target)) return;
    if (wxGetTopLevelParent(target) != wxGetTopLevelParent(this)) return;
    // The grid sends its changed event during this call, so OnChanged has stored the value before
    // the click is handled.
    grid_->CommitChangesFromEditor();
}

// Commits a typed value without a click to judge by. OnChanged sets writingBack_ around Commit, so
// code that runs inside that commit and calls this cannot start a second one from the same editor.
void CPropertiesWnd::CommitPendingEdit() {
    // While a committed value is being written back there is nothing pending: the value is it.
    if (writingBack_) return;
    if (grid_ && grid_->GetEditorControl() && grid_->IsEditorsValueModified()) grid_->CommitChangesFromEditor();
}

int CPropertiesWnd::DescriptionHeight() const {
    // The name and three lines of text; most descriptions are two.
    const int title = descriptionTitle_->GetCharHeight();
    // Measured with a Japanese character, since its font may be taller than the Latin one.
    const int line = descriptionText_->GetTextExtent(U("あ")).y;
    // The three margins are the one above the name, the one between name and text, and the one
    // below the text.
    return title + 3 * line + 3 * kDescriptionMargin;
}

// The description gets what is left after three grid rows, up to its full height. With rows of 20
// pixels, a pane 100 high leaves it at most 40; in a pane 50 high it gets 0 and is hidden, and the
// grid takes all 50.
void CPropertiesWnd::LayoutPane() {
    if (!grid_ || !description_) return;
    const wxSize client = GetClientSize();
    // A pane without an area keeps its last layout, and no child is given an empty or negative
    // size.
    if (client.x <= 0 || client.y <= 0) return;
    // The grid first: it keeps three rows while the description can shrink to nothing.
    const int gridMin = 3 * std::max(grid_->GetRowHeight(), 1);
    const int description = std::clamp(client.y - gridMin, 0, DescriptionHeight());
    grid_->SetSize(0, 0, client.x, client.y - description);
    description_->Show(description > 0);
    if (description > 0) {
        description_->SetSize(0, client.y - description, client.x, description);
        description_->Layout();
    }
}

wxPropertyGrid* CPropertiesWnd::Grid() const { return grid_; }

wxPGProperty* CPropertiesWnd::Item(const std::string& rowName) const {
    // Works because MakeItem gives each item its row's name; a name without an item gives null.
    return grid_ ? grid_->GetPropertyByName(U(rowName)) : nullptr;
}

// The model changes first, so the pane is asked to appear only once it has the new content. The
// callback is optional.
void CPropertiesWnd::ShowPropertiesFor(int what) {
    model_.ShowPropertiesFor(what);
    if (ShowPaneRequest) ShowPaneRequest();
}

// Several rebuilds within one event lead to one refill, because the flag stays set until the
// queued call runs. CallAfter delays it past the current event, whose item Refill may delete.
void CPropertiesWnd::ScheduleRefill() {
    if (refillPending_) return;
    refillPending_ = true;
    CallAfter([this] {
        refillPending_ = false;
        Refill();
    });
}

void CPropertiesWnd::RefillNow() {
    refillPending_ = false;
    Refill();
}

// Runs at start, when the system colours change and before each full refill. One palette entry may
// serve several parts: 0 the cells and the empty space, 2 the captions and the margin, 5 both
// description texts. The layout comes last because the new font can change the row height it
// depends on.
void CPropertiesWnd::ApplyLook() {
    wxPropertyGrid* grid = Grid();
    if (!grid) return;
    grid->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const std::array<std::uint32_t, 7> c = LoadGridColors();
    grid->SetCellBackgroundColour(FromColorRef(c[0]));
    grid->SetEmptySpaceColour(FromColorRef(c[0]));
    grid->SetCellTextColour(FromColorRef(c[1]));
    grid->SetCaptionBackgroundColour(FromColorRef(c[2]));
    grid->SetMarginColour(FromColorRef(c[2]));
    grid->SetCaptionTextColour(FromColorRef(c[3]));
    description_->SetBackgroundColour(FromColorRef(c[4]));
    descriptionTitle_->SetForegroundColour(FromColorRef(c[5]));
    descriptionText_->SetForegroundColour(FromColorRef(c[5]));
    grid->SetLineColour(FromColorRef(c[6]));
    LayoutPane();
}

void CPropertiesWnd::ShowDescription(wxPGProperty* item) {
    descriptionTitle_->SetLabel(item ? item->GetLabel() : wxString());
    descriptionText_->SetLabel(item ? item->GetHelpString() : wxString());
    // Wrap puts line breaks into the label, so it follows a fresh SetLabel each time. The lower
    // limit keeps the width positive in a narrow pane: a client width of 10 gives 20, not 2.
    descriptionText_->Wrap(std::max(description_->GetClientSize().x - 8, 20));
    description_->Layout();
}

void CPropertiesWnd::Refill() {
    if (!grid_) return;
    const std::string layout = LayoutOf(model_);
    // If an item is missing, the update stops halfway and the full rebuild below replaces
    // everything, so partly updated values do not stay.
    if (layout == shownLayout_ && UpdateValuesInPlace()) {
        shownRevision_ = model_.Revision();
        return;
    }
    wxPropertyGrid* grid = Grid();
    grid->Freeze();
    // Deletes all items, so pointers to them must not be kept across a refill.
    grid->Clear();
    ApplyLook();
    for (const PropertyGroup& g : model_.Groups()) {
        wxPGProperty* category = grid->Append(new wxPropertyCategory(U(g.label), U(g.name)));
        for (const PropertyRow& r : g.rows) {
            wxPGProperty* item = grid->AppendIn(category, MakeItem(r));
            item->SetHelpString(U(r.description));
            // Hidden rows get items too; UpdateValuesInPlace would otherwise miss them and force a
            // rebuild every time.
            if (!r.visible) item->Hide(true);
        }
    }
    grid->Thaw();
    // The item described before no longer exists, so its text is removed.
    ShowDescription(nullptr);
    shownLayout_ = layout;
    shownRevision_ = model_.Revision();
    // Reached only after a full rebuild; an update in place returns earlier.
    if (CaptionChanged) CaptionChanged(model_.Caption());
}

bool CPropertiesWnd::UpdateValuesInPlace() {
    for (const PropertyGroup& g : model_.Groups())
        for (const PropertyRow& r : g.rows) {
            wxPGProperty* item = Item(r.name);
            if (!item) return false;
            ShowValue(item, r);
        }
    Grid()->Refresh();
    return true;
}

// Renders each picture once and keeps it by list and index. A picture that cannot be rendered is
// kept as an empty bitmap, so it is not tried again, and the caller gets null. A returned pointer
// refers to the cache, which keeps ownership.
const wxBitmap* CPropertiesWnd::Picture(PropertyImageList list, int index) {
    const auto key = std::make_pair(static_cast<int>(list), index);
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        const ImageSurface s = RenderPropertyImage(list, index);
        it = pictures_.emplace(key, s.IsValid() ? ToBitmap(s) : wxBitmap()).first;
    }
    return it->second.IsOk() ? &it->second : nullptr;
}

// The caller takes the new item and hands it to the grid, which then owns and deletes it.
wxPGProperty* CPropertiesWnd::MakeItem(const PropertyRow& r) {
    const wxString label = U(r.label), name = U(r.name);
    wxPGProperty* item = nullptr;
    switch (r.kind) {
        case PropertyKind::Number: item = new NumberItemProperty(label, name, r.number, r.min, r.max); break;
        case PropertyKind::Check: item = new wxBoolProperty(label, name, r.number != 0); break;
        case PropertyKind::Color:
            item = new ColourItemProperty(label, name, r.automaticLabel, static_cast<std::int32_t>(r.number));
            break;
        case PropertyKind::TextChoice:
        case PropertyKind::ImageChoice: {
            wxPGChoices choices;
            for (std::size_t i = 0; i < r.options.size(); ++i) {
                // The value of each choice is its position, so the grid's selection and the row's
                // index mean the same option.
                wxPGChoiceEntry& e = choices.Add(U(r.options[i]), static_cast<int>(i));
                if (r.kind == PropertyKind::ImageChoice)
                    if (const wxBitmap* b = Picture(r.images, static_cast<int>(i))) e.SetBitmap(*b);
            }
            item = new ChoiceItemProperty(label, name, choices, r.index, U(r.text));
            break;
        }
        case PropertyKind::Font: item = new FontTextProperty(label, name, U(r.text)); break;
        case PropertyKind::TextButton:
        case PropertyKind::LinkButton: {
            // The name is copied into the callback, since the row belongs to the model and may be
            // gone by the time the button is pressed. Press waits for the end of the button's
            // event, as it may lead to a rebuild that deletes this item.
            const std::string rowName = r.name;
            item = new ButtonTextProperty(label, name, U(r.text), [this, rowName] {
                CallAfter([this, rowName] { model_.Press(rowName); });
            });
            break;
        }
        case PropertyKind::ReadOnlyText:
            item = new wxStringProperty(label, name, U(r.text));
            item->ChangeFlag(wxPG_PROP_READONLY, true);
            break;
    }
    return item;
}

// Counterpart of MakeItem for existing items. Setting a value from code sends no changed event, so
// a refill does not come back as a commit. Fonts, buttons and read-only texts take the default
// branch.
void CPropertiesWnd::ShowValue(wxPGProperty* item, const PropertyRow& r) {
    switch (r.kind) {
        case PropertyKind::Number: item->SetValue(wxVariant(wxLongLong(r.number))); break;
        case PropertyKind::Check: item->SetValue(r.number != 0); break;
        case PropertyKind::Color:
            if (auto* c = dynamic_cast<ColourItemProperty*>(item)) c->ShowColor(static_cast<std::int32_t>(r.number));
            break;
        case PropertyKind::TextChoice:
        case PropertyKind::ImageChoice:
            if (auto* c = dynamic_cast<ChoiceItemProperty*>(item)) c->ShowChoice(r.index, U(r.text));
            break;
        default: item->SetValue(U(r.text)); break;
    }
}

// Reads the edited value back from the item by the row's kind. An item without a row in the model
// is ignored.
void CPropertiesWnd::OnChanged(wxPropertyGridEvent& event) {
    wxPGProperty* item = event.GetProperty();
    if (!item) return;
    const std::string name = item->GetName().utf8_string();
    const PropertyRow* row = model_.FindRow(name);
    if (!row) return;
    PropertyInput input;
    const wxVariant value = item->GetValue();
    switch (row->kind) {
        case PropertyKind::Number: {
            // An empty box is no number: the stored value stays.
            if (value.IsType("long")) input.number = value.GetLong();
            else if (value.IsType("longlong")) input.number = value.GetLongLong().GetValue();
            else {
                // The refill puts the stored number back into the box.
                ScheduleRefill();
                return;
            }
            break;
        }
        // An unspecified value counts as off.
        case PropertyKind::Check: input.number = (!value.IsNull() && value.GetBool()) ? 1 : 0; break;
        case PropertyKind::Color:
            if (auto* c = dynamic_cast<ColourItemProperty*>(item)) input.number = c->ColorRefValue();
            break;
        case PropertyKind::TextChoice:
        case PropertyKind::ImageChoice:
            // Both are passed on because the callbacks differ: image choices read the index, text
            // choices such as the cell alignment read the text.
            input.index = item->GetChoiceSelection();
            input.text = item->GetValueAsString().utf8_string();
            break;
        default: input.text = item->GetValueAsString().utf8_string(); break;
    }
    // The model builds its rows again; the grid follows after this event (ScheduleRefill).
    writingBack_ = true;
    // Takes the copied name, and row is not used after this call, because Commit can rebuild the
    // rows it points into.
    model_.Commit(name, input);
    writingBack_ = false;
    // Needed even if the commit changed nothing: with a frame width of 100 stored, a typed 250 is
    // limited to 100 and reported Unchanged, and the refill makes the grid show 100 again. If
    // Rebuilt has already scheduled one, this call does nothing.
    ScheduleRefill();
}

// The parent window owns the pane and deletes it with its other children, so the caller must not
// delete the returned pointer while the parent still does so.
CPropertiesWnd* CreatePropertiesPane(wxWindow* parent, EditorCore& core, wxWindowID id) {
    return new CPropertiesWnd(parent, core, id);
}

}  // namespace tessaro
