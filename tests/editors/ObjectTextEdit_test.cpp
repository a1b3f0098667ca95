// The text dialog's store: which objects get the edited text, the question with several items
// selected, and one undo step for the whole change.
#include "editors/ObjectTextEdit.h"

#include <gtest/gtest.h>

#include "view/EditorFixture.h"
#include "view/ViewFixtures.h"

namespace tessaro::editors {
namespace {

class ObjectTextEditTest : public test::EditorFixture {
protected:
    // Sets the text directly in the document, not through the code under test, and returns the
    // object's index, which Select and FocusedObject use too.
    int Node(int page, Point centre, const std::string& text) {
        const int i = test::AddNode(Doc(), page, 2, centre, {40, 20}, 0xFFFFFF);
        Doc().ObjectArray[static_cast<std::size_t>(i)].Text = text;
        return i;
    }
    void Select(int i) { Core().Work()[static_cast<std::size_t>(i)].Selected = 1; }
    // A dialog that records what it was given and answers `answer`.
    TextDialogRunner Dialog(std::optional<std::string> answer) {
        // The answer is captured by copy because the runner outlives this call. An empty optional
        // stands for a cancelled dialog, while an empty string is a real answer.
        return [this, answer](const std::string& given) {
            ++runs_;
            given_ = given;
            return answer;
        };
    }
    int runs_ = 0;
    std::string given_;
};

TEST_F(ObjectTextEditTest, TheFocusedObjectsTextGoesInAndTheEditedTextComesBackAsOneUndoStep) {
    const int a = Node(0, {200, 200}, "old\r\ntext");
    const int other = Node(0, {400, 200}, "other");
    Select(a);
    Header().FocusedObject = a;
    // Drops notifications from the setup, so that the later check sees only those of the edit.
    listener_.changes.clear();

    // The bytes above 0x7F and the CR LF must arrive in the object unchanged.
    ASSERT_TRUE(EditObjectText(Core(), Dialog("\x93\x8c\x8b\x9e\r\nnew"), nullptr));
    EXPECT_EQ(given_, "old\r\ntext");
    EXPECT_EQ(Object(a).Text, "\x93\x8c\x8b\x9e\r\nnew");
    EXPECT_EQ(Object(other).Text, "other");
    EXPECT_TRUE(sink_.empty());  // one item selected: no question
    EXPECT_TRUE(App().Doc().IsModified());
    EXPECT_FALSE(listener_.changes.empty());
    // A single undo has to bring the old text back.
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Object(a).Text, "old\r\ntext");

    // An empty text removes the object's text.
    Header().FocusedObject = a;
    ASSERT_TRUE(EditObjectText(Core(), Dialog(std::string()), nullptr));
    EXPECT_FALSE(Object(a).HasText());
}

TEST_F(ObjectTextEditTest, NothingHappensWithoutAFocusedObjectWithATableOrWhenCancelled) {
    const int a = Node(0, {200, 200}, "keep");
    // No focus, two table values, and an index although the test has added just one node.
    for (int focus : {-1, kFocusedTableBase, kFocusedTableBase + 3, 7}) {
        Header().FocusedObject = focus;
        EXPECT_FALSE(EditObjectText(Core(), Dialog("x"), nullptr)) << focus;
    }
    // The refusal comes before the dialog is opened, not after the user has typed.
    EXPECT_EQ(runs_, 0);
    Header().FocusedObject = a;
    // The node has the focus but was not selected, and the dialog still runs.
    EXPECT_FALSE(EditObjectText(Core(), Dialog(std::nullopt), nullptr));
    EXPECT_EQ(runs_, 1);
    EXPECT_EQ(Object(a).Text, "keep");
    EXPECT_FALSE(Core().CanUndo());
    EXPECT_FALSE(App().Doc().IsModified());
}

TEST_F(ObjectTextEditTest, WithSeveralSelectedTheAnswerDecidesWhichObjectsOfThePageChange) {
    Header().PageCount = 2;
    const int a = Node(0, {200, 200}, "a");
    const int b = Node(0, {400, 200}, "b");
    const int unselected = Node(0, {600, 200}, "u");
    const int elsewhere = Node(1, {200, 200}, "e");  // selected on another page: never changed
    // Two of the three selected objects are on the focused object's page, which is enough to bring
    // up the question.
    for (int i : {a, b, elsewhere}) Select(i);
    Header().FocusedObject = a;

    struct Case {
        int answer;
        bool stored;
        const char* a;
        const char* b;
    };
    // The cases share one document, so their order matters. Cancel leaves "a" and "b", No then
    // changes only the focused object to "N", and Yes changes both to "Y". With Yes first, b would
    // already be "Y" when the others expect "b".
    for (const Case& c : {Case{IDCANCEL, false, "a", "b"}, Case{IDNO, true, "N", "b"}, Case{IDYES, true, "Y", "Y"}}) {
        sink_.Clear();
        sink_.Answer(c.answer);
        // Each answer has its own text, so a stored "C" would show that a cancelled change got
        // through.
        const std::string text = c.answer == IDYES ? "Y" : c.answer == IDNO ? "N" : "C";
        EXPECT_EQ(EditObjectText(Core(), Dialog(text), nullptr), c.stored) << c.answer;
        ASSERT_EQ(sink_.shown.size(), 1u);
        EXPECT_EQ(sink_.shown[0].text.rfind("選択オブジェクトすべてのテキストを変更しますか", 0), 0u);
        EXPECT_EQ(Object(a).Text, c.a) << c.answer;
        EXPECT_EQ(Object(b).Text, c.b) << c.answer;
        EXPECT_EQ(Object(unselected).Text, "u");
        EXPECT_EQ(Object(elsewhere).Text, "e");
    }
}

}  // namespace
}  // namespace tessaro::editors
