// Every reader of a file the user names or keeps, given a FIFO where it expects the file: each
// comes back within a second with its refusal (and its message where it shows one), and the
// document stays as it was. A FIFO named like a picture or a settings file used to hold the
// program up until some other program wrote into it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "PageListFixture.h"
#include "app/ImageFiles.h"
#include "app/PictureServices.h"
#include "editors/BlockFile.h"
#include "editors/GradationSlots.h"
#include "editors/ObjectEditor.h"
#include "editors/PlusObjectFile.h"
#include "editors/TracingImage.h"
#include "frame/PageClipboard.h"
#include "platform/Profile.h"
#include "search/ReplaceDictionary.h"
#include "support/Fifo.h"
#include "view/clipboard/Drops.h"

namespace tessaro::frame {
namespace {

namespace fs = std::filesystem;

class UserFileReadersTest : public test::PageListFixture {};

TEST_F(UserFileReadersTest, AFifoInPlaceOfTheFileIsRefusedAtOnceByEveryReader) {
    const fs::path grade = dir_ / "Grade";
    const fs::path dic = dir_ / "dic";
    fs::create_directories(grade);
    fs::create_directories(dic);
    ObjectEditor editor;
    const int objects = Header().ObjectCount;
    const int pages = Header().PageCount;
    const int plus = Header().PlusObjectCount;

    struct Case {
        const char* reader;
        std::string fifo;
        // Runs the reader; true when it refused.
        std::function<bool(const std::string&)> refuses;
        int message;  // the message it shows, 0 for none
    };
    const std::vector<Case> cases = {
        {"picture (insert, image dialog)", (dir_ / "x.png").string(),
         [](const std::string& p) { return LoadImageAsPicture(p, "png", nullptr, nullptr, nullptr) == nullptr; }, 0},
        {"picture file", (dir_ / "x.jpg").string(), [](const std::string& p) { return LoadPictureFile(p) == nullptr; }, 0},
        {"tracing image", (dir_ / "trace.bmp").string(),
         [](const std::string& p) { return !TracingImage().Load(p, "bmp"); }, 30011},
        {"dropped file", (dir_ / "drop.gif").string(),
         [&](const std::string& p) { return DropFiles(Core(), {p}, Point{100, 100}) == 0; }, 30029},
        {".plus", (dir_ / "shape.plus").string(),
         [&](const std::string& p) { return ImportPlusObjectFile(Doc(), p, "shape") == 0; }, 30026},
        {".block", (dir_ / "part.block").string(),
         [&](const std::string& p) { return ImportBlockFile(editor, p) == 0; }, 30026},
        {"gradation slot text", (grade / "Grade00.ini").string(),
         [&](const std::string&) { return !GradationSlots(grade.string()).Read(0).has_value(); }, 0},
        {"gradation slot picture", (grade / "Grade01.JPEG").string(),
         [&](const std::string&) {
             GradationSlots slots(grade.string());
             slots.LoadPreview(1);
             return !slots.Filled(1);
         },
         0},
        {"dictionary", (dic / "words").string(),
         [&](const std::string&) {
             DictionaryContent content;
             return ReadDictionaryFile(dic.string(), "words", content) != DictionaryFileStatus::Ok;
         },
         0},
        {"page clipboard", App().PageClipboardPath,
         [&](const std::string&) { return !PastePageFromFile(List(), 0); }, 30026},
        {"settings file", (dir_ / "Tessaro.ini").string(),
         [](const std::string& p) { return IniProfileBackend(p).LoadFailed(); }, 0},
    };
    for (const Case& c : cases) {
        sink_.Clear();
        test::ScopedFifo fifo(c.fifo);
        ASSERT_TRUE(fifo.made) << c.reader;
        bool refused = false;
        EXPECT_TRUE(test::ReturnsWithin(fifo.path, [&] { refused = c.refuses(fifo.path); })) << c.reader;
        EXPECT_TRUE(refused) << c.reader;
        if (c.message != 0) EXPECT_TRUE(sink_.ShowedId(c.message)) << c.reader;
        else EXPECT_TRUE(sink_.empty()) << c.reader;
    }
    EXPECT_EQ(Header().ObjectCount, objects);
    EXPECT_EQ(Header().PageCount, pages);
    EXPECT_EQ(Header().PlusObjectCount, plus);
}

}  // namespace
}  // namespace tessaro::frame
