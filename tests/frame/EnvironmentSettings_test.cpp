// The environment settings: what the dialog shows, what OK stores, and where each value goes.
#include "frame/EnvironmentSettings.h"

#include <gtest/gtest.h>

#include "app/CZ90417App.h"
#include "platform/Profile.h"

namespace tessaro::frame {
namespace {

TEST(EnvironmentSettingsTest, TheCountIsHeldToOneToTenWhileTickedAndZeroWhenNot) {
    struct Case {
        bool anime;
        const char* typed;
        int stored;
    };
    // Empty and non-numeric text count as 0 and so rise to 1. The twenty-digit number exceeds 64
    // bits and must still come out as 10, not wrap round to something small or negative. In the
    // last case 8 is within range, yet the missing tick stores 0.
    const Case cases[] = {
        {true, "25", 10}, {true, "0", 1},  {true, "", 1},    {true, "abc", 1}, {true, "7", 7},
        {true, "10", 10}, {true, "-4", 1}, {true, "99999999999999999999", 10},  {false, "8", 0},
    };
    for (const Case& c : cases) {
        EnvironmentForm form;
        form.anime = c.anime;
        form.countText = c.typed;
        EXPECT_EQ(SettingsFromForm(form).PlayAnime, c.stored) << c.typed;
    }
}

// PlayAnime holds both the tick and the count, with 0 meaning off. The typed 8 is therefore lost
// when the box is unticked, and reopening offers 3 instead. The speed has its own field and
// survives.
TEST(EnvironmentSettingsTest, ReopeningAfterTheAnimationWasSwitchedOffShowsThreeAndABadSpeedShowsFast) {
    EnvironmentForm off;
    off.anime = false;
    off.countText = "8";
    off.speed = 2;
    const EnvironmentSettings stored = SettingsFromForm(off);
    const EnvironmentForm reopened = FormFromSettings(stored);
    EXPECT_FALSE(reopened.anime);
    EXPECT_EQ(reopened.countText, "3");
    EXPECT_EQ(reopened.speed, 2);

    // 5 is the first value past the accepted speeds, as 4 below is kept.
    for (int speed : {7, -1, 5}) {
        EnvironmentSettings s;
        s.SpeedAnime = speed;
        EXPECT_EQ(FormFromSettings(s).speed, 0) << speed;  // "速い"
    }
    EnvironmentSettings four;
    four.SpeedAnime = 4;
    four.PlayAnime = 6;
    EXPECT_EQ(FormFromSettings(four).speed, 4);
    EXPECT_EQ(FormFromSettings(four).countText, "6");
}

// FirstOpen and MakeBackup live in the profile, the other three in the application object, so
// loading needs both.
TEST(EnvironmentSettingsTest, OkWritesTwoValuesToTheProfileAtOnceAndThreeOnlyAtExit) {
    auto profile = Profile::InMemory();
    CZ90417App app;
    const EnvironmentSettings before = LoadEnvironmentSettings(app, *profile);
    EXPECT_EQ(before.FirstOpen, 0);
    EXPECT_EQ(before.MakeBackup, 1);

    EnvironmentSettings s{1, 7, 2, 0, 0};
    ASSERT_TRUE(StoreEnvironmentSettings(s, app, *profile));
    EXPECT_EQ(profile->GetInt("SYS", "FirstOpen", -1), 1);
    EXPECT_EQ(profile->GetInt("SYS", "MakeBackup", -1), 0);
    EXPECT_EQ(app.PlayAnime, 7);
    EXPECT_EQ(app.SpeedAnime, 2);
    EXPECT_EQ(app.DspGuide, 0);
    // The -1 is the fallback passed to GetInt, so getting it back shows that the key was never
    // written.
    EXPECT_EQ(profile->GetInt("SYS", "PlayAnime", -1), -1);
    EXPECT_EQ(profile->GetInt("SYS", "DspGuide", -1), -1);

    // Loading again joins the two stores: 7 comes from the application object, the other two
    // values from the profile.
    const EnvironmentSettings again = LoadEnvironmentSettings(app, *profile);
    EXPECT_EQ(again.FirstOpen, 1);
    EXPECT_EQ(again.PlayAnime, 7);
    EXPECT_EQ(again.MakeBackup, 0);
}

}  // namespace
}  // namespace tessaro::frame
