// The document file: cabinets read by and made with other tools, backups, failed saves and
// opens that leave everything as it was, and the document class around them.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/CZ90417Doc.h"
#include "app/DocumentFile.h"
#include "app/DocumentStream.h"
#include "platform/Profile.h"
#include "platform/ShiftJis.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::set<std::string> FolderEntries(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.insert(n);
        }
        closedir(d);
    }
    return names;
}

// Runs a command and returns its standard output (binary-safe); `status` gets the exit status.
Bytes RunCommand(const std::string& command, int& status) {
    Bytes out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return out;
    }
    char buffer[65536];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.insert(out.end(), buffer, buffer + n);
    status = pclose(pipe);
    return out;
}

Bytes StreamOf(const DocumentData& doc) {
    Bytes out;
    EXPECT_TRUE(WriteDocumentData(doc, out));
    return out;
}

std::unique_ptr<DocumentData> SampleDocument(int objects = 3) {
    auto doc = std::make_unique<DocumentData>();
    doc->ResetToNewDocument();
    for (int i = 0; i < objects; ++i) {
        ObjectRecord r = MakeDefaultObjectRecord(kObjectTypeNode);
        r.ObjectId = i + 1;
        r.NodeKind = 2;
        r.PointCount = 4;
        r.Text = "node " + std::to_string(i);
        doc->ObjectArray[i] = r;
    }
    doc->ObjectArray[0].Picture = Picture::FromEncoded({'G', 'I', 'F', '8', '9', 'a', 0, 1, 2});
    doc->DocumentHeader.ObjectCount = objects;
    return doc;
}

class DocumentFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetAppProfile(Profile::InMemory());
        std::string pattern = std::string(TESSARO_BINARY_DIR) + "/docfile-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        ASSERT_NE(mkdtemp(buffer.data()), nullptr);
        dir = buffer.data();
        chmod(dir.c_str(), 0755);
    }
    void TearDown() override {
        int status = 0;
        RunCommand("chmod -R u+w '" + dir + "' && rm -rf '" + dir + "'", status);
    }
    std::string Path(const std::string& name) const { return dir + "/" + name; }

    test::ScopedRecordingSink sink;
    std::string dir;
};

TEST_F(DocumentFileTest, SavedFileIsACabinetAnotherReaderUnpacks) {
    const auto doc = SampleDocument();
    const std::string path = Path("plan.tqn");
    ASSERT_TRUE(SaveDocumentFile(path, *doc));
    EXPECT_TRUE(sink.empty());

    int status = 0;
    const Bytes listing = RunCommand("cabextract -l '" + path + "' 2>&1", status);
    ASSERT_EQ(status, 0) << std::string(listing.begin(), listing.end());
    EXPECT_NE(std::string(listing.begin(), listing.end()).find("plan.tqn"), std::string::npos);
    const Bytes member = RunCommand("cabextract -q -p '" + path + "'", status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(member, StreamOf(*doc));

    // One folder, one member, MSZIP (compression type 1 in the folder entry).
    const Bytes cab = ReadFile(path);
    ASSERT_GE(cab.size(), 44u);
    EXPECT_EQ(std::string(cab.begin(), cab.begin() + 4), "MSCF");
    EXPECT_EQ(cab[26] | (cab[27] << 8), 1);  // folders
    EXPECT_EQ(cab[28] | (cab[29] << 8), 1);  // files
    EXPECT_EQ(cab[36 + 6] | (cab[36 + 7] << 8), 1);

    // Nothing but the document is left in the folder.
    EXPECT_EQ(FolderEntries(dir), std::set<std::string>{"plan.tqn"});
    EXPECT_EQ(AppProfile().GetString("Last", "FilePath"), path);
}

TEST_F(DocumentFileTest, MemberNameIsTheFileNameInCodePage932) {
    const auto doc = SampleDocument(1);
    const std::string path = Path("計画.tqn");
    ASSERT_TRUE(SaveDocumentFile(path, *doc));
    DocumentData back;
    const OpenDocumentResult opened = OpenDocumentFile(path, back);
    ASSERT_TRUE(opened.ok);
    EXPECT_EQ(opened.ExtractedFileName, *sjis::FromUtf8("計画.tqn"));
}

TEST_F(DocumentFileTest, CabinetMadeByAnotherToolOpens) {
    const auto doc = SampleDocument();
    WriteFile(Path("member.bin"), StreamOf(*doc));
    int status = 0;
    const Bytes out = RunCommand("cd '" + dir + "' && gcab -c -z other.tqn member.bin 2>&1", status);
    ASSERT_EQ(status, 0) << std::string(out.begin(), out.end());

    DocumentData back;
    const OpenDocumentResult opened = OpenDocumentFile(Path("other.tqn"), back);
    ASSERT_TRUE(opened.ok);
    EXPECT_TRUE(sink.empty());
    EXPECT_EQ(opened.ExtractedFileName, "member.bin");
    EXPECT_EQ(StreamOf(back), StreamOf(*doc));
}

TEST_F(DocumentFileTest, RenamedFileOpensUnderItsOldMemberName) {
    const auto doc = SampleDocument();
    ASSERT_TRUE(SaveDocumentFile(Path("a.tqn"), *doc));
    ASSERT_EQ(rename(Path("a.tqn").c_str(), Path("b.TQN").c_str()), 0);
    DocumentData back;
    const OpenDocumentResult opened = OpenDocumentFile(Path("b.TQN"), back);
    ASSERT_TRUE(opened.ok);
    EXPECT_EQ(opened.ExtractedFileName, "a.tqn");
    EXPECT_EQ(back.ObjectArray[2].Text, "node 2");
}

TEST_F(DocumentFileTest, BackupKeepsThePreviousFile) {
    const std::string path = Path("plan.tqn");
    auto doc = SampleDocument(1);
    ASSERT_TRUE(SaveDocumentFile(path, *doc));
    const Bytes first = ReadFile(path);

    doc = SampleDocument(3);
    ASSERT_TRUE(SaveDocumentFile(path, *doc));
    EXPECT_EQ(ReadFile(Path("plan(back).TQN")), first);
    const Bytes second = ReadFile(path);
    EXPECT_NE(second, first);

    // The next save replaces the older backup.
    ASSERT_TRUE(SaveDocumentFile(path, *SampleDocument(2)));
    EXPECT_EQ(ReadFile(Path("plan(back).TQN")), second);

    // With backups off nothing more is made.
    AppProfile().WriteInt("SYS", "MakeBackup", 0);
    ASSERT_TRUE(SaveDocumentFile(Path("other.tqn"), *doc));
    ASSERT_TRUE(SaveDocumentFile(Path("other.tqn"), *doc));
    EXPECT_EQ(FolderEntries(dir), (std::set<std::string>{"plan.tqn", "plan(back).TQN", "other.tqn"}));
    EXPECT_TRUE(sink.empty());
}

TEST(BackupPath, UsesTheFileNamesOwnExtension) {
    struct Case {
        const char* path;
        const char* backup;
    };
    for (const Case& c : {Case{"/doc/plan.tqn", "/doc/plan(back).TQN"}, Case{"/doc/a.b.TQN", "/doc/a.b(back).TQN"},
                          Case{"plan.tqn", "plan(back).TQN"}, Case{"/my.docs/plan", ""},
                          Case{"/my.docs/plan.tqn", "/my.docs/plan(back).TQN"}, Case{"plan", ""}})
        EXPECT_EQ(BackupPathFor(c.path), c.backup) << c.path;
}

TEST_F(DocumentFileTest, BackupThatCannotBeMadeStopsTheSave) {
    // A file name without an extension has no backup name.
    const std::string path = Path("noextension");
    WriteFile(path, {1, 2, 3});
    EXPECT_FALSE(SaveDocumentFile(path, *SampleDocument()));
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.last().text, MessageText(30047));
    EXPECT_EQ(ReadFile(path), (Bytes{1, 2, 3}));
}

TEST_F(DocumentFileTest, FailedCabinetWriteLeavesTheOldFileWhole) {
    const std::string path = Path("plan.tqn");
    AppProfile().WriteInt("SYS", "MakeBackup", 0);
    ASSERT_TRUE(SaveDocumentFile(path, *SampleDocument(1)));
    const Bytes old = ReadFile(path);

    DocumentFileOptions options;
    std::string written_to;
    options.WriteCabinet = [&](const std::string& target, const std::vector<CabinetMember>&) {
        written_to = target;
        WriteFile(target, {'M', 'S', 'C', 'F', 0, 0});  // half a cabinet, then the disk is full
        return CabinetStatus::WriteFailed;
    };
    EXPECT_FALSE(SaveDocumentFile(path, *SampleDocument(3), nullptr, options));
    EXPECT_NE(written_to, path);  // never written in place
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.last().text, MessageText(30035));
    EXPECT_EQ(sink.last().type, MB_ICONINFORMATION);
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(FolderEntries(dir), std::set<std::string>{"plan.tqn"});
}

TEST_F(DocumentFileTest, StreamThatCannotBeWrittenIsReported) {
    auto doc = SampleDocument(1);
    doc->DocumentHeader.ObjectCount = 10001;  // no stream can hold it
    EXPECT_FALSE(SaveDocumentFile(Path("plan.tqn"), *doc));
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.last().text, Path("plan.tqn") + "\n" + MessageText(30018));
    EXPECT_TRUE(FolderEntries(dir).empty());
}

// Saves into a folder nobody may write to. Root writes anywhere, so there the save runs in a
// child process that has given up root first.
TEST_F(DocumentFileTest, ReadOnlyFolderLeavesTheOldFileIntact) {
    const std::string path = Path("plan.tqn");
    ASSERT_TRUE(SaveDocumentFile(path, *SampleDocument(1)));
    const Bytes old = ReadFile(path);
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);

    for (int backup : {1, 0}) {
        AppProfile().WriteInt("SYS", "MakeBackup", backup);
        sink.Clear();
        int expected_message = backup ? 30047 : 30035;
        if (geteuid() == 0) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
                if (access(dir.c_str(), R_OK | X_OK) != 0) _exit(3);  // build tree closed to others
                const bool saved = SaveDocumentFile(path, *SampleDocument(3));
                _exit(!saved && sink.count() == 1 && sink.ShowedId(expected_message) ? 0 : 1);
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot run the save as an ordinary user here";
            EXPECT_EQ(WEXITSTATUS(status), 0) << "backup " << backup;
        } else {
            EXPECT_FALSE(SaveDocumentFile(path, *SampleDocument(3)));
            EXPECT_TRUE(sink.ShowedId(expected_message));
        }
        EXPECT_EQ(ReadFile(path), old);
        EXPECT_EQ(FolderEntries(dir), std::set<std::string>{"plan.tqn"});
    }
}

TEST_F(DocumentFileTest, SaveKeepsPermissionsAndSymbolicLinks) {
    const std::string real = Path("real.tqn");
    ASSERT_TRUE(SaveDocumentFile(real, *SampleDocument(1)));
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    ASSERT_EQ(symlink("real.tqn", Path("link.tqn").c_str()), 0);
    AppProfile().WriteInt("SYS", "MakeBackup", 0);
    ASSERT_TRUE(SaveDocumentFile(Path("link.tqn"), *SampleDocument(3)));

    struct stat st {};
    ASSERT_EQ(lstat(Path("link.tqn").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    DocumentData back;
    ASSERT_TRUE(OpenDocumentFile(real, back).ok);
    EXPECT_EQ(back.DocumentHeader.ObjectCount, 3);
}

TEST_F(DocumentFileTest, OpenRefusals) {
    // Empty cabinet: one folder, no member.
    Bytes empty = {'M', 'S', 'C', 'F', 0, 0, 0, 0, 44, 0, 0, 0, 0, 0, 0, 0, 44, 0, 0, 0, 0, 0, 0, 0,
                   3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 44, 0, 0, 0, 0, 0, 1, 0};
    WriteFile(Path("empty.tqn"), empty);
    WriteFile(Path("junk.tqn"), Bytes(300, 0x41));
    WriteFile(Path("plan.txt"), {});
    mkdir(Path("folder.tqn").c_str(), 0755);
    // A cabinet whose member is not a document stream.
    WriteFile(Path("member.bin"), {'n', 'o', 't', ' ', 'a', ' ', 'd', 'o', 'c'});
    int status = 0;
    RunCommand("cd '" + dir + "' && gcab -c -z notdoc.tqn member.bin", status);
    ASSERT_EQ(status, 0);

    struct Case {
        std::string name;
        int message;  // 0: refused without a message
        std::string prefix;
    };
    const Case cases[] = {
        {"plan.txt", 0, ""},
        {"missing.tqn", 30077, Path("missing.tqn") + "\n"},
        {"folder.tqn", 30066, ""},
        {"empty.tqn", 30026, Path("empty.tqn") + "\n"},
        {"junk.tqn", 30036, "[File Copy]\n"},
        {"notdoc.tqn", 30019, ""},
    };
    auto doc = SampleDocument(2);
    const Bytes before = StreamOf(*doc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.Clear();
        EXPECT_FALSE(OpenDocumentFile(Path(c.name), *doc).ok);
        if (c.message == 0) {
            EXPECT_TRUE(sink.empty());
        } else {
            ASSERT_EQ(sink.count(), 1u);
            EXPECT_EQ(sink.last().text, c.prefix + MessageText(c.message));
        }
        EXPECT_EQ(StreamOf(*doc), before);
    }
}

TEST_F(DocumentFileTest, DocumentClassNewSaveOpenAndModifiedFlag) {
    auto data = std::make_unique<DocumentData>();
    CZ90417Doc doc(*data);
    int hook_calls = 0;
    doc.SetNewDocumentHook([&](DocumentData& d) {
        ++hook_calls;
        d.DocumentHeader.PlusObjectCount = 1;  // where the view loads the built-in library
    });
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(hook_calls, 1);
    EXPECT_EQ(doc.GetTitle(), "無題");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(data->DocumentHeader.PageCount, 1);
    EXPECT_EQ(data->DocumentHeader.PlusObjectCount, 1);

    data->ObjectArray[0] = SampleDocument(1)->ObjectArray[0];
    data->DocumentHeader.ObjectCount = 1;
    doc.SetModifiedFlag(true);
    doc.SetScrollPositionSource([] { return Point{120, 340}; });
    std::vector<int> progress;
    doc.FileOptions().Progress = [&](int p) { progress.push_back(p); };

    const std::string path = Path("plan.tqn");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(doc.GetTitle(), "plan.tqn");
    EXPECT_EQ(data->DocumentHeader.SavedScrollPos, (Point{120, 340}));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);

    // A failed open changes nothing: not the document, its path nor its modified flag.
    doc.SetModifiedFlag(true);
    const Bytes before = StreamOf(*data);
    EXPECT_FALSE(doc.OnOpenDocument(Path("missing.tqn")));
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(StreamOf(*data), before);

    // A failed save leaves the document modified.
    doc.FileOptions().WriteCabinet = [](const std::string&, const std::vector<CabinetMember>&) {
        return CabinetStatus::WriteFailed;
    };
    EXPECT_FALSE(doc.OnSaveDocument(Path("second.tqn")));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);
    doc.FileOptions().WriteCabinet = nullptr;

    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(data->DocumentHeader.ObjectCount, 0);
    EXPECT_FALSE(data->ObjectArray[0].HasText());
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.ExtractedFileName(), "plan.tqn");
    EXPECT_EQ(data->DocumentHeader.ObjectCount, 1);
    EXPECT_EQ(data->ObjectArray[0].Text, "node 0");
    EXPECT_EQ(data->DocumentHeader.SavedScrollPos, (Point{120, 340}));
}

}  // namespace
}  // namespace tessaro
