#include "frame/FrameCommands.h"

#include <utility>

#include "app/CZ90417App.h"
#include "frame/FormatCommands.h"
#include "frame/MainCommands.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "view/CommandIds.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"

namespace tessaro::frame {

namespace {

void Toggle(int& value) { value = value != 0 ? 0 : 1; }

}  // namespace

std::string GuideNotice(bool on) {
    std::string text = MessageText(30049) ? MessageText(30049) : "";
    if (on) return text;
    static const std::string kDo = "する", kDoNot = "しない";
    for (std::size_t at = text.find(kDo); at != std::string::npos; at = text.find(kDo, at + kDoNot.size()))
        text.replace(at, kDo.size(), kDoNot);
    return text;
}

void RegisterFrameCommands(CommandTable& table, EditorCore& core, FrameActions& frame) {
    using S = EditTransaction::Snapshot;
    auto toggle = [&core](EditTransaction& tx) {
        std::int32_t& mode = core.Header().GridMode;
        // A damaged or very old document may hold 0: switching on then gives the 10 spacing.
        mode = mode == 0 ? 1 : -mode;
        tx.SetChange(kChangeView);
        return true;
    };
    RegisterEdit(table, core, kCmdGridMenu, S::None, toggle, {}, [&core] { return core.Header().GridMode > 0; });
    RegisterEdit(table, core, kCmdGridNone, S::None, toggle, {}, [&core] { return core.Header().GridMode < 0; });
    const std::pair<int, int> modes[] = {{kCmdGridCross, 5}, {kCmdGrid10, 1}, {kCmdGrid40, 2}, {kCmdGrid70, 3}, {kCmdGrid100, 4}};
    for (const auto& mode : modes) {
        const int id = mode.first, value = mode.second;
        RegisterEdit(
            table, core, id, S::None,
            [&core, value](EditTransaction& tx) {
                core.Header().GridMode = value;
                tx.SetChange(kChangeView);
                return true;
            },
            {}, [&core, value] { return core.Header().GridMode == value; });
    }
    // Display switches of the program.
    CZ90417App& app = core.App();
    auto plain = [&table](int id, std::function<void()> run, std::function<bool()> checked) {
        table.Register(Command{id, std::move(run), {}, std::move(checked), false});
    };
    // What the canvas draws by: the table repaints it after each of these.
    auto display = [&table](int id, int& setting) {
        Command c{id, [&setting] { Toggle(setting); }, {}, [&setting] { return setting != 0; }, false};
        c.changesView = true;
        table.Register(std::move(c));
    };
    display(kCmdDspRound, app.DspRound);
    // The node menu's switch of the same circles.
    display(kCmdRotationCircle, app.DspRound);
    display(kCmdDspLink, app.DspLink);
    display(kCmdGridInFront, app.GridFoward);
    plain(kCmdLock, [&app] { Toggle(app.Lock); }, [&app] { return app.Lock != 0; });
    plain(kCmdDspGuide,
          [&app, &frame] {
              Toggle(app.DspGuide);
              if (app.StatusPanes != nullptr) app.StatusPanes->SetInformation(GuideNotice(app.DspGuide != 0));
              // Switched off, the notice goes again by itself; switched on, the next guide
              // text replaces it.
              if (app.DspGuide == 0) frame.ClearInformationLater(kGuideOffNoticeMilliseconds);
          },
          [&app] { return app.DspGuide != 0; });
    plain(kCmdDspAnime,
          [&app] {
              if (app.PlayAnime > 0) {
                  app.PlayAnime = 0;
                  return;
              }
              // The count kept at the last exit; a kept 0 (switched off then) gives 3.
              const int kept = AppProfile().GetInt("SYS", "PlayAnime", 3);
              app.PlayAnime = kept > 0 ? kept : 3;
          },
          [&app] { return app.PlayAnime > 0; });

    // Where the panes are docked.
    using Pane = FrameActions::Pane;
    const std::pair<int, std::pair<Pane, bool>> docks[] = {
        {kCmdSearchPaneLeft, {Pane::Search, false}},
        {kCmdSearchPaneRight, {Pane::Search, true}},
        {kCmdPropertyPaneLeft, {Pane::Properties, false}},
        {kCmdPropertyPaneRight, {Pane::Properties, true}},
    };
    for (const auto& [id, where] : docks)
        plain(id, [&frame, pane = where.first, right = where.second] { frame.DockPane(pane, right); }, {});

    RegisterFormatCommands(table, core);
}

}  // namespace tessaro::frame
