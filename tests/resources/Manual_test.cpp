// The user manual as the build lays it out (Manual.pdf beside the programs), read back with
// poppler's pdfinfo and pdftotext as independent readers, and the generator's refusal of a
// broken manual source.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "frame/ManualDocument.h"

namespace {

namespace fs = std::filesystem;

// `status` stays -1 when the command could not be started or did not exit normally, so a
// comparison with 0 fails in those cases too.
struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr
};

// The command goes through the shell, so callers pass each path through Quote. The output is read
// to its end before pclose, so a talkative child is not stuck on a full pipe.
Outcome RunCommand(const std::string& command) {
    Outcome r;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (p == nullptr) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    // pclose gives a wait status, not the exit code: on Linux an exit with 1 arrives as 256 and
    // WEXITSTATUS makes it 1 again. A death by signal becomes -1.
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped one
// and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The chapter and section titles of the manual source, numbered as the book numbers them.
std::vector<std::string> Headings(const std::string& source) {
    std::vector<std::string> out;
    std::istringstream in(source);
    std::string line;
    int chapter = 0, section = 0;
    while (std::getline(in, line)) {
        // rfind from position 0 is a "starts with" test. A "### " line matches neither branch, as
        // its third character is no space. The lines "# A", "## B", "# C", "## D" give "1  A",
        // "1.1  B", "2  C", "2.1  D".
        if (line.rfind("# ", 0) == 0) {
            section = 0;
            out.push_back(std::to_string(++chapter) + "  " + line.substr(2));
        } else if (line.rfind("## ", 0) == 0) {
            out.push_back(std::to_string(chapter) + "." + std::to_string(++section) + "  " + line.substr(3));
        }
    }
    return out;
}

// A PDF text string as cairo writes a title that is not plain ASCII: <FEFF...> in UTF-16BE.
std::string PdfHexString(const std::string& utf8) {
    // Decodes UTF-8 that must be valid: the first byte gives the length, and each further byte
    // adds six bits. E7 AC AC (第) becomes 7, then 1EC, then 7B2C.
    std::u32string cps;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        cps.push_back(cp);
        i += len;
    }
    std::string hex = "<FEFF";
    char b[8];
    // Four hex digits are one UTF-16 unit, enough for code points up to U+FFFF; headings have to
    // stay within that range.
    for (char32_t cp : cps) {
        std::snprintf(b, sizeof b, "%04X", static_cast<unsigned>(cp));
        hex += b;
    }
    return hex + ">";
}

const fs::path kPdf = TESSARO_MANUAL_PDF;
const fs::path kSource = fs::path(TESSARO_SOURCE_DIR) / "resources/manual/Manual.txt";

TEST(ManualPdf, HasTheTitlePagesHeadingsOutlineAndJapaneseText) {
    ASSERT_TRUE(fs::exists(kPdf)) << kPdf;
    const Outcome info = RunCommand("pdfinfo " + Quote(kPdf.string()));
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_NE(info.output.find("Title:           Tessaro マニュアル"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("A4"), std::string::npos) << info.output;
    const auto pagesAt = info.output.find("Pages:");
    ASSERT_NE(pagesAt, std::string::npos);
    // stoi skips the blanks after "Pages:" (six characters) and stops at the line's end.
    EXPECT_GE(std::stoi(info.output.substr(pagesAt + 6)), 10);

    const Outcome text = RunCommand("pdftotext -enc UTF-8 " + Quote(kPdf.string()) + " -");
    ASSERT_EQ(text.status, 0) << text.output;
    // Every chapter and section heading is set as text, and so is the body in Japanese.
    const std::string source = ReadFile(kSource);
    const std::vector<std::string> headings = Headings(source);
    // Without this an unreadable source would give no headings, and the loop below would pass
    // having checked nothing.
    ASSERT_GE(headings.size(), 30u);
    // The outline is searched for in the raw bytes of the file, so its entries must be stored
    // uncompressed. They carry number and title together, while the page text is searched for the
    // title alone.
    const std::string pdf = ReadFile(kPdf);
    for (const std::string& h : headings) {
        const std::string title = h.substr(h.find("  ") + 2);
        EXPECT_NE(text.output.find(title), std::string::npos) << title;
        // ... and has its outline entry.
        EXPECT_NE(pdf.find(PdfHexString(h)), std::string::npos) << "no outline entry " << h;
    }
    EXPECT_NE(pdf.find("/Outlines"), std::string::npos);
    for (const char* phrase : {"キーボードショートカット", "ヘルプ (F1)", "検索・置換パネル", "トラベロファイル作成", "目次"})
        EXPECT_NE(text.output.find(phrase), std::string::npos) << phrase;
}

TEST(ManualPdf, EveryLineOfTheContentsLeadsToItsHeading) {
    std::string error;
    const std::unique_ptr<tessaro::frame::ManualDocument> manual = tessaro::frame::ManualDocument::Open(kPdf.string(), &error);
    ASSERT_NE(manual, nullptr) << error;
    const auto& outline = manual->Contents();
    // Also makes outline.front() below valid.
    ASSERT_GE(outline.size(), 30u);
    // The contents pages lie before the first chapter; their links, top to bottom.
    std::vector<int> targets;
    // Page numbers count from 0, so this visits each page before the first chapter. Any link there
    // counts as a line of the contents.
    for (int page = 0; page < outline.front().page; ++page) {
        std::vector<tessaro::frame::ManualLink> links = manual->Links(page);
        // The order in which Links returns them is not relied on: sorted by height and appended
        // page by page, link i belongs to outline entry i.
        std::sort(links.begin(), links.end(), [](const auto& a, const auto& b) { return a.area.top < b.area.top; });
        for (const auto& link : links) targets.push_back(link.page);
    }
    // Catches a missing or doubled link, and keeps the index below within both lists.
    ASSERT_EQ(targets.size(), outline.size());
    for (std::size_t i = 0; i < outline.size(); ++i) EXPECT_EQ(targets[i], outline[i].page) << outline[i].title;
}

// One scratch folder holds the source, the pictures and the resulting PDF of a test.
class ManualSourceErrors : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = fs::temp_directory_path() / ("tessaro-manual-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // A real picture for the fixtures that name one which is there.
        fs::copy_file(fs::path(TESSARO_SOURCE_DIR) / "resources/manual/pictures/environment.png", dir_ / "ok.png",
                      fs::copy_options::overwrite_existing);
    }
    void TearDown() override {
        // With an error code a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    Outcome Make(const std::string& body) {
        // The temporary stream is closed at the end of this statement, so the source is complete
        // on disk before the tool reads it.
        std::ofstream(dir_ / "m.txt", std::ios::binary) << "@title 試験\n\n# 第一章\n\n" << body;
        // In a build with AddressSanitizer a leak report at exit would turn a good run into a
        // failed status; the setting holds for this one command.
        return RunCommand(std::string("ASAN_OPTIONS=detect_leaks=0 ") + Quote(TESSARO_MAKE_MANUAL) + " " +
                          Quote((dir_ / "m.txt").string()) + " " + Quote(dir_.string()) + " " +
                          Quote((dir_ / "out.pdf").string()));
    }
    fs::path dir_;
};

TEST_F(ManualSourceErrors, AGoodSourceMakesAPdfWithItsPicture) {
    const Outcome r = Make("本文です。\n\n![小さな図](ok.png)\n\n| キー | 機能 |\n|---|---|\n| F1 | ヘルプ |\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const Outcome text = RunCommand("pdftotext -enc UTF-8 " + Quote((dir_ / "out.pdf").string()) + " -");
    EXPECT_NE(text.output.find("本文です。"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("小さな図"), std::string::npos) << text.output;
}

TEST_F(ManualSourceErrors, ABrokenLineStopsTheToolNamingTheLineAndWritesNothing) {
    struct Case {
        const char* body;  // starts at line 5 of the source
        const char* says;
    };
    const Case cases[] = {
        {"本文\n\n![画面](missing.png)\n", "missing.png"},
        {"### 小見出し\n", "unknown heading form"},
        {"![画面] (ok.png)\n", "unknown picture form"},
        {"| a | b | c |\n", "unknown table row"},
        {"@author 誰か\n", "unknown directive"},
        {"* 箇条\n", "unknown line form"},
        {"**閉じていない太字\n", "unclosed"},
        {"![外の図](../ok.png)\n", "must name a file in the picture folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::error_code ec;
        // The cases share one folder, so a PDF left by an earlier case would spoil the last check.
        fs::remove(dir_ / "out.pdf", ec);
        const Outcome r = Make(c.body);
        EXPECT_NE(r.status, 0);
        const int line = std::string(c.body).rfind("本文\n\n", 0) == 0 ? 7 : 5;
        EXPECT_NE(r.output.find("m.txt:" + std::to_string(line) + ":"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(dir_ / "out.pdf"));
    }
}

}  // namespace
