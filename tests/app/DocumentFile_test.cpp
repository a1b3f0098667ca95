// The document file: cabinets read by and made with other tools, backups, failed saves and
// opens that leave everything as it was, and the document class around them.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
#include "support/PeakMemory.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The empty braces make the end-of-stream iterator, so the whole file is read. A file that cannot
// be opened yields no bytes and no error, which a comparison with known content then reveals.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces the content and leaves no old tail behind when the new bytes are fewer.
void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Hidden names are included and only the two dot entries are left out, so a forgotten temporary
// file is seen under any name. A folder that cannot be opened gives an empty set.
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
    // This is the wait status and not the bare exit code: on Linux an exit code of 1 arrives as
    // 256. Callers should therefore only compare it with 0.
    status = pclose(pipe);
    return out;
}

// The written stream serves as a fingerprint of a document: two documents count as equal when
// their streams are, and a stream taken before a failed open shows afterwards whether anything was
// touched.
Bytes StreamOf(const DocumentData& doc) {
    Bytes out;
    EXPECT_TRUE(WriteDocumentData(doc, out));
    return out;
}

// Ids count from 1 and texts from 0, so three objects have the ids 1 to 3 and the texts "node 0"
// to "node 2". The first record also gets a picture, so the number of objects should be at least
// 1.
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
    // Just the GIF signature and three more bytes. The tests only carry these bytes through a save
    // and an open, so no real image is needed.
    doc->ObjectArray[0].Picture = Picture::FromEncoded({'G', 'I', 'F', '8', '9', 'a', 0, 1, 2});
    doc->DocumentHeader.ObjectCount = objects;
    return doc;
}

// Gives each test a folder of its own, a fresh profile and an empty message sink. The folder
// starts out empty, so tests can compare its complete listing to find files a save left behind.
class DocumentFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetAppProfile(Profile::InMemory());
        std::string pattern = std::string(TESSARO_BINARY_DIR) + "/docfile-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        // mkdtemp replaces the X characters in the buffer itself, so it needs writable memory with
        // a closing null.
        buffer.push_back('\0');
        ASSERT_NE(mkdtemp(buffer.data()), nullptr);
        dir = buffer.data();
        // mkdtemp creates the folder for its owner only. Some tests save from a child process
        // under another user id, which must be able to enter it.
        chmod(dir.c_str(), 0755);
    }
    void TearDown() override {
        int status = 0;
        // One test takes the write permission away from the folder, and an ordinary user could not
        // delete its entries before getting it back.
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
    // An independent tool reads the cabinet, so a mistake shared by the program's own writer and
    // reader cannot hide here.
    const Bytes listing = RunCommand("cabextract -l '" + path + "' 2>&1", status);
    ASSERT_EQ(status, 0) << std::string(listing.begin(), listing.end());
    EXPECT_NE(std::string(listing.begin(), listing.end()).find("plan.tqn"), std::string::npos);
    // With -p the member goes to standard output, so nothing is unpacked into the folder whose
    // listing is checked at the end.
    const Bytes member = RunCommand("cabextract -q -p '" + path + "'", status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(member, StreamOf(*doc));

    // One folder, one member, MSZIP (compression type 1 in the folder entry).
    const Bytes cab = ReadFile(path);
    // The fixed header takes 36 bytes and the first folder entry 8 more, so 44 bytes are needed
    // before the fields below may be read.
    ASSERT_GE(cab.size(), 44u);
    EXPECT_EQ(std::string(cab.begin(), cab.begin() + 4), "MSCF");
    // Numbers in a cabinet are stored low byte first, so the second byte is shifted up by 8.
    EXPECT_EQ(cab[26] | (cab[27] << 8), 1);  // folders
    EXPECT_EQ(cab[28] | (cab[29] << 8), 1);  // files
    // The folder entry starts right after the 36-byte header, and its compression type lies 6
    // bytes into it, at offsets 42 and 43.
    EXPECT_EQ(cab[36 + 6] | (cab[36 + 7] << 8), 1);

    // Nothing but the document is left in the folder.
    EXPECT_EQ(FolderEntries(dir), std::set<std::string>{"plan.tqn"});
    // A successful save also remembers its path in the profile.
    EXPECT_EQ(AppProfile().GetString("Last", "FilePath"), path);
}

TEST_F(DocumentFileTest, MemberNameIsTheFileNameInCodePage932) {
    const auto doc = SampleDocument(1);
    const std::string path = Path("計画.tqn");
    ASSERT_TRUE(SaveDocumentFile(path, *doc));
    DocumentData back;
    const OpenDocumentResult opened = OpenDocumentFile(path, back);
    ASSERT_TRUE(opened.ok);
    // The name comes back as the raw bytes stored in the cabinet, so the expected text is
    // converted from UTF-8 first.
    EXPECT_EQ(opened.ExtractedFileName, *sjis::FromUtf8("計画.tqn"));
}

// The member is called member.bin and the file other.tqn: opening takes the member whatever its
// name is and reports that name back.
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
    // Only the file is renamed; the member name inside still says a.tqn. The new name also shows
    // that the extension is accepted in capitals.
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
    // These bytes must turn up unchanged in the backup after the next save.
    const Bytes first = ReadFile(path);

    doc = SampleDocument(3);
    ASSERT_TRUE(SaveDocumentFile(path, *doc));
    EXPECT_EQ(ReadFile(Path("plan(back).TQN")), first);
    const Bytes second = ReadFile(path);
    // Makes sure the two versions can be told apart; with equal bytes the backup checks would
    // prove nothing.
    EXPECT_NE(second, first);

    // The next save replaces the older backup.
    ASSERT_TRUE(SaveDocumentFile(path, *SampleDocument(2)));
    EXPECT_EQ(ReadFile(Path("plan(back).TQN")), second);

    // With backups off nothing more is made.
    AppProfile().WriteInt("SYS", "MakeBackup", 0);
    ASSERT_TRUE(SaveDocumentFile(Path("other.tqn"), *doc));
    // The second save is the one that counts: only then does an earlier other.tqn exist that could
    // have been backed up.
    ASSERT_TRUE(SaveDocumentFile(Path("other.tqn"), *doc));
    EXPECT_EQ(FolderEntries(dir), (std::set<std::string>{"plan.tqn", "plan(back).TQN", "other.tqn"}));
    EXPECT_TRUE(sink.empty());
}

// Only a dot in the file name itself starts an extension: "/my.docs/plan" gives no backup name
// although its folder contains a dot. Of several dots the last one counts, so "a.b.TQN" becomes
// "a.b(back).TQN". The backup's extension is in capitals whatever the original had.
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
    // The file has to exist beforehand, since a first save has nothing to back up. The fresh
    // profile has no MakeBackup value, and backups are then on.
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
    // Takes the place of the cabinet writer and notes which path it was given. The save must hand
    // it a different name than the document's own and replace the document only after success.
    options.WriteCabinet = [&](const std::string& target, const std::vector<CabinetMember>&) {
        written_to = target;
        WriteFile(target, {'M', 'S', 'C', 'F', 0, 0});  // half a cabinet, then an I/O error
        // The cause matters for the message: this error leads to the general text 30035, while a
        // full disk gets a text of its own.
        errno = EIO;
        return CabinetStatus::WriteFailed;
    };
    EXPECT_FALSE(SaveDocumentFile(path, *SampleDocument(3), nullptr, options));
    EXPECT_NE(written_to, path);  // never written in place
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.last().text, MessageText(30035));
    EXPECT_EQ(sink.last().type, MB_ICONINFORMATION);
    EXPECT_EQ(ReadFile(path), old);
    // The half-written cabinet was really on disk, so this also shows that the save removed it
    // after the failure.
    EXPECT_EQ(FolderEntries(dir), std::set<std::string>{"plan.tqn"});
}

TEST_F(DocumentFileTest, FullDiskIsSaidPlainlyAndTheSavedFileIsUnchanged) {
    const std::string path = Path("plan.tqn");
    AppProfile().WriteInt("SYS", "MakeBackup", 0);
    ASSERT_TRUE(SaveDocumentFile(path, *SampleDocument(1)));
    const Bytes old = ReadFile(path);

    // The cabinet goes where the disk is full: the writes fail with ENOSPC.
    DocumentFileOptions options;
    options.WriteCabinet = [](const std::string&, const std::vector<CabinetMember>& members) {
        std::vector<std::uint8_t> cab;
        if (cabinet::Build(members, cab) != CabinetStatus::Ok) return CabinetStatus::WriteFailed;
        // /dev/full is a Linux device on which every write fails with ENOSPC, so a full disk can
        // be had without filling one.
        const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
        const bool written = full >= 0 && write(full, cab.data(), cab.size()) == static_cast<ssize_t>(cab.size());
        // close may change errno, and the save picks its message from it, so the value is kept
        // across the call and put back.
        const int error = errno;
        if (full >= 0) close(full);
        errno = error;
        return written ? CabinetStatus::Ok : CabinetStatus::WriteFailed;
    };
    EXPECT_FALSE(SaveDocumentFile(path, *SampleDocument(3), nullptr, options));
    ASSERT_EQ(sink.count(), 1u);
    // The text names the document's path, not that of the cabinet that was being written.
    EXPECT_EQ(sink.last().text, path + "\n" + MessageText(30950));
    EXPECT_EQ(sink.last().type, MB_ICONERROR);
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(FolderEntries(dir), std::set<std::string>{"plan.tqn"});
}

TEST_F(DocumentFileTest, StreamThatCannotBeWrittenIsReported) {
    auto doc = SampleDocument(1);
    // One more than the 10,000 objects that another test's header announces.
    doc->DocumentHeader.ObjectCount = 10001;  // no stream can hold it
    EXPECT_FALSE(SaveDocumentFile(Path("plan.tqn"), *doc));
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.last().text, Path("plan.tqn") + "\n" + MessageText(30018));
    // The stream is built before the folder is touched, so not even a temporary file is left.
    EXPECT_TRUE(FolderEntries(dir).empty());
}

// Saves into a folder nobody may write to. Root writes anywhere, so there the save runs in a
// child process that has given up root first.
TEST_F(DocumentFileTest, ReadOnlyFolderLeavesTheOldFileIntact) {
    const std::string path = Path("plan.tqn");
    ASSERT_TRUE(SaveDocumentFile(path, *SampleDocument(1)));
    const Bytes old = ReadFile(path);
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    // Without write permission on the folder no entry can be added, renamed or removed, although
    // the document itself stays writable for its owner.
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);

    for (int backup : {1, 0}) {
        AppProfile().WriteInt("SYS", "MakeBackup", backup);
        sink.Clear();
        // The backup is made first, so with backups on it is the step that fails, with 30047. With
        // backups off the failure comes at the cabinet, with 30035.
        int expected_message = backup ? 30047 : 30035;
        if (geteuid() == 0) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The group has to go first: once the user id has been given up, the process may
                // no longer change its group.
                if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
                if (access(dir.c_str(), R_OK | X_OK) != 0) _exit(3);  // build tree closed to others
                const bool saved = SaveDocumentFile(path, *SampleDocument(3));
                // A failed expectation in the child would not reach the parent's results, so the
                // outcome travels as an exit code: 0 for the expected failure, 1 for anything
                // else, 3 when the child could not be set up. _exit also skips the clean-up that
                // belongs to the parent.
                _exit(!saved && sink.count() == 1 && sink.ShowedId(expected_message) ? 0 : 1);
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            // The skip leaves the whole test, so the remaining backup setting is not tried either.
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

// A document file that cannot be written over: marked unchangeable, its owner's file another
// user may not write, one in a shared folder that only its owner may replace. The save fails
// with the message of a cabinet that cannot be written (the caller keeps the document
// modified); the file is as it was, and a backup made before holds the same.
TEST_F(DocumentFileTest, FileThatCannotBeWrittenOverIsLeftAsItWas) {
    const std::string path = Path("plan.tqn"), backupPath = Path("plan(back).TQN");
    ASSERT_TRUE(SaveDocumentFile(path, *SampleDocument(1)));
    const Bytes old = ReadFile(path);
    // Checked as root: the child process that saved as another user has reported already.
    auto expectUntouched = [&](int backup) {
        EXPECT_EQ(ReadFile(path), old);
        if (backup == 1) {
            EXPECT_EQ(ReadFile(backupPath), old);
            std::remove(backupPath.c_str());
        }
        EXPECT_EQ(FolderEntries(dir), std::set<std::string>{"plan.tqn"});
    };

    // Marked unchangeable (even root cannot replace it), where the file system has the mark.
    int status = 0;
    // Fails without the needed privilege or on a file system that lacks the mark; a status other
    // than 0 skips this part and goes on to the next.
    RunCommand("chattr +i '" + path + "' 2>/dev/null", status);
    if (status == 0) {
        for (int backup : {1, 0}) {
            SCOPED_TRACE(backup);
            AppProfile().WriteInt("SYS", "MakeBackup", backup);
            sink.Clear();
            EXPECT_FALSE(SaveDocumentFile(path, *SampleDocument(3)));
            ASSERT_EQ(sink.count(), 1u);
            EXPECT_EQ(sink.last().text, MessageText(30035));
            EXPECT_EQ(sink.last().type, MB_ICONINFORMATION);
            RunCommand("chattr -i '" + path + "'", status);
            expectUntouched(backup);
            // Marks the file again for the next round, because the checks above ran with the mark
            // taken off.
            RunCommand("chattr +i '" + path + "'", status);
        }
        // A file that stayed marked could not be deleted in the tear-down.
        RunCommand("chattr -i '" + path + "'", status);
    }

    // An ordinary user, as whom root runs the save in a child process: the file belongs to
    // root and only root may write it (the folder is open), then anybody may write it but it
    // lies in a shared folder where only its owner may replace it.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to save as another user";
    const struct {
        unsigned fileMode, folderMode;
    } cases[] = {{0644, 0777}, {0666, 01777}};
    for (const auto& c : cases) {
        ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(dir.c_str(), c.folderMode), 0);
        for (int backup : {1, 0}) {
            // The mode is printed in decimal: 0777 appears in the trace as 511 and 01777 as 1023.
            SCOPED_TRACE(std::to_string(c.folderMode) + " backup " + std::to_string(backup));
            AppProfile().WriteInt("SYS", "MakeBackup", backup);
            sink.Clear();
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
                if (access(dir.c_str(), R_OK | W_OK | X_OK) != 0) _exit(3);  // build tree closed to others
                const bool saved = SaveDocumentFile(path, *SampleDocument(3));
                // The expected message is 30035 for both backup settings, unlike in the read-only
                // folder: here the folder accepts new files, so the backup succeeds and the
                // cabinet step is the one that fails.
                _exit(!saved && sink.count() == 1 && sink.last().text == MessageText(30035) ? 0 : 1);
            }
            int exited = 0;
            waitpid(child, &exited, 0);
            ASSERT_TRUE(WIFEXITED(exited));
            if (WEXITSTATUS(exited) == 3) GTEST_SKIP() << "cannot run the save as an ordinary user here";
            EXPECT_EQ(WEXITSTATUS(exited), 0);
            expectUntouched(backup);
        }
    }
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
}

TEST_F(DocumentFileTest, SaveKeepsPermissionsAndSymbolicLinks) {
    const std::string real = Path("real.tqn");
    ASSERT_TRUE(SaveDocumentFile(real, *SampleDocument(1)));
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    // The target is relative, so it is looked up in the folder of the link.
    ASSERT_EQ(symlink("real.tqn", Path("link.tqn").c_str()), 0);
    AppProfile().WriteInt("SYS", "MakeBackup", 0);
    ASSERT_TRUE(SaveDocumentFile(Path("link.tqn"), *SampleDocument(3)));

    struct stat st {};
    // lstat looks at the link itself, while stat below follows it to the real file. Replacing the
    // link by a regular file would fail the first check and leave the old content in real.tqn.
    ASSERT_EQ(lstat(Path("link.tqn").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    // The mask keeps only the permission bits, leaving out the file type that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    DocumentData back;
    ASSERT_TRUE(OpenDocumentFile(real, back).ok);
    EXPECT_EQ(back.DocumentHeader.ObjectCount, 3);
}

TEST_F(DocumentFileTest, SaveRefusesTargetsThatAreNotRegularFiles) {
    // Opening a pipe for writing normally waits until somebody reads from it, so a save that
    // opened this target would hang instead of failing.
    ASSERT_EQ(mkfifo(Path("fifo.tqn").c_str(), 0644), 0);
    ASSERT_EQ(mkdir(Path("folder.tqn").c_str(), 0755), 0);
    ASSERT_EQ(symlink("/dev/null", Path("device.tqn").c_str()), 0);
    ASSERT_EQ(symlink("gone.tqn", Path("dangling.tqn").c_str()), 0);
    // Two links that point at each other never reach a file and are reported like a link whose
    // target is gone.
    ASSERT_EQ(symlink("loop2.tqn", Path("loop1.tqn").c_str()), 0);
    ASSERT_EQ(symlink("loop1.tqn", Path("loop2.tqn").c_str()), 0);
    const std::set<std::string> before = FolderEntries(dir);
    const std::string not_file = "通常のファイルではないため上書きできません\n";
    const std::string no_target = "リンク先のファイルがありません\n";
    const std::pair<const char*, std::string> cases[] = {
        {"fifo.tqn", not_file}, {"folder.tqn", not_file},   {"device.tqn", not_file},
        {"dangling.tqn", no_target}, {"loop1.tqn", no_target},
    };
    // With the backup on, the same refusal comes first: no backup is attempted.
    for (const int backup : {0, 1}) {
        AppProfile().WriteInt("SYS", "MakeBackup", backup);
        for (const auto& [name, reason] : cases) {
            SCOPED_TRACE(std::string(name) + " backup " + std::to_string(backup));
            sink.Clear();
            EXPECT_FALSE(SaveDocumentFile(Path(name), *SampleDocument()));
            ASSERT_EQ(sink.count(), 1u);
            // The message has three parts: the path as the user gave it, the reason, and the
            // general text for a failed save.
            EXPECT_EQ(sink.last().text, Path(name) + "\n" + reason + MessageText(30018));
            EXPECT_EQ(sink.last().type, MB_ICONERROR);
        }
    }
    EXPECT_EQ(FolderEntries(dir), before);
    struct stat st {};
    ASSERT_EQ(lstat(Path("fifo.tqn").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(lstat(Path("device.tqn").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // A save that followed the link and replaced its target, which root is able to do, would have
    // turned the device into a regular file.
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// A cabinet of `blocks` MSZIP blocks of 32 KiB each in one member "bomb.tqn": the first holds
// `head` followed by zeros, every other one zeros only; a few dozen bytes of file for every
// 32 KiB it inflates to.
Bytes Bomb(const Bytes& head, std::size_t blocks) {
    const std::string cab_path = ::testing::TempDir() + "/one-block.cab";
    // Fills the data up to exactly 32768 bytes, which makes the writer produce a single data
    // block. Longer input would be cut at that length.
    auto one_block = [&](Bytes data) {
        data.resize(32768, 0);
        EXPECT_EQ(cabinet::Write(cab_path, {{"bomb.tqn", data}}), CabinetStatus::Ok);
        const Bytes cab = ReadFile(cab_path);
        std::remove(cab_path.c_str());
        return cab;
    };
    const Bytes first = one_block(head);
    const Bytes zeros = one_block({});
    auto le32 = [](const Bytes& b, std::size_t at) {
        // The top byte is widened to unsigned before the shift, because shifting an int by 24
        // could run into its sign bit.
        return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24));
    };
    auto put32 = [](Bytes& b, std::size_t at, std::uint64_t v) {
        // Stores the low 32 bits, lowest byte first.
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // The folder entry at offset 36 begins with the position of the first data block. Both small
    // cabinets have the same member name and so equally long headers, which makes the position
    // valid for the zeros as well.
    const std::size_t data_at = le32(first, 36);
    Bytes bomb = first;
    bomb.reserve(first.size() + (blocks - 1) * (zeros.size() - data_at));
    // Each copy brings its own block header and checksum. The block was compressed alone and
    // refers to nothing before it, so it inflates correctly at any place in the chain.
    for (std::size_t b = 1; b < blocks; ++b) bomb.insert(bomb.end(), zeros.begin() + static_cast<std::ptrdiff_t>(data_at), zeros.end());
    // The header states the length of the whole file at offset 8, and it must match the added
    // blocks.
    put32(bomb, 8, bomb.size());
    // The folder's block count has 16 bits: 2048 is stored as the bytes 0 and 8, and 65535 is the
    // largest possible value.
    bomb[40] = static_cast<std::uint8_t>(blocks);
    bomb[41] = static_cast<std::uint8_t>(blocks >> 8);
    // The file entry starts at 44, right after the only folder entry, with the inflated size. For
    // 65535 blocks that is 2,147,450,880, which still fits into 32 bits.
    put32(bomb, 44, blocks * 32768);  // the member's size
    return bomb;
}
Bytes ZeroBomb(std::size_t blocks) { return Bomb({}, blocks); }

TEST_F(DocumentFileTest, OpenChecksTheCabinetHeaderBeforeReadingTheFile) {
    // 2 GB that are not a cabinet (a sparse file: no disk is used) are refused from their
    // first bytes, without reading the rest.
    {
        const int fd = open(Path("huge.tqn").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        // The 19 bytes are 4 of signature, 14 of text and the closing null of the literal.
        ASSERT_EQ(write(fd, "PK\x03\x04 not a cabinet", 19), 19);
        // Extends the file to 2 GiB without writing. The shift is done in off_t because 2 << 30
        // does not fit into a 32-bit int.
        ASSERT_EQ(ftruncate(fd, off_t{2} << 30), 0);
        close(fd);
    }
    // A cabinet whose header declares more bytes than the file holds.
    ASSERT_TRUE(SaveDocumentFile(Path("cut.tqn"), *SampleDocument()));
    Bytes cut = ReadFile(Path("cut.tqn"));
    // Offset 8 holds the lowest byte of the declared file length.
    cut[8] = static_cast<std::uint8_t>(cut[8] + 1);
    WriteFile(Path("cut.tqn"), cut);

    auto doc = SampleDocument(2);
    const long long grown = test::PeakMemoryGrowth([&] { OpenDocumentFile(Path("huge.tqn"), *doc); });
    EXPECT_GE(grown, 0);
    // Reading the whole file into memory would take 2 GiB, far beyond this limit.
    EXPECT_LT(grown, 64ll << 20);
    const Bytes before = StreamOf(*doc);
    for (const char* name : {"huge.tqn", "cut.tqn"}) {
        SCOPED_TRACE(name);
        sink.Clear();
        EXPECT_FALSE(OpenDocumentFile(Path(name), *doc).ok);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.last().text, std::string("[File Copy]\n") + MessageText(30036));
        EXPECT_EQ(StreamOf(*doc), before);
    }
}

TEST_F(DocumentFileTest, MemberBeyondTheCapIsRefusedBeforeItIsInflated) {
    // 64 MiB of zeros in about 100 KB of file.
    const Bytes bomb = ZeroBomb(2048);
    ASSERT_LT(bomb.size(), 200000u);
    WriteFile(Path("bomb.tqn"), bomb);
    auto doc = SampleDocument(2);
    const Bytes before = StreamOf(*doc);

    DocumentFileOptions capped;
    capped.MaxStreamBytes = 16 << 20;
    const long long grown = test::PeakMemoryGrowth([&] { OpenDocumentFile(Path("bomb.tqn"), *doc, nullptr, capped); });
    EXPECT_GE(grown, 0);
    // Less than the cap itself, so the size declared in the cabinet must have been enough to
    // refuse it.
    EXPECT_LT(grown, 16ll << 20);
    EXPECT_FALSE(OpenDocumentFile(Path("bomb.tqn"), *doc, nullptr, capped).ok);
    // The sink is not cleared between the two opens, yet it holds one message: the open run inside
    // PeakMemoryGrowth does not add to it.
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.last().text, Path("bomb.tqn") + "\n" + MessageText(30013));

    // Within the cap it is refused for what it holds: not a document.
    sink.Clear();
    // Without options the default cap applies, and 64 MiB are well below it.
    EXPECT_FALSE(OpenDocumentFile(Path("bomb.tqn"), *doc).ok);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.last().text, MessageText(30019));
    EXPECT_EQ(StreamOf(*doc), before);
    // The cap is what one folder of a cabinet can hold.
    EXPECT_EQ(kMaxDocumentStreamBytes, 65535ull * 32768ull);
}

TEST_F(DocumentFileTest, ABombIsRefusedAtItsFirstBadBytesWithLittleMemory) {
    // Each file claims the largest stream a cabinet holds, 2 GiB in 65,535 blocks, in 3.6 MB.
    const Bytes good = StreamOf(*SampleDocument(2));
    // Takes the first 694 bytes of a good stream, so the reader gets past the start and meets the
    // zeros only in the object records.
    Bytes header_then_zeros(good.begin(), good.begin() + 10 + 684);
    // 0x2710 is 10,000, stored here with the high byte first, unlike the numbers in the cabinet
    // around it.
    const Bytes count = {0, 0, 0x27, 0x10};  // 10,000 objects follow
    header_then_zeros.insert(header_then_zeros.end(), count.begin(), count.end());
    const struct {
        const char* name;
        Bytes head;
        std::string refusal;  // empty: opens
    } bombs[] = {
        {"zeros", {}, MessageText(30019)},
        {"a header, then records of zeros", header_then_zeros, "[Object 0: ObjectType]\n" + std::string(MessageText(30045))},
        // Nothing after the plus objects is read, however much of it there is.
        {"a document, then zeros", good, ""},
    };
    for (const auto& b : bombs) {
        SCOPED_TRACE(b.name);
        const Bytes bomb = Bomb(b.head, 65535);
        ASSERT_LT(bomb.size(), 4000000u);
        WriteFile(Path("bomb.tqn"), bomb);
        // Has three objects while the good stream has two, so the check after a successful open
        // can tell a replaced document from an untouched one.
        auto doc = SampleDocument(3);
        const Bytes before = StreamOf(*doc);
        const long long grown = test::PeakMemoryGrowth([&] { OpenDocumentFile(Path("bomb.tqn"), *doc); });
        EXPECT_GE(grown, 0);
        // The claimed stream is just under 2 GiB. Staying below 64 MiB is possible only if the
        // stream is read piece by piece and dropped once the reader has decided.
        EXPECT_LT(grown, 64ll << 20);
        sink.Clear();
        const bool opened = OpenDocumentFile(Path("bomb.tqn"), *doc).ok;
        if (b.refusal.empty()) {
            EXPECT_TRUE(opened);
            EXPECT_TRUE(sink.empty());
            // The long run of zeros behind the document neither spoils the result nor causes a
            // message.
            EXPECT_EQ(StreamOf(*doc), good);
            continue;
        }
        EXPECT_FALSE(opened);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.last().text, b.refusal);
        EXPECT_EQ(StreamOf(*doc), before);
    }
}

TEST_F(DocumentFileTest, ABlockFoundDamagedOnTheWayIsTheCabinetsFault) {
    // Text that does not compress: the stream spans many blocks.
    auto doc = SampleDocument(1);
    std::string text(1 << 20, 'a');
    // A fixed seed gives the same text in every run, so the block positions used below do not
    // move. The letters come from the upper bits because the low bits of such a generator repeat
    // quickly.
    std::uint32_t noise = 99;
    for (char& c : text) {
        noise = noise * 1103515245u + 12345u;
        c = static_cast<char>('a' + (noise >> 16) % 26);
    }
    doc->ObjectArray[0].Text = text;
    ASSERT_TRUE(SaveDocumentFile(Path("long.tqn"), *doc));
    const Bytes saved = ReadFile(Path("long.tqn"));
    // Walk to the 20th data block and spoil a byte of its data; with its checksum cleared too,
    // the damage reaches the inflater itself.
    auto le16 = [&](std::size_t at) { return static_cast<std::size_t>(saved[at] | (saved[at + 1] << 8)); };
    // The start of the first data block, read from the folder entry; three of its four bytes
    // suffice for headers this short.
    std::size_t block = saved[36] | (saved[37] << 8) | (saved[38] << 16);
    // A block has an 8-byte header with its compressed length at offset 4. If that length is 500,
    // for example, the next block begins 508 bytes further on. Twenty steps pass blocks 0 to 19.
    for (int i = 0; i < 20; ++i) block += 8 + le16(block + 4);
    for (const bool clear_checksum : {false, true}) {
        SCOPED_TRACE(clear_checksum);
        Bytes damaged = saved;
        damaged[block + 8 + 2] ^= 0x5A;  // after "CK"
        // A checksum of zero means in this format that none was stored. The first round is thus
        // caught by the checksum and the second by the decompression, and the user sees the same
        // message for both.
        if (clear_checksum) std::fill_n(damaged.begin() + static_cast<std::ptrdiff_t>(block), 4, 0);
        WriteFile(Path("damaged.tqn"), damaged);
        auto open = SampleDocument(2);
        const Bytes before = StreamOf(*open);
        sink.Clear();
        EXPECT_FALSE(OpenDocumentFile(Path("damaged.tqn"), *open).ok);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.last().text, std::string("[File Copy]\n") + MessageText(30036));
        EXPECT_EQ(StreamOf(*open), before);
    }
}

TEST_F(DocumentFileTest, LongOpenReportsRisingProgress) {
    auto doc = SampleDocument(1);
    // 3 MiB of text fill at least 96 blocks of 32 KiB, enough for many separate progress reports.
    std::string text(3 << 20, 'a');
    std::uint32_t noise = 12345;
    for (char& c : text) {
        noise = noise * 1103515245u + 12345u;
        c = static_cast<char>('a' + (noise >> 16) % 26);
    }
    doc->ObjectArray[0].Text = text;
    ASSERT_TRUE(SaveDocumentFile(Path("long.tqn"), *doc));

    std::vector<int> progress;
    DocumentFileOptions options;
    options.Progress = [&](int p) { progress.push_back(p); };
    DocumentData back;
    ASSERT_TRUE(OpenDocumentFile(Path("long.tqn"), back, nullptr, options).ok);
    EXPECT_EQ(back.ObjectArray[0].Text, text);
    ASSERT_GT(progress.size(), 20u);  // the extraction itself reports as it goes
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Sorted order alone would allow repeats. Together with the absence of equal neighbours it
    // means that every report is higher than the one before.
    EXPECT_EQ(std::adjacent_find(progress.begin(), progress.end()), progress.end());
}

TEST_F(DocumentFileTest, OpenRefusals) {
    // Empty cabinet: one folder, no member.
    Bytes empty = {'M', 'S', 'C', 'F', 0, 0, 0, 0, 44, 0, 0, 0, 0, 0, 0, 0, 44, 0, 0, 0, 0, 0, 0, 0,
                   3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 44, 0, 0, 0, 0, 0, 1, 0};
    // The declared length of 44 agrees with the array and the file count at offset 28 is 0, so the
    // header is sound and only the missing member is left to refuse.
    WriteFile(Path("empty.tqn"), empty);
    // 300 times the letter A: long enough for a header, but without the "MSCF" signature.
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
        // All the refusals share one document, so a change made by any of them would show up here.
        EXPECT_EQ(StreamOf(*doc), before);
    }
}

TEST_F(DocumentFileTest, DocumentClassNewSaveOpenAndModifiedFlag) {
    auto data = std::make_unique<DocumentData>();
    // The document class works on data owned by the caller, so the test can inspect the same
    // object directly. It is declared first and therefore outlives the class.
    CZ90417Doc doc(*data);
    int hook_calls = 0;
    // The hook runs while a new document is being made, and what it sets survives: the count of 1
    // is still there afterwards and does not mark the document as modified.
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
    // Asked for the view's position during the save; the point ends up in the header and so in the
    // file.
    doc.SetScrollPositionSource([] { return Point{120, 340}; });
    std::vector<int> progress;
    // FileOptions hands out the stored options, so this callback stays in force for the saves and
    // opens that follow.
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
    // Tried under a second name, which must not be adopted: the path remains that of the last
    // successful save.
    EXPECT_FALSE(doc.OnSaveDocument(Path("second.tqn")));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);
    doc.FileOptions().WriteCabinet = nullptr;

    // Empties the data first, so that everything checked after the open must have come from the
    // file.
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(data->DocumentHeader.ObjectCount, 0);
    EXPECT_FALSE(data->ObjectArray[0].HasText());
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.ExtractedFileName(), "plan.tqn");
    EXPECT_EQ(data->DocumentHeader.ObjectCount, 1);
    EXPECT_EQ(data->ObjectArray[0].Text, "node 0");
    // The position given by the source at save time has made the full trip through the file.
    EXPECT_EQ(data->DocumentHeader.SavedScrollPos, (Point{120, 340}));
}

}  // namespace
}  // namespace tessaro
