// Following links: what each kind of link text does, with the desktop launcher replaced by a
// recorder and the questions answered by script.
#include "view/LinkFollowing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "view/EditorFixture.h"
#include "view/interaction/CanvasInteraction.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;

// Stands in for the desktop: each call stores its argument and returns desktopOpens, so a test can
// tell what would have been opened, and whether as a page or as a file, without starting a
// program.
struct RecordingLauncher : LinkLauncher {
    std::vector<std::string> web, files;
    bool desktopOpens = true;  // false: no program on the desktop takes the link
    bool OpenWebPage(const std::string& uri) override {
        web.push_back(uri);
        return desktopOpens;
    }
    bool OpenFile(const std::string& path) override {
        files.push_back(path);
        return desktopOpens;
    }
};

class LinkFollowingTest : public test::EditorFixture {
protected:
    // The base set-up runs first because the core and dir_ are used right after it. The core is
    // given a plain pointer to launcher_, a member of the fixture, so both tests and core see the
    // same recorder.
    void SetUp() override {
        EditorFixture::SetUp();
        Core().LinkOpener = &launcher_;
        // canonical resolves symbolic links and needs an existing directory. The resolved form
        // lets the tests compare the launcher's paths with docs_ as exact strings.
        docs_ = fs::canonical(dir_) / "docs";
        fs::create_directories(docs_ / "sub");
        Write(docs_ / "plan.txt");
        Write(docs_ / "sub" / "a b.png");
        // The only file with the execute permission; start.desktop keeps the plain read and write
        // default, so its refusal cannot come from the permissions.
        Write(docs_ / "tool.sh", fs::perms::owner_all);
        Write(docs_ / "start.desktop");
        // The document lives in docs/, so relative links are taken against it.
        ASSERT_TRUE(App().Doc().OnSaveDocument((docs_ / "diagram.tqn").string()));
    }
    // The stream is a temporary that closes at the end of its statement, so the byte is written
    // before the permissions are replaced.
    static void Write(const fs::path& p, fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
        std::ofstream(p) << "x";
        fs::permissions(p, perms);
    }
    // Writes the record straight into the array and returns its index, which is not the ObjectId
    // that links name. The slot is reset first because the loops below lower ObjectCount and use
    // the same slot again.
    int AddNode(int id, int page, std::string link) {
        const int i = Header().ObjectCount++;
        ObjectRecord& r = Doc().ObjectArray[static_cast<std::size_t>(i)];
        r = ObjectRecord{};
        r.ObjectId = id;
        r.Page = page;
        r.ObjectType = kObjectTypeNode;
        r.NodeKind = 2;
        r.Centre = {300, 300};
        r.HalfSize = {40, 30};
        r.Link = std::move(link);
        return i;
    }
    RecordingLauncher launcher_;
    fs::path docs_;
};

TEST_F(LinkFollowingTest, EachKindOfLinkDoesWhatItShould) {
    Header().PageCount = 2;
    // Added before the loop so that its index stays below the temporary node's. Links find it by
    // its id 12, while FocusedObject is compared with its index.
    const int target = AddNode(12, 1, "");
    // Nothing differs from Refused in that no message is shown: link:99 is well formed but names
    // no object. FollowLink returns true for the first three outcomes only.
    enum class Does { Jump, Browser, AskedOpened, AskedDeclined, NotFound, Refused, Nothing };
    const std::string plan = (docs_ / "plan.txt").string();
    const std::string spaced = (docs_ / "sub" / "a b.png").string();
    struct Case {
        std::string link;
        Does does;
        std::string opened;  // what the launcher got
    } cases[] = {
        {"link:12", Does::Jump, ""},
        {"LINK:12", Does::Jump, ""},
        {"https://example.com/a?b=c", Does::Browser, "https://example.com/a?b=c"},
        {"http://example.com/\r", Does::Browser, "http://example.com/"},
        {"file://" + plan + "\r", Does::AskedOpened, plan},
        {"FILE://" + plan, Does::AskedOpened, plan},
        {"file:///sub/a%20b.png", Does::AskedOpened, spaced},  // no /sub: relative to the document
        {"file:///sub/a b.png", Does::AskedOpened, spaced},
        {"file:///plan.txt", Does::AskedOpened, plan},
        {"file:///" + plan, Does::AskedDeclined, plan},
        {"file:///missing.txt", Does::NotFound, ""},
        {"file:///tool.sh", Does::Refused, ""},
        {"file:///start.desktop", Does::Refused, ""},
        {"file:///sub", Does::Refused, ""},
        {"file:///proc/self/environ", Does::Refused, ""},
        {"file:///../../../../../../../dev/zero", Does::Refused, ""},
        {"file://otherhost/etc/hosts", Does::Refused, ""},
        {"mailto:a@example.com?attach=/etc/passwd", Does::Refused, ""},
        {"javascript:alert(1)", Does::Refused, ""},
        {"http:/example.com", Does::Refused, ""},
        {"http://exa mple.com/", Does::Refused, ""},
        {"httpx://example.com/", Does::Refused, ""},
        {"link:12abc", Does::Refused, ""},
        {"link:99", Does::Nothing, ""},
        {"/etc/hosts", Does::Refused, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // The node sits on page 0 and its target on page 1, so a jump shows as a page change as
        // well as a focus change.
        const int node = AddNode(1, 0, c.link);
        // A jump in the case before left page 1 shown and the target focused; without the reset
        // the next case would inherit both.
        Header().CurrentPage = 0;
        Header().FocusedObject = -1;
        launcher_.web.clear();
        launcher_.files.clear();
        sink_.Clear();
        // The one question of a file link: Yes, except where the case declines.
        if (c.does == Does::AskedDeclined) sink_.Answer(IDNO);
        else sink_.Answer(IDYES);

        const bool followed = FollowLink(Core(), node);

        EXPECT_EQ(followed, c.does == Does::Jump || c.does == Does::Browser || c.does == Does::AskedOpened);
        EXPECT_EQ(Header().FocusedObject, c.does == Does::Jump ? target : -1);
        EXPECT_EQ(Header().CurrentPage, c.does == Does::Jump ? 1 : 0);
        const bool asked = c.does == Does::AskedOpened || c.does == Does::AskedDeclined;
        EXPECT_EQ(sink_.ShowedId(30930), asked);
        // In the declined case `opened` is only the path the question must name; the launcher gets
        // nothing.
        if (asked) EXPECT_NE(sink_.last().text.find(c.opened), std::string::npos) << "the question names the path";
        EXPECT_EQ(sink_.ShowedId(30077), c.does == Does::NotFound);
        EXPECT_EQ(sink_.ShowedId(30931), c.does == Does::Refused);
        EXPECT_EQ(launcher_.web, c.does == Does::Browser ? std::vector<std::string>{c.opened} : std::vector<std::string>{});
        EXPECT_EQ(launcher_.files,
                  c.does == Does::AskedOpened ? std::vector<std::string>{c.opened} : std::vector<std::string>{});
        // Takes the node away again, so the next case reuses its index and the array does not grow
        // with the table.
        Header().ObjectCount--;
    }
}

// No browser, no program for the file: the desktop refuses, and the user is told what could not
// be opened instead of the click doing nothing.
TEST_F(LinkFollowingTest, WhatTheDesktopCannotOpenIsSaid) {
    launcher_.desktopOpens = false;
    const std::string plan = (docs_ / "plan.txt").string();
    const struct {
        std::string link, target;
    } cases[] = {{"http://example.com/a", "http://example.com/a"}, {"file://" + plan, plan}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const int node = AddNode(1, 0, c.link);
        sink_.Clear();
        sink_.Answer(IDYES);  // the question of the file link
        // The launcher is asked and returns false, and FollowLink passes that on as false, where
        // the same links return true when the desktop opens them.
        EXPECT_FALSE(FollowLink(Core(), node));
        ASSERT_TRUE(sink_.ShowedId(kMsgLinkNotOpened));
        EXPECT_EQ(sink_.last().text, c.target + "\n" + MessageText(kMsgLinkNotOpened));
        EXPECT_EQ(sink_.last().type, MB_ICONINFORMATION);
        Header().ObjectCount--;
    }
    // A file link the user declines never reaches the desktop, so nothing is said about it.
    const int node = AddNode(1, 0, "file://" + plan);
    sink_.Clear();
    sink_.Answer(IDNO);
    // desktopOpens is still false here, so a call to the launcher would bring up the message
    // checked next.
    EXPECT_FALSE(FollowLink(Core(), node));
    EXPECT_FALSE(sink_.ShowedId(kMsgLinkNotOpened));
}

TEST_F(LinkFollowingTest, RelativeFileLinksNeedASavedDocument) {
    // DecideLink only classifies, so no question or launcher is involved. The same link is a File
    // with the document's directory and Missing with an empty one.
    EXPECT_EQ(DecideLink("file:///plan.txt", docs_.string()).kind, LinkDecision::Kind::File);
    EXPECT_EQ(DecideLink("file:///plan.txt", "").kind, LinkDecision::Kind::Missing);
    EXPECT_EQ(DecideLink("file:plan.txt", "").kind, LinkDecision::Kind::Refused);
    EXPECT_EQ(DecideLink("", docs_.string()).kind, LinkDecision::Kind::None);
    // A trailing carriage return is dropped before the link is judged, so this counts as no link
    // and not as a refused one.
    EXPECT_EQ(DecideLink("\r", docs_.string()).kind, LinkDecision::Kind::None);
}

TEST_F(LinkFollowingTest, PressOnTheLinkIconFollowsOnlyWhileIconsAreShown) {
    Header().PageCount = 2;
    const int target = AddNode(12, 1, "");
    const int node = AddNode(5, 0, "link:12");
    Core().Canvas().EnsureHitGeometry();
    // Where the last paint drew the icon (the window test sees the real drawing).
    const Rect icon{330, 320, 340, 334};
    // No paint happens in this test, so the icon's place is written into the work record by hand.
    Core().Work()[static_cast<std::size_t>(node)].LinkIconRect = icon;
    PointerEvent press;
    press.action = PointerEvent::Action::Down;
    press.button = MouseButton::Left;
    // The middle is (335, 327), which also lies inside the node's box of 260 to 340 by 270 to 330.
    // With icons hidden the same press is therefore an ordinary press on the node.
    press.client = {(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
    // The release keeps the position of the press, so the pair is a click and not a drag.
    PointerEvent release = press;
    release.action = PointerEvent::Action::Up;

    App().DspLink = 0;
    Core().Interaction().HandlePointer(press);
    Core().Interaction().HandlePointer(release);
    EXPECT_EQ(Header().CurrentPage, 0);

    App().DspLink = 1;
    Core().DeselectAll();
    // Set again so that the second press meets the same icon whatever the first click and the
    // deselecting did to the work record.
    Core().Work()[static_cast<std::size_t>(node)].LinkIconRect = icon;
    Core().Interaction().HandlePointer(press);
    Core().Interaction().HandlePointer(release);
    EXPECT_EQ(Header().CurrentPage, 1);
    EXPECT_EQ(Header().FocusedObject, target);
}

}  // namespace
}  // namespace tessaro
