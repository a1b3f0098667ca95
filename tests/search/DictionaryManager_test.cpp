// The dictionary manager, the pair entry and the name entry, driven as the user drives their
// dialogs: names typed into the name prompt, pairs into the pair prompt, answers to messages.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "search/DictionaryManager.h"
#include "SearchFixtures.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

using test::Sj;
using Strings = std::vector<std::string>;

// A name dialog that types the queued names in turn; Cancel once they are used up.
DictionaryManager::NamePrompt Typing(std::deque<std::string>& names, Strings* shown = nullptr) {
    return [&names, shown](NameEntry& e) {
        if (shown) shown->push_back(e.Name);
        while (!names.empty()) {
            const std::string n = names.front();
            names.pop_front();
            if (e.Accept(n, nullptr)) return true;
        }
        return false;
    };
}

// A pair dialog that picks `dictionary` and types the phrases.
DictionaryManager::PairPrompt Entering(const std::string& dictionary, const std::string& before,
                                       const std::string& after) {
    return [=](PairEntry& e) {
        if (!e.Open(nullptr)) return false;
        const auto& names = e.Names();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == dictionary) e.SetSelection(static_cast<int>(i));
        return e.Accept(before, after, nullptr) == PairEntry::Result::Accepted;
    };
}

class DictionaryManagerTest : public ::testing::Test {
protected:
    std::string Folder() const { return dir / "dic"; }
    test::ScratchFolder dir;
    test::ScopedRecordingSink sink;
};

TEST_F(DictionaryManagerTest, NamesAreCheckedAsTheFileSystemNeedsThem) {
    struct Case {
        std::string name;
        int message;  // 0: accepted
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"", 30311, ""},
        {std::string(255, 'n'), 0, ""},
        {std::string(256, 'n'), 30315, ""},
        // 86 three-byte characters: 258 bytes in the file name.
        {[] { std::string s; for (int i = 0; i < 86; ++i) s += "辞"; return s; }(), 30315, ""},
        {"what?", 30316, "?"},
        {"a/b", 30316, "/"},
        {"a\\b:c", 30316, "\\"},
        {"tab\there", 30316, "(0x09)"},
        {".", 30316, "."},
        {"..", 30316, "."},
        {".hidden", 30316, "."},
        {"辞書 1", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.Clear();
        NameEntry e;
        EXPECT_EQ(e.Accept(c.name, nullptr), c.message == 0);
        if (c.message == 0) {
            EXPECT_TRUE(sink.empty());
            EXPECT_EQ(e.Name, c.name);
        } else {
            ASSERT_EQ(sink.count(), 1u);
            const std::string prefix = c.shown.empty() ? std::string() : c.shown + "\n";
            EXPECT_EQ(sink.last().text, prefix + MessageText(c.message));
        }
    }
    EXPECT_EQ(NameEntry{}.WindowTitle(), "名前の入力");
}

TEST_F(DictionaryManagerTest, AddingDictionariesEnablesThePairButtons) {
    DictionaryManager m(Folder());
    ASSERT_TRUE(m.Open(""));  // the folder is made
    EXPECT_TRUE(DictionaryFolderExists(Folder()));
    EXPECT_FALSE(m.PairButtonsEnabled());

    std::deque<std::string> typed = {"abc"};
    m.OnAddDictionary(Typing(typed));
    EXPECT_TRUE(m.PairButtonsEnabled());
    EXPECT_TRUE(m.Changed());
    EXPECT_EQ(m.CurrentName(), "abc");

    // Abc is abc without regard to case: asked again (Yes), then ab is made.
    typed = {"Abc", "ab"};
    Strings offered;
    sink.Answer(IDYES);
    m.OnAddDictionary(Typing(typed, &offered));
    EXPECT_EQ(offered, (Strings{"", "Abc"}));  // the name typed last is offered again
    EXPECT_TRUE(sink.ShowedId(30302));
    EXPECT_EQ(m.Names(), (Strings{"ab", "abc"}));
    EXPECT_EQ(m.CurrentName(), "ab");

    // A name taken by something the list does not show is no dictionary, and not replaced.
    std::filesystem::create_directory(std::filesystem::path(Folder()) / "folder");
    typed = {"folder"};
    sink.Clear();
    sink.Answer(IDNO);
    m.OnAddDictionary(Typing(typed));
    EXPECT_TRUE(sink.ShowedId(30302));
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(Folder()) / "folder"));
}

TEST_F(DictionaryManagerTest, RenameAndDelete) {
    ASSERT_TRUE(CreateDictionaryFolder(Folder()));
    for (const char* n : {"a", "b", "c"}) ASSERT_EQ(CreateDictionaryFile(Folder(), n), DictionaryFileStatus::Ok);
    DictionaryManager m(Folder());
    ASSERT_TRUE(m.Open("B"));
    EXPECT_EQ(m.CurrentName(), "b");

    // Renaming b to b ends without a word.
    std::deque<std::string> typed = {"b"};
    m.OnRenameDictionary(Typing(typed));
    EXPECT_TRUE(sink.empty());
    EXPECT_FALSE(m.Changed());

    typed = {"z"};
    m.OnRenameDictionary(Typing(typed));
    EXPECT_EQ(m.Names(), (Strings{"a", "z", "c"}));  // keeps its place
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(Folder()) / "z"));

    // Deleting the last entry selects the new last one.
    m.OnSelectDictionary(2);
    sink.Answer(IDYES);
    m.OnDeleteDictionary();
    EXPECT_EQ(sink.last().text, std::string("『c』を") + MessageText(30306));
    EXPECT_EQ(m.CurrentName(), "z");
    sink.default_answer = IDYES;
    m.OnDeleteDictionary();
    m.OnDeleteDictionary();
    EXPECT_TRUE(m.Names().empty());
    EXPECT_EQ(m.CurrentName(), "");
    EXPECT_TRUE(m.Pairs().empty());
    EXPECT_FALSE(m.PairButtonsEnabled());
    // With nothing left, the commands do nothing.
    sink.Clear();
    m.OnDeleteDictionary();
    m.OnRenameDictionary(Typing(typed));
    EXPECT_TRUE(sink.empty());
}

TEST_F(DictionaryManagerTest, PairsAreAddedModifiedAndDeleted) {
    ASSERT_TRUE(CreateDictionaryFolder(Folder()));
    for (const char* n : {"main", "other"}) ASSERT_EQ(CreateDictionaryFile(Folder(), n), DictionaryFileStatus::Ok);
    DictionaryManager m(Folder());
    ASSERT_TRUE(m.Open("main"));
    sink.default_answer = IDYES;

    m.OnAddPair(Entering("main", "京都", "京"));
    m.OnAddPair(Entering("main", "東京都", "東京"));
    ASSERT_EQ(m.Pairs().size(), 2u);
    EXPECT_EQ(m.Pairs()[0], (PhrasePair{Sj("東京都"), Sj("東京")}));
    EXPECT_EQ(sink.texts().front(),
              std::string("置換前の語句：京都\n置換後の語句：京\n\nを置換辞書『main』へ") + MessageText(30313));

    // Changing only the after phrase is a modification.
    m.SetSelectedRow(1);
    m.OnModifyPair(Entering("main", "京都", "みやこ"));
    ASSERT_EQ(m.Pairs().size(), 2u);
    EXPECT_EQ(m.Pairs()[1], (PhrasePair{Sj("京都"), Sj("みやこ")}));

    // Adding a before phrase that is there already is refused, and the file stays.
    sink.Clear();
    m.OnAddPair(Entering("main", "京都", "x"));
    EXPECT_EQ(sink.last().text, std::string("『京都』は、") + MessageText(30314));
    EXPECT_EQ(m.Pairs().size(), 2u);

    // Modifying while another dictionary is chosen adds the pair there and leaves this one.
    m.SetSelectedRow(0);
    m.OnModifyPair(Entering("other", "大阪", "阪"));
    EXPECT_EQ(m.Pairs().size(), 2u);
    DictionaryContent other;
    ASSERT_EQ(ReadDictionaryFile(Folder(), "other", other), DictionaryFileStatus::Ok);
    EXPECT_EQ(other.pairs, (std::vector<PhrasePair>{{Sj("大阪"), Sj("阪")}}));

    // Delete asks, names the pair and removes it.
    m.SetSelectedRow(0);
    sink.Clear();
    m.OnDeletePair();
    EXPECT_EQ(sink.last().text,
              std::string("置換前の語句：東京都\n置換後の語句：東京\n\nを") + MessageText(30306));
    ASSERT_EQ(m.Pairs().size(), 1u);

    // Without a selected row: 30308.
    m.SetSelectedRow(-1);
    sink.Clear();
    m.OnModifyPair(Entering("main", "a", "b"));
    m.OnDeletePair();
    EXPECT_EQ(sink.texts(), (Strings{MessageText(30308), MessageText(30308)}));
}

TEST_F(DictionaryManagerTest, ThePairEntryChecksItsFieldsInOrder) {
    ASSERT_TRUE(CreateDictionaryFolder(Folder()));
    ASSERT_EQ(CreateDictionaryFile(Folder(), "d"), DictionaryFileStatus::Ok);
    PairEntry e(Folder(), "", std::nullopt);
    ASSERT_TRUE(e.Open(nullptr));
    EXPECT_EQ(e.Selection(), 0);  // the first when none is named
    EXPECT_TRUE(e.IsNew());

    struct Case {
        std::string before, after;
        PairEntry::Result result;
        int message;
    };
    const std::vector<Case> cases = {
        {"", "x", PairEntry::Result::FocusBefore, 30311},
        {"x", "", PairEntry::Result::FocusAfter, 30311},
        {"same", "same", PairEntry::Result::FocusBefore, 30312},
        {"😀", "x", PairEntry::Result::FocusBefore, 30319},
        {"x", "😀", PairEntry::Result::FocusAfter, 30319},
        // A TAB would end the before phrase early, a line break the line.
        {"a\tb", "x", PairEntry::Result::FocusBefore, 30319},
        {"x", "y\nz", PairEntry::Result::FocusAfter, 30319},
    };
    for (const Case& c : cases) {
        sink.Clear();
        EXPECT_EQ(e.Accept(c.before, c.after, nullptr), c.result) << c.before << "/" << c.after;
        EXPECT_TRUE(sink.ShowedId(c.message));
    }
    // No to the confirmation: the dialog stays and nothing is written.
    sink.Clear();
    sink.Answer(IDNO);
    EXPECT_EQ(e.Accept("a", "b", nullptr), PairEntry::Result::Stay);
    DictionaryContent c;
    ASSERT_EQ(ReadDictionaryFile(Folder(), "d", c), DictionaryFileStatus::Ok);
    EXPECT_TRUE(c.pairs.empty());

    // A TAB in the after phrase is part of it.
    sink.Clear();
    sink.Answer(IDYES);
    EXPECT_EQ(e.Accept("k", "x\ty", nullptr), PairEntry::Result::Accepted);
    ASSERT_EQ(ReadDictionaryFile(Folder(), "d", c), DictionaryFileStatus::Ok);
    EXPECT_EQ(c.pairs, (std::vector<PhrasePair>{{"k", "x\ty"}}));

    e.SetSelection(-1);
    EXPECT_EQ(e.Accept("a", "b", nullptr), PairEntry::Result::FocusList);

    // Without the folder the dialog does not open.
    PairEntry gone(dir / "nowhere", "", std::nullopt);
    sink.Clear();
    EXPECT_FALSE(gone.Open(nullptr));
    EXPECT_EQ(sink.last().text, dir / "nowhere" + "\n" + MessageText(30301));
}

TEST_F(DictionaryManagerTest, AFullDictionaryIsSaidBeforeTheQuestion) {
    ASSERT_TRUE(CreateDictionaryFolder(Folder()));
    std::string text;
    for (int i = 1; i <= 500; ++i) text += "w" + std::to_string(i) + "\tv" + std::to_string(i) + "\r\n";
    dir.Write("dic/full", text);
    PairEntry e(Folder(), "full", std::nullopt);
    ASSERT_TRUE(e.Open(nullptr));
    sink.Answer(IDYES);
    EXPECT_EQ(e.Accept("new", "pair", nullptr), PairEntry::Result::FocusList);
    ASSERT_EQ(sink.shown.size(), 1u);  // no question
    EXPECT_EQ(sink.last().text, std::string("『full』\n") + MessageText(30970));
    EXPECT_NE(std::string(MessageText(30970)).find("500"), std::string::npos);
    DictionaryContent c;
    ASSERT_EQ(ReadDictionaryFile(Folder(), "full", c), DictionaryFileStatus::Ok);
    EXPECT_EQ(c.pairs.size(), 500u);
    EXPECT_EQ(c.pairs.back().before, "w500");

    // A pair of it can still be changed: the count stays.
    PairEntry change(Folder(), "full", PhrasePair{"w3", "v3"});
    ASSERT_TRUE(change.Open(nullptr));
    sink.Clear();
    sink.Answer(IDYES);
    EXPECT_EQ(change.Accept("w3x", "v3", nullptr), PairEntry::Result::Accepted);
    EXPECT_TRUE(sink.ShowedId(30313));
    ASSERT_EQ(ReadDictionaryFile(Folder(), "full", c), DictionaryFileStatus::Ok);
    EXPECT_EQ(c.pairs.size(), 500u);
}

TEST_F(DictionaryManagerTest, FailuresAreReported) {
    // The folder cannot be made: a file stands where it should be.
    dir.Write("blocked", "");
    DictionaryManager blocked(dir / "blocked/dic");
    EXPECT_FALSE(blocked.Open(""));
    EXPECT_EQ(sink.last().text, std::string("置換辞書管理用") + MessageText(30300));

    // A dictionary deleted behind the manager's back: its pairs are not written anywhere.
    ASSERT_TRUE(CreateDictionaryFolder(Folder()));
    ASSERT_EQ(CreateDictionaryFile(Folder(), "d"), DictionaryFileStatus::Ok);
    sink.Clear();
    EXPECT_FALSE(WritePairToDictionary(Folder(), "missing", {"a", "b"}, nullptr, nullptr));
    EXPECT_TRUE(sink.ShowedId(30309));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Folder()) / "missing"));

    // Changes behind the manager's back: a rename whose file went, a delete of what became
    // a folder. Both are reported and the list stays as it was.
    {
        ASSERT_EQ(CreateDictionaryFile(Folder(), "e"), DictionaryFileStatus::Ok);
        DictionaryManager m(Folder());
        ASSERT_TRUE(m.Open("e"));
        std::filesystem::remove(std::filesystem::path(Folder()) / "e");
        std::deque<std::string> typed = {"f"};
        sink.Clear();
        m.OnRenameDictionary(Typing(typed));
        EXPECT_EQ(sink.last().text, std::string("f\n") + MessageText(30305));
        EXPECT_EQ(m.CurrentName(), "e");
        std::filesystem::create_directory(std::filesystem::path(Folder()) / "e");
        std::filesystem::create_directory(std::filesystem::path(Folder()) / "e" / "inside");
        sink.Clear();
        sink.Answer(IDYES);
        m.OnDeleteDictionary();
        EXPECT_TRUE(sink.ShowedId(30307));
        EXPECT_EQ(m.Names(), (Strings{"d", "e"}));
        std::filesystem::remove_all(std::filesystem::path(Folder()) / "e");
    }

    // A rewrite that cannot be written says so (the file modes do not stop the superuser).
    if (::geteuid() != 0) {
        std::filesystem::permissions(Folder(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        sink.Clear();
        EXPECT_FALSE(WritePairToDictionary(Folder(), "d", {"a", "b"}, nullptr, nullptr));
        EXPECT_TRUE(sink.ShowedId(30018));
        DictionaryManager m(Folder());
        ASSERT_TRUE(m.Open("d"));
        sink.Clear();
        sink.Answer(IDYES);
        m.OnDeleteDictionary();
        EXPECT_TRUE(sink.ShowedId(30307));
        EXPECT_EQ(m.Names(), (Strings{"d"}));
        std::deque<std::string> typed = {"e"};
        sink.Clear();
        m.OnRenameDictionary(Typing(typed));
        EXPECT_TRUE(sink.ShowedId(30305));
        EXPECT_EQ(m.CurrentName(), "d");
        std::filesystem::permissions(Folder(), std::filesystem::perms::owner_all);
    }
}

}  // namespace
}  // namespace tessaro
