#pragma once
// The search pane's way into the open document and the canvas: every replace command is one
// edit transaction with its undo step, showing a hit goes to the object's page and selects it,
// and the canvas highlights the pane's phrase by the pane's case rule.
#include "search/SearchController.h"

namespace tessaro {

class EditorCore;

class EditorSearchHost final : public SearchHost {
public:
    explicit EditorSearchHost(EditorCore& core) : core_(core) {}

    // The window whose messages these are (the pane), null for none.
    void SetOwner(MessageOwner owner) { owner_ = owner; }

    DocumentData& Document() override;
    void ReplaceTexts(const std::function<bool()>& replace) override;
    void SetSearchHighlight(const std::string& phraseCp932, bool matchCase) override;
    void RedrawCanvas() override;
    void GoToObject(int objectId) override;
    void BringSelectionToFront() override;
    MessageOwner Owner() override { return owner_; }

private:
    EditorCore& core_;
    MessageOwner owner_ = nullptr;
};

}  // namespace tessaro
