/*
 * Compares the CP932 name tables with the same names written in UTF-8, then checks the lookup
 * functions that index into them. The first test walks the tables directly and converts each entry
 * both ways, so a wrong byte, a missing entry or a changed order shows up. The other two go
 * through the lookups, first with valid numbers and then with numbers just outside and far outside
 * each table.
 */
#include "app/NameTables.h"

#include <gtest/gtest.h>

#include <climits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ShiftJis.h"

namespace tessaro {
namespace {

// The same tables written as UTF-8: every CP932 entry must decode to exactly this text.
struct Expected {
    const char* name;
    // A view of the table under test; the strings in utf8 are owned by this record. Entries are
    // matched by position, so both lists must keep the same order.
    std::span<const std::string_view> table;
    std::vector<std::string> utf8;
};

std::vector<Expected> AllTables() {
    return {
        {"LineStyleNames",
         LineStyleNames,
         {"実線",         "破線",         "点線",       "1点破線",    "2点破線",   "2重線",
          "2重破線",      "2重点線",      "2重1点破線", "2重2点破線", "2重内破線", "2重内点線",
          "2重内1点破線", "2重内2点破線", "3重線",      "4重線",      "5重線",     "6重線",
          "7重線",        "外薄線",       "外濃線",     "虹色線",     "薄虹色線",  "11911線",
          "12721線",      "13531線",      "14341線",    "15151線",    "21712線",   "22522線",
          "23332線",      "24142線",      "31513線",    "32323線",    "33133線",   "41314線",
          "42124線",      "51115線",      "暗乱色線",   "明乱色線"}},
        {"NodeKindNames",
         NodeKindNames,
         {"イメージ",  "四角形",     "(楕)円",    "多角形",     "星形",         "メモ用紙",
          "矢印",      "両方向矢印", "破線矢印",  "カーブ矢印", "E字型矢印",    "F字型矢印",
          "H字型矢印", "L字型矢印",  "T字型矢印", "U字型矢印",  "X字型矢印",    "Z字型矢印",
          "ボタン",    "立方体",     "処理",      "ループ",     "データベース", "平行四辺形",
          "上半球",    "下半球",     "橋",        "吹き出し",   "雲型吹き出し", "顔型吹き出し",
          "用紙",      "目盛",       "クロス"}},
        {"ArcKindNames",
         ArcKindNames,
         {"自動作成",      "単純直線",       "垂直並列関係線", "垂直1点関係線", "垂直2点関係線",
          "垂直3点関係線", "水平並列関係線", "水平1点関係線",  "水平2点関係線", "水平3点関係線",
          "イナズマ線",    "中略線",         "マタギ線",       "1点曲線",       "2点曲線",
          "3点曲線",       "山線",           "波線",           "ギザ山線",      "ギザ波線",
          "電車線",        "JR線",           "数珠線",         "幅のある曲線"}},
        {"PropertyPaneTitles",
         PropertyPaneTitles,
         {"プロパティ", "プロパティ[ビュー]", "プロパティ[ノード]", "プロパティ[アーク]",
          "プロパティ[アーク終端]", "プロパティ[表]"}},
        {"PageScopeNames", PageScopeNames, {"すべてのページ", "現在のページ"}},
        {"ArcEndKindNames", ArcEndKindNames, {"なし", "矢印", "円形", "四角形"}},
        {"PositionNames",
         PositionNames,
         {"左上", "上", "右上", "左", "真上", "右", "左下", "下", "右下"}},
    };
}

TEST(NameTablesTest, EveryEntryDecodesToItsTextAndEncodesBack) {
    for (const auto& e : AllTables()) {
        SCOPED_TRACE(e.name);
        // A fatal check, because the loop indexes both lists with one counter and would run past
        // the end of the shorter one.
        ASSERT_EQ(e.table.size(), e.utf8.size());
        for (std::size_t i = 0; i < e.table.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(sjis::ToUtf8(e.table[i]), e.utf8[i]);
            // FromUtf8 returns an optional. Comparing it whole makes a name that cannot be encoded
            // fail the check instead of being dereferenced while empty.
            EXPECT_EQ(sjis::FromUtf8(e.utf8[i]), std::string(e.table[i]));
        }
    }
}

TEST(NameTablesTest, LookupsUseEachTablesIndexing) {
    // Node kinds count from 1, arc kinds from 0.
    EXPECT_EQ(sjis::ToUtf8(NodeKindName(1)), "イメージ");
    // With 33 kinds counted from 1, the last valid kind equals the table size, and kind k stands
    // at index k - 1.
    EXPECT_EQ(sjis::ToUtf8(NodeKindName(33)), "クロス");
    EXPECT_EQ(sjis::ToUtf8(ArcKindName(0)), "自動作成");
    EXPECT_EQ(sjis::ToUtf8(ArcKindName(23)), "幅のある曲線");
    // The centre of the nine positions is "straight above", not a side.
    EXPECT_EQ(sjis::ToUtf8(PositionName(4)), "真上");
    EXPECT_EQ(sjis::ToUtf8(LineStyleName(39)), "明乱色線");
    EXPECT_EQ(sjis::ToUtf8(PropertyPaneTitle(5)), "プロパティ[表]");
    EXPECT_EQ(sjis::ToUtf8(PageScopeName(1)), "現在のページ");
    EXPECT_EQ(sjis::ToUtf8(ArcEndKindName(3)), "四角形");
}

TEST(NameTablesTest, ValuesOutsideATableGiveAnEmptyName) {
    struct Case {
        const char* what;
        // The lookups share one signature, so a plain function pointer is enough to run them
        // through the same loop.
        std::string_view (*lookup)(int);
        std::vector<int> bad;
    };
    // For node kinds 0 is already invalid, and 34 is the first number past the end. INT_MIN
    // matters there too: subtracting 1 before the range check would overflow.
    const Case cases[] = {
        {"line style", LineStyleName, {-1, 40, INT_MIN, INT_MAX}},
        {"node kind", NodeKindName, {0, 34, 1000, 1005, -1, INT_MIN, INT_MAX}},
        {"arc kind", ArcKindName, {-1, 24, INT_MIN}},
        {"pane title", PropertyPaneTitle, {-1, 6}},
        {"page scope", PageScopeName, {-1, 2}},
        {"arc end kind", ArcEndKindName, {-1, 4}},
        {"position", PositionName, {-1, 9, INT_MAX}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int v : c.bad) {
            SCOPED_TRACE(v);
            EXPECT_TRUE(c.lookup(v).empty());
        }
    }
}

}  // namespace
}  // namespace tessaro
