/*
 * Runs the search pane without drawing it: it holds the state of the controls, carries out the
 * commands and reports changes to an observer, if one is set. Control text goes into the box
 * members first; a command then gathers it into the search phrase, the options and the profile
 * before it works on the document. Pane strings are UTF-8 while document text is CP932, so phrases
 * are converted on the way in and hit lines on the way out. Replacements run inside a callback
 * given to the host. OnCreate has to come first, as it loads the stored settings.
 */
#include "search/SearchController.h"

#include <algorithm>

#include "app/NameTables.h"
#include "app/Utility.h"
#include "platform/ShiftJis.h"
#include "search/PhraseHistory.h"
#include "search/SearchText.h"

namespace tessaro {

namespace {

constexpr unsigned kInfo = MB_OK | MB_ICONINFORMATION;
constexpr unsigned kError = MB_OK | MB_ICONERROR;

std::string CaseWords(bool matchCase) { return std::string("大文字・小文字を区別") + (matchCase ? "して" : "しないで"); }

// The scope name arrives as CP932 and is converted because the descriptions it goes into are
// UTF-8.
std::string ScopeNameUtf8(int scope) { return sjis::ToUtf8(PageScopeName(scope)); }

}  // namespace

SearchController::SearchController(SearchHost& host, Profile& profile, std::string dictionaryFolder)
    : host_(host), profile_(profile), folder_(std::move(dictionaryFolder)) {}

int SearchController::ObjectCount() const {
    // The host hands out its document through a non-const method; the cast lets this const method
    // read a count from it.
    return const_cast<SearchHost&>(host_).Document().ObjectsInUse();
}

// Sets all state anew from the profile without telling the observer. The last replacement phrase
// comes back, but the search phrase starts empty, so nothing is highlighted at first. The
// highlight is pushed last because it needs both the phrase and the case rule.
void SearchController::OnCreate() {
    SearchMode = profile_.GetInt("Search", "Change", kSearchFace) != 0 ? kSearchFace : kReplaceFace;
    searchHistory_ = LoadPhraseHistory(profile_, kSearchPhraseHistory);
    searchBox_.clear();
    SearchPhrase.clear();
    replaceHistory_ = LoadPhraseHistory(profile_, kReplacePhraseHistory);
    ReplacePhrase = profile_.GetString("Search", PhraseHistoryKey(kReplacePhraseHistory, 1), "");
    replaceBox_ = replaceHistory_.empty() ? std::string() : replaceHistory_.front();
    Scope = scopeBox_ = kScopeAllPages;
    MatchCase = profile_.GetInt("Search", "Kubetu", 0) != 0 ? 1 : 0;
    caseBox_ = MatchCase != 0;
    ResultListIndex = profile_.GetInt("Search", "DspOut", 0);
    // Only 0..9 are ever written; anything else stands for the first list rather than for a
    // list that does not exist.
    if (ResultListIndex < 0 || ResultListIndex >= kResultListCount) ResultListIndex = 0;
    destinationBox_ = ResultListIndex;
    dictionaryNames_.clear();
    dictionarySelection_ = -1;
    for (auto& l : lists_) l.Clear();
    activeList_ = 0;
    PushHighlight();
}

// ---- controls ----------------------------------------------------------------------------------

void SearchController::SetSearchBoxText(const std::string& text) {
    // The box keeps the text as typed, while the phrase loses its line breaks. The phrase drives
    // the highlight and the enabling of search, so both follow each edit.
    searchBox_ = text;
    SearchPhrase = StripLineBreaks(text);
    PushHighlight();
}

void SearchController::SetReplaceBoxText(const std::string& text) {
    replaceBox_ = text;
    ReplacePhrase = text.empty() ? text : StripLineBreaks(text);
}

void SearchController::SetDictionarySelection(int index) {
    // An index outside the list becomes -1, so later code needs to test only for a negative value
    // before it indexes the names.
    dictionarySelection_ = (index >= 0 && index < static_cast<int>(dictionaryNames_.size())) ? index : -1;
}

// A phrase CP932 cannot hold gives an empty highlight, as no document text could match it.
std::string SearchController::HighlightPhrase() const { return sjis::FromUtf8(SearchPhrase).value_or(std::string()); }

void SearchController::PushHighlight() { host_.SetSearchHighlight(HighlightPhrase(), MatchCase != 0); }

// Reads the lists back from the profile, so the boxes show the order that SavePhraseHistory has
// just stored. Box texts must be up to date before this call, because the observer is told at its
// end.
void SearchController::ReloadHistories() {
    searchHistory_ = LoadPhraseHistory(profile_, kSearchPhraseHistory);
    replaceHistory_ = LoadPhraseHistory(profile_, kReplacePhraseHistory);
    if (observer_) observer_->PhraseBoxesChanged();
}

// An index names one list; callers pass -1 when all lists changed.
void SearchController::NotifyLists(int index) {
    if (observer_) observer_->ResultListChanged(index);
}

// ---- enabling ----------------------------------------------------------------------------------

bool SearchController::IsCommandEnabled(int command) const {
    const bool hasObjects = ObjectCount() > 0;
    switch (command) {
        case kCmdToggleSearchMode:
        case kCmdDictionaryReplace:
        case kCmdDictionaryManager: return hasObjects;
        case kCmdSearch:
        // Tests the gathered phrase and not the box: once the phrase is cleared, search stays
        // disabled until the box is edited, even if text still stands in it.
        case kCmdBulkReplace: return hasObjects && !SearchPhrase.empty();
        case kCmdClearSearch: return !SearchPhrase.empty();
        case kCmdShowCurrentHit:
        case kCmdShowNextHit:
        case kCmdShowPreviousHit:
        case kCmdShowHitInFront:
        case kCmdClearList:
        // Result commands depend on the active list alone and work without objects in the
        // document. A negative index means there is no active list.
        case kCmdClearAllLists: return activeList_ >= 0 && List(activeList_).IsCommandEnabled(command);
        default: return false;
    }
}

// ---- commands ----------------------------------------------------------------------------------

void SearchController::OnToggleMode() {
    SearchMode = SearchMode == kSearchFace ? kReplaceFace : kSearchFace;
    // The constant is stored as it is and OnCreate reads any nonzero value as the search face, so
    // kReplaceFace must be 0 and kSearchFace must not.
    profile_.WriteInt("Search", "Change", SearchMode);
    if (observer_) observer_->FaceChanged();
}

// Reads the gathered phrases and options, so it has to run after GatherSearchInput. The replace
// form ends with the case words and leaves out the closing verb.
std::string SearchController::SearchDescription(bool replaceFace) const {
    std::string d = "「" + ScopeNameUtf8(Scope) + "」の中から「" + SearchPhrase + "」を";
    if (replaceFace) d += "「" + ReplacePhrase + "」に";
    d += CaseWords(MatchCase != 0);
    if (!replaceFace) d += "検索…";
    return d;
}

void SearchController::ReadFaceOptions() {
    // Any scope box value other than the current page counts as all pages.
    Scope = (scopeBox_ == kScopeCurrentPage) ? kScopeCurrentPage : kScopeAllPages;
    profile_.WriteInt("Search", "Target", Scope);
    MatchCase = caseBox_ ? 1 : 0;
    profile_.WriteInt("Search", "Kubetu", MatchCase);
}

// The caller must have checked that the search box is not blank, otherwise an empty phrase would
// go to the head of the history. The order matters: phrases are saved before the histories are
// reloaded, and the case option is read before the highlight is pushed.
void SearchController::GatherSearchInput(bool replaceFace) {
    SearchPhrase = StripLineBreaks(searchBox_);
    SavePhraseHistory(profile_, kSearchPhraseHistory, SearchPhrase);
    searchBox_ = SearchPhrase;
    if (replaceFace) {
        ReplacePhrase = replaceBox_;
        // An empty replacement is allowed and deletes the found text, but it is not put into the
        // history.
        if (!ReplacePhrase.empty()) {
            ReplacePhrase = StripLineBreaks(ReplacePhrase);
            SavePhraseHistory(profile_, kReplacePhraseHistory, ReplacePhrase);
            replaceBox_ = ReplacePhrase;
        }
    }
    ReloadHistories();
    ReadFaceOptions();
    // A destination outside the ten lists keeps the list used before.
    if (destinationBox_ >= 0 && destinationBox_ < kResultListCount) ResultListIndex = destinationBox_;
    profile_.WriteInt("Search", "DspOut", ResultListIndex);
    PushHighlight();
}

void SearchController::OnSearch() {
    // A box that holds only line breaks counts as empty. The test comes before anything is stored.
    if (StripLineBreaks(searchBox_).empty()) return;
    GatherSearchInput(false);
    const std::string description = SearchDescription(false);
    HitCount = SearchedCount = 0;
    ResultList& list = List(ResultListIndex);
    list.Clear();
    list.Append(description);

    DocumentData& doc = host_.Document();
    // A phrase CP932 cannot hold is in no text; the pass still counts the texts searched.
    const MatchOptions options{Scope, MatchCase != 0};
    const auto phrase = sjis::FromUtf8(SearchPhrase);
    SearchResult r;
    if (phrase) r = SearchDocument(doc, *phrase, options);
    else r.searched = DocumentMatcher(doc, options).ObjectsInScope();
    SearchedCount = r.searched;
    HitCount = r.hits;
    // The result gives positions in ObjectArray, but the line gets the object's id, since that is
    // what GoToObject is later called with.
    for (const int i : r.hitObjects) {
        const ObjectRecord& rec = doc.ObjectArray[static_cast<std::size_t>(i)];
        list.Append(sjis::ToUtf8(SearchHitLine(rec.Text, rec.ObjectId)));
    }
    if (r.limitReached) ShowMessage(30318, host_.Owner(), {}, kInfo);
    if (HitCount > 0) host_.RedrawCanvas();
    // The summary is added even without hits. Such a list has two lines, and ResultList then
    // treats neither of them as a hit.
    list.Append("検索オブジェクト数 " + std::to_string(SearchedCount) + "件、ヒット数 " + std::to_string(HitCount) +
                "件");
    // The observer hears of the list only once it is complete, and is then asked to bring it into
    // view.
    NotifyLists(ResultListIndex);
    if (observer_) observer_->ShowResultList(ResultListIndex);
}

void SearchController::OnBulkReplace() {
    if (StripLineBreaks(searchBox_).empty()) return;
    GatherSearchInput(true);
    const std::string description = SearchDescription(true);
    // An exact comparison, even when case is ignored: changing "abc" to "ABC" is a real
    // replacement and goes on.
    if (SearchPhrase == ReplacePhrase) {
        ShowMessage(30312, host_.Owner(), {}, kError);
        return;
    }
    // The document could not store such a character, so the command stops and shows the first one
    // before any text is touched.
    const std::string badChar = sjis::FirstCharacterOutsideCp932(ReplacePhrase);
    if (!badChar.empty()) {
        ShowMessage(30319, host_.Owner(), badChar + "\n", kError);
        return;
    }
    const auto from = sjis::FromUtf8(SearchPhrase);
    const std::string to = sjis::FromUtf8(ReplacePhrase).value_or(std::string());
    const MatchOptions options{Scope, MatchCase != 0};
    DocumentData& doc = host_.Document();

    // Count pass.
    HitCount = 0;
    ReplaceResult counted;
    // A search phrase CP932 cannot hold leaves the result as constructed, which must mean zero
    // hits. The command then ends below, so `from` holds a value by the time the replace pass uses
    // it.
    if (from) counted = CountHits(doc, *from, options);
    HitCount = counted.hits;
    if (counted.limitReached) ShowMessage(30318, host_.Owner(), {}, kInfo);
    if (HitCount == 0) {
        ShowMessage(30322, host_.Owner(), {}, kInfo);
        return;
    }
    const std::string ask = "置換対象数 : 全 " + std::to_string(HitCount) + "件\n\n" + description;
    // Any answer but Yes returns before ReplaceTexts is called, so no edit is started.
    if (ShowMessage(30323, host_.Owner(), ask, MB_YESNO | MB_ICONQUESTION) != IDYES) return;

    ReplaceCount = HitCount = SearchedCount = 0;
    // The replace pass finds what the count pass found, so its limit was told already.
    ReplaceResult r;
    // The callback tells the host whether any text changed. It fills `r` by reference and the
    // counts are read right after, so the host has to run it before it returns.
    host_.ReplaceTexts([&] {
        r = ReplaceInDocument(doc, *from, to, options);
        return r.replacements > 0;
    });
    ReplaceCount = r.replacements;
    HitCount = r.hits;
    SearchedCount = r.searched;
    ShowMessage(30321, host_.Owner(),
                "置換対象数 " + std::to_string(SearchedCount) + "件\n置換数 " + std::to_string(ReplaceCount) + "件\n\n",
                kInfo);
}

// Gives false after a message when no dictionary is selected, and leaves `description` alone then.
// On true, the name and options are stored and the text for the question is ready.
bool SearchController::GatherDictionaryInput(std::string& description) {
    if (dictionarySelection_ < 0 || dictionaryNames_[static_cast<std::size_t>(dictionarySelection_)].empty()) {
        ShowMessage(30310, host_.Owner(), {}, kInfo);
        return false;
    }
    DictionaryName = dictionaryNames_[static_cast<std::size_t>(dictionarySelection_)];
    profile_.WriteString("Search", "RepDic", DictionaryName);
    ReadFaceOptions();
    // The case rule may just have changed, and the highlight follows it.
    PushHighlight();
    description = "「" + ScopeNameUtf8(Scope) + "」の中の文字を置換辞書「" + DictionaryName + "」を使用して" +
                  CaseWords(MatchCase != 0);
    return true;
}

void SearchController::OnDictionaryReplace() {
    std::string description;
    if (!GatherDictionaryInput(description)) return;
    const int answer = ShowMessage(30324, host_.Owner(), description, MB_YESNOCANCEL | MB_ICONQUESTION);
    // Yes applies the dictionary forward and No applies it in reverse. Any other answer ends the
    // command with the document unchanged.
    if (answer != IDYES && answer != IDNO) return;
    const bool reverse = answer == IDNO;

    // The dictionary is read before the snapshot, so a missing one leaves no empty undo step.
    DictionaryContent dictionary;
    if (ReadDictionaryFile(folder_, DictionaryName, dictionary) != DictionaryFileStatus::Ok) {
        ShowMessage(30325, host_.Owner(), {}, kError);
        return;
    }
    ReplaceCount = HitCount = SearchedCount = 0;
    ReplaceResult r;
    host_.ReplaceTexts([&] {
        r = ApplyDictionary(host_.Document(), dictionary.pairs, reverse, MatchOptions{Scope, MatchCase != 0});
        // The highlight ends, and search waits for the search box to be edited again; the
        // redraw of the edit then shows the replaced texts without it.
        SearchPhrase.clear();
        PushHighlight();
        return r.replacements > 0;
    });
    ReplaceCount = r.replacements;
    HitCount = r.hits;
    SearchedCount = r.searched;
    if (r.limitReached) ShowMessage(30318, host_.Owner(), {}, kInfo);
    // The searched count covers all passes: 120 texts in 3 passes are shown as 40. Without a pass,
    // 0 is shown and the division is skipped.
    const int perPass = r.passes > 0 ? SearchedCount / r.passes : 0;
    ShowMessage(30321, host_.Owner(),
                "置換対象数 " + std::to_string(perPass) + "件\n置換数 " + std::to_string(ReplaceCount) + "件\n\n",
                kInfo);
}

void SearchController::OnClear() {
    // Only the phrase goes; the box text and the histories are not touched here.
    SearchPhrase.clear();
    PushHighlight();
    for (auto& l : lists_) l.Clear();
    NotifyLists(-1);
    // The redraw comes after the empty highlight was pushed, so the canvas is painted without it.
    host_.RedrawCanvas();
}

// True means the command was handled here. The dictionary manager is not, so it gives false like
// an unknown command; BeginDictionaryManager and EndDictionaryManager frame it instead. Whether a
// command is enabled is not checked again.
bool SearchController::OnCommand(int command) {
    switch (command) {
        case kCmdToggleSearchMode: OnToggleMode(); return true;
        case kCmdSearch: OnSearch(); return true;
        case kCmdBulkReplace: OnBulkReplace(); return true;
        case kCmdDictionaryReplace: OnDictionaryReplace(); return true;
        case kCmdClearSearch: OnClear(); return true;
        case kCmdShowCurrentHit:
        case kCmdShowNextHit:
        case kCmdShowPreviousHit:
        case kCmdShowHitInFront:
        case kCmdClearList:
        case kCmdClearAllLists: OnResultCommand(command); return true;
        default: return false;
    }
}

// ---- dictionary list ---------------------------------------------------------------------------

bool SearchController::FillDictionaryCombo() {
    dictionaryNames_.clear();
    dictionarySelection_ = -1;
    auto names = ListDictionaryNames(folder_);
    bool ok = false;
    if (names) {
        dictionaryNames_ = std::move(*names);
        for (std::size_t i = 0; i < dictionaryNames_.size(); ++i) {
            // Picks the first name that begins with DictionaryName. As the names are sorted with
            // shorter ones first, "med" finds "Med" before "Medical". An empty DictionaryName
            // matches the first dictionary.
            if (StartsWithNoCase(dictionaryNames_[i], DictionaryName)) {
                dictionarySelection_ = static_cast<int>(i);
                break;
            }
        }
        // A folder that cannot be listed gives false with an empty list and no selection. The
        // observer is told in both cases.
        ok = true;
    }
    if (observer_) observer_->DictionaryListChanged();
    return ok;
}

std::string SearchController::BeginDictionaryManager() {
    // Without a selection the name is returned empty, and the profile keeps the one stored before.
    DictionaryName.clear();
    if (dictionarySelection_ >= 0) {
        DictionaryName = dictionaryNames_[static_cast<std::size_t>(dictionarySelection_)];
        profile_.WriteString("Search", "RepDic", DictionaryName);
    }
    return DictionaryName;
}

void SearchController::EndDictionaryManager(int result, bool changed) {
    // Otherwise the list and its selection stay as they are. A refill selects by DictionaryName
    // again.
    if (result == IDOK && changed) FillDictionaryCombo();
}

void SearchController::SetStartupDictionary(const std::string& name) {
    DictionaryName = name;
    // Without a name the folder is not read and the list stays as it was.
    if (!name.empty()) FillDictionaryCombo();
}

// ---- result lists ------------------------------------------------------------------------------

void SearchController::ShowHit(int list, int direction, bool toFront) {
    if (list < 0 || list >= kResultListCount) return;
    const auto id = List(list).HitObjectId(direction);
    if (!id) return;
    // The order is needed: going to the object selects it, and BringSelectionToFront works on
    // whatever is selected.
    host_.GoToObject(*id);
    if (toFront) host_.BringSelectionToFront();
}

void SearchController::OnResultCommand(int command) {
    if (activeList_ < 0) return;
    switch (command) {
        case kCmdShowCurrentHit: ShowHit(activeList_, kHitCurrent, false); break;
        case kCmdShowNextHit: ShowHit(activeList_, kHitNext, false); break;
        case kCmdShowPreviousHit: ShowHit(activeList_, kHitPrevious, false); break;
        case kCmdShowHitInFront: ShowHit(activeList_, kHitCurrent, true); break;
        case kCmdClearList:
            List(activeList_).Clear();
            NotifyLists(activeList_);
            break;
        case kCmdClearAllLists:
            for (auto& l : lists_) l.Clear();
            NotifyLists(-1);
            break;
        default: break;
    }
}

// Works on the list given by the caller, which need not be the active one. Stepping to the next or
// previous hit and clearing all lists are ignored here.
void SearchController::OnListCommand(int list, int command) {
    if (list < 0 || list >= kResultListCount) return;
    switch (command) {
        case kCmdShowCurrentHit: ShowHit(list, kHitCurrent, false); break;
        case kCmdShowHitInFront: ShowHit(list, kHitCurrent, true); break;
        case kCmdClearList:
            List(list).Clear();
            NotifyLists(list);
            break;
        default: break;
    }
}

}  // namespace tessaro
