// Saves of plus-object and block files, saved gradations and pictures on a full disk: each says
// that the disk is full (30950) and the file it was saving keeps its content. The disk fills up
// when the written data is flushed: fsync fails with ENOSPC, as it does where space runs out
// only as the data reaches the disk (delayed allocation, quotas, network file systems).
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "app/ImageFiles.h"
#include "editors/BlockFile.h"
#include "editors/GradationEditor.h"
#include "editors/GradationSlots.h"
#include "editors/ObjectEditor.h"
#include "editors/PlusObjectFile.h"
#include "platform/Profile.h"
#include "platform/SafeFile.h"
#include "platform/TempFolder.h"
#include "platform/UserDataFolder.h"
#include "support/RecordingMessageSink.h"

namespace {
std::atomic<bool> g_diskFull{false};
}  // namespace

// Every flush of this test program goes through here.
extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    if (g_diskFull) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd);
}

namespace tessaro {
namespace {

namespace fs = std::filesystem;

class FullDiskSavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetAppProfile(Profile::InMemory());
        dir_ = fs::temp_directory_path() / ("tessaro-fulldisk-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "out");
        TempFolder::SetRootForTesting(dir_.string());
        UserDataFolder::SetRootForTesting((dir_ / "data").string());
    }
    void TearDown() override {
        g_diskFull = false;
        UserDataFolder::SetRootForTesting({});
        TempFolder::RemoveProcessFolder();
        fs::remove_all(dir_);
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::set<std::string> Entries(const fs::path& folder) const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    }

    fs::path dir_;
    test::ScopedRecordingSink sink_;
};

TEST_F(FullDiskSavesTest, EverySaveSaysTheDiskIsFullAndKeepsTheFile) {
    ObjectEditor editor;
    editor.Open();
    editor.AddStockBlock(StockBlock::Minimal);
    editor.SelectedBlock = 1;
    PlusObjectDef def{};
    def.SetName("shape");
    Raster picture;
    ASSERT_TRUE(MakeRaster(picture, 8, 8, 0xFF204060u));

    struct Case {
        const char* what;
        const char* file;
        std::function<bool(const std::string& path)> save;
    };
    const Case cases[] = {
        {"block file", "shape.block", [&](const std::string& path) { return ExportBlockFile(editor, path); }},
        {"plus-object file", "shape.plus", [&](const std::string& path) { return ExportPlusObjectFile(def, path); }},
        {"picture from the clipboard", "picture.png",
         [&](const std::string& path) { return SaveClipboardImageToFile(true, &picture, path, "png", nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = dir_ / "out" / c.file;
        std::ofstream(path, std::ios::binary) << "previous";
        sink_.Clear();
        sink_.Answer(IDYES);  // overwrite it
        g_diskFull = true;
        EXPECT_FALSE(c.save(path.string()));
        g_diskFull = false;
        EXPECT_EQ(sink_.last().text, path.string() + "\n" + MessageText(kMsgDiskFull));
        EXPECT_EQ(Read(path), "previous");
        EXPECT_EQ(Entries(dir_ / "out"), std::set<std::string>{c.file});
        fs::remove(path);
    }

    // A saved gradation: the slot stays as it was.
    GradationSlots slots(GradationSlots::DefaultFolder());
    GradationEditor gradation(Gradation{12, 0, {}}, false, &slots);
    sink_.Clear();
    g_diskFull = true;
    EXPECT_FALSE(gradation.SaveSlot(2, 21, 21));
    g_diskFull = false;
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_EQ(sink_.last().text, MessageText(kMsgDiskFull));
    slots.LoadPreviews();
    EXPECT_FALSE(slots.Filled(2));
}

}  // namespace
}  // namespace tessaro
