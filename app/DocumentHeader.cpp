/*
 * Converts the slideshow end message between its fixed, NUL-terminated array and strings, and
 * resets a header in place for a new document, storing the default message through the same
 * setter.
 */
#include "app/DocumentHeader.h"

#include <cstring>

#include "platform/Messages.h"
#include "platform/ShiftJis.h"

namespace tessaro {

std::string SlideshowSettings::EndMessageString() const {
    const void* nul = std::memchr(EndMessage.data(), '\0', EndMessage.size());
    // Without a NUL the length is the whole array, so the copy never runs past its 97 bytes.
    const std::size_t len = nul ? static_cast<const char*>(nul) - EndMessage.data() : EndMessage.size();
    return std::string(EndMessage.data(), len);
}

void SlideshowSettings::SetEndMessage(std::string_view text) {
    const std::string_view cut = sjis::CutBytes(text, EndMessage.size() - 1);
    // Clearing everything supplies the NUL and removes the tail of a longer old message, which
    // operator== would still compare.
    EndMessage.fill('\0');
    std::memcpy(EndMessage.data(), cut.data(), cut.size());
}

void ResetHeaderForNewDocument(DocumentHeader& h) {
    h.SavedScrollPos = Point{0, 0};
    h.ZoomFactor = 1.0f;
    h.ZoomConsolePos = Point{79, 79};
    h.ObjectCount = 0;
    // Index 0 would name the first object, so no focus is -1.
    h.FocusedObject = -1;
    h.FocusedPart = -1;
    h.ZoomConsoleShown = 1;
    h.PageWidth = 1000;
    h.PageHeight = 1000;
    h.PageBackgroundColors.fill(0xBD9A73);
    h.PageBackgroundType = -1;
    h.PageColor = 0xFFFFFF;
    h.PageFrameColor = 0x7B5A48;
    h.PageCount = 1;
    h.CurrentPage = 0;
    h.PageListBackColor = 0xFFFFFF;
    h.PageListFrameColor = -1;
    h.GridMode = -1;
    h.TableCount = 0;
    h.PlusObjectCount = 0;
    SlideshowSettings& s = h.SlideshowSettings;
    s.MenuDisplay = 1;
    const char* end_message = MessageText(30453);
    // A null lookup stores an empty message; otherwise the UTF-8 text becomes CP932.
    s.SetEndMessage(end_message ? sjis::FromUtf8Lossy(end_message) : std::string());
    s.BellMode = 0;
    s.BellTime = 0;
    s.EndNoticeMode = 0;
    s.EndNoticeTime = 0;
    s.Repeat = 1;
    s.ShowTimer = 1;
    s.NoMagnify = 1;
    s.AutoSwitch = 0;
    h.TablesInFront = 1;
    // SlideTimes and SlideTransitions are kept on purpose: a new document inherits them.
}

}  // namespace tessaro
