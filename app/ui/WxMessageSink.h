#pragma once
// The program's message boxes: ShowMessage ends here once the program has installed this sink.
#include "platform/Messages.h"

namespace tessaro {

class WxMessageSink : public MessageSink {
public:
    // A modal box owned by `owner` (a wxWindow*, or none) with the buttons and icon of `type`.
    int Show(MessageOwner owner, const std::string& caption, const std::string& text, unsigned type) override;
};

// wxMessageDialog style bits for a box type (buttons, icon, default button).
long MessageBoxStyle(unsigned type);

}  // namespace tessaro
