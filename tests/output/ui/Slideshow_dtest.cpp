// The slideshow on a desktop with a window manager: the manager maps the full-screen show and
// the rehearsal's timer window and gives the focus as it likes, and still the keys reach the
// show, the timer window shows over it at its size and a double click pauses it, the hint popup
// opens at the pointer, the rehearsal chart is centred without a title bar, and Esc closes it. The same scenarios run without a manager in Slideshow_wtest.cpp.
#include <gtest/gtest.h>

#include <cstdlib>

#include "output/ui/ShowWindowTest.h"

namespace tessaro {
namespace {

class DesktopShowTest : public test::ShowWindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(RequireWindowManager());
        ShowWindowTest::SetUp();
    }
};

TEST_F(DesktopShowTest, TheShowStepsByRealKeysAndEndsOnEscape) { PlayTheShowByKeys(); }

TEST_F(DesktopShowTest, TheRehearsalTimerWindowShowsItsClockAndADoubleClickPausesIt) { RehearseWithTheTimerWindow(); }

TEST_F(DesktopShowTest, TheChartIsCentredWithoutATitleBarAndClosesOnEscape) { CloseTheChartWithEscape(); }

TEST_F(DesktopShowTest, ARightClickWithTheMenuHiddenShowsTheHintAtThePointer) { RightClickShowsTheHintAtThePointer(); }

TEST_F(DesktopShowTest, TheRehearsalEndsInAChartCentredWithoutATitleBar) { TheRehearsalChartIsCentredWithoutACaption(); }

}  // namespace
}  // namespace tessaro
