#pragma once
// The player's message boxes: GTK dialogs captioned with the player's title, kept above the
// show window. Each message also goes to the standard error, so a show started without a desktop
// (or from a script) still says why it ended.
#include <string>

#include "platform/Messages.h"

namespace tessaro::player {

class GtkMessageSink : public MessageSink {
public:
    explicit GtkMessageSink(std::string title) : title_(std::move(title)) {}

    int Show(MessageOwner owner, const std::string& caption, const std::string& text, unsigned type) override;

private:
    std::string title_;
};

// True while a message box of the player is open: the show's timers wait meanwhile, so the
// show never moves on under a box that reports on it.
bool MessageBoxOpen();

}  // namespace tessaro::player
