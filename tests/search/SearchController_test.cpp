// The search pane's commands on a document: search into the result lists, bulk replace and
// dictionary replace with their messages, the enabling, the stored options and stepping
// through the hits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "search/SearchController.h"
#include "SearchFixtures.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

using test::AddText;
using test::Sj;

// Stands in for the editing core and only records what the controller asks of it, so a test can
// tell apart an edit that was opened, an edit that changed something, a redraw and a jump to an
// object. The document is real and is changed in place by the controller.
class FakeHost : public SearchHost {
public:
    // Two pages, so that the all-pages and current-page scopes can give different results.
    FakeHost() : doc(test::NewSearchDocument(2)) {}
    DocumentData& Document() override { return *doc; }
    // One edit per replace command: its undo step, then the change.
    void ReplaceTexts(const std::function<bool()>& replace) override {
        // Counted before the callback runs, so a replace whose callback returns false still shows
        // up here but not in textsReplaced. The tests compare the two counters to see whether an
        // edit was opened at all and whether it changed a text.
        ++snapshots;
        if (replace()) ++textsReplaced;
    }
    void SetSearchHighlight(const std::string& phrase, bool matchCase) override {
        highlight = phrase;
        highlightCase = matchCase;
    }
    void RedrawCanvas() override { ++redraws; }
    void GoToObject(int id) override { shown.push_back(id); }
    void BringSelectionToFront() override { ++toFront; }

    std::unique_ptr<DocumentData> doc;
    int snapshots = 0;
    int textsReplaced = 0;
    int redraws = 0;
    int toFront = 0;
    std::string highlight;
    bool highlightCase = false;
    std::vector<int> shown;
};

// The controller holds on to the host and the profile, so it is declared last: members are
// destroyed in reverse order and it goes before what it uses.
class SearchControllerTest : public ::testing::Test {
protected:
    SearchControllerTest() : profile(Profile::InMemory()) { Make(); }
    // Calling this again acts as a restart of the pane: the controller is new, while the host's
    // document, the profile and the dictionary folder keep what earlier steps left in them.
    void Make() {
        controller = std::make_unique<SearchController>(host, *profile, dir.Path());
        controller->OnCreate();
    }
    // Counts the shown messages that end with the given text. Only the end is compared because
    // some messages put their own lines first, such as the refused phrase or the replace counts.
    int Count(int id) const {
        int n = 0;
        for (const auto& s : sink.shown)
            if (s.text.size() >= std::string(MessageText(id)).size() &&
                s.text.compare(s.text.size() - std::string(MessageText(id)).size(), std::string::npos, MessageText(id)) == 0)
                ++n;
        return n;
    }
    FakeHost host;
    std::unique_ptr<Profile> profile;
    test::ScratchFolder dir;
    test::ScopedRecordingSink sink;
    std::unique_ptr<SearchController> controller;
};

TEST_F(SearchControllerTest, SearchFillsTheChosenListAndStoresTheOptions) {
    AddText(*host.doc, "xabcx", 0);
    AddText(*host.doc, "nothing", 0);
    AddText(*host.doc, "A B C", 1);
    AddText(*host.doc, "", 1);
    // The line break is dropped on the way from the box to the phrase, so what is searched and
    // highlighted is "abc".
    controller->SetSearchBoxText("ab\r\nc");
    EXPECT_EQ(controller->SearchPhrase, "abc");
    EXPECT_EQ(host.highlight, "abc");
    controller->SetDestinationSelection(2);
    controller->OnSearch();

    const ResultList& list = controller->List(2);
    ASSERT_EQ(list.LineCount(), 4);
    EXPECT_EQ(list.Lines()[0], "「すべてのページ」の中から「abc」を大文字・小文字を区別しないで検索…");
    EXPECT_EQ(list.Lines()[1], "xabcx(1)");
    // Found although the text has blanks between its letters and is in capitals. The number in
    // brackets is the object's id: this was the third text added.
    EXPECT_EQ(list.Lines()[2], "A B C(3)");
    // Four texts were added but three are counted, because the empty one is not searched.
    EXPECT_EQ(list.Lines()[3], "検索オブジェクト数 3件、ヒット数 2件");
    EXPECT_EQ(host.redraws, 1);
    EXPECT_EQ(profile->GetInt("Search", "DspOut", -1), 2);
    EXPECT_EQ(profile->GetInt("Search", "Kubetu", -1), 0);
    EXPECT_EQ(profile->GetInt("Search", "Target", -1), 0);
    EXPECT_EQ(controller->SearchHistory().front(), "abc");
    EXPECT_TRUE(sink.empty());

    // Exact case on the current page: nothing found, nothing redrawn.
    host.doc->DocumentHeader.CurrentPage = 1;
    controller->SetScopeSelection(kScopeCurrentPage);
    controller->SetCaseChecked(true);
    controller->OnSearch();
    EXPECT_EQ(list.Lines()[0], "「現在のページ」の中から「abc」を大文字・小文字を区別して検索…");
    EXPECT_EQ(list.Lines().back(), "検索オブジェクト数 1件、ヒット数 0件");
    EXPECT_EQ(host.redraws, 1);
    EXPECT_TRUE(host.highlightCase);
    EXPECT_EQ(profile->GetInt("Search", "Kubetu", -1), 1);
}

TEST_F(SearchControllerTest, AThousandHitsAndMoreListExactlyAThousandLines) {
    const std::string longText = std::string(99, 'x') + Sj("ア") + "tail";
    for (int i = 0; i < 1005; ++i) AddText(*host.doc, longText);
    controller->SetSearchBoxText("tail");
    controller->OnSearch();
    const ResultList& list = controller->List(0);
    // The description, 1000 hits and the summary. The summary's count of searched objects is also
    // 1000, not 1005, so the search stops at the thousandth hit instead of only hiding the rest.
    ASSERT_EQ(list.LineCount(), 1002);
    EXPECT_EQ(list.Lines().back(), "検索オブジェクト数 1000件、ヒット数 1000件");
    // 99 bytes: the 100th would split ア.
    EXPECT_EQ(list.Lines()[1], std::string(99, 'x') + "(1)");
    EXPECT_EQ(Count(30318), 1);
}

TEST_F(SearchControllerTest, BulkReplaceAsksCountsAndReplacesOnce) {
    // The replacement count of 3 further down comes from two occurrences here and one in the third
    // text. The second text has a line break inside the phrase and must stay as it is.
    AddText(*host.doc, "abc abc");
    AddText(*host.doc, "a\r\nbc");
    AddText(*host.doc, "abc");
    controller->OnToggleMode();
    controller->SetSearchBoxText("abc");

    // Replacing a phrase by itself only brings a message. The snapshot check after the next
    // command would also catch an edit opened here.
    controller->SetReplaceBoxText("abc");
    controller->OnBulkReplace();
    EXPECT_EQ(Count(30312), 1);

    controller->SetReplaceBoxText("xyz");
    sink.Answer(IDNO);
    controller->OnBulkReplace();
    // rfind with position 0 tests for a prefix, so the question's fixed ending is left out of the
    // comparison.
    EXPECT_EQ(sink.last().text.rfind("置換対象数 : 全 3件\n\n「すべてのページ」の中から「abc」を「xyz」に大文字・小文字を区別しないで", 0), 0u);
    EXPECT_EQ(host.snapshots, 0);
    EXPECT_EQ(host.doc->ObjectArray[0].Text, "abc abc");

    sink.Clear();
    sink.Answer(IDYES);
    controller->OnBulkReplace();
    // One edit covers the texts together; a step for each changed text would give a higher count.
    EXPECT_EQ(host.snapshots, 1);
    EXPECT_EQ(host.textsReplaced, 1);
    EXPECT_EQ(host.doc->ObjectArray[0].Text, "xyz xyz");
    EXPECT_EQ(host.doc->ObjectArray[1].Text, "a\r\nbc");
    EXPECT_EQ(sink.last().text, std::string("置換対象数 3件\n置換数 3件\n\n") + MessageText(30321));
    EXPECT_EQ(controller->ReplaceHistory().front(), "xyz");

    // Nothing left to find.
    sink.Clear();
    controller->SetSearchBoxText("nowhere");
    controller->OnBulkReplace();
    EXPECT_EQ(Count(30322), 1);
    // Still the one step from before: without a hit the host is never asked to edit, so no empty
    // undo step appears.
    EXPECT_EQ(host.snapshots, 1);

    // A replacement the document's text cannot hold is refused before anything is counted.
    controller->SetSearchBoxText("xyz");
    controller->SetReplaceBoxText("😀");
    sink.Clear();
    controller->OnBulkReplace();
    // Comparing the whole list of messages also proves that no confirming question came after the
    // refusal.
    EXPECT_EQ(sink.texts(), (std::vector<std::string>{std::string("😀\n") + MessageText(30319)}));
}

TEST_F(SearchControllerTest, BulkReplaceTellsTheHitLimitOnce) {
    for (int i = 0; i < 1200; ++i) AddText(*host.doc, "q");
    controller->OnToggleMode();
    controller->SetSearchBoxText("q");
    controller->SetReplaceBoxText("r");
    sink.default_answer = IDYES;
    controller->OnBulkReplace();
    EXPECT_EQ(Count(30318), 1);
    // Each of the 1200 texts holds one hit, so the replace ends after 1000 of them, and the limit
    // is told once for the whole command although hits are counted before the question too.
    EXPECT_EQ(controller->ReplaceCount, 1000);
}

TEST_F(SearchControllerTest, DictionaryReplaceCountsPerPairAndEndsTheHighlight) {
    for (int i = 0; i < 1500; ++i) AddText(*host.doc, "xy");
    dir.Write("dic", "x\t1\r\ny\t2\r\n");
    dir.Write("empty", "");

    controller->OnToggleMode();
    controller->OnDictionaryReplace();
    EXPECT_EQ(Count(30310), 1);

    controller->SetStartupDictionary("DI");
    // The files were written after the controller was created, so these names can only appear if
    // the folder was read again since then.
    ASSERT_EQ(controller->DictionaryNames(), (std::vector<std::string>{"dic", "empty"}));
    EXPECT_EQ(controller->DictionarySelection(), 0);
    controller->SetSearchBoxText("x");
    ASSERT_TRUE(controller->IsCommandEnabled(kCmdSearch));

    sink.Clear();
    sink.Answer(IDCANCEL);
    controller->OnDictionaryReplace();
    EXPECT_EQ(sink.last().text, std::string("「すべてのページ」の中の文字を置換辞書「dic」を使用して大文字・小文字を区別しないで") +
                                     MessageText(30324));
    EXPECT_EQ(host.snapshots, 0);

    sink.Clear();
    sink.Answer(IDYES);
    controller->OnDictionaryReplace();
    EXPECT_EQ(host.snapshots, 1);
    // Both pairs meet more than 1000 matching texts, yet the limit is told once for the command,
    // not once for each pair.
    EXPECT_EQ(Count(30318), 1);
    EXPECT_EQ(host.doc->ObjectArray[0].Text, "12");
    // Index 1400 lies beyond the first 1000 texts, so neither pair reached it.
    EXPECT_EQ(host.doc->ObjectArray[1400].Text, "xy");
    // The replacements are summed over the pairs: 1000 for "x" and 1000 for "y" make 2000, while
    // the target count stays at 1000.
    EXPECT_EQ(sink.last().text, std::string("置換対象数 1000件\n置換数 2000件\n\n") + MessageText(30321));
    EXPECT_EQ(profile->GetString("Search", "RepDic", ""), "dic");
    // The search waits for the box to be edited again; the highlight is gone.
    EXPECT_FALSE(controller->IsCommandEnabled(kCmdSearch));
    EXPECT_EQ(host.highlight, "");

    // Reverse with an empty dictionary: nothing counted, nothing changed.
    controller->SetDictionarySelection(1);
    sink.Clear();
    // Here IDNO does not refuse as it does for the bulk replace: it runs the dictionary in
    // reverse, and only IDCANCEL leaves the texts alone.
    sink.Answer(IDNO);
    controller->OnDictionaryReplace();
    EXPECT_EQ(sink.last().text, std::string("置換対象数 0件\n置換数 0件\n\n") + MessageText(30321));
    // The callback reported no change, so this stays at 1 even though the host was asked for an
    // edit.
    EXPECT_EQ(host.textsReplaced, 1);

    // A dictionary that went away: told, and no undo step is taken.
    std::filesystem::remove(dir / "empty");
    sink.Clear();
    sink.Answer(IDYES);
    controller->OnDictionaryReplace();
    EXPECT_EQ(Count(30325), 1);
    // The two steps are the forward replace and the run with the empty dictionary. The missing
    // file is noticed before the host is asked to edit.
    EXPECT_EQ(host.snapshots, 2);
}

TEST_F(SearchControllerTest, EnablingFollowsTheDocumentAndThePhrase) {
    for (int id : {kCmdToggleSearchMode, kCmdSearch, kCmdBulkReplace, kCmdDictionaryReplace, kCmdDictionaryManager})
        EXPECT_FALSE(controller->IsCommandEnabled(id)) << id;
    AddText(*host.doc, "t");
    EXPECT_TRUE(controller->IsCommandEnabled(kCmdToggleSearchMode));
    EXPECT_TRUE(controller->IsCommandEnabled(kCmdDictionaryManager));
    EXPECT_FALSE(controller->IsCommandEnabled(kCmdSearch));
    EXPECT_FALSE(controller->IsCommandEnabled(kCmdClearSearch));
    controller->SetSearchBoxText("t");
    EXPECT_TRUE(controller->IsCommandEnabled(kCmdSearch));
    EXPECT_TRUE(controller->IsCommandEnabled(kCmdBulkReplace));
    EXPECT_TRUE(controller->IsCommandEnabled(kCmdClearSearch));
    // Line breaks are dropped, so this box gives an empty phrase and counts as nothing to search
    // for.
    controller->SetSearchBoxText("\r\n");
    EXPECT_FALSE(controller->IsCommandEnabled(kCmdSearch));

    // The clear command empties the phrase and the lists and redraws.
    controller->SetSearchBoxText("t");
    controller->OnSearch();
    controller->OnClear();
    EXPECT_EQ(controller->SearchPhrase, "");
    EXPECT_EQ(controller->List(0).LineCount(), 0);
    EXPECT_EQ(host.highlight, "");
}

TEST_F(SearchControllerTest, TheFaceSurvivesARestartAndTheScopeDoesNot) {
    AddText(*host.doc, "t");
    controller->OnToggleMode();
    controller->SetScopeSelection(kScopeCurrentPage);
    controller->SetSearchBoxText("t");
    controller->OnSearch();
    EXPECT_EQ(profile->GetInt("Search", "Target", -1), 1);
    Make();
    EXPECT_EQ(controller->SearchMode, kReplaceFace);
    // The profile still holds 1 for the scope, as checked above, but a new controller starts with
    // all pages regardless.
    EXPECT_EQ(controller->ScopeSelection(), kScopeAllPages);
    EXPECT_EQ(controller->SearchPhrase, "");
    EXPECT_EQ(controller->SearchHistory().front(), "t");

    // A destination stored out of range addresses the first list.
    profile->WriteInt("Search", "DspOut", 42);
    Make();
    EXPECT_EQ(controller->ResultListIndex, 0);
    controller->SetSearchBoxText("t");
    controller->OnSearch();
    // The description, one hit and the summary, written to the first list.
    EXPECT_EQ(controller->List(0).LineCount(), 3);
}

TEST_F(SearchControllerTest, StepsThroughTheHitsOfTheActiveList) {
    for (const char* t : {"hit one", "miss", "hit two", "hit three"}) AddText(*host.doc, t);
    controller->SetSearchBoxText("hit");
    controller->OnSearch();
    ResultList& list = controller->List(0);
    ASSERT_EQ(list.LineCount(), 5);
    controller->SetActiveList(0);

    // Nothing selected, the description or the summary: nothing to show.
    for (int line : {-1, 0, 4}) {
        list.Select(line);
        for (int cmd : {kCmdShowCurrentHit, kCmdShowNextHit, kCmdShowPreviousHit, kCmdShowHitInFront})
            EXPECT_FALSE(controller->IsCommandEnabled(cmd)) << line << " " << cmd;
    }
    EXPECT_TRUE(controller->IsCommandEnabled(kCmdClearList));

    list.Select(3);  // the last hit: next goes round to the first
    controller->OnResultCommand(kCmdShowNextHit);
    list.Select(1);  // the first hit: previous goes round to the last
    controller->OnResultCommand(kCmdShowPreviousHit);
    controller->OnResultCommand(kCmdShowCurrentHit);
    controller->OnResultCommand(kCmdShowHitInFront);
    EXPECT_EQ(host.shown, (std::vector<int>{1, 4, 1, 1}));
    EXPECT_EQ(host.toFront, 1);
    EXPECT_EQ(list.Selection(), 1);  // stepping leaves the selection where it was

    // The context menu opens on hit lines only.
    EXPECT_FALSE(list.SelectForContextMenu(0));
    EXPECT_FALSE(list.SelectForContextMenu(4));
    EXPECT_TRUE(list.SelectForContextMenu(2));
    controller->OnListCommand(0, kCmdShowCurrentHit);
    EXPECT_EQ(host.shown.back(), 3);

    // A single hit: current and front only.
    controller->SetSearchBoxText("three");
    controller->SetDestinationSelection(1);
    controller->OnSearch();
    controller->SetActiveList(1);
    controller->List(1).Select(1);
    EXPECT_TRUE(controller->IsCommandEnabled(kCmdShowCurrentHit));
    EXPECT_TRUE(controller->IsCommandEnabled(kCmdShowHitInFront));
    EXPECT_FALSE(controller->IsCommandEnabled(kCmdShowNextHit));
    EXPECT_FALSE(controller->IsCommandEnabled(kCmdShowPreviousHit));

    controller->OnResultCommand(kCmdClearList);
    EXPECT_EQ(controller->List(1).LineCount(), 0);
    // Clearing one list touches the active one only; the five lines of the first search are still
    // here until all lists are cleared.
    EXPECT_EQ(controller->List(0).LineCount(), 5);
    controller->OnResultCommand(kCmdClearAllLists);
    EXPECT_EQ(controller->List(0).LineCount(), 0);

    // No active tab (or one naming no list): nothing is enabled.
    controller->SetActiveList(ListIndexFromTabTitle("結果11"));
    EXPECT_FALSE(controller->IsCommandEnabled(kCmdClearAllLists));
    // Tab titles count from 1 and list indexes from 0.
    EXPECT_EQ(ListIndexFromTabTitle("結果3"), 2);
    EXPECT_EQ(ListIndexFromTabTitle(ResultTabTitle(9)), 9);
}

}  // namespace
}  // namespace tessaro
