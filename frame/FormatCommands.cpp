/*
 * Registers the format commands and does their work: turning, copying the focused object's look,
 * fitting objects into the page, saving defaults, separating text and locking. Most of them need a
 * focused object, tested by ObjectFocused both for the enabled state and again before anything
 * changes. Changes to the document run inside an EditTransaction, where tx.Touch marks the altered
 * objects and a change that returns false is cancelled. Saving defaults goes to the profile
 * instead and takes no transaction.
 */
#include "frame/FormatCommands.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "app/MathSub.h"
#include "diagram/ObjectTextLayout.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/ShiftJis.h"
#include "properties/PropertyCodes.h"
#include "view/CommandIds.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/PageClamps.h"

namespace tessaro::frame {
namespace {

constexpr double kPi = 3.1415926535;
constexpr double kTwoPi = 6.283185307;
// A straight line whose ends lie closer than this across is left as it is by "傾斜なし".
constexpr int kMinLevelledWidth = 5;

// The smaller of the two sizes, so that an index below it is valid in both ObjectArray and Work().
int Count(EditorCore& core) { return std::min(core.Document().ObjectsInUse(), static_cast<int>(core.Work().size())); }
ObjectRecord& Rec(EditorCore& core, int i) { return core.Document().ObjectArray[static_cast<std::size_t>(i)]; }
// The selection flag alone is not enough: an object on another page may carry it too.
bool SelectedOnPage(EditorCore& core, int i) {
    return core.Work()[static_cast<std::size_t>(i)].Selected != 0 && Rec(core, i).Page == core.Header().CurrentPage;
}
void ResetLayout(EditorCore& core, int i) {
    ResetTextLayoutCache(std::span<ObjectWork>(core.Work().data(), core.Work().size()), i);
}

// FocusedObject may also be negative or lie at kFocusedTableBase and above; neither is an index
// into ObjectArray.
bool ObjectFocused(EditorCore& core) {
    const int f = core.Header().FocusedObject;
    return f >= 0 && f < kFocusedTableBase && f < Count(core);
}

// Corrects by a single turn, which is enough for an angle already within one turn plus a step of
// up to 360 degrees.
double WrapOnce(double a) {
    if (a < 0.0) return a + kTwoPi;
    if (a > kTwoPi) return a - kTwoPi;
    return a;
}

// Zero degrees means "upright", not "no change": the old angle is dropped. Otherwise the step is
// added: 4.712 (270 degrees) plus 180 degrees is 7.854, which wraps to 1.571 (90 degrees).
double TurnedAngle(double old, int degrees) {
    if (degrees == 0) return 0.0;
    return WrapOnce(old + degrees * kPi / 180.0);
}

// The sum is formed in 64 bits because two large coordinates could overflow an int. An odd sum is
// cut toward zero: 3 and 4 give 3.
Point Midpoint(Point a, Point b) {
    return {static_cast<int>((static_cast<long long>(a.x) + b.x) / 2),
            static_cast<int>((static_cast<long long>(a.y) + b.y) / 2)};
}

// Arcs whose shape is held by five control points in KindParams (x, y pairs).
bool HasControlPoints(int arcKind) {
    return arcKind == 13 || arcKind == 14 || arcKind == 15 || (arcKind >= 20 && arcKind <= 23);
}

// Turns an arc about the midpoint of its ends. For kind 1, zero degrees levels the line instead:
// ends at heights 10 and 30 both go to 20 and keep their x. For the other kinds zero degrees is a
// rotation by nothing.
void RotateArc(ObjectRecord& r, int degrees, const DocumentHeader& h) {
    const Point m = Midpoint(r.StartPoint, r.EndPoint);
    if (r.ArcKind == 1 && degrees == 0) {
        // Levelling keeps only the width, so a nearly upright line from (10, 0) to (12, 80) would
        // shrink to 2 units. The difference is taken in 64 bits so that it cannot overflow.
        const long long across = static_cast<long long>(r.StartPoint.x) - r.EndPoint.x;
        if (across < kMinLevelledWidth && across > -kMinLevelledWidth) return;
        r.StartPoint.y = m.y;
        r.EndPoint.y = m.y;
    } else {
        const double a = degrees * kPi / 180.0;
        r.StartPoint = CMathSub::RotatePoint(false, m, r.StartPoint, a);
        r.EndPoint = CMathSub::RotatePoint(false, m, r.EndPoint, a);
        // These points are turned about the same midpoint as the ends; left behind, they would
        // bend the arc out of shape.
        if (HasControlPoints(r.ArcKind)) {
            for (std::size_t k = 0; k < 5; ++k) {
                const Point p = CMathSub::RotatePoint(false, m, {r.KindParams[2 * k], r.KindParams[2 * k + 1]}, a);
                r.KindParams[2 * k] = p.x;
                r.KindParams[2 * k + 1] = p.y;
            }
        }
    }
    // The turn can carry points past the page edge.
    ClampArcToPage(r, h.PageWidth, h.PageHeight);
}

// The property codes each copy command carries, in the order they are applied (a kind before
// the shape parameters it resets).
std::vector<int> CodesOf(int command) {
    switch (command) {
        case kCmdApplyKind: return {kCodeNodeKind};
        case kCmdApplyFill: return {kCodeFillKind, kCodeFillColor};
        case kCmdApplyLine: return {kCodeLineColor, kCodeLineWidth, kCodeLineStyle};
        case kCmdApplyTextAttributes:
            return {kCodeTextDirection, kCodeTextColor, kCodeTextBackColor, kCodeFont,
                    kCodeBold,          kCodeItalic,    kCodeStrikeOut,     kCodeUnderline};
        case kCmdApplyAllButText: return AllPropertyCodes();
        default: return {};
    }
}

// Writes a colour as the profile keeps colours: its decimal value as text.
void WriteColour(Profile& p, const char* section, const std::string& key, int value) {
    p.WriteString(section, key, std::to_string(value));
}

// Any answer but Yes, closing the box included, counts as a refusal.
bool AskAndConfirm(int question) {
    return ShowMessage(question, nullptr, {}, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The font goes to the TEXT section whatever the object is, so both save commands write the same
// keys and the later one wins.
void WriteFonts(Profile& p, const ObjectRecord& r) {
    p.WriteString("TEXT", "FontName", sjis::ToUtf8(r.FontNameString()));
    p.WriteInt("TEXT", "FontSize", r.FontSize);
    p.WriteInt("TEXT", "FontBold", r.Bold);
    p.WriteInt("TEXT", "FontItalic", r.Italic);
    p.WriteInt("TEXT", "FontDel", r.StrikeOut);
    p.WriteInt("TEXT", "FontUnder", r.Underline);
}

// A command that changes nothing (and takes no undo step) unless `applies` holds first.
void RegisterCheckedEdit(CommandTable& table, EditorCore& core, int id, std::function<bool()> applies,
                         std::function<bool(EditTransaction&)> change, std::function<bool()> enabled,
                         std::function<bool()> checked = {}) {
    // The test runs before the EditTransaction exists, so a command that does not apply leaves no
    // trace of one. A change that returns false is cancelled.
    Command c;
    c.id = id;
    c.takesSnapshot = true;
    c.execute = [&core, applies = std::move(applies), change = std::move(change)] {
        if (!applies()) return;
        EditTransaction tx(core);
        if (!change(tx)) tx.Cancel();
    };
    c.enabled = std::move(enabled);
    c.checked = std::move(checked);
    table.Register(std::move(c));
}

}  // namespace

// The focused object is only the precondition; the turn goes to every selected object on the
// current page. In text mode the text rectangles turn and the objects themselves stay.
bool RotateSelection(EditorCore& core, int degrees, EditTransaction& tx) {
    if (!ObjectFocused(core)) return false;
    const DocumentHeader& h = core.Header();
    const bool textMode = core.Canvas().TextMode;
    const double zoom = core.Canvas().Zoom();
    for (int i = 0; i < Count(core); ++i) {
        if (!SelectedOnPage(core, i)) continue;
        ObjectRecord& r = Rec(core, i);
        if (textMode) {
            r.TextRectAngle = TurnedAngle(r.TextRectAngle, degrees);
        } else if (r.IsNode()) {
            r.Angle = TurnedAngle(r.Angle, degrees);
            // A turned node can reach past the page edge, so its place is corrected after the
            // angle is set.
            KeepNodeInsidePage(r, zoom, h.PageWidth, h.PageHeight, true);
        } else if (r.IsArc()) {
            RotateArc(r, degrees, h);
        }
        tx.Touch(i);
    }
    core.Canvas().InvalidateFrame();
    return true;
}

// Copies properties of the focused object to the other selected nodes by way of
// ApplyPropertyToSelection. That call works on the selection, so the selection is narrowed first
// and restored at the end; a return added in between would lose part of the user's selection.
bool ApplyToOtherNodes(EditorCore& core, int command, EditTransaction& tx) {
    if (!ObjectFocused(core)) return false;
    const int focused = core.Header().FocusedObject;
    const ObjectRecord& src = Rec(core, focused);
    // The copy reaches selected nodes that are no image; the others sit out of the selection
    // while the codes are applied and come back afterwards.
    std::vector<int> heldBack;
    for (int i = 0; i < Count(core); ++i) {
        const ObjectRecord& r = Rec(core, i);
        ObjectWork& w = core.Work()[static_cast<std::size_t>(i)];
        // Arcs and image nodes (kind 1) fall through and are held back. The focused object stays
        // selected whatever its kind, as it is the source.
        if (i == focused || w.Selected == 0 || (r.IsNode() && r.NodeKind != 1)) continue;
        w.Selected = 0;
        heldBack.push_back(i);
    }
    // The order of CodesOf is kept, since a later code may depend on an earlier one.
    for (int code : CodesOf(command)) {
        // An image node's kind would turn the targets into images without a picture.
        if ((code == kCodeNodeKind || code == kCodePlusKind) && src.IsNode() && src.NodeKind == 1) continue;
        ApplyPropertyToSelection(core, code, tx);
    }
    if (command == kCmdApplyAllButText && src.IsNode()) {
        // What no property code carries: the turn, the mirroring, the circle and the link.
        for (int i = 0; i < Count(core); ++i) {
            // The held-back objects are still unselected here, so this test also keeps the angle
            // and the link from reaching arcs and images.
            if (i == focused || !SelectedOnPage(core, i)) continue;
            ObjectRecord& r = Rec(core, i);
            r.Angle = src.Angle;
            r.FlipH = src.FlipH;
            r.FlipV = src.FlipV;
            r.DialRadius = src.DialRadius;
            r.Link = src.Link;
            ResetLayout(core, i);
            tx.Touch(i);
        }
    }
    for (int i : heldBack) core.Work()[static_cast<std::size_t>(i)].Selected = 1;
    core.Canvas().InvalidateFrame();
    return true;
}

// Needs neither focus nor selection. It returns how many nodes and arcs were really moved; the
// caller uses two zeros to cancel the transaction.
FitResult FitObjectsIntoPage(EditorCore& core, bool allPages, EditTransaction& tx) {
    FitResult moved;
    const DocumentHeader& h = core.Header();
    for (int i = 0; i < Count(core); ++i) {
        ObjectRecord& r = Rec(core, i);
        if (!allPages && r.Page != h.CurrentPage) continue;
        Point shift;
        // Page units: the result is the same at every zoom.
        if (r.IsArc()) shift = ClampArcToPage(r, h.PageWidth, h.PageHeight);
        else if (r.IsNode()) shift = KeepNodeInsidePage(r, 1.0, h.PageWidth, h.PageHeight);
        // A zero shift means the object was already inside, so it is neither counted nor touched.
        if (shift == Point{}) continue;
        (r.IsArc() ? moved.arcs : moved.nodes) += 1;
        tx.Touch(i);
    }
    // Objects on other pages may have changed, so the transaction has to cover more than the
    // current page.
    if (allPages) tx.SetScope(EditTransaction::Scope::AllPages);
    core.Canvas().InvalidateFrame();
    return moved;
}

// Arcs and nodes keep separate defaults under the same keys; the kind of the focused object picks
// the section. Returns false when nothing is focused or the user declines.
bool SaveObjectDefaults(EditorCore& core) {
    if (!ObjectFocused(core)) return false;
    if (!AskAndConfirm(30004)) return false;
    const ObjectRecord& r = Rec(core, core.Header().FocusedObject);
    Profile& p = AppProfile();
    const char* s = r.IsArc() ? "ARC" : "NODE";
    p.WriteInt(s, "RoundR", r.DialRadius);
    p.WriteInt(s, "MenType", r.FillKind);
    // A fill colour of -1 is not written, so the colour saved earlier stays in the profile. The
    // line colour below follows the same rule.
    if (r.FillColor != -1) WriteColour(p, s, "refMen", r.FillColor);
    WriteColour(p, s, "refKage", r.ShadowColor);
    p.WriteInt(s, "KageX", r.ShadowOffset.x);
    p.WriteInt(s, "KageY", r.ShadowOffset.y);
    p.WriteInt(s, "Light", r.ShadowLight);
    if (r.LineColor != -1) WriteColour(p, s, "refLine", r.LineColor);
    p.WriteInt(s, "Futosa", r.LineWidth);
    p.WriteInt(s, "LineStyle", r.LineStyle);
    p.WriteInt(s, "RoundText", r.TextRotates);
    p.WriteInt(s, "DspLineText", r.ShowTextLink);
    const ArcEnd* ends[2] = {&r.StartArcEnd, &r.EndArcEnd};
    // The ends are numbered from 1 in the keys: n = 0 writes EndStyle1 from the start of the arc,
    // n = 1 writes EndStyle2 from its end.
    for (int n = 0; n < 2; ++n) {
        const ArcEnd& e = *ends[n];
        const std::string no = std::to_string(n + 1);
        p.WriteInt(s, "EndStyle" + no, e.Kind);
        p.WriteInt(s, "EndLen" + no, e.Length);
        p.WriteInt(s, "EndSize" + no, e.Width);
        WriteColour(p, s, "refEnd" + no, e.FillColor);
        WriteColour(p, s, "refEndLine" + no, e.FrameColor);
        p.WriteInt(s, "EndFutosa" + no, e.FrameWidth);
        p.WriteInt(s, "EndLineStyle" + no, e.FrameStyle);
    }
    WriteFonts(p, r);
    // Flushed before the message, which waits for the user.
    p.Flush();
    ShowMessage(30006, nullptr, {}, MB_OK | MB_ICONINFORMATION);
    return true;
}

// Unlike the object defaults, these share one section, so saving from an arc replaces what was
// saved from a node.
bool SaveTextDefaults(EditorCore& core) {
    if (!ObjectFocused(core)) return false;
    if (!AskAndConfirm(30005)) return false;
    const ObjectRecord& r = Rec(core, core.Header().FocusedObject);
    Profile& p = AppProfile();
    for (int i = 0; i < 4; ++i) p.WriteInt("TEXT", "Margin" + std::to_string(i), r.TextMargins[static_cast<std::size_t>(i)]);
    p.WriteInt("TEXT", "AlignH", r.AlignH);
    p.WriteInt("TEXT", "AlignV", r.AlignV);
    p.WriteInt("TEXT", "LineMa", r.LineSpacing);
    p.WriteInt("TEXT", "WordWrap", r.WordWrap);
    p.WriteInt("TEXT", "Tate", r.TextDirection);
    WriteColour(p, "TEXT", "refText", r.TextColor);
    WriteColour(p, "TEXT", "refTextBk", r.TextBackColor);
    WriteFonts(p, r);
    WriteColour(p, "TEXT", "refTextMen", r.TextRectFillColor);
    WriteColour(p, "TEXT", "refTextLine", r.TextRectLineColor);
    p.WriteInt("TEXT", "TLFutosa", r.TextRectLineWidth);
    p.WriteInt("TEXT", "TLStyle", r.TextRectLineStyle);
    p.WriteInt("TEXT", "TextMarumi", r.TextRectRoundness);
    WriteColour(p, "TEXT", "refTextKage", r.TextRectShadowColor);
    p.WriteInt("TEXT", "TextKageX", r.TextRectShadowOffset.x);
    p.WriteInt("TEXT", "TextKageY", r.TextRectShadowOffset.y);
    p.WriteInt("TEXT", "TextLight", r.TextRectLight);
    p.Flush();
    ShowMessage(30006, nullptr, {}, MB_OK | MB_ICONINFORMATION);
    return true;
}

// The commands hold core by reference, so it must outlive the table.
void RegisterFormatCommands(CommandTable& table, EditorCore& core) {
    using S = EditTransaction::Snapshot;
    auto objectFocused = [&core] { return ObjectFocused(core); };
    // The record is looked up at each call, because the focus may have moved since the command was
    // registered.
    auto focusedRecord = [&core]() -> const ObjectRecord* {
        return ObjectFocused(core) ? &Rec(core, core.Header().FocusedObject) : nullptr;
    };

    // The angles run opposite to the numbers in the command names: kCmdRotate90 turns by 270
    // degrees, the same as -90, and kCmdRotate270 by 90. Zero takes the upright path in
    // TurnedAngle.
    const std::pair<int, int> turns[] = {
        {kCmdRotateZero, 0}, {kCmdRotate90, 270}, {kCmdRotate180, 180}, {kCmdRotate270, 90}};
    for (const auto& [id, degrees] : turns) {
        // The angle is captured by value, as the loop variable is gone by the time the command
        // runs.
        RegisterEdit(table, core, id, S::Take,
                     [&core, d = degrees](EditTransaction& tx) { return RotateSelection(core, d, tx); }, objectFocused);
    }

    for (int id : {kCmdApplyKind, kCmdApplyFill, kCmdApplyLine, kCmdApplyTextAttributes, kCmdApplyAllButText}) {
        RegisterCheckedEdit(
            table, core, id, objectFocused, [&core, id](EditTransaction& tx) { return ApplyToOtherNodes(core, id, tx); },
            objectFocused);
    }

    table.Register(Command{kCmdFitObjectsIntoPage,
                           [&core] {
                               bool allPages = false;
                               // With a single page there is nothing to choose, so the question is
                               // left out.
                               if (core.Header().PageCount > 1) {
                                   const int answer = ShowMessage(30033, nullptr, {}, MB_YESNOCANCEL | MB_ICONQUESTION);
                                   // Yes means all pages and No the current one. Any other answer
                                   // leaves before the transaction is opened.
                                   if (answer != IDYES && answer != IDNO) return;
                                   allPages = answer == IDYES;
                               }
                               EditTransaction tx(core);
                               const FitResult moved = FitObjectsIntoPage(core, allPages, tx);
                               // Nothing had to move, so the transaction is cancelled and the user
                               // is told so.
                               if (moved.nodes == 0 && moved.arcs == 0) {
                                   tx.Cancel();
                                   ShowMessage(30034, nullptr, {}, MB_OK | MB_ICONINFORMATION);
                                   return;
                               }
                               // Committed before the message opens, so the change is complete
                               // while the box waits.
                               tx.Commit();
                               const std::string counts = "ノード " + std::to_string(moved.nodes) + "個、アーク " +
                                                          std::to_string(moved.arcs) + "個の位置を\n";
                               ShowMessage(30037, nullptr, counts, MB_OK | MB_ICONINFORMATION);
                           },
                           {}, {}, true});
    table.Register(Command{kCmdSaveObjectDefaults, [&core] { SaveObjectDefaults(core); }, objectFocused, {}, false});
    table.Register(Command{kCmdSaveTextDefaults, [&core] { SaveTextDefaults(core); }, objectFocused, {}, false});

    // Text placement (553, 554, 556) is registered with the text commands (view/TextCommands).

    // Separating the texts of the selection, and fixing the focused object (no undo step).
    RegisterCheckedEdit(
        table, core, kCmdTextSeparate, objectFocused,
        [&core](EditTransaction&) {
            for (int i = 0; i < Count(core); ++i) {
                ObjectRecord& r = Rec(core, i);
                if (!SelectedOnPage(core, i) || !r.HasText()) continue;
                // Each object is flipped on its own, so a mixed selection stays mixed: 1 and 0
                // become 0 and 1.
                r.TextSeparated = r.TextSeparated != 0 ? 0 : 1;
                ResetLayout(core, i);
            }
            return true;
        },
        objectFocused, [focusedRecord] {
            // The check mark shows the focused object's state alone, though the command acts on
            // the whole selection.
            const ObjectRecord* r = focusedRecord();
            return r != nullptr && r->TextSeparated != 0;
        });
    RegisterEdit(
        table, core, kCmdFixed, S::None,
        [&core](EditTransaction&) {
            if (!ObjectFocused(core)) return false;
            // Only the focused object is locked or released; the rest of the selection keeps its
            // state.
            ObjectRecord& r = Rec(core, core.Header().FocusedObject);
            r.Locked = r.Locked != 0 ? 0 : 1;
            return true;
        },
        objectFocused, [focusedRecord] {
            const ObjectRecord* r = focusedRecord();
            return r != nullptr && r->Locked != 0;
        });
}

}  // namespace tessaro::frame
