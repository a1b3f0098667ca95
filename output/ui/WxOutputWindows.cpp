#include "output/ui/WxOutputWindows.h"

#include "output/ui/COutDlg.h"
#include "output/SlideTimesStore.h"
#include "output/ui/CShowDlg.h"
#include "output/ui/CShowSet.h"
#include "output/ui/PrintWindows.h"
#include "view/EditorCore.h"

namespace tessaro {
namespace {

class WxOutputWindows final : public OutputWindows {
public:
    WxOutputWindows(wxWindow* parent, EditorCore& core) : parent_(parent), core_(core) {}

    void RunSlideshow(int mode) override {
        // The canvas's renderer: the layout of the document is not made a second time, and the
        // output slots it uses are not the canvas's.
        tessaro::RunSlideshow(parent_, core_.App(), mode, &core_.Canvas().Renderer(),
                              [this](const std::vector<std::uint16_t>& times) { return StoreSlideTimes(core_, times); });
    }
    std::optional<show::ShowSettings> ChooseShowSettings(const show::ShowSettings& current) override {
        return tessaro::ChooseShowSettings(parent_, current);
    }
    void RunShowExport() override { tessaro::RunShowExport(parent_, core_, *this); }
    void Print() override { RunPrintDialog(parent_, core_); }
    void SavePageAsImage() override { SaveCurrentPageAsImage(parent_, core_); }

private:
    wxWindow* parent_;
    EditorCore& core_;
};

}  // namespace

std::unique_ptr<OutputWindows> MakeOutputWindows(wxWindow* parent, EditorCore& core) {
    return std::make_unique<WxOutputWindows>(parent, core);
}

}  // namespace tessaro
