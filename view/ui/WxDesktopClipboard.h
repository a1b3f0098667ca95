#pragma once
// The desktop clipboard of the copy and paste commands: one entry holding the marker text, the
// copied records for another running editor, and a picture other programs paste.
#include <cstdint>
#include <vector>

#include "view/clipboard/ObjectClipboard.h"

namespace tessaro {

// The clipboard format of the copied records.
inline constexpr const char* kClipboardRecordsFormat = "application/x-tessaro-records";

// Fills `desktop` with functions over wxTheClipboard. A paste of the entry this editor put
// there itself hands back no payload, so its own buffers (which advance with each paste) are used.
void ConnectWxDesktopClipboard(DesktopClipboard& desktop);

}  // namespace tessaro
