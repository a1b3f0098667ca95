// The player's show window under a real X server: it covers the screen with the first slide,
// the keys and a click move through the show as the user moves, and Escape ends it.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ImageCodec.h"
#include "player/PlayerShow.h"
#include "player/ui/PlayerWindow.h"
#include "show/PortableShowFile.h"
#include "support/RecordingMessageSink.h"

namespace tessaro::player {
namespace {

namespace fs = std::filesystem;

// Runs the GTK main loop for at least the given time. The inner loop handles what is pending
// without blocking, the sleep keeps the wait from spinning, and the do-while gives one pass even
// for 0 ms.
void Pump(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        g_usleep(5000);
    } while (std::chrono::steady_clock::now() < end);
}

// What the display shows at (x, y) of the window.
std::uint32_t ScreenPixel(GtkWidget* window, int x, int y) {
    GdkPixbuf* pb = gdk_pixbuf_get_from_window(gtk_widget_get_window(window), x, y, 1, 1);
    // The failure value reads as white to Near, which looks at the low 24 bits, so it matches none
    // of the red, green and blue the test expects.
    if (pb == nullptr) return 0xFFFFFFFFu;
    const guchar* p = gdk_pixbuf_get_pixels(pb);
    const std::uint32_t rgb = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    g_object_unref(pb);
    return rgb;
}

// Allows 8 steps in each channel, since a JPEG round trip and the display may shift colours:
// 0xF80000 still counts as 0xFF0000 (7 steps), 0xF00000 does not (15).
bool Near(std::uint32_t rgb, std::uint32_t want) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((rgb >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 8)
            return false;
    return true;
}

// Emits the signal straight on the window, so the test needs neither keyboard focus nor a window
// manager.
void Key(GtkWidget* window, guint keyval) {
    GdkEvent* e = gdk_event_new(GDK_KEY_PRESS);
    // gdk_event_free drops a reference to the event's window, so the event must hold one of its
    // own.
    e->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    e->key.keyval = keyval;
    e->key.time = GDK_CURRENT_TIME;
    gboolean handled = FALSE;
    g_signal_emit_by_name(window, "key-press-event", e, &handled);
    gdk_event_free(e);
}

// The press goes to the window's child, which handles the button signal, and x and y are set in
// that child's coordinates.
void LeftClick(GtkWidget* window, int x, int y) {
    GtkWidget* area = gtk_bin_get_child(GTK_BIN(window));
    GdkEvent* e = gdk_event_new(GDK_BUTTON_PRESS);
    e->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(area)));
    e->button.button = 1;
    e->button.x = x;
    e->button.y = y;
    gboolean handled = FALSE;
    g_signal_emit_by_name(area, "button-press-event", e, &handled);
    gdk_event_free(e);
}

TEST(PlayerWindow, ShowsTheFirstSlideAcrossTheScreenAndKeysAndClicksMoveOn) {
    int argc = 0;
    // Returns false when there is no display, where gtk_init would end the whole test program.
    ASSERT_TRUE(gtk_init_check(&argc, nullptr));
    test::ScopedRecordingSink sink;

    // Red, green and blue 4:3 slides.
    std::vector<std::uint8_t> file(32, 0x11);
    show::ShowFileHeader h;
    h.slideCount = 3;
    show::AppendShowHeader(file, h);
    // Each slide has a colour of its own, so one pixel tells which slide is on the screen.
    for (std::uint32_t argb : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}) {
        Raster r;
        ASSERT_TRUE(MakeRaster(r, 400, 300, argb));
        std::vector<std::uint8_t> jpeg;
        ASSERT_EQ(EncodeJpeg(r, 100, jpeg), CodecStatus::Ok);
        show::AppendShowSlide(file, 0, 0, jpeg);
    }
    // 32 is the number of filler bytes in front of the show header, which is where the trailer has
    // to point.
    const auto trailer = show::MakeShowTrailer(32);
    file.insert(file.end(), trailer.begin(), trailer.end());
    const fs::path path = fs::temp_directory_path() / ("tessaro-player-wtest-" + std::to_string(::getpid()));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    std::optional<PlayerShow> loaded = LoadPlayerShow(path.string());
    // Deleted before the window exists, so the loaded show must be able to deliver its slides
    // without the path.
    fs::remove(path);
    ASSERT_TRUE(loaded.has_value());
    const PlayerScreen screen = PrimaryScreen();
    ASSERT_GT(screen.area.width, 0);
    PlayerWindow window(*loaded, screen);
    ASSERT_TRUE(window.Start());
    // Waits at least 5 seconds for a transition, then 200 ms more for the last frame to reach the
    // display. The bound turns a stuck transition into failed checks instead of a hang.
    auto settle = [&] {
        for (int i = 0; i < 500 && window.Engine().TransitionRunning(); ++i) Pump(10);
        Pump(200);
    };
    settle();
    // The centre is sampled because a 4:3 picture may leave bars at the edges of a screen with
    // other proportions.
    const int cx = screen.area.width / 2, cy = screen.area.height / 2;
    int w = 0, hh = 0;
    gtk_window_get_size(GTK_WINDOW(window.Window()), &w, &hh);
    EXPECT_EQ(w, screen.area.width);
    EXPECT_EQ(hh, screen.area.height);
    EXPECT_EQ(window.Engine().SlideIndex(), 0);
    EXPECT_TRUE(Near(ScreenPixel(window.Window(), cx, cy), 0xFF0000)) << std::hex << ScreenPixel(window.Window(), cx, cy);

    Key(window.Window(), GDK_KEY_Right);
    settle();
    EXPECT_EQ(window.Engine().SlideIndex(), 1);
    EXPECT_TRUE(Near(ScreenPixel(window.Window(), cx, cy), 0x00FF00)) << std::hex << ScreenPixel(window.Window(), cx, cy);
    LeftClick(window.Window(), cx, cy);
    settle();
    EXPECT_EQ(window.Engine().SlideIndex(), 2);
    EXPECT_TRUE(Near(ScreenPixel(window.Window(), cx, cy), 0x0000FF));
    // "p" steps back, from slide 2 to slide 1.
    Key(window.Window(), GDK_KEY_p);
    settle();
    EXPECT_EQ(window.Engine().SlideIndex(), 1);

    Key(window.Window(), GDK_KEY_Escape);
    Pump(50);
    EXPECT_TRUE(window.Ended());
    window.Run();  // returns at once: the show is over
    EXPECT_TRUE(sink.empty());
}

}  // namespace
}  // namespace tessaro::player
