#pragma once
// Window tests: runs the modal dialogs the code under test opens, one scripted step each, while
// they are really shown: each step gets its dialog once its modal loop runs. A dialog a step
// left open is cancelled, so a wrong script fails instead of hanging.
#include <deque>
#include <functional>
#include <string>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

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

// Answers the next message box (a native one, which no scripted step reaches) with its default
// button by the Return key (or closes it with `key`, say Esc), half a second after it shows;
// `message` keeps what it asked.
class AnswerWithReturn : public wxModalDialogHook {
public:
    explicit AnswerWithReturn(wxUIActionSimulator& ui, int key = WXK_RETURN) : ui_(ui) {
        Register();
        timer_.Bind(wxEVT_TIMER, [this, key](wxTimerEvent&) { ui_.Char(key); });
    }
    ~AnswerWithReturn() override { Unregister(); }
    std::string message;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* question = dynamic_cast<wxMessageDialog*>(dialog)) message = question->GetMessage().utf8_string();
        timer_.StartOnce(500);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    wxUIActionSimulator& ui_;
    wxTimer timer_;
};

}  // namespace tessaro::test
