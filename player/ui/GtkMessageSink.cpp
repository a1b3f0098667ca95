/*
 * Shows a message as a modal GTK dialog and blocks in a nested main loop until it is answered,
 * then turns the response into the matching ID code. While it blocks, a counter shared in this
 * file stays above zero, and MessageBoxOpen reports that to callbacks running inside the nested
 * loop.
 */
#include "player/ui/GtkMessageSink.h"

#include <gtk/gtk.h>

#include <cstdio>

namespace tessaro::player {
namespace {

// A count rather than a flag, so that closing an inner box does not hide an outer one still open.
int g_openBoxes = 0;

}  // namespace

bool MessageBoxOpen() { return g_openBoxes > 0; }

int GtkMessageSink::Show(MessageOwner owner, const std::string&, const std::string& text, unsigned type) {
    std::fprintf(stderr, "%s: %s\n", title_.c_str(), text.c_str());
    const unsigned buttons = type & 0x0Fu;
    GtkMessageType kind = GTK_MESSAGE_ERROR;
    if (type & MB_ICONQUESTION) kind = GTK_MESSAGE_QUESTION;
    else if (type & MB_ICONINFORMATION) kind = GTK_MESSAGE_INFO;
    GtkWindow* parent = owner != nullptr ? GTK_WINDOW(owner) : nullptr;
    GtkWidget* box = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, kind,
                                            buttons == MB_OK ? GTK_BUTTONS_OK : GTK_BUTTONS_NONE, "%s", text.c_str());
    if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) {
        gtk_dialog_add_button(GTK_DIALOG(box), "はい(_Y)", GTK_RESPONSE_YES);
        gtk_dialog_add_button(GTK_DIALOG(box), "いいえ(_N)", GTK_RESPONSE_NO);
        if (buttons == MB_YESNOCANCEL) gtk_dialog_add_button(GTK_DIALOG(box), "キャンセル", GTK_RESPONSE_CANCEL);
    }
    gtk_window_set_title(GTK_WINDOW(box), title_.c_str());
    gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
    ++g_openBoxes;
    const int response = gtk_dialog_run(GTK_DIALOG(box));
    --g_openBoxes;
    gtk_widget_destroy(box);
    switch (response) {
        case GTK_RESPONSE_YES: return IDYES;
        case GTK_RESPONSE_NO: return IDNO;
        case GTK_RESPONSE_OK: return IDOK;
        // Closing the box without a button lands here: IDOK when OK was the only choice, otherwise
        // IDCANCEL, even for MB_YESNO.
        default: return buttons == MB_OK ? IDOK : IDCANCEL;
    }
}

}  // namespace tessaro::player
