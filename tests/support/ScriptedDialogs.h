#pragma once
// Window tests: runs the modal dialogs the code under test opens, one scripted step each, while
// they are really shown: each step gets its dialog once its modal loop runs. A dialog a step
// left open is cancelled, so a wrong script fails instead of hanging.
#include <deque>
#include <functional>

#include <wx/dialog.h>
#include <wx/modalhook.h>

namespace tessaro::test {

class ScriptedDialogs : public wxModalDialogHook {
public:
    using Step = std::function<void(wxDialog*)>;
    ScriptedDialogs() { Register(); }
    ~ScriptedDialogs() override { Unregister(); }
    void Then(Step step) { steps_.push_back(std::move(step)); }
    int Opened() const { return opened_; }
    bool Done() const { return steps_.empty(); }

protected:
    int Enter(wxDialog* dialog) override {
        ++opened_;
        Step step;
        if (!steps_.empty()) {
            step = std::move(steps_.front());
            steps_.pop_front();
        }
        dialog->CallAfter([dialog, step] {
            if (step) step(dialog);
            if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::deque<Step> steps_;
    int opened_ = 0;
};

}  // namespace tessaro::test
