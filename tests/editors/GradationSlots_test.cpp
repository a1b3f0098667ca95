// The saved gradations: their text, their files in the persistent per-user folder, the editor's
// questions and messages, and that a saved gradation is still there after the program ended.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "editors/GradationEditor.h"
#include "editors/GradationSlots.h"
#include "platform/TempFolder.h"
#include "platform/UserDataFolder.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;

// Colour i is 0x10203 * i, so each entry differs from its neighbours and a shifted or swapped
// colour breaks the comparison. Entry 4 is overwritten with -1, the one negative value the format
// accepts.
SlotGradation Sample(int type) {
    SlotGradation g;
    g.type = type;
    for (int i = 0; i < kGradationColorCount; ++i) g.colors[static_cast<std::size_t>(i)] = 0x10203 * i;
    g.colors[4] = -1;
    return g;
}

// Every line, the last included, ends in CR LF: Lines("[PAT03]", 2) gives
// "[PAT03]\r\n255\r\n255\r\n". An empty colour gives blank lines.
std::string Lines(const std::string& first, int colours, const std::string& colour = "255") {
    std::string s = first + "\r\n";
    for (int i = 0; i < colours; ++i) s += colour + "\r\n";
    return s;
}

TEST(GradationSlotText, RoundTripsAndRefusesDamagedFiles) {
    const SlotGradation g = Sample(5);
    const std::string text = FormatGradationSlot(g);
    // Nine characters are the seven of the header plus CR LF. The type is padded to two digits, so
    // 5 is written as 05.
    EXPECT_EQ(text.substr(0, 9), "[PAT05]\r\n");
    // The line breaks on both sides make sure that -1 stands on a line of its own.
    EXPECT_NE(text.find("\r\n-1\r\n"), std::string::npos);
    // An empty optional never equals a value, so this also fails if the text is refused.
    EXPECT_EQ(ParseGradationSlot(text), g);

    // The rows fix the limits of the format: a type from 00 to 16 in exactly two digits, capital
    // letters in the header, at least 17 colour lines, and colours from -1 to 16777215 without a
    // leading space or trailing letters. 16777216 is one past the largest 24-bit value. Text after
    // the last colour is ignored.
    struct Case {
        std::string text;
        bool valid;
    } cases[] = {
        {Lines("[PAT16]", 17), true},
        {Lines("[PAT00]", 17, "-1"), true},
        {Lines("[PAT03]", 17) + "more\r\n", true},
        {Lines("[PAT03]", 17, " 5"), false},
        {Lines("[PAT17]", 17), false},
        {Lines("[PAT-1]", 17), false},
        {Lines("[PAT3]", 17), false},
        {Lines("[pat03]", 17), false},
        {Lines("[PAT03]", 16), false},
        {Lines("[PAT03]", 17, "-2"), false},
        {Lines("[PAT03]", 17, "16777216"), false},
        {Lines("[PAT03]", 17, "12abc"), false},
        {Lines("[PAT03]", 17, ""), false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 12));
        EXPECT_EQ(ParseGradationSlot(c.text).has_value(), c.valid);
    }
    std::string lf = Lines("[PAT03]", 17);
    // Dropping each CR leaves bare LF line ends, which the parser must take as well.
    std::erase(lf, '\r');
    EXPECT_TRUE(ParseGradationSlot(lf).has_value());
}

class GradationSlotsTest : public ::testing::Test {
protected:
    // The process id keeps test programs running at the same time out of each other's folders, and
    // remove_all clears what an earlier run with the same id may have left. Both roots must be
    // redirected before a test asks for a folder, or it would work on the user's own files.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tessaro-slots-test-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        TempFolder::SetRootForTesting((dir_ / "tmp").string());
        UserDataFolder::SetRootForTesting((dir_ / "data").string());
    }
    // The roots lie inside dir_, so the process folder is removed first and the whole tree last.
    void TearDown() override {
        UserDataFolder::SetRootForTesting({});
        TempFolder::RemoveProcessFolder();
        fs::remove_all(dir_);
    }
    fs::path dir_;
    test::ScopedRecordingSink sink_;
};

TEST_F(GradationSlotsTest, ASavedGradationIsStillOfferedAfterTheProgramEnded) {
    const std::string folder = GradationSlots::DefaultFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(fs::path(folder), dir_ / "data" / "MorviSoft" / "Tessaro" / "Grade");
    {
        // The inner scope destroys the first slots and editor, so nothing held in memory can reach
        // the second pair below.
        GradationSlots slots(folder);
        Gradation g{12, 0, Sample(12).colors};
        GradationEditor editor(g, false, &slots);
        ASSERT_TRUE(editor.SaveSlot(3, 21, 21));
        EXPECT_TRUE(sink_.ShowedId(30057));
        EXPECT_TRUE(slots.Filled(3));
        EXPECT_TRUE(fs::exists(fs::path(folder) / "Grade03.ini"));
        EXPECT_TRUE(fs::exists(fs::path(folder) / "Grade03.JPEG"));
    }
    // The end of the program removes its temporary folder; the slots live elsewhere.
    TempFolder::RemoveProcessFolder();

    // Only the files can tell this new object that slot 3 is filled.
    GradationSlots again(GradationSlots::DefaultFolder());
    again.LoadPreviews();
    EXPECT_TRUE(again.Filled(3));
    EXPECT_FALSE(again.Filled(2));
    ASSERT_NE(again.Preview(3), nullptr);
    EXPECT_EQ(again.Preview(3)->width, 21);
    // The editor starts with type 0 and zeroed colours, so the 12 and the sample colours checked
    // below must come from the slot.
    GradationEditor editor(Gradation{0, 0, {}}, false, &again);
    ASSERT_TRUE(editor.LoadSlot(3));
    EXPECT_EQ(editor.Type(), 12);
    EXPECT_EQ(editor.Value().Colors, Sample(12).colors);

    // Private to the user.
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "data" / "MorviSoft" / "Tessaro").c_str(), &st), 0);
    // The mask strips the file type bits from st_mode. 0700 leaves read, write and search to the
    // owner and nothing to group or others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(GradationSlotsTest, ADamagedSlotIsReportedAndChangesNothing) {
    GradationSlots slots(GradationSlots::DefaultFolder());
    GradationEditor editor(Gradation{2, 0, Sample(2).colors}, false, &slots);
    ASSERT_TRUE(editor.SaveSlot(0, 16, 16));
    const Gradation before = editor.Value();
    // The first text has a type out of range. The second has a good header and ten good colours,
    // so it would show a loader that copies values before it has checked the whole text.
    for (const std::string& text : {Lines("[PAT17]", 17), Lines("[PAT03]", 10, "0")}) {
        sink_.Clear();
        // The temporary stream truncates the file and closes it at the end of the statement, so
        // LoadSlot reads the complete text.
        std::ofstream(slots.TextPath(0), std::ios::binary) << text;
        EXPECT_FALSE(editor.LoadSlot(0));
        EXPECT_TRUE(sink_.ShowedId(30060));
        EXPECT_EQ(editor.Value(), before);
    }
    // A slot whose text is gone but whose picture is there is damaged too.
    sink_.Clear();
    fs::remove(slots.TextPath(0));
    EXPECT_FALSE(editor.LoadSlot(0));
    EXPECT_TRUE(sink_.ShowedId(30060));
    // A type without a pattern takes the colours and leaves the pattern.
    std::ofstream(slots.TextPath(0), std::ios::binary) << Lines("[PAT08]", 17, "-1");
    EXPECT_TRUE(editor.LoadSlot(0));
    EXPECT_EQ(editor.Type(), 2);
    EXPECT_EQ(editor.Color(7), -1);
}

TEST_F(GradationSlotsTest, OverwritingAndDeletingAsk) {
    GradationSlots slots(GradationSlots::DefaultFolder());
    GradationEditor editor(Gradation{0, 0, Sample(0).colors}, false, &slots);
    // An empty slot: loading and deleting do nothing, saving asks nothing.
    EXPECT_FALSE(editor.LoadSlot(4));
    editor.DeleteSlot(4);
    ASSERT_TRUE(editor.SaveSlot(4, 16, 16));
    EXPECT_FALSE(sink_.ShowedId(30062));
    EXPECT_FALSE(sink_.ShowedId(30064));

    sink_.Clear();
    sink_.Answer(IDNO);
    // Changing the colours first makes a save that ignored the No visible: the slot would no
    // longer hold Sample(0).
    editor.Darker();
    EXPECT_FALSE(editor.SaveSlot(4, 16, 16));
    EXPECT_TRUE(sink_.ShowedId(30062));
    EXPECT_EQ(slots.Read(4)->colors, Sample(0).colors);

    // Slot 6 stays filled after slot 4 is deleted, so that deleting all still has something to ask
    // about and remove.
    ASSERT_TRUE(editor.SaveSlot(6, 16, 16));
    sink_.Clear();
    sink_.Answer(IDNO);
    editor.DeleteSlot(4);
    EXPECT_TRUE(slots.Filled(4));
    sink_.Answer(IDYES);
    editor.DeleteSlot(4);
    EXPECT_FALSE(slots.Filled(4));
    EXPECT_FALSE(fs::exists(slots.PicturePath(4)));
    EXPECT_FALSE(fs::exists(slots.TextPath(4)));

    sink_.Clear();
    sink_.Answer(IDYES);
    editor.DeleteAllSlots();
    // One question covers all the slots, not one for each.
    ASSERT_EQ(sink_.count(), 1u);
    // rfind with position 0 matches only at the start, so this tests the beginning of the message.
    EXPECT_EQ(sink_.last().text.rfind("すべての", 0), 0u);
    EXPECT_FALSE(slots.Filled(6));
}

TEST_F(GradationSlotsTest, AFolderThatCannotBeHadSavesNothing) {
    // A file where the folder should be.
    fs::create_directories(dir_ / "data" / "MorviSoft" / "Tessaro");
    // A regular file already has the folder's name, so the folder cannot be created and
    // DefaultFolder answers with an empty string. Slots built on that empty string refuse the save
    // with a message.
    std::ofstream(dir_ / "data" / "MorviSoft" / "Tessaro" / "Grade") << "x";
    EXPECT_TRUE(GradationSlots::DefaultFolder().empty());
    GradationSlots slots("");
    GradationEditor editor(Gradation{0, 0, {}}, false, &slots);
    EXPECT_FALSE(editor.SaveSlot(1, 16, 16));
    EXPECT_TRUE(sink_.ShowedId(30059));
}

}  // namespace
}  // namespace tessaro
