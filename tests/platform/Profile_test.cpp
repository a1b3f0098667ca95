/*
 * Checks a settings store that keeps typed values as text, in memory or in an INI file. Tests
 * write through one Profile and read back through the same object, or through another opened on
 * the same path to prove that the value reached the disk. Writing raw strings and reading them as
 * numbers or bytes exercises the parsing. File tests work in a temporary folder of their own, and
 * the tests of process-wide state change environment variables for a scope or swap the
 * application's profile.
 */
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace tessaro {
namespace {

namespace fs = std::filesystem;

// Declare it before the profiles that use it: locals are destroyed in reverse order, so the folder
// goes last.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X's in place, so it needs a writable buffer rather than a
        // literal.
        std::string pattern = (fs::temp_directory_path() / "profile-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The error_code overloads report failure without throwing, which a destructor must not
        // do. Permissions come first because a folder its owner cannot write to cannot be emptied.
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, ec);
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Returns the bytes unchanged, or an empty string when the file cannot be opened.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the caller opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(Profile, TypedReadsFallBackToTheDefault) {
    auto profile = Profile::InMemory();
    struct Case {
        const char* stored;
        int expected;
    };
    // The whole text must be a number within int. 2147483647 is read, while one more gives the
    // default 7 instead of wrapping or clamping. Blanks, trailing characters and a lone sign also
    // give 7.
    const Case cases[] = {
        {"12", 12},          {"-5", -5},          {"+3", 3},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
        {"2147483648", 7},   {"-2147483649", 7},  {"99999999999999999999", 7},
        {"abc", 7},          {"12x", 7},          {"", 7},
        {" 1", 7},           {"1.5", 7},          {"-", 7},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(profile->WriteString("SYS", "Value", c.stored));
        EXPECT_EQ(profile->GetInt("SYS", "Value", 7), c.expected) << '"' << c.stored << '"';
    }
    EXPECT_EQ(profile->GetInt("SYS", "Missing", 7), 7);
    EXPECT_EQ(profile->GetString("SYS", "Missing", "dflt"), "dflt");

    ASSERT_TRUE(profile->WriteInt("SYS", "PlayAnime", -42));
    EXPECT_EQ(profile->GetInt("SYS", "PlayAnime", 3), -42);
    EXPECT_TRUE(profile->Remove("SYS", "PlayAnime"));
    EXPECT_EQ(profile->GetInt("SYS", "PlayAnime", 3), 3);
}

TEST(Profile, BinaryValuesAreHexAndMalformedOnesAreMissing) {
    auto profile = Profile::InMemory();
    const std::vector<std::uint8_t> bytes = {0x00, 0x7F, 0x80, 0xFF, 0x5C};
    ASSERT_TRUE(profile->WriteBinary("ObjEdit", "Data", bytes));
    // Two lower-case digits per byte, with the leading zero byte kept as "00".
    EXPECT_EQ(profile->GetString("ObjEdit", "Data"), "007f80ff5c");
    EXPECT_EQ(profile->GetBinary("ObjEdit", "Data"), bytes);

    ASSERT_TRUE(profile->WriteBinary("ObjEdit", "Empty", {}));
    // An empty array is a stored value, distinct from the nullopt of a missing key.
    EXPECT_EQ(profile->GetBinary("ObjEdit", "Empty"), std::vector<std::uint8_t>{});

    // "0" fails for its odd length. The others have an even length and fail for a character that
    // is not a hex digit, including the blank and the minus sign.
    for (const char* bad : {"0", "0g", "zz", "12 3", "-1"}) {
        ASSERT_TRUE(profile->WriteString("ObjEdit", "Data", bad));
        EXPECT_FALSE(profile->GetBinary("ObjEdit", "Data").has_value()) << bad;
    }
    ASSERT_TRUE(profile->WriteString("ObjEdit", "Data", "ABcd"));
    EXPECT_EQ(profile->GetBinary("ObjEdit", "Data"), (std::vector<std::uint8_t>{0xAB, 0xCD}));
    EXPECT_FALSE(profile->GetBinary("ObjEdit", "Missing").has_value());
}

// Both stores refuse the same names and values, so tests on memory predict the file.
TEST(Profile, BothStoresRefuseNamesAndValuesAFileCouldNotHoldBack) {
    TempDir dir;
    // Each maker builds a fresh store, so the same table runs against both kinds.
    const std::function<std::unique_ptr<Profile>()> makers[] = {
        [] { return Profile::InMemory(); },
        [&] { return Profile::FromIniFile(dir.path() + "/t.ini"); },
    };
    struct Case {
        std::string section, key, value;
    };
    const Case refused[] = {
        {"", "k", "v"},          {"S[1]", "k", "v"},      {"a\nb", "k", "v"},
        {"S", "", "v"},          {"S", "a=b", "v"},       {"S", "#k", "v"},
        {"S", " k", "v"},        {"S", "k ", "v"},        {"S", "k\tx", "v"},
        {"S", "k[0]", "v"},      {"S", "k", std::string("a\0b", 3)},
        {"S", "k", "\x82\xA0"},  // CP932 bytes are not UTF-8
        {"\x82\xA0", "k", "v"},
    };
    for (auto& make : makers) {
        auto profile = make();
        for (const Case& c : refused) {
            EXPECT_FALSE(profile->WriteString(c.section, c.key, c.value)) << c.section << "/" << c.key;
            // A refused write leaves nothing behind, so the read finds no value and returns the
            // default.
            EXPECT_EQ(profile->GetString(c.section, c.key, "dflt"), "dflt");
        }
        // Blanks inside a name are fine; the table refuses them only at the ends.
        EXPECT_TRUE(profile->WriteString("Recent File List", "File 1", "ok"));
    }
}

TEST(IniProfile, ValuesSurviveAReopenVerbatim) {
    TempDir dir;
    const std::string path = dir.path() + "/MorviSoft/Tessaro.ini";
    // Each of these could be trimmed, split or taken for syntax if written raw. The last must come
    // back as an empty string, not as "dflt".
    const std::string values[] = {"日本語", "a\nb\r\nc", "  padded  ", "#x;y=z", "C:\\doc\\plan.tqn",
                                  "[SYS]", "\t", ""};
    {
        // The enclosing block destroys this profile, so the later reads can only come from the
        // file.
        auto profile = Profile::FromIniFile(path);
        for (std::size_t i = 0; i < std::size(values); ++i)
            ASSERT_TRUE(profile->WriteString("Recent File List", "File" + std::to_string(i), values[i]));
        ASSERT_TRUE(profile->WriteInt("SYS", "Lock", 0));
    }
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits. Only the owner may read the file or enter its folder,
    // which the write had to create.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((dir.path() + "/MorviSoft").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    auto again = Profile::FromIniFile(path);
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(again->GetString("Recent File List", "File" + std::to_string(i), "dflt"), values[i]);
    EXPECT_EQ(again->GetInt("SYS", "Lock", 1), 0);

    ASSERT_TRUE(again->Remove("SYS", "Lock"));
    // A third instance sees the removal while the second is still open, so Remove reaches the file
    // without waiting for Flush or destruction.
    EXPECT_EQ(Profile::FromIniFile(path)->GetInt("SYS", "Lock", 1), 1);
    EXPECT_TRUE(again->Flush());
}

TEST(IniProfile, TwoInstancesKeepEachOthersChanges) {
    TempDir dir;
    const std::string path = dir.path() + "/Tessaro.ini";
    auto first = Profile::FromIniFile(path);
    auto second = Profile::FromIniFile(path);
    ASSERT_TRUE(first->WriteInt("SYS", "DspGuide", 0));
    // Both instances were opened before either wrote. Saving only what this one knew at opening
    // would erase DspGuide, so its write has to keep what the file holds by now.
    ASSERT_TRUE(second->WriteInt("Last", "cyCur", 120));
    auto reopened = Profile::FromIniFile(path);
    EXPECT_EQ(reopened->GetInt("SYS", "DspGuide", 1), 0);
    EXPECT_EQ(reopened->GetInt("Last", "cyCur", 0), 120);
}

TEST(IniProfile, DamagedFileIsLeftAloneUntilTheFirstChange) {
    TempDir dir;
    const std::string path = dir.path() + "/Tessaro.ini";
    using namespace std::string_literals;
    // The s suffix keeps the leading NUL; as a plain C string this would be empty.
    WriteFile(path, "\x00\xFF[[[ not an ini\nkey without group=1\n"s);
    const std::string before = ReadFile(path);

    auto profile = Profile::FromIniFile(path);
    // The pointer form of dynamic_cast gives null for another backend type, which the next line
    // turns into a test failure.
    auto* backend = dynamic_cast<IniProfileBackend*>(&profile->Backend());
    ASSERT_NE(backend, nullptr);
    EXPECT_TRUE(backend->LoadFailed());
    EXPECT_EQ(profile->GetInt("SYS", "PlayAnime", 3), 3);
    EXPECT_TRUE(profile->Flush());  // nothing changed, nothing written
    EXPECT_EQ(ReadFile(path), before);

    // The first real change saves the unreadable bytes beside the file under ".damaged", then
    // writes a readable file in its place.
    ASSERT_TRUE(profile->WriteInt("SYS", "PlayAnime", 5));
    EXPECT_EQ(ReadFile(path + ".damaged"), before);
    EXPECT_EQ(Profile::FromIniFile(path)->GetInt("SYS", "PlayAnime", 3), 5);
}

TEST(IniProfile, FailedWriteKeepsTheValueAndReportsIt) {
    TempDir dir;
    // A regular file in the folder's place makes creating the path fail even for root, whom
    // permission bits would not stop.
    WriteFile(dir.path() + "/blocker", "a file where a folder should be");
    auto profile = Profile::FromIniFile(dir.path() + "/blocker/Tessaro.ini");
    // False here means not saved, unlike a refused name or value, which is not kept in memory
    // either.
    EXPECT_FALSE(profile->WriteInt("SYS", "Lock", 0));
    EXPECT_EQ(profile->GetInt("SYS", "Lock", 1), 0);  // this session still sees it
    EXPECT_FALSE(profile->Flush());
}

// Sets a variable for one scope, or unsets it when value is null. The name pointer is stored
// without a copy, so it must outlive the object; literals do.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv can invalidate getenv's pointer. An empty optional
        // means the variable was unset, which differs from set but empty.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Profile, DefaultIniPathFollowsXdgConfigHome) {
    {
        // The trailing slash must not become a double one in the result.
        ScopedEnv xdg("XDG_CONFIG_HOME", "/srv/cfg/");
        EXPECT_EQ(Profile::DefaultIniPath(), "/srv/cfg/MorviSoft/Tessaro.ini");
    }
    ScopedEnv home("HOME", "/home/someone");
    // The cast gives the list a single element type, which nullptr beside string literals would
    // not deduce. Unset, empty and relative values all fall back to .config under HOME.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/cfg"}) {
        ScopedEnv xdg("XDG_CONFIG_HOME", unusable);
        EXPECT_EQ(Profile::DefaultIniPath(), "/home/someone/.config/MorviSoft/Tessaro.ini");
    }
}

TEST(Profile, AppProfileIsNeverNull) {
    AppProfile().WriteInt("SYS", "Lock", 0);
    auto mine = Profile::InMemory();
    // Taken before the move, which leaves mine null.
    Profile* raw = mine.get();
    SetAppProfile(std::move(mine));
    EXPECT_EQ(&AppProfile(), raw);
    // The earlier 0 went to the previous profile, so the newly installed one lacks the key and
    // returns the default.
    EXPECT_EQ(AppProfile().GetInt("SYS", "Lock", 1), 1);
    // Null installs a replacement instead of leaving none. From here raw serves only as an address
    // to compare, as its profile has been given up.
    SetAppProfile(nullptr);
    EXPECT_NE(&AppProfile(), raw);
    EXPECT_EQ(AppProfile().GetInt("SYS", "Lock", 9), 9);
}

}  // namespace
}  // namespace tessaro
