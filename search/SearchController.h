#pragma once
// The search pane without its window: its options and their profile values, the two phrase
// boxes and their histories, the ten result lists, the dictionary list, and the commands
// search (318), bulk replace (319), dictionary replace (320), the result commands (324..329)
// and the frame's clear command, with their enabling.
//
// The window (search/ui) reports what the user did to its controls and shows what this
// controller holds; everything the pane does to the document and the canvas goes through
// SearchHost, which the main window implements over the editing core.
//
// Texts the user sees and types are UTF-8 here; phrases become CP932 (the document's text)
// only when they are searched for or stored.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/DocumentData.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "search/ReplaceDictionary.h"
#include "search/ResultList.h"
#include "search/SearchEngine.h"

namespace tessaro {

// The faces of the pane.
inline constexpr int kSearchFace = 1;
inline constexpr int kReplaceFace = 0;

// What the pane does to the document and the canvas.
class SearchHost {
public:
    virtual ~SearchHost() = default;
    virtual DocumentData& Document() = 0;
    // Runs the replacements of one command as one edit: an undo snapshot before the first
    // replacement, so one undo takes the whole replace back, then `replace`, which returns
    // whether it changed a text. When it did, every text layout is reset, the document is
    // marked modified and the canvas and the thumbnails are drawn again.
    virtual void ReplaceTexts(const std::function<bool()>& replace) = 0;
    // The phrase the canvas highlights in object texts (CP932; empty: none) and its case rule.
    virtual void SetSearchHighlight(const std::string& phraseCp932, bool matchCase) = 0;
    // Redraws the canvas now.
    virtual void RedrawCanvas() = 0;
    // Brings the object with this id into view: its page becomes current, it is scrolled into
    // the middle and becomes the only selected and the focused object. Nothing when there is
    // no such object.
    virtual void GoToObject(int objectId) = 0;
    // Moves the selection to the front of the drawing order.
    virtual void BringSelectionToFront() = 0;
    // Owner window of the pane's messages.
    virtual MessageOwner Owner() { return nullptr; }
};

// What the window learns from the controller.
class SearchPaneObserver {
public:
    virtual ~SearchPaneObserver() = default;
    // A phrase box's list or text changed (after a history was saved).
    virtual void PhraseBoxesChanged() {}
    // Result list `index` changed; -1: all of them.
    virtual void ResultListChanged(int index) {}
    // A search filled list `index`: its tab becomes active and the list gets the focus.
    virtual void ShowResultList(int index) {}
    virtual void DictionaryListChanged() {}
    virtual void FaceChanged() {}
};

class SearchController {
public:
    SearchController(SearchHost& host, Profile& profile, std::string dictionaryFolder);

    void SetObserver(SearchPaneObserver* observer) { observer_ = observer; }
    const std::string& DictionaryFolder() const { return folder_; }

    // The pane's creation: face, histories, replacement phrase, case and destination from
    // the profile; the search phrase and its box start empty, the scope at all pages.
    void OnCreate();

    // ---- state (UTF-8) ------------------------------------------------------------------------
    int SearchMode = kSearchFace;
    std::string SearchPhrase;    // follows the search box, line breaks taken out
    std::string ReplacePhrase;
    int Scope = kScopeAllPages;
    int MatchCase = 0;
    int ResultListIndex = 0;
    std::string DictionaryName;

    // Counters of the last command.
    int HitCount = 0;
    int SearchedCount = 0;
    std::int64_t ReplaceCount = 0;

    // ---- the controls, as the window reports them ---------------------------------------------
    // Typing in the search box (and choosing an entry of its list).
    void SetSearchBoxText(const std::string& text);
    const std::string& SearchBoxText() const { return searchBox_; }
    void SetReplaceBoxText(const std::string& text);
    const std::string& ReplaceBoxText() const { return replaceBox_; }
    const std::vector<std::string>& SearchHistory() const { return searchHistory_; }
    const std::vector<std::string>& ReplaceHistory() const { return replaceHistory_; }

    void SetScopeSelection(int index) { scopeBox_ = index; }
    int ScopeSelection() const { return scopeBox_; }
    void SetCaseChecked(bool on) { caseBox_ = on; }
    bool CaseChecked() const { return caseBox_; }
    // -1: none.
    void SetDestinationSelection(int index) { destinationBox_ = index; }
    int DestinationSelection() const { return destinationBox_; }

    const std::vector<std::string>& DictionaryNames() const { return dictionaryNames_; }
    void SetDictionarySelection(int index);
    int DictionarySelection() const { return dictionarySelection_; }

    // ---- commands -----------------------------------------------------------------------------
    bool IsCommandEnabled(int command) const;
    void OnToggleMode();
    void OnSearch();
    void OnBulkReplace();
    void OnDictionaryReplace();
    // The main window's clear command: the phrase and every result list emptied, the canvas
    // redrawn.
    void OnClear();
    // The pane's commands by id (search, replace, the result commands on the active list,
    // clear); the face button is kCmdToggleSearchMode. The dictionary manager is a dialog the
    // window runs. False for an id that is not one of them.
    bool OnCommand(int command);
    // The phrase the canvas highlights, as the document's text (empty when none, or when the
    // phrase holds a character the document's text cannot).
    std::string HighlightPhrase() const;

    // Refills the dictionary list from the folder and selects the first name beginning with
    // DictionaryName (without regard to case). False when the folder does not exist.
    bool FillDictionaryCombo();
    // Before the dictionary manager opens: DictionaryName becomes the selected name (empty
    // for none), stored in `Search`/`RepDic` when one is selected. Returns it.
    std::string BeginDictionaryManager();
    // After it closed: the list is filled again only when it closed with IDOK and reported a
    // change.
    void EndDictionaryManager(int result, bool changed);
    // The start-up's dictionary: DictionaryName, and the list when the name is not empty.
    void SetStartupDictionary(const std::string& name);

    // ---- result lists -------------------------------------------------------------------------
    ResultList& List(int index) { return lists_[static_cast<std::size_t>(index)]; }
    const ResultList& List(int index) const { return lists_[static_cast<std::size_t>(index)]; }
    // The list of the active tab; -1 when no tab is active or it names no list.
    void SetActiveList(int index) { activeList_ = (index >= 0 && index < kResultListCount) ? index : -1; }
    int ActiveList() const { return activeList_; }
    // The toolbar's commands (324..329), on the active list.
    void OnResultCommand(int command);
    // A list's own commands (context menu 324, 327, 328; a double click is 324).
    void OnListCommand(int list, int command);

private:
    void ShowHit(int list, int direction, bool toFront);
    void ReadFaceOptions();
    std::string SearchDescription(bool replaceFace) const;
    void GatherSearchInput(bool replaceFace);
    bool GatherDictionaryInput(std::string& description);
    void PushHighlight();
    void ReloadHistories();
    void NotifyLists(int index);
    int ObjectCount() const;

    SearchHost& host_;
    Profile& profile_;
    std::string folder_;
    SearchPaneObserver* observer_ = nullptr;

    std::string searchBox_;
    std::string replaceBox_;
    std::vector<std::string> searchHistory_;
    std::vector<std::string> replaceHistory_;
    int scopeBox_ = kScopeAllPages;
    bool caseBox_ = false;
    int destinationBox_ = 0;
    std::vector<std::string> dictionaryNames_;
    int dictionarySelection_ = -1;

    ResultLists lists_;
    int activeList_ = 0;
};

}  // namespace tessaro
