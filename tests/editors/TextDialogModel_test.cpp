// The text dialog's byte count and the conversions between the edit box and the document.
#include "editors/TextDialogModel.h"

#include <gtest/gtest.h>

#include <string>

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
    std::string stored = "keep";
    ASSERT_TRUE(EditBoxTextToStored("東京\n駅", stored));
    EXPECT_EQ(stored, "\x93\x8c\x8b\x9e\r\n\x89\x77");
    EXPECT_EQ(StoredTextToEditBox(stored), "東京\n駅");
    EXPECT_FALSE(EditBoxTextToStored("😀", stored));
    EXPECT_EQ(stored, "\x93\x8c\x8b\x9e\r\n\x89\x77");
}

}  // namespace
}  // namespace tessaro::editors
