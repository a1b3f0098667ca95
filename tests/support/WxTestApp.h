#pragma once
// Scaffolding of the window tests: a wxApp started once for the whole test program (where a wx
// assertion or a wx error log fails the running test), and a pump that runs the event loop's
// work for a while. Include from *_wtest.cpp files only.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/wx.h>

namespace tessaro::test {

// A wx assertion during a window test is a failure of that test: it means the program asked wx
// for something wx refuses (a menu item id out of range, a bad index), which a user's build
// would let pass silently.
inline void FailOnWxAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                           const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "wx assertion in " << func.utf8_string() << ": " << cond.utf8_string() << " " << msg.utf8_string();
}

// An error that wx logs during a window test is a failure too; everything else wx logs goes to
// standard error as before.
class FailingErrorLog : public wxLogStderr {
protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override {
        if (level <= wxLOG_Error) ADD_FAILURE() << "wx error log: " << msg.utf8_string();
        wxLogStderr::DoLogRecord(level, msg, info);
    }
};

class WxEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char arg0[] = "wtest";
        static char* argv[] = {arg0, nullptr};
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
        ASSERT_TRUE(wxTheApp->CallOnInit());
        wxInitAllImageHandlers();
        wxSetAssertHandler(FailOnWxAssert);
        delete wxLog::SetActiveTarget(new FailingErrorLog);
    }
    void TearDown() override {
        delete wxLog::SetActiveTarget(nullptr);
        wxSetDefaultAssertHandler();
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
};

inline const auto* const kWxEnvironment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

// Runs the event loop's work (events, idle processing, pending deletions) for a while.
inline void Pump(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxYield();
        wxMilliSleep(5);
    } while (std::chrono::steady_clock::now() < end);
}

// Pumps until `done` holds or about `tries` x 20 ms passed; whether it holds.
template <class Pred>
bool PumpUntil(Pred done, int tries = 150) {
    for (int i = 0; i < tries && !done(); ++i) Pump(20);
    return done();
}

// The open top-level window of type T (a dialog shown modally, a frame), or null.
template <class T>
T* TopLevel() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* t = dynamic_cast<T*>(w)) return t;
    return nullptr;
}

// The window's client area as it is drawn (read back from the window, not from a copy of the
// screen).
inline wxImage GrabClientArea(wxWindow* w) {
    const wxSize size = w->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC memory(bitmap);
    wxClientDC client(w);
    memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// The pictures of the documentation are written only when TESSARO_WRITE_SCREENSHOTS is set.
inline bool ScreenshotsWanted() { return std::getenv("TESSARO_WRITE_SCREENSHOTS") != nullptr; }
// Writes `image` as docs/<fileName> (PNG) of the source tree when pictures are wanted.
inline void WriteDocsPicture(const wxImage& image, const std::string& fileName) {
    if (ScreenshotsWanted()) image.SaveFile(std::string(TESSARO_SOURCE_DIR) + "/docs/" + fileName, wxBITMAP_TYPE_PNG);
}

// Writes the window's client area as docs/<fileName> when pictures are wanted.
inline void WriteClientScreenshot(wxWindow* w, const std::string& fileName) {
    if (ScreenshotsWanted()) WriteDocsPicture(GrabClientArea(w), fileName);
}

// Presses the button `id` of `parent` as a click does.
inline void ClickButton(wxWindow* parent, int id) {
    wxWindow* w = parent->FindWindow(id);
    ASSERT_NE(w, nullptr) << id;
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(e);
}

}  // namespace tessaro::test
