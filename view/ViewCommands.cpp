/*
 * Binds command ids to closures that run a command and, where given, tell whether its button is
 * enabled or checked. Nothing is cached here: the closures read the core, canvas and application
 * object when called, so those objects must outlive the table. Zoom ids go to the canvas
 * controller, insert ids are first turned into an insert kind, and the person-icon settings are
 * written straight into fields of the application object through member pointers.
 */
#include "view/ViewCommands.h"

#include <optional>

#include "view/CommandIds.h"
#include "view/Cursors.h"
#include "view/EditorCore.h"
#include "view/SelectionCommands.h"
#include "view/insertion/InsertKinds.h"
#include "view/interaction/CanvasInteraction.h"

namespace tessaro {
namespace {

// An omitted enabled or checked reaches the table as an empty std::function, so it must be tested
// before it is called.
void RegisterPlain(CommandTable& table, int id, std::function<void()> run, std::function<bool()> enabled = {},
                   std::function<bool()> checked = {}) {
    table.Register(Command{id, std::move(run), std::move(enabled), std::move(checked), false});
}

// An insert button: selects its insert kind (pressing it again changes nothing); the edit-mode
// button leaves the insert mode, ending a band that was being dragged.
void RegisterInsertCommand(CommandTable& table, EditorCore& core, int id, int kind) {
    // Kind 0 stands for no insert mode, so its button needs the extra clean-up below instead of
    // just a new kind.
    if (kind == 0) {
        RegisterPlain(
            table, id,
            [&core] {
                // Without this return, pressing the button while already in edit mode would cancel
                // whatever interaction is running.
                if (core.InsertKind() == 0) return;
                core.SetInsertKind(0);
                core.Interaction().Cancel();
                if (CanvasWindow* w = core.Window()) w->SetCanvasCursor(kCursorArrow);
            },
            {}, [&core] { return core.InsertKind() == 0; });
        return;
    }
    // Tables and person icons are made by parts that plug into the core; until they do, their
    // buttons stay disabled.
    std::function<bool()> enabled;
    // The hook is tested inside the closure, not now, because it may be plugged in after
    // registration.
    if (IsTableInsertKind(kind)) enabled = [&core] { return static_cast<bool>(core.InsertTable); };
    if (kind >= 2000) enabled = [&core] { return static_cast<bool>(core.InsertPersonIcon); };
    RegisterPlain(
        table, id,
        [&core, kind] {
            if (core.InsertKind() != kind) core.SetInsertKind(kind);
        },
        std::move(enabled), [&core, kind] { return core.InsertKind() == kind; });
}

// A setting of the application chosen from a group of buttons: id - first is the value.
void RegisterChoice(CommandTable& table, int first, int last, int offset, int CZ90417App::*member, CZ90417App& app) {
    // The value is id - offset, which equals id - first only when the caller passes first as
    // offset. With an offset of first - 48 the first button stands for 48, the next for 49.
    for (int id = first; id <= last; ++id) {
        const int value = id - offset;
        RegisterPlain(
            table, id, [&app, member, value] { app.*member = value; }, {},
            [&app, member, value] { return app.*member == value; });
    }
}

}  // namespace

void RegisterViewCommands(CommandTable& table, EditorCore& core) {
    // The closures below capture this reference by reference, which binds them to the controller
    // itself, so they stay valid after this function returns.
    CanvasController& canvas = core.Canvas();
    for (int id : {kCmdToggleZoomConsole, kCmdZoom100, kCmdZoom200, kCmdZoom300, kCmdZoom400, kCmdZoomFit,
                   kCmdZoomConsoleTopLeft, kCmdZoom10, kCmdZoom25, kCmdZoom50}) {
        std::function<bool()> checked;
        if (id == kCmdToggleZoomConsole) checked = [&core] { return core.Header().ZoomConsoleShown != 0; };
        // Bringing the console to the top left is offered while it is not on the canvas.
        std::function<bool()> enabled;
        if (id == kCmdZoomConsoleTopLeft) enabled = [&canvas] { return !canvas.ConsoleDisplayed(); };
        // The id is captured by value since the loop variable is gone when the command runs.
        RegisterPlain(table, id, [&canvas, id] { canvas.OnCommand(id); }, std::move(enabled), std::move(checked));
    }

    RegisterPlain(table, kCmdUndo, [&core] { core.UndoRedo(true); }, [&core] { return core.CanUndo(); });
    RegisterPlain(table, kCmdRedo, [&core] { core.UndoRedo(false); }, [&core] { return core.CanRedo(); });
    RegisterPlain(table, kCmdCancelMode, [&core] { core.CancelMode(); });
    RegisterSelectionCommands(table, core);

    // Ids in a range that have no insert kind are skipped, so the ranges may contain gaps.
    auto insertRange = [&](int first, int last) {
        for (int id = first; id <= last; ++id)
            if (const std::optional<int> kind = InsertKindOfCommand(id)) RegisterInsertCommand(table, core, id, *kind);
    };
    insertRange(kCmdEditMode, kCmdInsertBasicLast);
    insertRange(kCmdInsertArrowFirst, kCmdInsertArrowLast);
    insertRange(kCmdInsertOtherFirst, kCmdInsertOtherLast);
    // InsertKindOfCommand has to know each of these ids, because its result is dereferenced
    // directly.
    for (int id : {kCmdInsertImageIcons, kCmdPersonUpper, kCmdPersonShoulders, kCmdPersonHead})
        RegisterInsertCommand(table, core, id, *InsertKindOfCommand(id));

    CZ90417App& app = core.App();
    RegisterChoice(table, kCmdIconColourFirst, kCmdIconColourLast, kCmdIconColourFirst, &CZ90417App::IconCol, app);
    RegisterChoice(table, kCmdIconOptionFirst, kCmdIconOptionLast, kCmdIconOptionFirst, &CZ90417App::IconOpt, app);
    // A second id range for the same field: its values start at 48, and a choice here replaces one
    // made in the range above.
    RegisterChoice(table, kCmdIconOptionMoreFirst, kCmdIconOptionMoreLast, kCmdIconOptionMoreFirst - 48,
                   &CZ90417App::IconOpt, app);
    RegisterChoice(table, kCmdHeadSizeFirst, kCmdHeadSizeLast, kCmdHeadSizeFirst, &CZ90417App::HeadSize, app);
    RegisterChoice(table, kCmdManSizeFirst, kCmdManSizeLast, kCmdManSizeFirst, &CZ90417App::ManSize, app);
    RegisterChoice(table, kCmdFaceSizeFirst, kCmdFaceSizeLast, kCmdFaceSizeFirst, &CZ90417App::FaceSize, app);
}

}  // namespace tessaro
