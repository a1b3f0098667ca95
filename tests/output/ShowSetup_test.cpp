// The editor's side of a show: settings to and from the document, the profile's pen colour,
// the pages as slides, and the bell's sounds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "output/PageSlideSource.h"
#include "output/ShowSetup.h"
#include "output/ShowSounds.h"
#include "output/SoundPlayer.h"
#include "show/ShowFixtures.h"
#include "view/ViewFixtures.h"

namespace tessaro {
namespace {

TEST(ShowSetup, SettingsGoToTheDocumentFieldsAndBack) {
    show::ShowSettings s;
    s.menuDisplay = 4;
    s.endMessage = "bye@now";
    s.bellMode = 3;
    s.bellTime = 70000;
    s.endNoticeMode = 1;
    s.endNoticeTime = 1200;
    s.repeat = 0;
    s.showTimer = 1;
    s.noMagnify = 1;
    s.autoSwitch = 1;
    SlideshowSettings stored;
    StoreShowSettings(s, stored);
    // 70000 does not fit the stored field, so storing clamps it to 65535 instead of letting it
    // wrap to 4464.
    EXPECT_EQ(stored.BellTime, 65535);
    EXPECT_EQ(stored.EndMessageString(), "bye@now");
    show::ShowSettings back = ShowSettingsOf(stored);
    // The clamp loses the original bell time for good, so the expected settings take the limit
    // before the whole structs are compared.
    s.bellTime = 65535;
    EXPECT_EQ(back, s);
}

TEST(ShowSetup, AnEndMessageWithoutTerminatorStopsAt96Bytes) {
    SlideshowSettings stored;
    // Every byte is filled and no zero is left, so the reader has to stop at the array's size; a
    // plain C string read would run on into the fields behind it.
    std::memset(stored.EndMessage.data(), 'x', stored.EndMessage.size());
    EXPECT_EQ(ShowSettingsOf(stored).endMessage, std::string(96, 'x'));
}

TEST(ShowSetup, PenColourComesFromTheProfileOrIsOrange) {
    // A null text means the entry is never written. The fallback 33535 is 0x82FF with red in the
    // low byte: red 255, green 130, blue 0. Text that is no number, negative or too large gives
    // the same colour, while 0xFFFFFF is still accepted.
    const std::pair<const char*, ColorRef> cases[] = {
        {nullptr, 33535}, {"255", 255}, {"16777215", 0xFFFFFF}, {"abc", 33535}, {"-5", 33535}, {"99999999999", 33535},
    };
    for (const auto& [text, want] : cases) {
        // Each case gets a fresh profile, so the null case and the rejected texts cannot pick up a
        // value from another row.
        auto profile = Profile::InMemory();
        if (text) profile->WriteString("Last", "refPointer", text);
        EXPECT_EQ(PenColorFromProfile(*profile), want) << (text ? text : "(none)");
    }
}

TEST(ShowSetup, PageCountsPastTheLimitGiveAHundredSlides) {
    auto doc = test::NewDocument(1);
    // Only the header's count is raised; the document was made with one page. The config and the
    // slide source each apply the limit, and they must agree or the engine would have slides
    // without times.
    doc->DocumentHeader.PageCount = 150;
    auto profile = Profile::InMemory();
    profile->WriteInt("Last", "DateFormat", 2);
    const show::ShowConfig c = MakeShowConfig(doc->DocumentHeader, show::kModeFromFirst, 800, 600, 24, *profile);
    EXPECT_EQ(c.slideTimes.size(), 100u);
    EXPECT_EQ(c.slideTransitions.size(), 100u);
    EXPECT_EQ(c.timeNotation, 2);
    PageRenderer renderer(*doc);
    EXPECT_EQ(PageSlideSource(*doc, renderer).SlideCount(), 100);
    // A negative count must become zero before it is used as a vector size, where -4 would turn
    // into a huge unsigned number.
    doc->DocumentHeader.PageCount = -4;
    EXPECT_EQ(MakeShowConfig(doc->DocumentHeader, 1, 800, 600, 24, *profile).slideTimes.size(), 0u);
    EXPECT_EQ(PageSlideSource(*doc, renderer).SlideCount(), 0);
}

struct PageShow {
    explicit PageShow(DocumentData& doc, int mode = show::kModeFromFirst)
        : renderer(doc), source(doc, renderer),
          engine(MakeShowConfig(doc.DocumentHeader, mode, 800, 600, 32, *Profile::InMemory()), source, host) {}
    // Members are built in this order whatever the initialiser list says: the source needs the
    // renderer, and the engine needs the source and the host. Keep the engine last, so that it is
    // also destroyed first.
    PageRenderer renderer;
    PageSlideSource source;
    show::test::RecordingHost host;
    show::ShowEngine engine;
};

TEST(PageSlideSource, ThePagesAreTheSlidesAndTheDocumentIsLeftAsItWas) {
    auto doc = test::NewDocument(3);
    doc->DocumentHeader.SlideshowSettings.NoMagnify = 0;
    // Page index 1 is the second slide. The red node covers 400 to 600 on both axes, so the first
    // slide stays white at its centre.
    test::AddNode(*doc, 1, 2, Point{500, 500}, Point{200, 200}, 0x0000FF);
    const DocumentHeader before = doc->DocumentHeader;
    PageShow s(*doc);
    ASSERT_TRUE(s.engine.Start());
    // A 1000 x 1000 page on 800 x 600: 0.6 pixels per unit, centred.
    EXPECT_EQ(s.engine.Area().rect.left, 100);
    EXPECT_EQ(s.engine.Area().rect.Width(), 600);
    EXPECT_EQ(s.engine.Frame().GetPixel(400, 300), 0xFFFFFFu);
    s.engine.OnKey(show::ShowKey::Right, false);
    // Screen pixel (400, 300) is page point ((400 - 100) / 0.6, 300 / 0.6) = (500, 500), the
    // node's centre. Pixel (120, 20) maps to about (33, 33), well outside it.
    EXPECT_EQ(s.engine.Frame().GetPixel(400, 300), 0x0000FFu);
    EXPECT_EQ(s.engine.Frame().GetPixel(120, 20), 0xFFFFFFu);
    EXPECT_EQ(doc->DocumentHeader, before);
}

TEST(PageSlideSource, AnEmptyPageSizeStillShows) {
    auto doc = test::NewDocument(2);
    // With a zero size, a scale taken straight from the page would divide by zero; the show must
    // still get a usable area and step on.
    doc->DocumentHeader.PageWidth = 0;
    doc->DocumentHeader.PageHeight = 0;
    PageShow s(*doc);
    ASSERT_TRUE(s.engine.Start());
    EXPECT_GT(s.engine.Area().rect.Width(), 0);
    s.engine.OnKey(show::ShowKey::Right, false);
    EXPECT_EQ(s.engine.SlideIndex(), 1);
}

TEST(ShowSounds, BellAndNoticeAreShortChimesBelowFullScale) {
    const auto bell = MakeShowSound(show::kSoundBell);
    const auto notice = MakeShowSound(show::kSoundNotice);
    ASSERT_FALSE(bell.empty());
    ASSERT_FALSE(notice.empty());
    EXPECT_NE(bell, notice);
    for (const auto* s : {&bell, &notice}) {
        // One entry counts as one sample of a single channel, so size over rate is the length in
        // seconds.
        const double seconds = static_cast<double>(s->size()) / kShowSoundRate;
        EXPECT_GT(seconds, 0.5);
        EXPECT_LT(seconds, 4.0);
        int peak = 0;
        // Negative swings count towards the peak too. Full scale is 32767, so the accepted band is
        // roughly a quarter to three fifths of it.
        for (std::int16_t v : *s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 20000);
        EXPECT_LT(std::abs((*s).back()), 200);  // it has died away at the end
    }
    EXPECT_TRUE(MakeShowSound(12345).empty());
}

TEST(SoundPlayer, WithoutAnAudioDeviceItStaysSilent) {
    // A driver name that exists nowhere: as on a machine without sound.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The player comes after the variable is set, because SDL reads the driver name when its audio
    // starts.
    SoundPlayer player;
    EXPECT_FALSE(player.Play(show::kSoundBell));
    EXPECT_FALSE(player.Play(show::kSoundNotice));
    EXPECT_FALSE(player.HasDevice());
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SoundPlayer, PlaysWithoutWaiting) {
    // SDL's dummy driver takes the samples and discards them, so playing succeeds on a machine
    // without sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoundPlayer player;
    EXPECT_TRUE(player.Play(show::kSoundBell));
    EXPECT_TRUE(player.Play(show::kSoundNotice));
    // The device works here, so the refusal comes from the unknown sound number alone.
    EXPECT_FALSE(player.Play(1));
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace tessaro
