#pragma once
// The in-place editor's text control without a window: what it was opened with, where it lies
// (client pixels) and what the user "typed" (set `text`).
#include <string>

#include "view/TableEditing.h"

namespace tessaro::test {

struct FakeInPlaceEditor : InPlaceEditorWindow {
    bool open = false;
    InPlaceEditorSetup setup;
    Rect client;
    std::string text;
    bool Open(const InPlaceEditorSetup& s, const Rect& r) override {
        open = true;
        setup = s;
        client = r;
        text = s.text;
        return true;
    }
    std::string Text() override { return text; }
    void Close() override { open = false; }
    void MoveTo(const Rect& r) override { client = r; }
    // A new zoom gives a new font; the text stays as typed.
    void Restyle(const InPlaceEditorSetup& s) override {
        const std::string typed = text;
        setup = s;
        text = typed;
    }
};

}  // namespace tessaro::test
