#pragma once
// What the editor hands the show engine: the document's slideshow settings, slide times and
// transitions, and the settings of the profile the show reads; and the way back for the
// settings dialog.
#include "app/DocumentHeader.h"
#include "platform/Profile.h"
#include "show/ShowEngine.h"
#include "show/ShowSettings.h"

namespace tessaro {

// The stored settings as the engine and the dialog use them. The end message is read up to
// its terminator but never past 96 bytes, and bytes that are no CP932 character become '?'.
show::ShowSettings ShowSettingsOf(const SlideshowSettings& stored);
// Stores dialog settings into the document's fields (16-bit fields held to 0..65535, the
// message to 96 bytes cut on a character boundary).
void StoreShowSettings(const show::ShowSettings& settings, SlideshowSettings& stored);

// The pen colour of `Last`/`refPointer` (a decimal colour value; orange when missing or not a
// colour).
ColorRef PenColorFromProfile(const Profile& profile);

// A show of the document in `mode` on a screen of the given size and depth.
show::ShowConfig MakeShowConfig(const DocumentHeader& header, int mode, int screenWidth, int screenHeight,
                                int screenDepth, const Profile& profile);

}  // namespace tessaro
