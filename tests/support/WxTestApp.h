#pragma once
// Scaffolding of the window tests: a wxApp started once for the whole test program, and a pump
// that runs the event loop's work for a while. Include from *_wtest.cpp files only.
#include <gtest/gtest.h>

#include <chrono>

#include <wx/image.h>
#include <wx/wx.h>

namespace tessaro::test {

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
    }
    void TearDown() override {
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

}  // namespace tessaro::test
