// The text dialog's byte count and the conversions between the edit box and the document.
#include "editors/TextDialogModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "view/InPlaceTextEditor.h"

namespace tessaro::editors {
namespace {

TEST(TextDialogModelTest, CountsTheBytesTheDocumentStores) {
    EXPECT_EQ(TextByteCountLabel(StoredTextBytes("")), "(0)");
    // A double-byte character, a single-byte one and a line break.
    EXPECT_EQ(TextByteCountLabel(StoredTextBytes("あa\n")), "(5)");
    EXPECT_EQ(StoredTextBytes("あa\r\n"), 5u);
    EXPECT_EQ(TextByteCountLabel(1234567), "(1,234,567)");
    EXPECT_EQ(TextByteCountLabel(StoredTextBytes(std::string(1234567, 'x'))), "(1,234,567)");
}

TEST(TextDialogModelTest, EditBoxTextRoundTripsAndRefusesWhatCannotBeStored) {
    // The conversions the dialog's box uses, shared with the in-place editor.
    const std::optional<std::string> stored = EditorTextToStored("東京\n駅", false);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, "\x93\x8c\x8b\x9e\r\n\x89\x77");
    EXPECT_EQ(StoredTextToEditor(*stored), "東京\n駅");
    std::string refused;
    EXPECT_FALSE(EditorTextToStored("a😀", false, &refused));
    EXPECT_EQ(refused, "😀");
}

}  // namespace
}  // namespace tessaro::editors
