// The settings of a show: the stored end message, the settings dialog's rules, the clock text.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <cstring>

#include "platform/Messages.h"
#include "platform/ShiftJis.h"
#include "show/ShowClock.h"
#include "show/ShowSetForm.h"
#include "show/ShowSettings.h"

namespace tessaro::show {
namespace {

using ::testing::ElementsAre;

// Tests write their texts in UTF-8 while the settings hold code page 932. The literals passed here
// must be encodable, as value() takes success for granted.
std::string Cp932(std::string_view utf8) { return sjis::FromUtf8(utf8).value(); }

TEST(EndMessage, FieldWithoutTerminatorIsCutAt96BytesOnACharacterBoundary) {
    // 97 bytes, no zero: "A" then 48 double-byte characters; the 96-byte cut would split one.
    char field[kEndMessageFieldSize];
    field[0] = 'A';
    // The pairs fill offsets 1 to 96, leaving no room for a terminator.
    for (int i = 0; i < 48; ++i) std::memcpy(field + 1 + 2 * i, "\x82\xA0", 2);  // "あ"
    const std::string text = EndMessageFromField(field, sizeof field);
    // "A" and 47 whole characters make 1 + 94 = 95 bytes; byte 96 would be a lead byte without its
    // trail.
    EXPECT_EQ(text.size(), 95u);
    EXPECT_EQ(text.back(), '\xA0');

    char shortField[kEndMessageFieldSize] = "ab\0cd";
    // A zero ends the text early, and the bytes behind it are ignored.
    EXPECT_EQ(EndMessageFromField(shortField, sizeof shortField), "ab");
}

TEST(EndMessage, BytesThatAreNoCharacterBecomeQuestionMarks) {
    // A lone lead byte, an unused lead/trail pair and 0xFF between good text.
    const std::string bad = std::string("a\x82 b") + "\x85\x40" + "c\xFF" + Cp932("漢");
    // The lone lead byte costs one mark and leaves the space after it alone, while the unused pair
    // is replaced by a single mark, not two.
    EXPECT_EQ(ReplaceInvalidCp932(bad), "a? b?c?" + Cp932("漢"));
    // Half-width katakana are single bytes above 0x7F and must not be taken for lead bytes.
    EXPECT_EQ(ReplaceInvalidCp932(Cp932("ご静聴ｱｲ")), Cp932("ご静聴ｱｲ"));
}

TEST(EndMessage, LinesSplitAtAtSignsButNeverInsideACharacter) {
    EXPECT_THAT(EndMessageLines("one@two@three"), ElementsAre("one", "two", "three"));
    EXPECT_THAT(EndMessageLines("single"), ElementsAre("single"));
    // Empty text gives no lines, not one empty line.
    EXPECT_TRUE(EndMessageLines("").empty());
    // "＠" is 0x81 0x97 and "ァ" is 0x83 0x40: its trail byte is '@'.
    EXPECT_THAT(EndMessageLines(Cp932("ァ@b")), ElementsAre(Cp932("ァ"), "b"));
}

ShowSettings Defaults() {
    ShowSettings s;
    s.menuDisplay = 1;
    // This is the text the form recognises as its Thanks choice, so forms opened on these defaults
    // start with an empty custom text.
    s.endMessage = Cp932(MessageText(30453));
    s.repeat = 1;
    s.showTimer = 1;
    s.noMagnify = 1;
    return s;
}

TEST(ShowSetForm, OpensWithTheControlsOfTheSettings) {
    ShowSettings s = Defaults();
    s.menuDisplay = 7;
    s.endMessage = Cp932("終わり@またね");
    s.bellMode = 2;
    s.bellTime = 3725;
    s.endNoticeMode = 0;
    const ShowSetForm f(s);
    EXPECT_TRUE(f.menuOn);
    EXPECT_FALSE(f.menuAlways);
    EXPECT_EQ(f.menuSeconds, 7);
    EXPECT_TRUE(f.messageOn);
    EXPECT_EQ(f.messageChoice, MessageChoice::Custom);
    // The stored '@' is the line break of the edit field; Accept turns it back.
    EXPECT_EQ(f.customText, "終わり\nまたね");
    // Six double-byte characters and one break: 12 + 1 = 13 bytes.
    EXPECT_EQ(f.counterText, "[13 / 96]");
    EXPECT_TRUE(f.bellOn);
    EXPECT_EQ(f.bellChoice, 2);
    // 3725 = 3600 + 2 * 60 + 5.
    EXPECT_EQ(f.bellTime, (TimeOfDay{1, 2, 5}));
    EXPECT_FALSE(f.NoticeOptionsEnabled());
    EXPECT_EQ(f.noticeChoice, 3);
    // The stored flag is inverted: repeat 1 opens unticked, and a ticked box is stored as 0.
    EXPECT_FALSE(f.repeatContinuously);

    const ShowSetForm thanks(Defaults());
    EXPECT_EQ(thanks.messageChoice, MessageChoice::Thanks);
    EXPECT_EQ(thanks.customText, "");
    EXPECT_EQ(thanks.counterText, "[0 / 96]");
}

TEST(ShowSetForm, PastedTextKeeps96BytesAndBreaksCountOneByte) {
    ShowSetForm f(Defaults());
    const auto r = f.UpdateMessageCounter(std::string(120, 'x'));
    EXPECT_TRUE(r.textChanged);
    EXPECT_EQ(f.customText, std::string(96, 'x'));
    EXPECT_EQ(f.counterText, "[96 / 96]");
    // Typing a text of one's own also moves the choice away from Thanks.
    EXPECT_EQ(f.messageChoice, MessageChoice::Custom);

    // "a" and 48 double-byte characters: the cut at 96 falls inside the last one, which goes
    // whole.
    ShowSetForm g(Defaults());
    std::string text = "a";
    for (int i = 0; i < 47; ++i) text += "あ";
    // The text is 1 + 47 * 2 = 95 bytes, and one more character would make 97.
    g.UpdateMessageCounter(text + "あ");
    EXPECT_EQ(g.counterText, "[95 / 96]");
    EXPECT_EQ(g.customText, text);
    // The single-byte "b" fills byte 96 exactly, so the character behind it is dropped whole.
    g.UpdateMessageCounter(text + "b" + "い");
    EXPECT_EQ(g.counterText, "[96 / 96]");
    EXPECT_EQ(g.customText, text + "b");

    ShowSetForm lines(Defaults());
    lines.UpdateMessageCounter("one\r\ntwo\nthree");
    // CR LF counts once, as it is stored as one '@': 3 + 1 + 3 + 1 + 5 = 13.
    EXPECT_EQ(lines.counterText, "[13 / 96]");
    const auto accepted = lines.Accept();
    ASSERT_TRUE(accepted.ok);
    EXPECT_EQ(accepted.settings.endMessage, "one@two@three");
}

TEST(ShowSetForm, CharactersShiftJisLacksAreRefused) {
    ShowSetForm f(Defaults());
    const auto r = f.UpdateMessageCounter("ok😀go");
    // Just the offending character is taken out. Both flags are set: one for the refusal, one
    // because the field's text must be replaced.
    EXPECT_TRUE(r.refused);
    EXPECT_TRUE(r.textChanged);
    EXPECT_EQ(f.customText, "okgo");
    EXPECT_NE(MessageText(30900), nullptr);
}

TEST(ShowSetForm, OkStoresWhatTheControlsSay) {
    ShowSetForm f(Defaults());
    f.messageOn = true;
    f.messageChoice = MessageChoice::Thanks;
    f.bellOn = true;
    f.bellChoice = 1;
    f.bellTime = TimeOfDay{19, 0, 0};  // 68,400 seconds
    f.noticeOn = true;
    f.noticeChoice = 3;
    f.noticeTime = TimeOfDay{0, 10, 0};
    f.repeatContinuously = true;
    f.autoSwitch = true;
    f.menuOn = false;
    f.menuAlways = false;
    f.menuSeconds = 5;
    const auto r = f.Accept();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.settings.menuDisplay, 0);  // unchecked wins over the options
    EXPECT_EQ(r.settings.endMessage, Cp932(MessageText(30453)));
    EXPECT_EQ(r.settings.bellMode, 1);
    // Times are held to the sixteen-bit maximum, so 68,400 is stored as 65,535 instead of wrapping
    // round to 2,864.
    EXPECT_EQ(r.settings.bellTime, 65535);
    EXPECT_EQ(r.settings.endNoticeMode, 3);
    EXPECT_EQ(r.settings.endNoticeTime, 600);
    EXPECT_EQ(r.settings.repeat, 0);
    EXPECT_EQ(r.settings.autoSwitch, 1);

    // Accept leaves the form usable, so the same one can be changed and accepted again.
    f.menuOn = true;
    f.messageChoice = MessageChoice::English;
    EXPECT_EQ(f.Accept().settings.menuDisplay, 5);
    EXPECT_EQ(f.Accept().settings.endMessage, "Thank you very much for kind attention.");
    f.messageOn = false;
    // Switching the message off stores an empty text even though a choice is still selected.
    EXPECT_EQ(f.Accept().settings.endMessage, "");
}

TEST(ShowSetForm, AZeroTimeKeepsTheDialogOpenOnItsPicker) {
    ShowSetForm f(Defaults());
    f.bellOn = true;
    f.bellTime = TimeOfDay{};
    auto r = f.Accept();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, 30413);
    EXPECT_EQ(r.focus, kCtlBellTime);
    // One second is enough to pass the bell's check, so the next refusal comes from the notice.
    f.bellTime = TimeOfDay{0, 0, 1};
    f.noticeOn = true;
    r = f.Accept();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.focus, kCtlNoticeTime);
    // A zero time matters just while its option is on.
    f.noticeOn = false;
    EXPECT_TRUE(f.Accept().ok);
}

TEST(ShowSetForm, SecondsEditHoldsTwoToTen) {
    ShowSetForm f(Defaults());
    EXPECT_EQ(f.SecondsEditLeft("1"), "2");
    EXPECT_EQ(f.SecondsEditLeft("11"), "10");
    EXPECT_EQ(f.SecondsEditLeft(" 7"), "7");
    // The corrected value is stored in the form as well as returned for the field.
    EXPECT_EQ(f.menuSeconds, 7);
    // Text without a number falls to the lower bound, and a number too long for an int ends at the
    // upper one.
    EXPECT_EQ(f.SecondsEditLeft("abc"), "2");
    EXPECT_EQ(f.SecondsEditLeft("99999999999999999999"), "10");
}

TEST(FormatClock, EachNotationAndThePaddingOfPlainNumbers) {
    EXPECT_EQ(FormatClock(3725, kClockHms), "01:02:05");
    // Hours are dropped, not carried into the minutes: 62 minutes show as 02 here but as 62 in the
    // minutes notation.
    EXPECT_EQ(FormatClock(3725, kClockMs), "  02:05 ");
    EXPECT_EQ(FormatClock(3725, kClockMinutes), "   62   ");
    // Output is padded to eight characters, with the odd space on the left: one digit gets 4
    // before and 3 after, three digits get 3 and 2.
    EXPECT_EQ(FormatClock(5, 0), "    5   ");
    EXPECT_EQ(FormatClock(123, 4), "   123  ");
    EXPECT_EQ(FormatClock(1234567, 0), " 1234567");
    EXPECT_EQ(FormatClock(12345678, 0), "12345678");
    for (int s : {0, 9, 99, 999, 9999, 99999, 999999}) EXPECT_EQ(FormatClock(s, 0).size(), 8u) << s;
}

}  // namespace
}  // namespace tessaro::show
