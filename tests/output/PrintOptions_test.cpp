#include "output/PrintOptions.h"

#include <gtest/gtest.h>

namespace tessaro::print {
namespace {

TEST(PrintOptions, DefaultsStoredChoicesAndTheClosingPlace) {
    auto owned = Profile::InMemory();
    Profile& profile = *owned;
    const PrintOptions fresh = LoadPrintOptions(profile);
    EXPECT_EQ(fresh.margins, (Margins{25, 10, 25, 10}));
    EXPECT_EQ(fresh.range, 1);
    EXPECT_EQ(fresh.sheet.perSheet, 1);
    EXPECT_TRUE(fresh.sheet.rowByRow);
    EXPECT_TRUE(fresh.sheet.framePages);
    EXPECT_FALSE(fresh.showMargins);

    PrintOptions o;
    o.margins = Margins{3, 4, 12, 28};
    o.range = 3;
    o.sheet = SheetOptions{6, false, false};
    o.showMargins = true;  // stored when the dialog closes, not by printing
    StorePrintOptions(profile, o);
    const PrintOptions back = LoadPrintOptions(profile);
    EXPECT_EQ(back.margins, o.margins);
    EXPECT_EQ(back.range, 3);
    EXPECT_EQ(back.sheet.perSheet, 6);
    EXPECT_FALSE(back.sheet.rowByRow);
    EXPECT_FALSE(back.sheet.framePages);
    EXPECT_FALSE(back.showMargins);
    EXPECT_EQ(profile.GetInt("Insatu", "MarginTmm", 0), 12);
    EXPECT_EQ(profile.GetInt("Insatu", "JunH", -1), 0);

    // Values no dialog writes read as the defaults.
    profile.WriteInt("Insatu", "Hani", 7);
    profile.WriteInt("Insatu", "Warituke", 4);
    EXPECT_EQ(LoadPrintOptions(profile).range, 1);
    EXPECT_EQ(LoadPrintOptions(profile).sheet.perSheet, 1);

    // The window: 640 x 480 at (0, 0) until it is closed somewhere; a place left of or above
    // the screen is kept at 0.
    const DialogPlacement first = LoadPlacement(profile);
    EXPECT_EQ(first.width, 640);
    EXPECT_EQ(first.height, 480);
    EXPECT_FALSE(first.zoomed);
    StoreClosing(profile, DialogPlacement{-8, 120, 900, 700, true}, true);
    const DialogPlacement closed = LoadPlacement(profile);
    EXPECT_EQ(closed.x, 0);
    EXPECT_EQ(closed.y, 120);
    EXPECT_EQ(closed.width, 900);
    EXPECT_EQ(closed.height, 700);
    EXPECT_TRUE(closed.zoomed);
    EXPECT_TRUE(LoadPrintOptions(profile).showMargins);
    EXPECT_TRUE(PlacementOnScreen(closed, 1600, 1000));
    EXPECT_FALSE(PlacementOnScreen(DialogPlacement{1600, 0, 10, 10, false}, 1600, 1000));
}

TEST(PrintOptions, TheChoiceOfThePrintSettingsAndOfASetUp) {
    PrintSettings settings;
    settings.PaperSize = 11;
    settings.Orientation = 2;
    PrinterChoice c = ChoiceFromSettings(settings);
    EXPECT_EQ(c.printer, "");  // no printer yet: printing asks for one
    EXPECT_EQ(c.paperCode, 11);
    EXPECT_DOUBLE_EQ(c.SheetSize().widthMm, 210);
    EXPECT_DOUBLE_EQ(c.SheetSize().heightMm, 148);
    settings.PaperSize = 99;  // a code without a paper: A4
    EXPECT_EQ(ChoiceFromSettings(settings).paperCode, 9);

    // A set-up gives a paper the wrong way round and offsets: the paper is turned upright, the
    // orientation with it, and the margins' minimum follows the offsets.
    PrinterChoice chosen;
    chosen.printer = "office";
    chosen.paper = PaperSize{297, 210};
    chosen.orientation = 1;
    chosen.offsetXmm = 5;
    chosen.offsetYmm = 4;
    chosen = NormaliseChoice(chosen);
    EXPECT_EQ(chosen.paperCode, 9);
    EXPECT_EQ(chosen.orientation, 2);
    EXPECT_EQ(chosen.Minimum(), (Margins{5, 5, 12, 28}));
    PrinterChoice odd;
    odd.paper = PaperSize{100, 120};
    EXPECT_EQ(NormaliseChoice(odd).paperCode, 0);
}

TEST(PrintOptions, ANewPaperOrOrientationIsRemembered) {
    auto owned = Profile::InMemory();
    Profile& profile = *owned;
    PrintSettings settings;
    const PrinterChoice before = ChoiceFromSettings(settings);

    // Only a new printer: the settings take it, the profile is left alone.
    PrinterChoice same = before;
    same.printer = "office";
    EXPECT_FALSE(ApplyChoice(settings, before, same, profile));
    EXPECT_EQ(settings.PrinterName, "office");
    EXPECT_TRUE(settings.HasPrinter);
    EXPECT_EQ(profile.GetInt("Insatu", "PaperSize", -1), -1);

    // A3 landscape to a file: both remembered, for this session and the next start.
    PrinterChoice a3 = same;
    a3.paper = *PaperSizeOfCode(8);
    a3.paperCode = 8;
    a3.orientation = 2;
    a3.outputFile = "/tmp/out.pdf";
    EXPECT_TRUE(ApplyChoice(settings, same, a3, profile));
    EXPECT_EQ(profile.GetInt("Insatu", "PaperSize", -1), 8);
    EXPECT_EQ(profile.GetInt("Insatu", "Orientation", -1), 2);
    EXPECT_EQ(settings.OutputFile, "/tmp/out.pdf");
    const PrinterChoice again = ChoiceFromSettings(settings);
    EXPECT_EQ(again.paperCode, 8);
    EXPECT_EQ(again.orientation, 2);
    EXPECT_EQ(again.outputFile, "/tmp/out.pdf");

    // A paper without a code keeps its size for the session; PaperSize keeps the last code.
    PrinterChoice odd = a3;
    odd.paper = PaperSize{100, 120};
    odd.paperCode = 0;
    EXPECT_TRUE(ApplyChoice(settings, a3, odd, profile));
    EXPECT_EQ(profile.GetInt("Insatu", "PaperSize", -1), 8);
    EXPECT_DOUBLE_EQ(ChoiceFromSettings(settings).paper.widthMm, 100);
    EXPECT_EQ(ChoiceFromSettings(settings).paperCode, 0);
}

}  // namespace
}  // namespace tessaro::print
