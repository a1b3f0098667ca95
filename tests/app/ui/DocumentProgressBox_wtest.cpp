// The progress box of opens and saves under a real X server: nothing for a quick job, a box
// with a bar for one that outlasts a moment, gone when the job is done.
#include <gtest/gtest.h>

#include <wx/progdlg.h>
#include <wx/wx.h>

#include "app/ui/DocumentProgressBox.h"
#include "support/WxTestApp.h"

namespace tessaro {
namespace {

using test::Pump;

bool ProgressBoxShown() {
    for (wxWindow* w : wxTopLevelWindows)
        if (w->IsKindOf(wxCLASSINFO(wxGenericProgressDialog)) && w->IsShown()) return true;
    return false;
}

TEST(DocumentProgressBox, AppearsOnlyForAJobThatOutlastsAMoment) {
    auto* owner = new wxFrame(nullptr, wxID_ANY, "owner");
    owner->Show();
    Pump(50);
    {
        DocumentProgressBox box(owner);
        const DocumentProgress report = box.Callback();
        for (int p : {0, 30, 80, 100}) report(p);
        EXPECT_FALSE(ProgressBoxShown());
    }
    {
        DocumentProgressBox box(owner);
        const DocumentProgress report = box.Callback();
        report(0);
        wxMilliSleep(400);
        report(10);
        EXPECT_TRUE(ProgressBoxShown());
        report(60);
        EXPECT_TRUE(ProgressBoxShown());
        report(100);
        Pump(50);
        EXPECT_FALSE(ProgressBoxShown());
    }
    {
        // A job that fails half-way: the box goes with it.
        DocumentProgressBox box(owner);
        const DocumentProgress report = box.Callback();
        wxMilliSleep(400);
        report(40);
        EXPECT_TRUE(ProgressBoxShown());
    }
    Pump(50);
    EXPECT_FALSE(ProgressBoxShown());
    owner->Destroy();
    Pump(50);
}

}  // namespace
}  // namespace tessaro
