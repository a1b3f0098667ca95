#include "editors/PlusLibrary.h"

#include <algorithm>
#include <cstdio>

#include "app/Utility.h"
#include "diagram/PlusObjectNode.h"
#include "diagram/StyledLine.h"
#include "editors/ObjectEditor.h"
#include "editors/PlusBlocks.h"
#include "editors/PlusCatalog.h"
#include "editors/PlusObjectFile.h"
#include "platform/ShiftJis.h"

namespace tessaro {
namespace {

constexpr int kOverlaySlots = 15;

bool IsPlusNode(const ObjectRecord& r) { return r.ObjectType != kObjectTypeArc && r.NodeKind >= kPlusObjectKindBase; }

MsvcRandom& NewShapeRandom() {
    static MsvcRandom rng;
    return rng;
}

}  // namespace

int FindNodeUsingPlusObject(const DocumentData& doc, int k) {
    for (int i = 0; i < doc.ObjectsInUse(); ++i) {
        const ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(i)];
        if (!IsPlusNode(r)) continue;
        if (static_cast<long long>(r.NodeKind) - kPlusObjectKindBase == k) return i;
        for (int s = 0; s < kOverlaySlots; ++s)
            if (r.KindParams[static_cast<std::size_t>(s)] == k) return i;
    }
    return -1;
}

void DeletePlusObjectDef(DocumentData& doc, int k) {
    const int count = doc.PlusObjectsInUse();
    if (k < 0 || k >= count) return;
    for (int i = 0; i < doc.ObjectsInUse(); ++i) {
        ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(i)];
        if (!IsPlusNode(r)) continue;
        if (static_cast<long long>(r.NodeKind) - kPlusObjectKindBase > k) --r.NodeKind;
        for (int s = 0; s < kOverlaySlots; ++s)
            if (r.KindParams[static_cast<std::size_t>(s)] > k) --r.KindParams[static_cast<std::size_t>(s)];
    }
    auto& defs = doc.PlusObjectDefArray;
    std::move(defs.begin() + k + 1, defs.begin() + count, defs.begin() + k);
    defs[static_cast<std::size_t>(count - 1)] = PlusObjectDef{};
    doc.DocumentHeader.PlusObjectCount = count - 1;
}

PlusLibrary::PlusLibrary(DocumentData& doc, MessageOwner owner) : doc_(doc), owner_(owner) {
    SelectedIndex = Count() > 0 ? 0 : -1;
    SelectionButtons = Count() > 0;
}

std::string PlusLibrary::CountLabel() const { return CountLabelFor(Count()); }

std::string PlusLibrary::CountLabelFor(int count) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "(%d / %d)", count, kMaxPlusObjects);
    return buf;
}

const PlusObjectDef* PlusLibrary::Selected() const {
    if (SelectedIndex < 0 || SelectedIndex >= Count()) return nullptr;
    return &doc_.PlusObjectDefArray[static_cast<std::size_t>(SelectedIndex)];
}

void PlusLibrary::Begin() {
    if (BeforeChange) BeforeChange();
}

void PlusLibrary::End(bool changed) {
    if (AfterChange) AfterChange(changed);
}

void PlusLibrary::SelectionButtonsFromCount() {
    SelectionButtons = Count() > 0;
    if (Count() == 0) SelectedIndex = -1;
}

// ---- grid ---------------------------------------------------------------------------------

Rect PlusLibrary::CellRect(const Rect& area, int k) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    const int col = k % 10, row = k / 10;
    return {area.left + w * col / 10, area.top + h * row / 10, area.left + w * (col + 1) / 10,
            area.top + h * (row + 1) / 10};
}

int PlusLibrary::HitTest(const Rect& grid, Point p) const {
    const int w = grid.right - grid.left, h = grid.bottom - grid.top;
    if (w <= 0 || h <= 0 || p.x < grid.left || p.x >= grid.right || p.y < grid.top || p.y >= grid.bottom) return -1;
    const int k = (p.x - grid.left) * 10 / w + ((p.y - grid.top) * 10 / h) * 10;
    return k < Count() ? k : -1;
}

void PlusLibrary::Render(ImageSurface& surface, const Rect& grid) const {
    const int gw = std::max(grid.right - grid.left, 1), gh = std::max(grid.bottom - grid.top, 1);
    if (!surface.IsValid() || surface.Width() != gw || surface.Height() != gh)
        surface = ImageSurface::Create(gw, gh, PixelFormat::Rgb24);
    if (!surface.IsValid()) return;
    surface.Fill(0xFFFFFF);
    Painter p(surface);
    // Drawn in the grid rectangle's own pixels.
    const Rect area{3, 3, gw - 3, gh - 3};
    const int w = area.right - area.left, h = area.bottom - area.top;
    p.SetAntialias(false);
    p.SetPen(Pen::Solid(MakeColorRef(217, 226, 238), 1));
    for (int k = 0; k <= 10; ++k) {
        p.Line(area.left + k * w / 10, area.top, area.left + k * w / 10, area.bottom);
        p.Line(area.left, area.top + k * h / 10, area.right, area.top + k * h / 10);
    }
    if (SelectedIndex >= 0 && SelectedIndex < Count()) {
        const Rect c = CellRect(area, SelectedIndex);
        p.FillRect(PaintRect{c.left + 1, c.top + 1, c.right - 1, c.bottom - 1}, MakeColorRef(112, 146, 190));
    }
    p.SetAntialias(true);
    p.SetFont(MakeFontSpec("Meiryo UI", 8, false, false, false, 0, false));
    p.SetTextColor(MakeColorRef(0, 0, 123));
    p.SetBackgroundMode(BackgroundMode::Transparent);
    for (int i = 0; i < Count(); ++i) {
        const PlusObjectDef& def = doc_.PlusObjectDefArray[static_cast<std::size_t>(i)];
        const Rect cell = CellRect(area, i);
        const Rect box{cell.left, cell.top, cell.right - 2, cell.bottom - 2};
        const Rect shape{box.left + 4, box.top + 4, box.right - 4, box.bottom - 4};
        // The shape as a node maps it, without the node: palette fills and 1-pixel black outlines.
        if (shape.right > shape.left && shape.bottom > shape.top)
            DrawPlusObjectPreview(p, def, {Point{shape.left, shape.top}, Point{shape.right, shape.top},
                                           Point{shape.right, shape.bottom}, Point{shape.left, shape.bottom}});
        char label[64];
        std::snprintf(label, sizeof label, "%02d %s ", i + 1, sjis::ToUtf8(def.NameString()).c_str());
        p.DrawTextInRect(PaintRect{shape.left, shape.top, shape.right, shape.bottom}, label, kDtBottom | kDtSingleLine);
        const bool used = FindNodeUsingPlusObject(doc_, i) >= 0;
        const int width = used ? 2 : 1;
        const ColorRef polygon = used ? MakeColorRef(255, 174, 201) : MakeColorRef(192, 192, 192);
        const ColorRef edge = used ? MakeColorRef(255, 0, 0) : MakeColorRef(64, 64, 64);
        const Rect f{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
        const std::array<Point, 4> q{Point{f.left, f.top}, Point{f.right, f.top}, Point{f.right, f.bottom}, Point{f.left, f.bottom}};
        DrawStyledLine(p, 4, q, kColorRefNone, polygon, 0, static_cast<std::uint16_t>(width), 0, 0, 1.0);
        const std::array<Point, 2> right{Point{f.right + 1, f.top}, Point{f.right + 1, f.bottom + 1}};
        const std::array<Point, 2> bottom{Point{f.left, f.bottom + width}, Point{f.right + 1, f.bottom + width}};
        DrawStyledLine(p, kShapeSegment, right, kColorRefNone, edge, 0, static_cast<std::uint16_t>(width), 0, 0, 1.0);
        DrawStyledLine(p, kShapeSegment, bottom, kColorRefNone, edge, 0, static_cast<std::uint16_t>(width), 0, 0, 1.0);
    }
    p.Flush();
}

// ---- selection ----------------------------------------------------------------------------

void PlusLibrary::Click(int index) {
    if (index >= 0 && index < Count()) SelectedIndex = index;
}

void PlusLibrary::MoveSelection(int step) {
    const int n = Count();
    if (n == 0) return;
    int k = SelectedIndex + step;
    if (k < 0) k = n - 1;
    else if (k >= n) k = 0;
    SelectedIndex = k;
}

// ---- new and modify -----------------------------------------------------------------------

void PlusLibrary::PrepareNew(ObjectEditor& editor) const {
    editor.Name = sjis::FromUtf8Lossy("無題");
    editor.BlockFill.fill(1);
    editor.PointCount = 0;
    for (auto& c : editor.Palette) c = static_cast<std::int32_t>(MakeRandomColor(255, NewShapeRandom()));
}

bool PlusLibrary::AddNew(const ObjectEditor& editor) {
    const int c = Count();
    if (c >= kMaxPlusObjects) return false;
    Begin();
    editor.StoreTo(doc_.PlusObjectDefArray[static_cast<std::size_t>(c)]);
    doc_.DocumentHeader.PlusObjectCount = c + 1;
    SelectionButtons = true;
    End(true);
    return true;
}

bool PlusLibrary::PrepareModify(ObjectEditor& editor) const {
    const PlusObjectDef* def = Selected();
    if (!def) return false;
    editor.LoadFrom(*def);
    return true;
}

bool PlusLibrary::ApplyModify(const ObjectEditor& editor) {
    if (!Selected()) return false;
    Begin();
    editor.StoreTo(doc_.PlusObjectDefArray[static_cast<std::size_t>(SelectedIndex)]);
    End(true);
    return true;
}

// ---- delete -------------------------------------------------------------------------------

int PlusLibrary::DeleteSelected() {
    if (!Selected()) return -1;
    const int user = FindNodeUsingPlusObject(doc_, SelectedIndex);
    if (user >= 0) return ShowMessage(30042, owner_, {}, MB_YESNO | MB_ICONQUESTION) == IDYES ? user : -1;
    Begin();
    DeletePlusObjectDef(doc_, SelectedIndex);
    SelectionButtonsFromCount();
    if (Count() > 0 && SelectedIndex >= Count()) SelectedIndex = Count() - 1;
    End(true);
    return -1;
}

void PlusLibrary::DeleteAllUnused() {
    Begin();
    const int before = Count();
    for (int k = Count() - 1; k >= 0; --k)
        if (FindNodeUsingPlusObject(doc_, k) < 0) DeletePlusObjectDef(doc_, k);
    SelectionButtonsFromCount();
    if (Count() > 0 && SelectedIndex >= Count()) SelectedIndex = Count() - 1;
    End(Count() != before);
}

// ---- import and export --------------------------------------------------------------------

int PlusLibrary::ImportFiles(const std::vector<std::string>& paths) {
    if (Count() > kMaxPlusObjects - 1) return 0;
    Begin();
    int imported = 0;
    for (const std::string& path : paths) {
        if (Count() > kMaxPlusObjects - 1) {
            ImportEnabled = false;
            ShowMessage(30051, owner_, {}, MB_OK | MB_ICONERROR);
            break;
        }
        const std::optional<std::string> name = PlusNameFromPath(path);
        if (!name) continue;
        imported += ImportPlusObjectFile(doc_, path, *name, owner_);
        if (Count() > 0) SelectionButtons = true;
    }
    if (imported > 0) SelectedIndex = SelectedIndex == -1 ? 0 : Count() - 1;
    End(imported > 0);
    return imported;
}

bool PlusLibrary::AddCatalogEntry(int category, int index) {
    Begin();
    if (tessaro::AddCatalogEntry(doc_, category, owner_, index) == 0) {
        End(false);
        return false;
    }
    SelectionButtons = true;
    SelectedIndex = Count() - 1;
    End(true);
    return true;
}

int PlusLibrary::AddCatalogCategory(int category) {
    Begin();
    int added = 0;
    while (added < kCatalogMaxEntries && tessaro::AddCatalogEntry(doc_, category, owner_, added) == 1) ++added;
    SelectionButtonsFromCount();
    SelectedIndex = Count() - 1;
    End(added > 0);
    return added;
}

bool PlusLibrary::ExportSelected(const std::string& path) const {
    const PlusObjectDef* def = Selected();
    return def != nullptr && ExportPlusObjectFile(*def, path, owner_);
}

}  // namespace tessaro
