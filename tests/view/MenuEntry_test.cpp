// Menu labels: what follows the tab is a key the menu shows in its key column, or a hint in
// words or signs that is shown beside the text and never taken for a key.
#include "view/MenuEntry.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

TEST(MenuLabel, AfterTheTabAKeyOrAHint) {
    struct Case {
        const char* label;
        const char* text;
        const char* key;
        const char* hint;
    };
    const Case cases[] = {
        {"コピー(&C)\tCtrl+C", "コピー(&C)", "Ctrl+C", ""},
        {"削除(&D)\tDelete", "削除(&D)", "Delete", ""},
        {"先頭ページ(&T)\tCtrl+Home", "先頭ページ(&T)", "Ctrl+Home", ""},
        {"操作ガイド\tF2", "操作ガイド", "F2", ""},
        {"テキストの編集(&T)\tWClick", "テキストの編集(&T)", "", "WClick"},
        {"100%(&1)\t【等倍】", "100%(&1)", "", "【等倍】"},
        {"イメージを変更(&M)\tDrag&&Drop", "イメージを変更(&M)", "", "Drag&&Drop"},
        {"明るくする(&B)\tBキー", "明るくする(&B)", "", "Bキー"},
        {"Ctrl+Q\tCtrl+Q+", "Ctrl+Q", "", "Ctrl+Q+"},
        {"すべて選択(&A)", "すべて選択(&A)", "", ""},
    };
    for (const Case& c : cases) {
        const MenuLabel l = SplitMenuLabel(c.label);
        EXPECT_EQ(l.text, c.text) << c.label;
        EXPECT_EQ(l.key, c.key) << c.label;
        EXPECT_EQ(l.hint, c.hint) << c.label;
    }
}

}  // namespace
}  // namespace tessaro
