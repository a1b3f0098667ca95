/*
 * Fills the main window's command table by tying command ids to lambdas that call the frame, the
 * core or the table itself when a command runs. The window's own commands come first, then the
 * groups that other modules register, then the reserving of ribbon and key ids, and last the two
 * hooks run around commands. The lambdas keep references to the table, core and frame, so all
 * three must outlive the table's use. The key list and the ribbon's id list feed the reserving
 * step.
 */
#include "frame/MainCommands.h"

#include <set>

#include "app/CZ90417App.h"
#include "frame/FrameCommands.h"
#include "frame/PageListCommands.h"
#include "frame/RibbonLayout.h"
#include "frame/VisualStyle.h"
#include "editors/ObjectDialogCommands.h"
#include "editors/PlusCommands.h"
#include "output/OutputCommands.h"
#include "search/SearchCommands.h"
#include "view/ArrangeCommands.h"
#include "view/CommandIds.h"
#include "view/ContextMenus.h"
#include "view/EditorCore.h"
#include "view/InPlaceEditing.h"
#include "view/ArcEndCommands.h"
#include "view/PictureCommands.h"
#include "view/TableCommands.h"
#include "view/TextCommands.h"
#include "view/ViewCommands.h"
#include "view/clipboard/ObjectClipboard.h"
#include "view/interaction/ArcHandleState.h"
#include "view/interaction/Flip.h"

namespace tessaro::frame {
namespace {

// The empty third member is the enabled test, which the direct print command below fills in.
// Without a `checked` function the command carries no check state.
void Plain(CommandTable& table, int id, std::function<void()> run, std::function<bool()> checked = {}) {
    table.Register(Command{id, std::move(run), {}, std::move(checked), false});
}

}  // namespace

void BuildMainCommandTable(CommandTable& table, EditorCore& core, FrameActions& frame, OutputWindows* output,
                           PageListController* pageList, DesktopClipboard* clipboard) {
    Plain(table, kCmdFileNew, [&frame] { frame.NewDocument(); });
    Plain(table, kCmdFileOpen, [&frame] { frame.OpenDocument(); });
    Plain(table, kCmdFileSave, [&frame] { frame.SaveDocument(false); });
    Plain(table, kCmdFileSaveAs, [&frame] { frame.SaveDocument(true); });
    Plain(table, kCmdAppAbout, [&frame] { frame.ShowAbout(); });
    Plain(table, kCmdAppExit, [&frame] { frame.Exit(); });
    Plain(table, kCmdEnvironment, [&frame] { frame.ShowEnvironmentSettings(); });
    Plain(table, kCmdRecentFiles, [&frame] { frame.ManageRecentFiles(); });
    Plain(table, kCmdHelp, [&frame] { frame.ShowManual(); });

    using Pane = FrameActions::Pane;
    // The check state is asked from the frame whenever it is needed and no copy is kept here, so a
    // pane closed in another way still shows correctly.
    Plain(table, kCmdViewSearchPane, [&frame] { frame.TogglePane(Pane::Search); },
          [&frame] { return frame.IsPaneShown(Pane::Search); });
    Plain(table, kCmdViewPropertyPane, [&frame] { frame.TogglePane(Pane::Properties); },
          [&frame] { return frame.IsPaneShown(Pane::Properties); });
    Plain(table, kCmdViewPagePane, [&frame] { frame.TogglePageList(); }, [&frame] { return frame.IsPageListOpen(); });
    Plain(table, kCmdViewStatusBar, [&frame] { frame.ToggleStatusBar(); }, [&frame] { return frame.IsStatusBarShown(); });
    Plain(table, kCmdShowMenu, [&frame] { frame.ToggleRibbonPanels(); });

    CZ90417App& app = core.App();
    // Both ends of the range belong to it. Each pass captures its own `id` by value, since the
    // loop variable is gone by the time a command runs.
    for (int id = kCmdLookFirst; id <= kCmdLookLast; ++id) {
        // The ribbon offers 215..219; the others are commands only.
        std::function<bool()> checked;
        // Styles below kCmdLookBlue keep an empty function and so no check state. `app` is held by
        // reference, so the test sees the style in force at that moment.
        if (id >= kCmdLookBlue) checked = [&app, id] { return IsLookSelected(id, app.AppLook); };
        Plain(table, id, [&frame, id] { frame.ApplyLook(id); }, std::move(checked));
    }

    // Group buttons: a click only opens their list.
    for (int id : {kCmdFileSaveAsMenu, kCmdSettingsMenu, kCmdPanesMenu, kCmdRotateMenu, kCmdAlignMenu, kCmdStyleMenu})
        Plain(table, id, [] {});

    RegisterViewCommands(table, core);
    RegisterTableCommands(table, core);
    RegisterTextCommands(table, core);
    RegisterArcEndCommands(table, core);
    RegisterPictureCommands(table, core);
    RegisterFlipCommands(table, core);
    RegisterArcHandleCommands(table, core);
    RegisterClipboardCommands(table, core, clipboard);
    // Without output windows this block registers nothing, but Ctrl+P still names kCmdFilePrint,
    // so the key loop below reserves that id. The direct print lambdas hold the table's own
    // address, so the table must not be moved or copied elsewhere after this call.
    if (output != nullptr) {
        RegisterOutputCommands(table, core, *output);
        // The quick-access bar's print button opens the same print dialog: every print goes
        // through its settings and preview.
        table.Register(Command{kCmdFilePrintDirect, [&table] { table.Execute(kCmdFilePrint); },
                               [&table] { return table.IsEnabled(kCmdFilePrint); }, {}, false});
    }
    RegisterSearchCommands(table, core);
    if (pageList != nullptr) RegisterPageListCommands(table, core, *pageList);
    // The callback ignores the core it is handed and passes on the frame's answer, where -1 means
    // that nothing is to be inserted.
    RegisterEditorCommands(table, core, [&frame](EditorCore&) { return frame.RunPlusLibrary(); });
    RegisterArrangeCommands(table, core);
    RegisterFrameCommands(table, core, frame);
    RegisterContextMenus(table, core, clipboard);
    editors::RegisterObjectDialogCommands(
        table, core, [&frame](const std::string& text) { return frame.RunTextDialog(text); },
        [&frame](int index) { frame.RunNodeDialog(index); }, nullptr);

    // Everything else the user can see is present and disabled until its part exists.
    for (int id : RibbonCommandIds()) table.Reserve(id);
    // Some key commands need not be on the ribbon, so the keys get a pass of their own. Ids
    // registered above, such as kCmdFileNew for Ctrl+N, come through here too, so this step must
    // stay after the registrations and counts on Reserve keeping a command that exists.
    for (const Accelerator& a : MainAccelerators()) table.Reserve(a.command);

    // What is typed in an open in-place editor reaches the document before any command reads or
    // replaces it.
    table.SetBeforeExecute([&core](int id) { return EndOpenEditorsBefore(core, id); });
    // A display switch shows at once, not at the next scroll.
    table.SetAfterViewChange([&core](int) { core.Canvas().Redraw(); });
}

// Built on the first call and shared from then on. A lookup has to compare the key and the Ctrl
// flag together: F1 with Ctrl gives kCmdShowMenu, F1 alone kCmdHelp. The special keys are
// negative, so they cannot collide with the letters.
const std::vector<Accelerator>& MainAccelerators() {
    static const std::vector<Accelerator> keys = {
        {'N', true, kCmdFileNew},
        {'O', true, kCmdFileOpen},
        {'S', true, kCmdFileSave},
        {'P', true, kCmdFilePrint},
        {'Z', true, kCmdUndo},
        {'Y', true, kCmdRedo},
        {'A', true, kCmdSelectAllText},
        {'C', true, kCmdEditCopy},
        {'X', true, kCmdEditCut},
        {'V', true, kCmdEditPaste},
        {Accelerator::kEscape, false, kCmdCancelMode},
        {Accelerator::kF2, false, kCmdDspGuide},
        {Accelerator::kF10, false, kCmdDspAnime},
        {Accelerator::kF1, true, kCmdShowMenu},
        {Accelerator::kF1, false, kCmdHelp},
    };
    return keys;
}

// The set drops repeats and sorts: ids met as 7, 3, 7 come back as 3, 7. The result is therefore
// in ascending order, not in the order of the layout.
std::vector<int> RibbonCommandIds() {
    std::set<int> ids;
    const RibbonLayout& l = MainRibbonLayout();
    // An element's own id goes in whatever the element is, while menu entries count only when they
    // are commands. Menus are read one level deep.
    auto add = [&ids](const RibbonElement& e) {
        ids.insert(e.id);
        for (const RibbonMenuItem& m : e.menu)
            if (m.kind == RibbonMenuItem::Kind::Command) ids.insert(m.id);
    };
    for (const auto& e : l.quickAccess) add(e);
    for (const auto& e : l.besideTabs) add(e);
    for (const auto& p : l.applicationMenu.panels)
        for (const auto& e : p.elements) add(e);
    for (const auto& c : l.categories)
        for (const auto& p : c.panels)
            for (const auto& e : p.elements) add(e);
    return {ids.begin(), ids.end()};
}

}  // namespace tessaro::frame
