// The slideshow player's entry point (GTK 3). An exported show is this program with the show
// appended, so it plays its own file; a show file named as the argument is played instead.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "platform/Messages.h"
#include "player/PlayerMessages.h"
#include "player/PlayerShow.h"
#include "player/ui/GtkMessageSink.h"
#include "player/ui/PlayerWindow.h"

int main(int argc, char** argv) {
    using namespace tessaro;
    player::UsePlayerMessages();
    const std::string title = player::PlayerTitle(player::kOwnProgramFile);
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "%s: cannot open the display\n", title.c_str());
        return 1;
    }
    player::GtkMessageSink sink(title);
    SetMessageSink(&sink);
    const int code = player::RunPlayer(player::ShowFilePath(argc, argv));
    SetMessageSink(nullptr);
    return code;
}
