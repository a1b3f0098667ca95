/*
 * Checks that message ids lead to their exact texts and that ShowMessage passes caption, text,
 * owner and box type to the installed sink and returns the sink's answer. RecordingMessageSink
 * takes the place of a real message box: it notes what is shown and gives back scripted answers.
 * The current sink is state shared by the whole process, so the tests install theirs through a
 * scoped guard or put the previous one back by hand; otherwise a later test would reach a recorder
 * that no longer exists.
 */
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

using test::RecordingMessageSink;
using test::ScopedMessageSink;

struct IdText {
    int id;
    const char* text;
};

// A sample across the table: first and last ids, texts with line breaks, with format
// directives, with ASCII only, and ids whose texts are duplicated under another id.
constexpr IdText kSamples[] = {
    {30001, "メモリの確保に失敗しました"},
    {30003, "コピーに失敗しました"},
    {30063, "コピーに失敗しました"},
    {30014, "PNGファイルの情報取得に失敗しました"},
    {30035, "書き込み場所にアクセス権がない可能性があります\n"
            "管理者として実行するか、アクセス権のある場所に保存してください"},
    {30043, "オブジェクトの最大セット件数を超えました"},
    {30048, "エクスプローラの起動に失敗しました"},
    {30104, "プラスオブジェクトの数が制限(100)を超えました\nこれ以上、セットできません"},
    {30163, "オブジェクトの数が制限(10,000)を超えました\nこれ以上、セットできません"},
    {30174, "Manual"},
    {30200, "Ver. 1.00 2013.08.22 新規作成"},
    {30309, "置換辞書ファイルが見つかりません"},
    {30452, "変更した時間が保存されていません\nこのまま終了してもよろしいですか\n\n"
            "※ メニューの「保存」ボタンで保存することができます"},
    {30454, "Thank you very much for kind attention."},
    {30489, "保存しました\n※ リハーサル(自動切替え)モードでスライドを\n"
            "自動で切替える時間として使用されます"},
    {57344, "Tessaro"},
};

TEST(MessageTableTest, SampleIdsHaveTheirExactTexts) {
    for (const auto& s : kSamples) {
        SCOPED_TRACE(s.id);
        const char* text = MessageText(s.id);
        // Stops the test at a missing text, since the comparison below is meant for a real string.
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, s.text);
    }
}

TEST(MessageTableTest, GapsAndOutOfRangeIdsHaveNoText) {
    // 30000 and 30490 lie just outside the run of ids from 30001 to 30489, 30008 and 30031 are
    // holes inside it, and 57343 and 57345 enclose the lone id 57344.
    for (int id : {0, -1, 30000, 30008, 30031, 30490, 57343, 57345}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(MessageText(id), nullptr);
    }
}

TEST(ShowMessageTest, ShowsCaptionTextAndTypeAndReturnsTheAnswer) {
    RecordingMessageSink sink;
    ScopedMessageSink guard(sink);
    sink.Answer(IDNO);
    // Only its address matters: the owner must arrive at the sink as the same pointer.
    int owner_dummy = 0;

    EXPECT_EQ(ShowMessage(30022, &owner_dummy, {}, MB_YESNO | MB_ICONQUESTION), IDNO);
    // The queue is empty now: the recorder's default answer.
    EXPECT_EQ(ShowMessage(30048), IDOK);

    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[0].owner, &owner_dummy);
    EXPECT_EQ(sink.shown[0].caption, "Tessaro");
    EXPECT_EQ(sink.shown[0].text, "削除してもよろしいですか");
    EXPECT_EQ(sink.shown[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(sink.shown[1].type, MB_ICONERROR);  // the default box type
    EXPECT_EQ(sink.shown[1].owner, nullptr);
}

TEST(ShowMessageTest, PrefixGoesDirectlyBeforeTheText) {
    RecordingMessageSink sink;
    ScopedMessageSink guard(sink);

    ShowMessage(30026, nullptr, "/home/user/図.tqn\n");
    // No separator is added: the prefix ends in 表 and the text follows on the same line. A caller
    // who wants a line break puts it at the end of the prefix, as in the call above.
    ShowMessage(30043, nullptr, "10001 > 10000\n表");
    ShowMessage(30064, nullptr, "すべての", MB_YESNO | MB_ICONQUESTION);

    EXPECT_EQ(sink.texts(),
              (std::vector<std::string>{
                  "/home/user/図.tqn\nファイルのオープンに失敗しました",
                  "10001 > 10000\n表オブジェクトの最大セット件数を超えました",
                  "すべての保存している設定を削除してもよろしいですか",
              }));
}

TEST(ShowMessageTest, UnknownIdShowsNothingAndReturnsZero) {
    RecordingMessageSink sink;
    ScopedMessageSink guard(sink);
    // With Yes scripted, a box shown by mistake would return IDYES and use up the answer; both are
    // checked below.
    sink.Answer(IDYES);

    // A caller waiting for Yes must not continue on a missing text.
    EXPECT_EQ(ShowMessage(30008, nullptr, "prefix\n", MB_YESNO), 0);
    EXPECT_EQ(ShowMessage(99999), 0);
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(sink.answers.size(), 1u);  // the scripted answer is still waiting
}

TEST(ShowMessageTest, DefaultSinkAnswersSafelyWithoutShowing) {
    MessageSink* previous = SetMessageSink(nullptr);
    // The answer is IDCANCEL even though a Yes/No box has no such button, so a caller that tests
    // for IDYES does not go on.
    EXPECT_EQ(ShowMessage(30022, nullptr, {}, MB_YESNO | MB_ICONQUESTION), IDCANCEL);
    EXPECT_EQ(ShowMessage(30113, nullptr, {}, MB_YESNOCANCEL | MB_ICONQUESTION), IDCANCEL);
    EXPECT_EQ(ShowMessage(30048, nullptr, {}, MB_OK | MB_ICONERROR), IDOK);
    // No button flag is given here; MB_OK is 0, so this is an OK box too and answers IDOK.
    EXPECT_EQ(ShowMessage(30049, nullptr, {}, MB_ICONINFORMATION), IDOK);
    SetMessageSink(previous);
}

TEST(ShowMessageTest, GuardsNestAndRestoreThePreviousSink) {
    RecordingMessageSink outer;
    RecordingMessageSink inner;
    {
        ScopedMessageSink outer_guard(outer);
        {
            ScopedMessageSink inner_guard(inner);
            ShowMessage(30001);
        }
        ShowMessage(30002);
    }
    EXPECT_EQ(inner.texts(), std::vector<std::string>{"メモリの確保に失敗しました"});
    EXPECT_EQ(outer.texts(), std::vector<std::string>{"作業フォルダの取得に失敗しました"});
    // Null is what was installed before outer_guard, so this shows that the outer guard restored
    // it as well.
    EXPECT_EQ(SetMessageSink(nullptr), nullptr);
}

}  // namespace
}  // namespace tessaro
