// Replacement dictionary files: the format, the ordering of new pairs, rewrites that keep what
// they did not read, and the file operations on names that come from outside.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "search/ReplaceDictionary.h"
#include "SearchFixtures.h"

namespace tessaro {
namespace {

using test::Sj;

TEST(ReplaceDictionary, LinesAndPairs) {
    const DictionaryContent c = ParseDictionary("abc\tx\ty\r\nno tab\r\n\r\n\tempty before\r\nlast\tline");
    ASSERT_EQ(c.pairs.size(), 3u);
    EXPECT_EQ(c.pairs[0], (PhrasePair{"abc", "x\ty"}));
    EXPECT_EQ(c.pairs[1], (PhrasePair{"", "empty before"}));
    EXPECT_EQ(c.pairs[2], (PhrasePair{"last", "line"}));
    EXPECT_TRUE(c.tail.empty());
    // A line ends at a NUL; LF alone ends a line too.
    const DictionaryContent n = ParseDictionary(std::string("a\tb\0junk\nc\td\n", 12));
    ASSERT_EQ(n.pairs.size(), 2u);
    EXPECT_EQ(n.pairs[0], (PhrasePair{"a", "b"}));
    // A new dictionary is empty.
    EXPECT_TRUE(ParseDictionary("").pairs.empty());
}

TEST(ReplaceDictionary, OnlyTheFirst500LinesAreReadAndARewriteKeepsEveryLine) {
    // Ten notes without a TAB, then 590 pairs: the first 500 lines hold 490 of them.
    std::string file;
    for (int i = 1; i <= 10; ++i) file += "note" + std::to_string(i) + "\r\n";
    for (int i = 11; i <= 600; ++i) file += "w" + std::to_string(i) + "\tv" + std::to_string(i) + "\r\n";
    DictionaryContent c = ParseDictionary(file);
    EXPECT_EQ(c.pairs.size(), 490u);
    EXPECT_EQ(c.pairs.back().before, "w500");

    // Adding a pair keeps lines 501..600 byte for byte after the pairs that were read; the
    // notes among the lines read disappear at the rewrite.
    ASSERT_TRUE(DictionaryHasRoom(c));
    ASSERT_EQ(InsertPair(c, {"new", "pair"}), PairWriteOutcome::Written);
    const std::string written = SerializeDictionary(c);
    EXPECT_EQ(written, file.substr(file.find("w11"), file.find("w501") - file.find("w11")) + "new\tpair\r\n" +
                           file.substr(file.find("w501")));
}

TEST(ReplaceDictionary, A500thPairIsTheLastOneThatFits) {
    // 600 pairs: the 500 that are read fill the dictionary. Another pair would be written past
    // the lines that are read (or push the 500th there) and never be shown or applied.
    std::string file;
    for (int i = 1; i <= 600; ++i) file += "w" + std::to_string(i) + "\tv" + std::to_string(i) + "\r\n";
    DictionaryContent c = ParseDictionary(file);
    ASSERT_EQ(c.pairs.size(), 500u);
    const DictionaryContent before = c;
    EXPECT_FALSE(DictionaryHasRoom(c));
    EXPECT_EQ(InsertPair(c, {"new", "pair"}), PairWriteOutcome::Full);
    EXPECT_EQ(InsertPair(c, {"w1", "again"}), PairWriteOutcome::Full);
    EXPECT_EQ(c.pairs, before.pairs);
    // Changing one of them keeps the count: it fits.
    const PhrasePair old{"w7", "v7"};
    EXPECT_TRUE(DictionaryHasRoom(c, &old));
    EXPECT_EQ(InsertPair(c, {"w7", "seven"}, &old), PairWriteOutcome::Written);
    EXPECT_EQ(c.pairs.size(), 500u);
    // One less and the next one fits, the 500th line.
    RemovePair(c, {"w9", "v9"});
    EXPECT_EQ(InsertPair(c, {"new", "pair"}), PairWriteOutcome::Written);
    EXPECT_EQ(ParseDictionary(SerializeDictionary(c)).pairs, c.pairs);
}

TEST(ReplaceDictionary, ALongerPhraseGoesBeforeTheShorterOnesItHolds) {
    DictionaryContent c;
    ASSERT_EQ(InsertPair(c, {Sj("京都"), Sj("京")}), PairWriteOutcome::Written);
    ASSERT_EQ(InsertPair(c, {Sj("東京都"), Sj("東京")}), PairWriteOutcome::Written);
    EXPECT_EQ(c.pairs[0].before, Sj("東京都"));
    EXPECT_EQ(c.pairs[1].before, Sj("京都"));

    DictionaryContent d;
    InsertPair(d, {Sj("東京都"), Sj("東京")});
    InsertPair(d, {Sj("京"), Sj("みやこ")});
    EXPECT_EQ(d.pairs[1].before, Sj("京"));

    // A phrase is found only on character starts: ア (0x83 0x41) holds no "A".
    DictionaryContent e;
    InsertPair(e, {"A", "x"});
    InsertPair(e, {Sj("ア"), "y"});
    EXPECT_EQ(e.pairs[0].before, "A");
}

TEST(ReplaceDictionary, DuplicatesModificationsAndDeletions) {
    DictionaryContent c = ParseDictionary("abc\tx\r\nk\tv\r\nabc2\tz\r\nk\tv\r\n");
    const DictionaryContent before = c;
    EXPECT_EQ(InsertPair(c, {"abc", "other"}), PairWriteOutcome::Duplicate);
    EXPECT_EQ(c.pairs, before.pairs);

    // Changing only the after phrase of a pair is a modification, not a duplicate.
    const PhrasePair old{"abc", "x"};
    ASSERT_EQ(InsertPair(c, {"abc", "y"}, &old), PairWriteOutcome::Written);
    // The modified pair is placed by the ordering rule: no other before phrase is in "abc".
    EXPECT_EQ(c.pairs.back(), (PhrasePair{"abc", "y"}));
    EXPECT_EQ(c.pairs.size(), before.pairs.size());
    // A modification whose new before phrase is another pair's is still refused.
    const PhrasePair cur{"abc", "y"};
    EXPECT_EQ(InsertPair(c, {"abc2", "q"}, &cur), PairWriteOutcome::Duplicate);

    // Deleting removes every identical copy.
    EXPECT_EQ(RemovePair(c, {"k", "v"}), 2u);
    EXPECT_EQ(c.pairs.size(), 2u);
}

class DictionaryFiles : public ::testing::Test {
protected:
    test::ScratchFolder dir;
};

TEST_F(DictionaryFiles, ListingShowsPlainFilesSorted) {
    dir.Write("beta", "");
    dir.Write("Alpha", "");
    dir.Write("gamma", "");
    dir.Write(".dic-left-over", "");
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_symlink(dir / "beta", dir / "link");
    const auto names = ListDictionaryNames(dir.Path());
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    EXPECT_FALSE(ListDictionaryNames(dir / "missing"));
}

TEST_F(DictionaryFiles, NamesFromOutsideNeverLeaveTheFolder) {
    dir.Write("real", "a\tb\r\n");
    DictionaryContent c;
    for (const char* name : {"../real", "..", ".", "", "a/b", "x\ny", ".hidden"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsPlainDictionaryName(name));
        EXPECT_EQ(ReadDictionaryFile(dir / "sub", name, c), DictionaryFileStatus::Missing);
        EXPECT_NE(CreateDictionaryFile(dir.Path(), name), DictionaryFileStatus::Ok);
        EXPECT_NE(RenameDictionaryFile(dir.Path(), "real", name), DictionaryFileStatus::Ok);
    }
    EXPECT_FALSE(IsPlainDictionaryName(std::string(256, 'n')));
    EXPECT_TRUE(IsPlainDictionaryName(std::string(255, 'n')));
    EXPECT_TRUE(dir.Exists("real"));
    // A symlink is not followed.
    std::filesystem::create_symlink(dir / "real", dir / "alias");
    EXPECT_NE(ReadDictionaryFile(dir.Path(), "alias", c), DictionaryFileStatus::Ok);
}

TEST_F(DictionaryFiles, CreateAndRenameNeverOverwrite) {
    dir.Write("abc", "keep\tme\r\n");
    EXPECT_EQ(CreateDictionaryFile(dir.Path(), "abc"), DictionaryFileStatus::Exists);
    EXPECT_EQ(dir.Read("abc"), "keep\tme\r\n");
    EXPECT_EQ(CreateDictionaryFile(dir.Path(), "new"), DictionaryFileStatus::Ok);
    EXPECT_EQ(dir.Read("new"), "");
    EXPECT_EQ(RenameDictionaryFile(dir.Path(), "new", "abc"), DictionaryFileStatus::Exists);
    EXPECT_EQ(dir.Read("abc"), "keep\tme\r\n");
    EXPECT_EQ(RenameDictionaryFile(dir.Path(), "new", "renamed"), DictionaryFileStatus::Ok);
    EXPECT_FALSE(dir.Exists("new"));
    EXPECT_EQ(RenameDictionaryFile(dir.Path(), "gone", "x"), DictionaryFileStatus::Missing);
    EXPECT_EQ(DeleteDictionaryFile(dir.Path(), "renamed"), DictionaryFileStatus::Ok);
    EXPECT_EQ(DeleteDictionaryFile(dir.Path(), "renamed"), DictionaryFileStatus::Ok);
}

TEST_F(DictionaryFiles, RewritesAreWholeOrNothing) {
    dir.Write("d", "a\tb\r\n");
    DictionaryContent c;
    ASSERT_EQ(ReadDictionaryFile(dir.Path(), "d", c), DictionaryFileStatus::Ok);
    InsertPair(c, {"c", "d"});
    ASSERT_EQ(WriteDictionaryFile(dir.Path(), "d", c), DictionaryFileStatus::Ok);
    EXPECT_EQ(dir.Read("d"), "a\tb\r\nc\td\r\n");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    // A folder that is gone: nothing is written anywhere.
    EXPECT_EQ(WriteDictionaryFile(dir / "gone", "d", c), DictionaryFileStatus::Missing);
    EXPECT_FALSE(dir.Exists("gone"));

    // A folder that cannot be written: the rewrite fails and the old file is whole.
    if (::geteuid() != 0) {
        std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        InsertPair(c, {"e", "f"});
        EXPECT_EQ(WriteDictionaryFile(dir.Path(), "d", c), DictionaryFileStatus::AccessDenied);
        std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
        EXPECT_EQ(dir.Read("d"), "a\tb\r\nc\td\r\n");
    }
}

TEST_F(DictionaryFiles, OversizedFilesAreRefusedBeforeTheyAreRead) {
    {
        std::ofstream big(dir / "big", std::ios::binary);
        big.seekp(static_cast<std::streamoff>(kDictionaryFileLimit));
        big.put('x');
    }
    DictionaryContent c;
    EXPECT_EQ(ReadDictionaryFile(dir.Path(), "big", c), DictionaryFileStatus::TooLarge);
    EXPECT_EQ(ReadDictionaryFile(dir.Path(), "none", c), DictionaryFileStatus::Missing);
}

TEST_F(DictionaryFiles, TheFolderIsCreatedPrivate) {
    const std::string folder = dir / "data/MorviSoft/Tessaro/dic";
    EXPECT_FALSE(DictionaryFolderExists(folder));
    ASSERT_TRUE(CreateDictionaryFolder(folder));
    for (const std::string& level : {dir / "data/MorviSoft", dir / "data/MorviSoft/Tessaro", folder}) {
        struct stat st {};
        ASSERT_EQ(::stat(level.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << level;
    }
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(DefaultDictionaryFolder(), "/xdg/data/MorviSoft/Tessaro/dic");
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace tessaro
